#include "hardware_api/status_call.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "smbios/identity/fingerprint.h"
#include "hardware_api/last_error.h"
#include "smbios/dump_recognition.h"
#include "smbios/errors.h"
#include "smbios/sources/sources.h"

namespace nimra::flat {

namespace {

int32_t Fail(int32_t Status, const char* Message) noexcept {
    StatusExportsError().Keep(Message);
    return Status;
}

}  // namespace

void TouchLastError() noexcept {
    StatusExportsError().Touch();
}

int32_t StatusOfCurrentException() noexcept {
    try {
        throw;
    } catch (const nimra_hardware::EFingerprintIncomplete& e) {
        return Fail(NIMRA_STATUS_FINGERPRINT_INCOMPLETE, e.what());
    } catch (const nimra_hardware::ECacheNotLinked& e) {
        return Fail(NIMRA_STATUS_CACHE_NOT_LINKED, e.what());
    } catch (const usmbios::EIndexOutOfRangeError& e) {
        return Fail(NIMRA_STATUS_STRUCTURE_MISSING, e.what());
    } catch (const usmbios::EFileOpenError& e) {
        return Fail(NIMRA_STATUS_FILE_OPEN_FAILED, e.what());
    } catch (const usmbios::ESMBiosNotFoundError& e) {
        return Fail(NIMRA_STATUS_TABLE_NOT_FOUND, e.what());
    } catch (const usmbios::EStreamReadError& e) {
        return Fail(NIMRA_STATUS_READ_FAILED, e.what());
    } catch (const usmbios::EAutomationError& e) {
        return Fail(NIMRA_STATUS_SERVICE_FAILED, e.what());
    } catch (const EBadArgument& e) {
        return Fail(NIMRA_STATUS_BAD_ARGUMENT, e.what());
    } catch (const ENoMachineId& e) {
        return Fail(NIMRA_STATUS_NO_MACHINE_ID, e.what());
    } catch (const EBufferTooSmall& e) {
        return Fail(NIMRA_STATUS_BUFFER_TOO_SMALL, e.what());
    } catch (const std::bad_alloc&) {
        return Fail(NIMRA_STATUS_OUT_OF_MEMORY, "Out of memory");
    } catch (const std::exception& e) {
        return Fail(NIMRA_STATUS_OTHER_ERROR, e.what());
    } catch (...) {
        return Fail(NIMRA_STATUS_OTHER_ERROR, "Unknown error");
    }
}

int32_t StatusOfStructuredException(uint32_t Code) noexcept {
    char text[64];
    std::snprintf(text, sizeof text, "Structured exception 0x%08X", static_cast<unsigned>(Code));
    return Fail(NIMRA_STATUS_OTHER_ERROR, text);
}

void CheckBuffer(const void* Buffer, int32_t Size) {
    if (Size < 0) throw EBadArgument("Invalid argument: negative buffer size " + std::to_string(Size));
    if (!Buffer && Size > 0)
        throw EBadArgument("Invalid argument: null buffer of size " + std::to_string(Size));
}

void CheckOut(const void* Out) {
    if (!Out) throw EBadArgument("Invalid argument: null result pointer");
}

void PutBytes(const std::vector<uint8_t>& Bytes, uint8_t* Buffer, int32_t Size, int32_t* Length) {
    const auto count = static_cast<int32_t>(Bytes.size());
    if (Length) *Length = count;
    if (Size < count)
        throw EBufferTooSmall("Buffer too small: " + std::to_string(count) + " bytes needed, " +
                              std::to_string(Size) + " given");
    std::memcpy(Buffer, Bytes.data(), Bytes.size());
}

void PutText(const std::string& Text, char* Buffer, int32_t Size) {
    const size_t needed = Text.size() + 1;
    if (Size < 0 || static_cast<size_t>(Size) < needed)
        throw EBufferTooSmall("Buffer too small: " + std::to_string(needed) + " bytes needed, " +
                              std::to_string(Size) + " given");
    std::memcpy(Buffer, Text.c_str(), needed);
}

void PutText(const std::string& Text, char* Buffer, int32_t Size, int32_t* Length) {
    if (Length) *Length = Text.size() < INT32_MAX ? static_cast<int32_t>(Text.size() + 1) : INT32_MAX;
    PutText(Text, Buffer, Size);
}

usmbios::TTableSource SourceOfFile(const char* Path) {
    if (!Path || !*Path) throw EBadArgument(Path ? "Invalid argument: empty path" : "Invalid argument: null path");
    std::filesystem::path path;
    try {
        const auto* text = reinterpret_cast<const char8_t*>(Path);
        path = std::filesystem::path(std::u8string(text, text + std::strlen(Path)));
        (void)path.u16string();  // the loaders take UTF-16 names
    } catch (const std::system_error&) {
        throw EBadArgument("Invalid argument: the path is not UTF-8");
    }
    usmbios::TDumpFile form;
    usmbios::TTableSource source = usmbios::sources::ReadAnyDumpForm(path, form);
    if (!usmbios::sources::HoldsWholeTable(source)) throw usmbios::EStreamReadError();
    return source;
}

std::unique_ptr<usmbios::TSMBios> ReaderOfFile(const char* Path) {
    auto reader = std::make_unique<usmbios::TSMBios>(false);
    reader->LoadFromSource(SourceOfFile(Path));
    return reader;
}

}  // namespace nimra::flat
