/* Writes what GetSystemFirmwareTable gives for the raw SMBIOS provider ('RSMB',
 * table 0) to the file named as its argument, byte for byte: the 8 header bytes
 * and the table. Exit status 0, or 1 when the call or the write fails. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    const DWORD provider = 0x52534D42; /* 'RSMB' */
    UINT size, got;
    unsigned char* buffer;
    FILE* out;
    if (argc != 2) {
        fprintf(stderr, "usage: firmware_table_dump FILE\n");
        return 1;
    }
    size = GetSystemFirmwareTable(provider, 0, NULL, 0);
    buffer = size ? (unsigned char*)malloc(size) : NULL;
    got = buffer ? GetSystemFirmwareTable(provider, 0, buffer, size) : 0;
    if (got == 0 || got > size) {
        fprintf(stderr, "GetSystemFirmwareTable failed: error %lu\n", (unsigned long)GetLastError());
        return 1;
    }
    out = fopen(argv[1], "wb");
    if (!out || fwrite(buffer, 1, got, out) != got || fclose(out) != 0) {
        fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    free(buffer);
    return 0;
}
