/* nimra-hardware-api: the flat exports of the library.
 *
 * Usable from C and C++. The library is nimra-hardware-api.dll on Windows
 * (32-bit x86), nimra-hardware-api64.dll on 64-bit Windows (x64: the same
 * export names and ordinals) and libnimra-hardware-api.so on Linux.
 *
 * Two interfaces:
 *   - the status exports (nimra_fingerprint, nimra_fingerprint_from_file,
 *     nimra_processor_id, nimra_processor_id_from_file, nimra_last_error):
 *     they fill the caller's buffers and return a status (enum nimra_status);
 *     nothing is thrown or raised out of them, C++ exceptions and structured
 *     exceptions alike. Use these from new hosts, C hosts in particular;
 *   - the fixed exports (get_hash, get_str_hash, get_str_hashA,
 *     nimra_get_cpu_id, the GUID and the unit entries), which return buffers
 *     the library keeps and fail by exception.
 * The two share no state.
 *
 * Memory: every pointer returned here points to memory the library owns; a host
 * never releases it.
 *
 * Threads: any number of threads may call every export at once.
 *   - The status exports keep nothing but the calling thread's last failure
 *     text, so calls from different threads never affect each other.
 *   - The fixed exports share the library's kept fingerprint buffers. A call
 *     from any thread replaces what they hold. Callers may rely on this:
 *       * a pointer returned by get_hash (in Data) or get_str_hash stays valid
 *         until the library is unloaded, and the bytes it points to never
 *         change: a call that computes a different fingerprint hands out a
 *         new buffer and keeps the old one (so a machine, with one
 *         fingerprint, gets the same pointer every time);
 *       * get_str_hashA always returns the same 144-byte buffer; its bytes
 *         change only when a call computes a different fingerprint than the
 *         buffer holds, and a thread reading it during such a call may see
 *         the old and new bytes mixed. A host whose threads can see
 *         different tables copies the bytes under its own lock, or uses
 *         nimra_fingerprint;
 *       * the library updates its buffers under a lock, so no call returns a
 *         half-written fingerprint.
 *   - On Windows each call that reads the local machine initialises COM on the
 *     calling thread for its duration when the thread has none (balanced
 *     before it returns), so any thread may call.
 *
 * Ending the host: returning from main and exit(), with or without threads
 * still calling, and unloading (FreeLibrary, dlclose; no thread may be inside
 * the library then) and loading again are all safe. An unload releases the kept buffers; at process exit the library
 * leaves them to the system (Windows: process detach at termination does no
 * work at all), because threads may still use them while the process ends.
 *
 * Errors of the fixed exports. No C++ exception crosses them on Windows: a
 * failing call leaves through a structured exception (RaiseException,
 * non-continuable) with the code NIMRA_HARDWARE_EXCEPTION and four arguments:
 *   ExceptionInformation[0]  const char*: the error message, NUL-terminated
 *                            (the same text as the library's what()); it stays
 *                            valid until the next failure of a fixed export on
 *                            the same thread, or until unload
 *   ExceptionInformation[1]  the kind of error, one of NIMRA_ERROR_...
 *   ExceptionInformation[2]  index out of range: the index; automation: the
 *                            HRESULT; missing cache: the level (1 or 2); else 0
 *   ExceptionInformation[3]  index out of range: the element count; else 0
 * An MSVC host catches it with __try/__except (GetExceptionCode() ==
 * NIMRA_HARDWARE_EXCEPTION), other languages with their own SEH support.
 * On Linux the library's C++ exception propagates to the caller unchanged (all
 * derive from std::exception, the library's own from usmbios::ESMBiosError);
 * a C++ host catches it; a C host uses the status exports instead.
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

/* Status of the status exports: 0 on success, else the kind of failure.
 * nimra_last_error gives the failure's message. */
