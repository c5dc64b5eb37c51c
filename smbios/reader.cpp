// TSMBios core: block ownership, structure walk, list lookups and typed build.

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "base/table_block.h"
#include "smbios/detail/test_seam.h"
#include "smbios/reader.h"
#include "smbios/table/walk.h"

namespace usmbios {

namespace detail {

void TReaderTestSeam::Load(TSMBios& Reader, const TRawSMBIOSData& Header, std::span<const uint8_t> Table, bool Build) {
    const auto length = static_cast<uint32_t>(Table.size());
    auto block = AllocateBlock(length);
    if (length) std::memcpy(block.get(), Table.data(), length);
    TRawSMBIOSData header = Header;
    header.Length = length;
    Reader.Adopt(header, std::move(block), Build);
}

}  // namespace detail

namespace {

constexpr uint8_t kEndOfTable = static_cast<uint8_t>(TSMBiosTablesTypes::EndofTable);

// The table layer's walk over a block of Length bytes, as the structure list
// takes it: a header Length below 4 is stepped over, not taken for the table's
// end. Visit(offset, header) returns false to stop. StopAtEnd ends the walk
// after the end-of-table structure.
template <class Visit>
void WalkStructures(const uint8_t* Data, uint32_t Length, bool StopAtEnd, Visit&& visit) {
    if (Data == nullptr) return;
    // Offsets are signed 32-bit; a larger block is walked up to that limit.
    const size_t end = std::min<uint64_t>(Length, std::numeric_limits<int32_t>::max());
    const std::optional<uint32_t> throughEndOfTable =
        StopAtEnd ? std::nullopt : std::optional<uint32_t>(std::numeric_limits<uint32_t>::max());
    table::TTableWalk walk(std::span<const uint8_t>(Data, end), throughEndOfTable, table::TBadLength::StepOver);
    while (const auto s = walk.Next()) {
        TSmBiosTableHeader header;
        std::memcpy(&header, Data + s->Offset, sizeof header);
        if (!visit(static_cast<int32_t>(s->Offset), header)) return;
    }
}

template <class T>
void ClearTable(std::vector<T>& Items) {
    Items.clear();
    Items.shrink_to_fit();
}

// Handle -> position of the first object carrying it, in block order: open
// addressing over a power-of-two table, so each lookup costs the same whatever
// the table's size.
class THandleIndex {
public:
    template <class T, class Raw>
    THandleIndex(const std::vector<T>& Table, Raw T::*Field) {
        size_t capacity = 16;
        while (capacity < Table.size() * 2) capacity *= 2;
        FMask = capacity - 1;
        FKeys.resize(capacity);
        FSlots.assign(capacity, 0);
        for (uint32_t i = 0; i < Table.size(); ++i) {
            uint16_t handle;
            std::memcpy(&handle, reinterpret_cast<const uint8_t*>(Table[i].*Field) + 2, sizeof handle);
            size_t pos = Hash(handle);
            while (FSlots[pos] != 0 && FKeys[pos] != handle) pos = (pos + 1) & FMask;
            if (FSlots[pos] == 0) {  // keep the first object of a repeated handle
                FKeys[pos] = handle;
                FSlots[pos] = i + 1;
            }
        }
    }

