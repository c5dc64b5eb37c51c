// The management-service acquisition: the local or a remote machine's service,
// asked through late-bound automation for its raw SMBIOS tables; and the choice
// between it (under a test override) and the system's own way.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "base/errors.h"
#include "base/table_block.h"
#include "platform/live_table.h"

namespace usmbios::detail {

namespace {

TAutomation* GAutomationOverride = nullptr;
TFirmwareTableCall GFirmwareOverride = nullptr;

constexpr int32_t kNotSupported = static_cast<int32_t>(0x8004100C);  // WBEM_E_NOT_SUPPORTED

TFirmwareTableCall FirmwareTableCall() {
    if (GFirmwareOverride == NoFirmwareTable) return nullptr;
    return GFirmwareOverride ? GFirmwareOverride : SystemFirmwareTableCall();
}

constexpr char Printable(int64_t v) { return v >= 32 && v <= 126 ? static_cast<char>(v) : '.'; }

constexpr int32_t kUnknownName = static_cast<int32_t>(0x80020006);  // DISP_E_UNKNOWNNAME
constexpr int32_t kOutOfMemory = static_cast<int32_t>(0x8007000E);  // E_OUTOFMEMORY

// "Size": some services lack it (Wine's) or fail to read it (a damaged
// repository); the array's own length then stands in for it.
std::optional<int64_t> ReadSize(TAutomationObject& Object) {
    try {
        return Object.GetInteger(u"Size");
    } catch (const EAutomationError&) {
        return std::nullopt;
    }
}

// A version property; one the object does not have reads as 0 (unknown).
uint8_t ReadVersion(TAutomationObject& Object, std::u16string_view Name) {
    try {
        return static_cast<uint8_t>(Object.GetInteger(Name));
    } catch (const EAutomationError& e) {
        if (e.ErrorCode != kUnknownName) throw;
        return 0;
    }
}

}  // namespace

TAutomation* SetAutomationOverride(TAutomation* Automation) { return std::exchange(GAutomationOverride, Automation); }

TFirmwareTableCall SetFirmwareTableOverride(TFirmwareTableCall Call) { return std::exchange(GFirmwareOverride, Call); }

uint32_t NoFirmwareTable(void*, uint32_t, uint32_t* Error) {
    *Error = 1;  // ERROR_INVALID_FUNCTION
    return 0;
}

TLiveTable AcquireMachineTable(const std::u16string& RemoteMachine, const std::u16string& UserName,
                               const std::u16string& Password, TLiveSource Source) {
    const bool local = RemoteMachine.empty();
    const TFirmwareTableCall firmware = FirmwareTableCall();
    if (Source == TLiveSource::FirmwareTable) {
        if (!local)
            throw EAutomationError("The firmware table interface reads only this machine's table", kNotSupported);
        if (!firmware) throw EAutomationError("No firmware table interface on this system", kNotSupported);
        return AcquireFirmwareTable(firmware);
    }
    try {
        TLiveTable table = GAutomationOverride
                               ? AcquireLiveTable(*GAutomationOverride, RemoteMachine, UserName, Password)
                               : AcquireSystemTable(RemoteMachine, UserName, Password);
        if (!*table.Served) table.Served = "management service";
        return table;
    } catch (const EAutomationError& first) {
        if (Source != TLiveSource::Any || !local || !firmware) throw;
        try {
            return AcquireFirmwareTable(firmware);
        } catch (const ESMBiosError& second) {
            throw EAutomationError(std::string(first.what()) + "; firmware table: " + second.what(), first.ErrorCode);
        }
    }
}

void AppendPrintable(std::string& Out, std::span<const uint8_t> Bytes) {
    const size_t at = Out.size();
    Out.resize(at + Bytes.size());
    char* out = Out.data() + at;
    // Branch-free form of Printable, so the compiler can vectorise the loop.
    for (size_t k = 0; k < Bytes.size(); ++k)
        out[k] = static_cast<char>(static_cast<uint8_t>(Bytes[k] - 32) < 95 ? Bytes[k] : '.');
}

TLiveTable AcquireLiveTable(TAutomation& Automation, const std::u16string& RemoteMachine,
                            const std::u16string& UserName, const std::u16string& Password) {
    TLiveTable result;
    // Declared in creation order, so leaving the scope (normally or by an error)
    // releases the object, the enumerator, the object set, the services and the
    // locator, in that order.
    const auto locator = Automation.CreateObject(u"WbemScripting.SWbemLocator");

    // A local connection takes no credentials, whatever the caller gave.
    const bool local = RemoteMachine.empty();
    const TAutomationArgument connect[] = {
        local ? std::u16string_view(u"localhost") : std::u16string_view(RemoteMachine),
        std::u16string_view(u"root\\WMI"),
        local ? std::u16string_view() : std::u16string_view(UserName),
        local ? std::u16string_view() : std::u16string_view(Password),
    };
    const auto services = locator->CallMethod(u"ConnectServer", connect);

    constexpr int32_t kForwardOnly = 32;
    const TAutomationArgument query[] = {
        std::u16string_view(u"SELECT * FROM MSSmBios_RawSMBiosTables"),
        std::u16string_view(u"WQL"),
        kForwardOnly,
    };
    const auto objectSet = services->CallMethod(u"ExecQuery", query);
    const auto enumerator = objectSet->Enumerate();
    const auto object = enumerator->Next();
    if (!object) return result;  // no object: nothing is set

    TRawSMBIOSData& header = result.Header;
    const std::optional<int64_t> size = ReadSize(*object);
    if (size) {
        header.Length = static_cast<uint32_t>(*size);
        if (header.Length) result.Block = AllocateBlock(header.Length);
    }
    header.DmiRevision = ReadVersion(*object, u"DmiRevision");
    header.SMBIOSMajorVersion = ReadVersion(*object, u"SMBIOSMajorVersion");
    header.SMBIOSMinorVersion = ReadVersion(*object, u"SMBIOSMinorVersion");

    // Element i goes to byte i. Elements outside the block (a lower bound below 0,
    // more elements than "Size") are rendered into DataString but not stored.
    const auto data = object->GetArray(u"SMBiosData");
    const int64_t lower = data->LowerBound();
    const int64_t upper = data->UpperBound();
    if (upper < lower) return result;
    const auto count = static_cast<size_t>(upper - lower + 1);
    if (!size) {
        // Without "Size" the block holds as many bytes as the array has elements;
        // the walk over the block bounds every structure by it, as by "Size".
        if (count > UINT32_MAX) throw EAutomationError("The management service's table is too large", kOutOfMemory);
        header.Length = static_cast<uint32_t>(count);
        result.Block = AllocateBlock(header.Length);
    }
    if (const auto bytes = data->Bytes(); bytes && bytes->size() == count) {
        // Plain bytes: the same copy and rendering, in bulk.
        const int64_t first = std::max<int64_t>(lower, 0);
        const int64_t last = std::min<int64_t>(upper, static_cast<int64_t>(header.Length) - 1);
        if (last >= first)
            std::memcpy(result.Block.get() + first, bytes->data() + (first - lower),
                        static_cast<size_t>(last - first + 1));
        AppendPrintable(result.DataString, *bytes);
        return result;
    }
    result.DataString.reserve(count);
    for (int64_t i = lower; i <= upper; ++i) {
        const int64_t v = data->Element(static_cast<int32_t>(i));
        if (i >= 0 && i < header.Length) result.Block[static_cast<size_t>(i)] = static_cast<uint8_t>(v);
        result.DataString.push_back(Printable(v));
    }
    return result;
}

}  // namespace usmbios::detail
