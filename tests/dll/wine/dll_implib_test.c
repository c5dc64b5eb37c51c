/* Linked against nimra-hardware-api.lib, the import library made from the
 * module-definition file: the stdcall get_hash and status exports and the C
 * identifiers of the unit entries bind to the DLL's undecorated and decorated
 * export names. */
#include <stdio.h>
#include <string.h>

#include "hardware_api/hardware_api.h"

int main(void) {
    int failures = 0;
    char text[64];
    int64_t id = 0;
    /* Referenced, so the loader must resolve each of them at start. */
    typedef void (*TAny)(void);
    volatile TAny bound[] = {(TAny)get_hash, (TAny)get_str_hash, (TAny)get_str_hashA,
                             (TAny)nimra_get_cpu_id};
    (void)bound;
    nimra_hardwareutils_initialize();
    nimra_makehash_initialize();
    nimra_usmbios_initialization();
    nimra_usmbios_finalization();
    nimra_makehash_finalize();
    nimra_hardwareutils_finalize();
    if (strcmp(nimra_hardware_guid(), "{69ADE9D4-3053-4B61-AC63-AA0D0BF4E59E}") != 0) ++failures;
    /* The status exports, called through the import library's stdcall names. */
    if (nimra_fingerprint(NULL, -1, NULL) != NIMRA_STATUS_BAD_ARGUMENT) ++failures;
    if (nimra_fingerprint_from_file(NULL, NULL, 0, NULL) != NIMRA_STATUS_BAD_ARGUMENT) ++failures;
    if (nimra_processor_id(NULL) != NIMRA_STATUS_BAD_ARGUMENT) ++failures;
    if (nimra_processor_id_from_file("Z:\\nonexistent.dump", &id) != NIMRA_STATUS_FILE_OPEN_FAILED) ++failures;
    if (nimra_last_error(text, sizeof text) <= 0 || strncmp(text, "Cannot open file", 16) != 0) ++failures;
    printf("%d failure(s)\n", failures);
    return failures ? 1 : 0;
}