enum nimra_status {
    NIMRA_STATUS_OK = 0,
    NIMRA_STATUS_STRUCTURE_MISSING = 1, /* a needed structure is absent (no processor
                                           structure for nimra_processor_id) */
    NIMRA_STATUS_CACHE_NOT_LINKED = 2,  /* processor 0 has no linked L1 or L2 cache
                                           (the fingerprint exports now give
                                           NIMRA_STATUS_FINGERPRINT_INCOMPLETE) */
    NIMRA_STATUS_FILE_OPEN_FAILED = 3,  /* a file cannot be opened (on Linux also the
                                           kernel's table files of this machine) */
    NIMRA_STATUS_TABLE_NOT_FOUND = 4,   /* no SMBIOS table: not a dump form, or no
                                           valid entry point */
    NIMRA_STATUS_SERVICE_FAILED = 5,    /* the management service failed (Windows) */
    NIMRA_STATUS_OUT_OF_MEMORY = 6,
    NIMRA_STATUS_BAD_ARGUMENT = 7,      /* a null pointer where one is needed, a
                                           negative size, a path that is empty or
                                           not UTF-8 */
    NIMRA_STATUS_BUFFER_TOO_SMALL = 8,  /* the result does not fit; *length says
                                           how much is needed */
    NIMRA_STATUS_READ_FAILED = 9,       /* a file ends before its table does */
    NIMRA_STATUS_OTHER_ERROR = 10,      /* any other failure, a structured exception
                                           inside the library included */
    NIMRA_STATUS_NO_MACHINE_ID = 11,    /* no stable component of the table is usable
                                           (nimra_machine_id); the last error says why */
    NIMRA_STATUS_FINGERPRINT_INCOMPLETE = 12 /* the table lacks a structure or cache
                                           link the fingerprint needs; the last error
                                           names it ("no OEM strings structure (type
                                           11): the fingerprint needs one; ...") */
};

/* Length of the fingerprint in bytes. */
#define NIMRA_FINGERPRINT_BYTES 133
/* Flags of nimra_identity_json: no machine ID for a virtual machine (its UUID
 * and serials count as shared by clones), as nimra-smbios --physical-only. */
#define NIMRA_IDENTITY_PHYSICAL_ONLY 1

/* Characters of a machine ID with its NUL (64 hex digits). */
#define NIMRA_MACHINE_ID_SIZE 65