    // Position of the first object with Handle, or -1.
    int64_t Find(uint16_t Handle) const {
        for (size_t pos = Hash(Handle); FSlots[pos] != 0; pos = (pos + 1) & FMask)
            if (FKeys[pos] == Handle) return FSlots[pos] - 1;
        return -1;
    }

private:
    size_t Hash(uint16_t h) const { return (static_cast<uint32_t>(h) * 0x9E3779B1u >> 7) & FMask; }
    size_t FMask = 0;
    std::vector<uint16_t> FKeys;
    std::vector<uint32_t> FSlots;  // position + 1; 0 marks an empty slot
};

template <class T>
const T* Linked(const THandleIndex& Index, const std::vector<T>& Table, uint16_t Handle) {
    if (Handle == 0) return nullptr;  // 0 is never looked up
    const int64_t at = Index.Find(Handle);
    return at < 0 ? nullptr : &Table[static_cast<size_t>(at)];
}

}  // namespace

TSMBios::TSMBios(bool LoadBiosData) {
    Init();
    if (LoadBiosData) {
        LoadSMBIOSWMI(std::u16string(), std::u16string(), std::u16string());
        ListAndBuild();
    }
}

TSMBios::TSMBios(const std::u16string& RemoteMachine, const std::u16string& UserName, const std::u16string& Password) {
    Init();
    LoadSMBIOSWMI(RemoteMachine, UserName, Password);
    ListAndBuild();
}

TSMBios::~TSMBios() { ClearSMBiosTables(); }

void TSMBios::Init() {
    FRawSMBIOSData.SMBIOSTableData = nullptr;
    FSMBiosTablesList.clear();
    ClearSMBiosTables();
}

void TSMBios::ReplaceBlock(const TRawSMBIOSData& Header, std::unique_ptr<uint8_t[]> Block) {
    FBlock = std::move(Block);
    FRawSMBIOSData = Header;
    FRawSMBIOSData.SMBIOSTableData = FRawSMBIOSData.Length ? FBlock.get() : nullptr;
    if (FRawSMBIOSData.Length == 0) FBlock.reset();
}

void TSMBios::Adopt(const TRawSMBIOSData& Header, std::unique_ptr<uint8_t[]> Block, bool Build) {
    TSMBios next(false);
    next.ReplaceBlock(Header, std::move(Block));
    if (Build) next.ListAndBuild();
    SwapContents(next);
}  // next takes the old contents with it

void TSMBios::SwapContents(TSMBios& Other) noexcept {
    std::swap(FRawSMBIOSData, Other.FRawSMBIOSData);
    FBlock.swap(Other.FBlock);
    FBiosInfo.swap(Other.FBiosInfo);
    FSysInfo.swap(Other.FSysInfo);
    FSMBiosTablesList.swap(Other.FSMBiosTablesList);
    // Swapping a vector keeps its elements where they are: the links stay valid.
#define USMBIOS_SWAP_TABLE(Class, Raw, Accessor, Has, Type) F##Accessor.FItems.swap(Other.F##Accessor.FItems);
    USMBIOS_WRAPPED_TABLES(USMBIOS_SWAP_TABLE)
#undef USMBIOS_SWAP_TABLE
}

void TSMBios::ListAndBuild() {
    FSMBiosTablesList = GetSMBiosTablesList();
    ReadSMBiosTables();
}

int32_t TSMBios::GetSMBiosTablesCount() const {
    int32_t count = 0;
    WalkStructures(FRawSMBIOSData.SMBIOSTableData, FRawSMBIOSData.Length, true,
                   [&](int32_t, const TSmBiosTableHeader&) {
                       ++count;
                       return true;
                   });
    return count;
}

std::vector<TSMBiosTableEntry> TSMBios::GetSMBiosTablesList() const {
    // One walk; the list is then cut to its size (a table of tiny structures
    // has a list several times its own size, so spare capacity is not kept).
    std::vector<TSMBiosTableEntry> list;
    WalkStructures(FRawSMBIOSData.SMBIOSTableData, FRawSMBIOSData.Length, true,
                   [&](int32_t offset, const TSmBiosTableHeader& header) {
                       list.push_back(TSMBiosTableEntry{header, offset});
                       return true;
                   });
    list.shrink_to_fit();
    return list;
}

int32_t TSMBios::SearchSMBiosTable(TSMBiosTablesTypes TableType) const {
    int32_t found = -1;
    WalkStructures(FRawSMBIOSData.SMBIOSTableData, FRawSMBIOSData.Length, false,
                   [&](int32_t offset, const TSmBiosTableHeader& header) {
                       if (header.TableType != static_cast<uint8_t>(TableType)) return true;
                       found = offset;
                       return false;
                   });
    return found;
}

int32_t TSMBios::GetSMBiosTableNextIndex(TSMBiosTablesTypes TableType, int32_t Offset) const {
    for (const auto& entry : FSMBiosTablesList)
        if (entry.Header.TableType == static_cast<uint8_t>(TableType) && entry.index > Offset) return entry.index;
    return -1;
}

int32_t TSMBios::GetSMBiosTableEntries(TSMBiosTablesTypes TableType) const {
    const auto type = static_cast<uint8_t>(TableType);
    if (type == kEndOfTable) return 0;
    int32_t count = 0;
    for (const auto& entry : FSMBiosTablesList) count += entry.Header.TableType == type;
    return count;
}

std::string TSMBios::GetSMBiosString(int32_t Entry, int32_t index) const {
    const uint8_t* data = FRawSMBIOSData.SMBIOSTableData;
    if (data == nullptr || Entry < 0 || static_cast<uint32_t>(Entry) >= FRawSMBIOSData.Length) return {};
    return GetStringFromSet(data, Entry, index, data + FRawSMBIOSData.Length);
}

std::u16string TSMBios::GetSmbiosVersion() const {
    const std::string text =
        std::to_string(FRawSMBIOSData.SMBIOSMajorVersion) + "." + std::to_string(FRawSMBIOSData.SMBIOSMinorVersion);
    return std::u16string(text.begin(), text.end());
}

void TSMBios::ClearSMBiosTables() {
    FBiosInfo.reset();
    FSysInfo.reset();
#define USMBIOS_CLEAR(Class, Raw, Accessor, Has, Type) ClearTable(F##Accessor.FItems);
    USMBIOS_WRAPPED_TABLES(USMBIOS_CLEAR)
#undef USMBIOS_CLEAR
}

// One pass over the list wraps every structure of the wrapped table types in block
// order (the k-th structure of a type lands at element k-1, as the next-index
// sequence orders them); the links are resolved afterwards through handle
// indexes, giving the first object in block order for each handle.
void TSMBios::ReadSMBiosTables() {
    ClearSMBiosTables();
    FBiosInfo = std::make_unique<TBiosInformation>();
    FSysInfo = std::make_unique<TSystemInformation>();

    const uint8_t* block = FRawSMBIOSData.SMBIOSTableData;
    std::array<uint32_t, 256> counts{};
    for (const auto& entry : FSMBiosTablesList) ++counts[entry.Header.TableType];

    using T = TSMBiosTablesTypes;
#define USMBIOS_RESERVE(Class, Raw, Accessor, Has, Type) \
    F##Accessor.FItems.reserve(counts[static_cast<uint8_t>(T::Type)]);
    USMBIOS_WRAPPED_TABLES(USMBIOS_RESERVE)
#undef USMBIOS_RESERVE

    auto wrap = [&](auto& table, auto Raw, int32_t offset) {
        auto& object = table.FItems.emplace_back();
        object.*Raw = reinterpret_cast<std::remove_reference_t<decltype(object.*Raw)>>(block + offset);
    };

    for (const auto& entry : FSMBiosTablesList) {
        const int32_t at = entry.index;
        switch (static_cast<T>(entry.Header.TableType)) {
            case T::BIOSInformation:
                if (!FBiosInfo->RAWBiosInformation)
                    FBiosInfo->RAWBiosInformation = reinterpret_cast<const TBiosInfo*>(block + at);
                break;
            case T::SystemInformation:
                if (!FSysInfo->RAWSystemInformation)
                    FSysInfo->RAWSystemInformation = reinterpret_cast<const TSysInfo*>(block + at);
                break;
#define USMBIOS_WRAP(Class, Raw, Accessor, Has, Type) \
    case T::Type: wrap(F##Accessor, &Class::Raw, at); break;
                USMBIOS_WRAPPED_TABLES(USMBIOS_WRAP)
#undef USMBIOS_WRAP
            default: break;
        }
    }

    // Processors to caches: handles 0 are not looked up; any other value, FFFFh
    // included, links the first cache carrying it, else stays null.
    if (!FProcessorInfo.empty()) {
        const THandleIndex caches(FCacheInfo.FItems, &TCacheInformation::RAWCacheInformation);
        for (auto& cpu : FProcessorInfo.FItems) {
            const TProcessorInfo& raw = *cpu.RAWProcessorInformation;
            cpu.L1Chache = Linked(caches, FCacheInfo.FItems, raw.L1CacheHandle);
            cpu.L2Chache = Linked(caches, FCacheInfo.FItems, raw.L2CacheHandle);
            cpu.L3Chache = Linked(caches, FCacheInfo.FItems, raw.L3CacheHandle);
        }
    }
    // Memory devices to their physical memory array.
    if (!FMemoryDeviceInfo.empty()) {
        const THandleIndex arrays(FPhysicalMemoryArrayInfo.FItems,
                                  &TPhysicalMemoryArrayInformation::RAWPhysicalMemoryArrayInformation);
        for (auto& device : FMemoryDeviceInfo.FItems)
            device.PhysicalMemoryArray =
                Linked(arrays, FPhysicalMemoryArrayInfo.FItems, device.RAWMemoryDeviceInfo->PhysicalMemoryArrayHandle);
    }
}

}  // namespace usmbios
