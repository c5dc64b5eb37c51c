// The status exports: the fingerprint and processor ID of the local machine or
// of a dump file, filled into the caller's buffers, and the calling thread's
// last failure text. They keep no state but that text (see status_call.h).

#include "hardware_api/hardware_api.h"
#include "hardware_api/com_for_call.h"
#include "smbios/identity/fingerprint.h"
#include "hardware_api/last_error.h"
#include "hardware_api/status_call.h"

#include <cstring>

#include "smbios/identity/identity.h"
#include "smbios/render/identity_report.h"
#include "smbios/reader.h"
#include "smbios/sources/sources.h"

using namespace nimra::flat;

namespace {

// This machine's table, as nimra-smbios reads it.
usmbios::TTableSource ThisMachine() { return usmbios::sources::ReadThisMachine(usmbios::detail::TLiveSource::Any); }

// The options of the flags argument of nimra_identity_json; EBadArgument for
// a bit it does not know.
usmbios::identity::TIdentityOptions IdentityOptions(int32_t Flags) {
    if (Flags & ~int32_t{NIMRA_IDENTITY_PHYSICAL_ONLY})
        throw EBadArgument("Invalid argument: unknown identity flags " + std::to_string(Flags));
    usmbios::identity::TIdentityOptions options;
    options.PhysicalOnly = (Flags & NIMRA_IDENTITY_PHYSICAL_ONLY) != 0;
    return options;
}

// The machine ID of a source's table, as nimra-smbios --identity computes it;
// throws ENoMachineId when it has none.
std::string MachineIdOf(const usmbios::TTableSource& Source) {
    const auto identity = usmbios::identity::IdentityOf(Source);
    if (!identity.MachineId) throw ENoMachineId("No machine ID: " + identity.NoMachineIdReason);
    return *identity.MachineId;
}

}  // namespace

extern "C" int32_t NIMRA_STDCALL nimra_fingerprint(uint8_t* buffer, int32_t size, int32_t* length) {
    return StatusCall([&] {
        CheckBuffer(buffer, size);
        const TComForCall com;
        PutBytes(nimra_hardware::ExplainedFingerprint(usmbios::TSMBios(true)), buffer, size, length);
    });
}

extern "C" int32_t NIMRA_STDCALL nimra_fingerprint_from_file(const char* path, uint8_t* buffer,
                                                             int32_t size, int32_t* length) {
    return StatusCall([&] {
        CheckBuffer(buffer, size);
        PutBytes(nimra_hardware::ExplainedFingerprint(*ReaderOfFile(path)), buffer, size, length);
    });
}

extern "C" int32_t NIMRA_STDCALL nimra_processor_id(int64_t* id) {
    return StatusCall([&] {
        CheckOut(id);
        const TComForCall com;
        *id = nimra_hardware::ProcessorID(usmbios::TSMBios(true));
    });
}

extern "C" int32_t NIMRA_STDCALL nimra_processor_id_from_file(const char* path, int64_t* id) {
    return StatusCall([&] {
        CheckOut(id);
        *id = nimra_hardware::ProcessorID(*ReaderOfFile(path));
    });
}

extern "C" int32_t NIMRA_STDCALL nimra_machine_id(char* buffer, int32_t size) {
    return StatusCall([&] {
        CheckBuffer(buffer, size);
        const TComForCall com;
        PutText(MachineIdOf(ThisMachine()), buffer, size);
    });
}

extern "C" int32_t NIMRA_STDCALL nimra_machine_id_from_file(const char* path, char* buffer, int32_t size) {
    return StatusCall([&] {
        CheckBuffer(buffer, size);
        PutText(MachineIdOf(SourceOfFile(path)), buffer, size);
    });
}

extern "C" int32_t NIMRA_STDCALL nimra_last_error(char* buffer, int32_t size) {
    if (size < 0 || (!buffer && size > 0)) return -1;
    const TThreadError& error = StatusExportsError();
    if (size > 0) {
        const size_t copied = Utf8Fit(error.Text(), error.Length(), static_cast<size_t>(size) - 1);
        std::memcpy(buffer, error.Text(), copied);
        buffer[copied] = '\0';
    }
    return static_cast<int32_t>(error.Length());
}

extern "C" int32_t NIMRA_STDCALL nimra_identity_json(int32_t flags, char* buffer, int32_t size, int32_t* length) {
    return StatusCall([&] {
        CheckBuffer(buffer, size);
        const auto options = IdentityOptions(flags);
        const TComForCall com;
        PutText(usmbios::render::IdentityJson(usmbios::identity::IdentityOf(ThisMachine(), options)), buffer, size,
                length);
    });
}

extern "C" int32_t NIMRA_STDCALL nimra_identity_json_from_file(const char* path, int32_t flags, char* buffer,
                                                               int32_t size, int32_t* length) {
    return StatusCall([&] {
        CheckBuffer(buffer, size);
        const auto options = IdentityOptions(flags);
        PutText(usmbios::render::IdentityJson(usmbios::identity::IdentityOf(SourceOfFile(path), options)), buffer,
                size, length);
    });
}
