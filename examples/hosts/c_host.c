/* A C host of the status exports: prints the library's GUID, then the
 * fingerprint and processor ID of this machine, or of the dump file named as
 * its argument (any form the library recognises). A failure is a status and a
 * message, never a crash, on Linux and Windows alike.
 * Exit status: 0 on success, 1 when a call failed. */
#include <stdio.h>
#include <stdlib.h>

#include "hardware_api/hardware_api.h"

/* Prints the calling thread's last failure message, whatever its length. */
static void PrintLastError(const char* what, int32_t status) {
    int32_t length = nimra_last_error(NULL, 0); /* ask for the length first */
    char* text = (char*)malloc((size_t)length + 1);
    fflush(stdout);
    if (text) nimra_last_error(text, length + 1);
    fprintf(stderr, "%s failed (status %d): %s\n", what, (int)status, text ? text : "");
    free(text);
}

int main(int argc, char** argv) {
    const char* file = argc > 1 ? argv[1] : NULL;
    uint8_t fingerprint[NIMRA_FINGERPRINT_BYTES];
    int32_t length = 0;
    int64_t id = 0;
    int32_t status;
    int i;

    printf("guid %s\n", nimra_hardware_guid());

    status = file ? nimra_fingerprint_from_file(file, fingerprint, sizeof fingerprint, &length)
                  : nimra_fingerprint(fingerprint, sizeof fingerprint, &length);
    if (status != NIMRA_STATUS_OK) {
        PrintLastError("fingerprint", status);
        return 1;
    }
    printf("fingerprint %d bytes: ", (int)length);
    for (i = 0; i < length; ++i) printf("%02x", fingerprint[i]);
    printf("\n");

    status = file ? nimra_processor_id_from_file(file, &id) : nimra_processor_id(&id);
    if (status != NIMRA_STATUS_OK) {
        PrintLastError("processor id", status);
        return 1;
    }
    printf("processor id %016llx\n", (unsigned long long)id);
    return 0;
}