#ifdef __cplusplus
extern "C" {
#endif

/* Status exports. Each returns a status (enum nimra_status). The rules:
 *   - arguments are checked first; a misused one is NIMRA_STATUS_BAD_ARGUMENT;
 *   - a buffer may be null only with size 0, to ask for the size: *length
 *     receives 133 whenever the fingerprint was computed, and the status is then
 *     NIMRA_STATUS_BUFFER_TOO_SMALL if size is below 133; length may be null;
 *   - on any failure nothing else is written (the buffer, *id stay as they were);
 *   - a failure keeps its message as the calling thread's last error.
 * They are stdcall on the 32-bit DLL, exported undecorated (ordinals 12-20). */

/* The local machine's fingerprint: exactly the 133 bytes get_hash gives. */
NIMRA_HARDWARE_API int32_t NIMRA_STDCALL nimra_fingerprint(uint8_t* buffer, int32_t size,
                                                           int32_t* length);

/* The fingerprint of a table read from the file at path (UTF-8): the library's
 * dump, a dmidecode --dump-bin file, or the kernel's DMI file with or without
 * smbios_entry_point beside it (or that entry point file, DMI beside it). */
NIMRA_HARDWARE_API int32_t NIMRA_STDCALL nimra_fingerprint_from_file(const char* path,
                                                                     uint8_t* buffer,
                                                                     int32_t size,
                                                                     int32_t* length);

/* The processor ID (the value of nimra_get_cpu_id) of the local machine or of
 * a table in a file (path as for nimra_fingerprint_from_file). */
NIMRA_HARDWARE_API int32_t NIMRA_STDCALL nimra_processor_id(int64_t* id);
NIMRA_HARDWARE_API int32_t NIMRA_STDCALL nimra_processor_id_from_file(const char* path,
                                                                      int64_t* id);

/* The machine ID of the local machine or of a table in a file (path as for
 * nimra_fingerprint_from_file): 64 lower-case hex digits of a SHA-256 over the
 * table's usable stable components (UUID and the system, baseboard and chassis
 * serial numbers, placeholders left out; on a virtual machine its UUID and
 * system serial, under a label of its own, and none for a placeholder UUID), then
 * a NUL, so size must be at least 65 (NIMRA_STATUS_BUFFER_TOO_SMALL below).
 * NIMRA_STATUS_NO_MACHINE_ID when no stable component is usable, or when the
 * UUID's byte order is unknown (a kernel DMI table without its entry point:
 * the version is assumed). The same ID as nimra-smbios --identity prints. */
NIMRA_HARDWARE_API int32_t NIMRA_STDCALL nimra_machine_id(char* buffer, int32_t size);
NIMRA_HARDWARE_API int32_t NIMRA_STDCALL nimra_machine_id_from_file(const char* path, char* buffer,
                                                                    int32_t size);

/* The identity report of the local machine or of a table in a file (path as
 * for nimra_fingerprint_from_file): the JSON document nimra-smbios --identity
 * --json prints (UTF-8, ending in a newline), then a NUL. flags is 0 or
 * NIMRA_IDENTITY_PHYSICAL_ONLY; other bits are NIMRA_STATUS_BAD_ARGUMENT.
 * *length (when length is not null) receives the size the document needs,
 * its NUL included, whenever it was computed; NIMRA_STATUS_BUFFER_TOO_SMALL
 * when size is below it, so (flags, NULL, 0, &length) asks for the size. */
NIMRA_HARDWARE_API int32_t NIMRA_STDCALL nimra_identity_json(int32_t flags, char* buffer, int32_t size,
                                                             int32_t* length);
NIMRA_HARDWARE_API int32_t NIMRA_STDCALL nimra_identity_json_from_file(const char* path, int32_t flags,
                                                                       char* buffer, int32_t size,
                                                                       int32_t* length);

/* The calling thread's last failure message of a status export, exactly the
 * library's text (UTF-8; "" when there was none). Writes as much as fits in
 * size bytes, cut at a character boundary, and a NUL (nothing when size is 0);
 * returns the message's full length in bytes, without the NUL, so a caller can
 * ask with (NULL, 0) first. Messages are kept up to 4095 bytes. Returns -1,
 * writing nothing, for a null buffer with a size above 0 or a negative size. */
NIMRA_HARDWARE_API int32_t NIMRA_STDCALL nimra_last_error(char* buffer, int32_t size);

/* Fixed exports. */

/* The fingerprint record: 8 bytes on the 32-bit DLL. */
typedef struct THardwareHash {
    int32_t Length; /* always 133 */
    uint8_t* Data;  /* owned by the library */
} THardwareHash;

/* The library's GUID, "{69ADE9D4-3053-4B61-AC63-AA0D0BF4E59E}"; the same
 * address on every call. */
NIMRA_HARDWARE_API const char* nimra_hardware_guid(void);

/* Reads the machine's tables afresh and fills *hash with the 133-byte
 * fingerprint; returns hash. Data stays valid and unchanged until unload (see
 * Threads above). A failure leaves the kept fingerprint as it was. */
NIMRA_HARDWARE_API THardwareHash* NIMRA_STDCALL get_hash(THardwareHash* hash);

/* get_hash, then its 133 bytes as 8-bit characters followed by a NUL (the
 * text generally holds zero bytes: its length is always 133). Valid and
 * unchanged until unload. */
NIMRA_HARDWARE_API const char* get_str_hash(void);

/* get_hash, then the 133 bytes copied into a fixed 144-byte buffer whose
 * bytes 133 to 143 stay 0; the same address for the library's lifetime, its
 * bytes written only when they change. */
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
