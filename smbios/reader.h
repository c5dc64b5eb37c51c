#pragma once

// TSMBios: the reader object. It owns one raw SMBIOS block, the list of the
// structures found in it and the typed tables of information objects.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/types.h"
#include "smbios/information.h"
#include "smbios/sources/table_source.h"
#include "smbios/wrapped_types.h"

namespace usmbios {

class TSMBios;
namespace detail {
struct TReaderTestSeam;
}  // namespace detail
namespace platform {
struct TFileName;
}

// A std::filesystem::path itself (not a string that converts to one), so that a
// string literal keeps choosing the std::u16string form of a file operation.
template <class T>
concept CFilesystemPath = std::same_as<T, std::filesystem::path>;

// Read-only random-access range of the reader's information objects of one type,
// in block order. Elements are pointers owned by the reader.
template <class T>
class TInfoTable {
public:
    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        iterator() = default;
        T* operator*() const { return FItem; }
        T* operator[](difference_type n) const { return FItem + n; }
        iterator& operator++() {
            ++FItem;
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++FItem;
            return old;
        }
        iterator& operator--() {
            --FItem;
            return *this;
        }
        iterator operator--(int) {
            iterator old = *this;
            --FItem;
            return old;
        }
        iterator& operator+=(difference_type n) {
            FItem += n;
            return *this;
        }
        iterator& operator-=(difference_type n) {
            FItem -= n;
            return *this;
        }
        friend iterator operator+(iterator it, difference_type n) { return it += n; }
        friend iterator operator+(difference_type n, iterator it) { return it += n; }
        friend iterator operator-(iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(iterator a, iterator b) { return a.FItem - b.FItem; }
        friend bool operator==(iterator a, iterator b) { return a.FItem == b.FItem; }
        friend auto operator<=>(iterator a, iterator b) { return a.FItem <=> b.FItem; }

    private:
        friend class TInfoTable;
        explicit iterator(T* Item) : FItem(Item) {}
        T* FItem = nullptr;
    };
    using const_iterator = iterator;
    using value_type = T*;
    using size_type = std::size_t;

    size_type size() const { return FItems.size(); }
    bool empty() const { return FItems.empty(); }
    T* operator[](size_type i) const { return const_cast<T*>(FItems.data() + i); }
    // Throws EIndexOutOfRangeError when i >= size().
    T* at(size_type i) const {
        if (i >= FItems.size())
            throw EIndexOutOfRangeError(static_cast<int64_t>(i), static_cast<int64_t>(FItems.size()));
        return (*this)[i];
    }
    iterator begin() const { return iterator((*this)[0]); }
    iterator end() const { return iterator((*this)[0] + FItems.size()); }

private:
    friend class TSMBios;
    // Reserved to the exact count before the build fills it, so element addresses
    // (and the links between objects) never move.
    std::vector<T> FItems;
};

class USMBIOS_API TSMBios {
public:
    // LoadBiosData false: an empty reader. True: the local machine's tables.
    explicit TSMBios(bool LoadBiosData);
    // A dump file written by SaveToFile.
    explicit TSMBios(const std::u16string& FileName);
    template <CFilesystemPath TPath>
    explicit TSMBios(const TPath& FileName) : TSMBios(false) {
        LoadDumpAndBuild(FileName);
    }
    // A remote machine's tables through its management service.
    TSMBios(const std::u16string& RemoteMachine, const std::u16string& UserName, const std::u16string& Password);
    // A string literal must not pick the bool constructor.
    TSMBios(const char*) = delete;
    TSMBios(const char16_t*) = delete;
    TSMBios(const TSMBios&) = delete;
    TSMBios& operator=(const TSMBios&) = delete;
    virtual ~TSMBios();

    // Offset of the first structure of TableType in the block (not stopping at the
    // end-of-table structure), or -1.
    int32_t SearchSMBiosTable(TSMBiosTablesTypes TableType) const;
    // Offset of the first list entry of TableType whose offset is greater than
    // Offset, or -1. Start with -1 to enumerate a type in block order.
    int32_t GetSMBiosTableNextIndex(TSMBiosTablesTypes TableType, int32_t Offset) const;
    // Number of list entries of TableType; always 0 for EndofTable.
    int32_t GetSMBiosTableEntries(TSMBiosTablesTypes TableType) const;
    // String index of the string set at block offset Entry; "" outside the block.
    std::string GetSMBiosString(int32_t Entry, int32_t index) const;

    // Writes the raw data as a dump file (8 header bytes, then the table).
    void SaveToFile(const std::u16string& FileName) const;
    // Replaces the raw data by a dump file's; rebuilds when LoadSMBIOSTables.
    void LoadFromFile(const std::u16string& FileName, bool LoadSMBIOSTables);
    // Searches a firmware or memory image for an SMBIOS 2.x entry point and loads
    // the table stored behind it; always rebuilds.
    void FindAndLoadFromFile(const std::u16string& FileName);

    // Further dump forms, each replacing the raw data and rebuilding:
    // a dmidecode --dump-bin file (an entry point, the table at offset 20h) and the
    // kernel's raw table file with its entry point file (as in /sys/firmware/dmi/tables;
    // an empty entry point name assumes version 3.0).
    void LoadFromDmidecodeDump(const std::u16string& FileName);
    void LoadFromKernelTables(const std::u16string& TableFile, const std::u16string& EntryPointFile);

