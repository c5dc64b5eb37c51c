// The live source on Linux: the kernel exports the firmware's SMBIOS table and
// its entry point under /sys/firmware/dmi/tables. This layer serves them through
// the same late-bound calls the management service answers on Windows, for the
// local machine only. Most systems let only root read these files.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/automation.h"
#include "smbios/entry_point.h"
#include "smbios/errors.h"
#include "smbios/live_source.h"

namespace usmbios::detail {

namespace {

constexpr char kDefaultDirectory[] = "/sys/firmware/dmi/tables";
// A plain array, without a destructor: host threads may still read the tables
// while the process exits and its static destructors run.
char GDirectory[4096] = "/sys/firmware/dmi/tables";  // as kDefaultDirectory

// Status codes as the management service reports them.
constexpr int32_t kUnknownName = static_cast<int32_t>(0x80020006);          // DISP_E_UNKNOWNNAME
constexpr int32_t kClassString = static_cast<int32_t>(0x800401F3);          // CO_E_CLASSSTRING
constexpr int32_t kNotSupported = static_cast<int32_t>(0x8004100C);         // WBEM_E_NOT_SUPPORTED
constexpr int32_t kInvalidNamespace = static_cast<int32_t>(0x8004100E);     // WBEM_E_INVALID_NAMESPACE
constexpr int32_t kInvalidQuery = static_cast<int32_t>(0x80041017);         // WBEM_E_INVALID_QUERY
constexpr int32_t kLocalCredentials = static_cast<int32_t>(0x80041064);     // WBEM_E_LOCAL_CREDENTIALS
constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x80070057);      // E_INVALIDARG

bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string Narrow(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

[[noreturn]] void UnknownName(std::u16string_view Name) {
    throw EAutomationError("Unknown name., Name: \"" + Narrow(Name) + "\"", kUnknownName);
}

std::u16string_view StringArgument(std::span<const TAutomationArgument> Args, size_t i) {
    if (i >= Args.size()) return {};
    if (const auto* s = std::get_if<std::u16string_view>(&Args[i])) return *s;
    throw EAutomationError("The parameter is incorrect.", kInvalidArgument);
}

// The whole content of Path. An absent, unreadable or non-regular file fails
// with the file layer's open error and the system's text.
std::vector<uint8_t> ReadWholeFile(const std::string& Path) {
    auto openError = [&](int error) {
        std::error_code ec;
        const std::filesystem::path full = std::filesystem::absolute(Path, ec).lexically_normal();
        return EFileOpenError("Cannot open file \"" + (ec ? Path : full.string()) + "\". " + std::strerror(error));
    };
    const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw openError(errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw openError(errno);
    if (S_ISDIR(st.st_mode)) throw openError(EISDIR);
    // sysfs reports the table's size; read straight into place, and on to the
    // end all the same in case the file is longer.
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size > 0 ? st.st_size : 0) + 1);
    size_t used = 0;
    for (;;) {
        if (used == bytes.size()) bytes.resize(bytes.size() * 2 + 4096);
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EStreamReadError();
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    bytes.resize(used);
    return bytes;
}

struct TKernelTable {
    uint8_t Major = 0, Minor = 0, Revision = 0;
    std::shared_ptr<const std::vector<uint8_t>> Table;
};

TKernelTable ReadKernelTable() {
    TKernelTable result;
    const std::string entryPath = std::string(GDirectory) + "/smbios_entry_point";
    const std::vector<uint8_t> entry = ReadWholeFile(entryPath);
    const auto ep = ParseEntryPoint(entry);
    if (!ep) throw ESMBiosNotFoundError("SMBIOS information not found in file " + entryPath);
    result.Major = ep->MajorVersion;
    result.Minor = ep->MinorVersion;
    // The 3.x entry point carries the standard's document revision (offset 09h),
    // which the service reports as DmiRevision; a 2.x entry point has only its
    // own revision.
    result.Revision = ep->Is64Bit ? entry[0x09] : ep->Revision;
    result.Table = std::make_shared<const std::vector<uint8_t>>(ReadWholeFile(std::string(GDirectory) + "/DMI"));
    return result;
}

class TByteArray final : public TAutomationArray {
public:
    explicit TByteArray(std::shared_ptr<const std::vector<uint8_t>> Bytes) : FBytes(std::move(Bytes)) {}
    int32_t LowerBound() override { return 0; }
    int32_t UpperBound() override { return static_cast<int32_t>(FBytes->size()) - 1; }
    int64_t Element(int32_t Index) override {
        if (Index < 0 || static_cast<size_t>(Index) >= FBytes->size())
            throw EAutomationError("Invalid index.", static_cast<int32_t>(0x8002000B));  // DISP_E_BADINDEX
        return (*FBytes)[static_cast<size_t>(Index)];
    }
    std::optional<std::span<const uint8_t>> Bytes() override { return std::span<const uint8_t>(*FBytes); }

private:
    std::shared_ptr<const std::vector<uint8_t>> FBytes;
};

// A late-bound object that knows no members; the concrete objects override what they answer.
class TKernelObject : public TAutomationObject {
public:
    std::unique_ptr<TAutomationObject> CallMethod(std::u16string_view Name,
                                                  std::span<const TAutomationArgument>) override {
        UnknownName(Name);
    }
    int64_t GetInteger(std::u16string_view Name) override { UnknownName(Name); }
    std::unique_ptr<TAutomationArray> GetArray(std::u16string_view Name) override { UnknownName(Name); }
    std::unique_ptr<TAutomationEnumerator> Enumerate() override { UnknownName(u"_NewEnum"); }
};

// One MSSmBios_RawSMBiosTables object.
class TRawTablesObject final : public TKernelObject {
public:
    explicit TRawTablesObject(TKernelTable Table) : FTable(std::move(Table)) {}
    int64_t GetInteger(std::u16string_view Name) override {
        if (Name == u"Size") return static_cast<int64_t>(FTable.Table->size());
        if (Name == u"DmiRevision") return FTable.Revision;
        if (Name == u"SMBIOSMajorVersion") return FTable.Major;
        if (Name == u"SMBIOSMinorVersion") return FTable.Minor;
        UnknownName(Name);
    }
    std::unique_ptr<TAutomationArray> GetArray(std::u16string_view Name) override {
        if (Name == u"SMBiosData") return std::make_unique<TByteArray>(FTable.Table);
        UnknownName(Name);
    }

private:
    TKernelTable FTable;
};

class TSingleEnumerator final : public TAutomationEnumerator {
public:
    explicit TSingleEnumerator(TKernelTable Table) : FTable(std::move(Table)) {}
    std::unique_ptr<TAutomationObject> Next() override {
        if (FDone) return nullptr;
        FDone = true;
        return std::make_unique<TRawTablesObject>(std::move(FTable));
    }

private:
    TKernelTable FTable;
    bool FDone = false;
};

class TObjectSet final : public TKernelObject {
public:
    explicit TObjectSet(TKernelTable Table) : FTable(std::move(Table)) {}
    std::unique_ptr<TAutomationEnumerator> Enumerate() override {
        return std::make_unique<TSingleEnumerator>(FTable);
    }

private:
    TKernelTable FTable;
};

class TServices final : public TKernelObject {
public:
    std::unique_ptr<TAutomationObject> CallMethod(std::u16string_view Name,
                                                  std::span<const TAutomationArgument> Args) override {
        if (Name != u"ExecQuery") UnknownName(Name);
        if (!EqualsIgnoreCase(StringArgument(Args, 0), u"SELECT * FROM MSSmBios_RawSMBiosTables"))
            throw EAutomationError("Invalid query", kInvalidQuery);
        // The files are read when the query runs, as the service reads the firmware.
        return std::make_unique<TObjectSet>(ReadKernelTable());
    }
};

class TLocator final : public TKernelObject {
public:
    std::unique_ptr<TAutomationObject> CallMethod(std::u16string_view Name,
                                                  std::span<const TAutomationArgument> Args) override {
        if (Name != u"ConnectServer") UnknownName(Name);
        const std::u16string_view server = StringArgument(Args, 0);
        if (!EqualsIgnoreCase(server, u"localhost") && server != u"." && !server.empty())
            throw EAutomationError(
                "No management service on this system: remote machine \"" + Narrow(server) +
                    "\" cannot be queried",
                kNotSupported);
        if (!StringArgument(Args, 2).empty() || !StringArgument(Args, 3).empty())
            throw EAutomationError("User credentials cannot be used for local connections",
                                   kLocalCredentials);
        if (!EqualsIgnoreCase(StringArgument(Args, 1), u"root\\WMI"))
            throw EAutomationError("Invalid namespace", kInvalidNamespace);
        return std::make_unique<TServices>();
    }
};

class TKernelAutomation final : public TAutomation {
public:
    std::unique_ptr<TAutomationObject> CreateObject(std::u16string_view ProgID) override {
        if (ProgID != u"WbemScripting.SWbemLocator")
            throw EAutomationError("Invalid class string, ProgID: \"" + Narrow(ProgID) + "\"", kClassString);
        return std::make_unique<TLocator>();
    }
};

}  // namespace

TAutomation& PlatformAutomation() {
    // Built in static storage and never destroyed, for the same reason as
    // GDirectory (and no allocation that an unload would leave behind).
    alignas(TKernelAutomation) static unsigned char storage[sizeof(TKernelAutomation)];
    static TKernelAutomation* const automation = new (storage) TKernelAutomation;
    return *automation;
}

void SetKernelTablesDirectory(const std::string& Directory) {
    const std::string& directory = Directory.empty() ? std::string(kDefaultDirectory) : Directory;
    if (directory.size() >= sizeof GDirectory) throw std::length_error("kernel tables directory too long");
    std::memcpy(GDirectory, directory.c_str(), directory.size() + 1);
}

}  // namespace usmbios::detail
