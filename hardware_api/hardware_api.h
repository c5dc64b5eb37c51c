/* nimra-hardware-api: the flat exports of the library.
 *
 * Usable from C and C++. The library is nimra-hardware-api.dll on Windows
 * (32-bit x86) and libnimra-hardware-api.so on Linux.
 *
 * Memory: every pointer returned here points to memory the library owns; a host
 * never releases it. Threads: the functions share module-level buffers, so call
 * them from one thread at a time.
 *
 * Errors. No C++ exception crosses this interface on Windows: a failing call
 * leaves through a structured exception (RaiseException, non-continuable) with
 * the code NIMRA_HARDWARE_EXCEPTION and four arguments:
 *   ExceptionInformation[0]  const char*: the error message, NUL-terminated
 *                            (the same text as the library's what()); it stays
 *                            valid until the next failure or until unload
 *   ExceptionInformation[1]  the kind of error, one of NIMRA_ERROR_...
 *   ExceptionInformation[2]  index out of range: the index; automation: the
 *                            HRESULT; missing cache: the level (1 or 2); else 0
 *   ExceptionInformation[3]  index out of range: the element count; else 0
 * An MSVC host catches it with __try/__except (GetExceptionCode() ==
 * NIMRA_HARDWARE_EXCEPTION), other languages with their own SEH support.
 * On Linux the library's C++ exception propagates to the caller unchanged (all
 * derive from std::exception, the library's own from usmbios::ESMBiosError);
 * a C++ host catches it, a C host must not call a function that can fail on a
 * machine whose tables may lack a needed structure.
 *
 * Unit entries. The DLL exports the initialise and finalise entries of its three
 * units under their decorated '@' names, which C cannot spell and ELF cannot carry.
 * The header declares them under C identifiers:
 *   Windows export (ordinal)                 C identifier (Linux export)
 *   "@@Hardwareutils@Initialize"     (2)     nimra_hardwareutils_initialize
 *   "@@Hardwareutils@Finalize"       (3)     nimra_hardwareutils_finalize
 *   "@@Makehash@Initialize"          (8)     nimra_makehash_initialize
 *   "@@Makehash@Finalize"            (9)     nimra_makehash_finalize
 *   "@Usmbios@initialization$qqrv"  (10)     nimra_usmbios_initialization
 *   "@Usmbios@Finalization$qqrv"    (11)     nimra_usmbios_finalization
 * On Windows, nimra-hardware-api.lib (the import library made from the
 * module-definition file, for MSVC-style linkers and mingw alike) binds the C
 * identifiers to the decorated names; libnimra-hardware-api.dll.a (the
 * linker's, which also carries the C++ class interface) offers the unit entries
 * under their decorated names only; GetProcAddress takes the decorated name
 * or the ordinal. Every unit
 * keeps a counter: initialisation decrements it and does the one-time work when
 * it was 0, finalisation increments it. Load runs the three initialisations
 * (Hardwareutils, uSMBIOS, Makehash), unload the three finalisations in reverse
 * order, so a host's extra calls only count. uSMBIOS initialises COM on the
 * loading thread (Windows only) and uninitialises it on the finalisation that
 * brings its counter back to 0.
 */
#ifndef NIMRA_HARDWARE_API_H
#define NIMRA_HARDWARE_API_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#  define NIMRA_STDCALL __stdcall
#else
#  define NIMRA_STDCALL
#endif

#if defined(_WIN32)
#  if defined(NIMRA_HARDWARE_API_BUILD)
#    define NIMRA_HARDWARE_API /* names and ordinals come from the .def file */
#  else
#    define NIMRA_HARDWARE_API __declspec(dllimport)
#  endif
#else
#  define NIMRA_HARDWARE_API __attribute__((visibility("default")))
#endif

/* Structured exception code of a failing flat export on Windows. */
#define NIMRA_HARDWARE_EXCEPTION 0xE04E4841u

/* Kinds of error (ExceptionInformation[1]). */
#define NIMRA_ERROR_OTHER 0            /* any other error of the library */
#define NIMRA_ERROR_INDEX_OUT_OF_RANGE 1 /* a needed structure is absent */
#define NIMRA_ERROR_AUTOMATION 2       /* the management service failed */
#define NIMRA_ERROR_OUT_OF_MEMORY 3
#define NIMRA_ERROR_MISSING_CACHE 4    /* processor 0 has no linked L1 or L2 cache */

#ifdef __cplusplus
extern "C" {
#endif

/* The fingerprint record: 8 bytes on the 32-bit DLL. */
typedef struct THardwareHash {
    int32_t Length; /* always 133 */
    uint8_t* Data;  /* owned by the library */
} THardwareHash;

/* The library's GUID, "{69ADE9D4-3053-4B61-AC63-AA0D0BF4E59E}"; the same
 * address on every call. */
NIMRA_HARDWARE_API const char* nimra_hardware_guid(void);

/* Reads the machine's tables afresh and fills *hash with the 133-byte
 * fingerprint; returns hash. Data stays valid until the next successful call
 * (also through get_str_hash and get_str_hashA) or until unload. A failure
 * leaves the previous fingerprint valid and unchanged. */
NIMRA_HARDWARE_API THardwareHash* NIMRA_STDCALL get_hash(THardwareHash* hash);

/* get_hash, then its 133 bytes as 8-bit characters followed by a NUL (the
 * text generally holds zero bytes: its length is always 133). Valid until the
 * next call or until unload. */
NIMRA_HARDWARE_API const char* get_str_hash(void);

/* get_hash, then the 133 bytes copied into a fixed 144-byte buffer whose
 * bytes 133 to 143 stay 0; the same address for the library's lifetime. */
NIMRA_HARDWARE_API const uint8_t* get_str_hashA(void);

/* The 8 ProcessorID bytes of the first processor structure as one
 * little-endian value. */
NIMRA_HARDWARE_API int64_t nimra_get_cpu_id(void);

/* Unit entries (see the mapping above). */
NIMRA_HARDWARE_API void nimra_hardwareutils_initialize(void);
NIMRA_HARDWARE_API void nimra_hardwareutils_finalize(void);
NIMRA_HARDWARE_API void nimra_makehash_initialize(void);
NIMRA_HARDWARE_API void nimra_makehash_finalize(void);
NIMRA_HARDWARE_API void nimra_usmbios_initialization(void);
NIMRA_HARDWARE_API void nimra_usmbios_finalization(void);

#ifdef __cplusplus
}
#endif

#endif /* NIMRA_HARDWARE_API_H */