    // The same file operations named by std::filesystem::path: on Linux the
    // name reaches the system as its own bytes (UTF-8 or not), on Windows as its
    // wide form. Messages carry the name as the path holds it.
    template <CFilesystemPath TPath>
    void SaveToFile(const TPath& FileName) const {
        SaveToPath(FileName);
    }
    template <CFilesystemPath TPath>
    void LoadFromFile(const TPath& FileName, bool LoadSMBIOSTables) {
        LoadFromPath(FileName, LoadSMBIOSTables);
    }
    template <CFilesystemPath TPath>
    void FindAndLoadFromFile(const TPath& FileName) {
        FindAndLoadFromPath(FileName);
    }
    template <CFilesystemPath TPath>
    void LoadFromDmidecodeDump(const TPath& FileName) {
        LoadFromDmidecodePath(FileName);
    }
    template <CFilesystemPath TPath>
    void LoadFromKernelTables(const TPath& TableFile, const TPath& EntryPointFile) {
        LoadFromKernelPaths(TableFile, EntryPointFile);
    }

    // Replaces the raw data by a copy of Table, a structure table as the
    // firmware stores it (the kernel's DMI file; what a dump file holds after its
    // header), with the given version; Used20CallingMethod is kept. Always
    // rebuilds. For tables a host obtained elsewhere. A table over 4 GiB throws
    // EStreamReadError and leaves the reader as it was.
    void LoadFromMemory(std::span<const uint8_t> Table, uint8_t MajorVersion, uint8_t MinorVersion,
                        uint8_t DmiRevision = 0);
    // Replaces the raw data by the table a source read (smbios/sources/), with
    // the version its header records; rebuilds when Build. A failure leaves the
    // reader as it was.
    void LoadFromSource(const TTableSource& Source, bool Build = true);

    const std::string& DataString() const { return FDataString; }
    TRawSMBIOSData RawSMBIOSData() const { return FRawSMBIOSData; }
    std::u16string SmbiosVersion() const { return GetSmbiosVersion(); }
    const std::vector<TSMBiosTableEntry>& SMBiosTablesList() const { return FSMBiosTablesList; }
    const TBiosInformation* BiosInfo() const { return FBiosInfo.get(); }
    const TSystemInformation* SysInfo() const { return FSysInfo.get(); }

    // One table and presence flag per wrapped type (wrapped_types.h), e.g.
    // const TInfoTable<TProcessorInformation>& ProcessorInfo() const and
    // bool HasProcessorInfo() const.
#define USMBIOS_TABLE_ACCESSORS(Class, Raw, Accessor, Has, Type)      \
    const TInfoTable<Class>& Accessor() const { return F##Accessor; } \
    bool Has() const { return !F##Accessor.empty(); }
    USMBIOS_WRAPPED_TABLES(USMBIOS_TABLE_ACCESSORS)
#undef USMBIOS_TABLE_ACCESSORS

private:
    friend struct detail::TReaderTestSeam;

    // The file operations over a platform file name, whichever form named it.
    void SaveToName(const platform::TFileName& Name) const;
    void LoadFromName(const platform::TFileName& Name, bool LoadSMBIOSTables);
    void FindAndLoadFromName(const platform::TFileName& Name);
    void LoadFromDmidecodeName(const platform::TFileName& Name);
    void LoadFromKernelNames(const platform::TFileName& TableFile, const platform::TFileName* EntryPointFile);
    void SaveToPath(const std::filesystem::path& FileName) const;
    void LoadFromPath(const std::filesystem::path& FileName, bool LoadSMBIOSTables);
    void FindAndLoadFromPath(const std::filesystem::path& FileName);
    void LoadFromDmidecodePath(const std::filesystem::path& FileName);
    void LoadFromKernelPaths(const std::filesystem::path& TableFile, const std::filesystem::path& EntryPointFile);
    void LoadDumpAndBuild(const std::filesystem::path& FileName);

    void Init();
    void ClearSMBiosTables();
    void ReadSMBiosTables();
    void LoadSMBIOSWMI(const std::u16string& RemoteMachine, const std::u16string& UserName,
                       const std::u16string& Password);
    int32_t GetSMBiosTablesCount() const;
    std::vector<TSMBiosTableEntry> GetSMBiosTablesList() const;
    std::u16string GetSmbiosVersion() const;

    // Takes ownership of a block from AllocateBlock and makes it the raw data with
    // the given header fields (Header.SMBIOSTableData is ignored). The previous
    // block is released; the list and tables are left as they are.
    void ReplaceBlock(const TRawSMBIOSData& Header, std::unique_ptr<uint8_t[]> Block);
    // Commits a completely loaded table: the block and, when Build, its list and
    // typed objects are made beside the current ones and swapped in once complete,
    // so a failure (std::bad_alloc) leaves the reader as it was; without Build the
    // list and objects are left empty. The old contents go together, so nothing
    // ever points into a released block.
    void Adopt(const TRawSMBIOSData& Header, std::unique_ptr<uint8_t[]> Block, bool Build);
    // Exchanges block, raw data, list and typed objects (not DataString) with Other.
    void SwapContents(TSMBios& Other) noexcept;
    // Stores GetSMBiosTablesList as the structure list, then ReadSMBiosTables.
    void ListAndBuild();

    TRawSMBIOSData FRawSMBIOSData{};
    std::unique_ptr<uint8_t[]> FBlock;  // Length bytes, then a zeroed guard tail
    std::string FDataString;
    std::unique_ptr<TBiosInformation> FBiosInfo;
    std::unique_ptr<TSystemInformation> FSysInfo;
    std::vector<TSMBiosTableEntry> FSMBiosTablesList;
#define USMBIOS_TABLE_MEMBER(Class, Raw, Accessor, Has, Type) TInfoTable<Class> F##Accessor;
    USMBIOS_WRAPPED_TABLES(USMBIOS_TABLE_MEMBER)
#undef USMBIOS_TABLE_MEMBER
};

}  // namespace usmbios
