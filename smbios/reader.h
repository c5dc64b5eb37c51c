#pragma once

// TSMBios: the reader object. It owns one raw SMBIOS block, the list of the
// structures found in it and the typed tables of information objects.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "smbios/errors.h"
#include "smbios/information.h"
#include "smbios/types.h"

namespace usmbios {

class TSMBios;
namespace detail {
struct TReaderAccess;
}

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
        iterator& operator++() { ++FItem; return *this; }
        iterator operator++(int) { iterator old = *this; ++FItem; return old; }
        iterator& operator--() { --FItem; return *this; }
        iterator operator--(int) { iterator old = *this; --FItem; return old; }
        iterator& operator+=(difference_type n) { FItem += n; return *this; }
        iterator& operator-=(difference_type n) { FItem -= n; return *this; }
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
    // A remote machine's tables through its management service.
    TSMBios(const std::u16string& RemoteMachine, const std::u16string& UserName,
            const std::u16string& Password);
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
    // kernel's raw table file with its entry point file (as in /sys/firmware/dmi/tables).
    void LoadFromDmidecodeDump(const std::u16string& FileName);
    void LoadFromKernelTables(const std::u16string& TableFile, const std::u16string& EntryPointFile);

    const std::string& DataString() const { return FDataString; }
    TRawSMBIOSData RawSMBIOSData() const { return FRawSMBIOSData; }
    std::u16string SmbiosVersion() const { return GetSmbiosVersion(); }
    const std::vector<TSMBiosTableEntry>& SMBiosTablesList() const { return FSMBiosTablesList; }
    const TBiosInformation* BiosInfo() const { return FBiosInfo.get(); }
    const TSystemInformation* SysInfo() const { return FSysInfo.get(); }

    const TInfoTable<TBaseBoardInformation>& BaseBoardInfo() const { return FBaseBoardInfo; }
    bool HasBaseBoardInfo() const { return GetHasBaseBoardInfo(); }
    const TInfoTable<TEnclosureInformation>& EnclosureInfo() const { return FEnclosureInfo; }
    bool HasEnclosureInfo() const { return GetHasEnclosureInfo(); }
    const TInfoTable<TCacheInformation>& CacheInfo() const { return FCacheInfo; }
    bool HasCacheInfo() const { return GetHasCacheInfo(); }
    const TInfoTable<TProcessorInformation>& ProcessorInfo() const { return FProcessorInfo; }
    bool HasProcessorInfo() const { return GetHasProcessorInfo(); }
    const TInfoTable<TMemoryControllerInformation>& MemoryControllerInfo() const { return FMemoryControllerInfo; }
    bool HasMemoryControllerInfo() const { return GetHasMemoryControllerInfo(); }
    const TInfoTable<TPortConnectorInformation>& PortConnectorInfo() const { return FPortConnectorInfo; }
    bool HasPortConnectorInfo() const { return GetHasPortConnectorInfo(); }
    const TInfoTable<TSystemSlotInformation>& SystemSlotInfo() const { return FSystemSlotInfo; }
    bool HasSystemSlotInfo() const { return GetHasSystemSlotInfo(); }
    const TInfoTable<TOnBoardSystemInformation>& OnBoardSystemInfo() const { return FOnBoardSystemInfo; }
    bool HasOnBoardSystemInfo() const { return GetHasOnBoardSystemInfo(); }
    const TInfoTable<TOEMStringsInformation>& OEMStringsInfo() const { return FOEMStringsInfo; }
    bool HasOEMStringsInfo() const { return GetHasOEMStringsInfo(); }
    const TInfoTable<TBIOSLanguageInformation>& BIOSLanguageInfo() const { return FBIOSLanguageInfo; }
    bool HasBIOSLanguageInfo() const { return GetHasBIOSLanguageInfo(); }
    const TInfoTable<TSystemConfInformation>& SystemConfInfo() const { return FSystemConfInfo; }
    bool HasSystemConfInfo() const { return GetHasSystemConfInfo(); }
    const TInfoTable<TPhysicalMemoryArrayInformation>& PhysicalMemoryArrayInfo() const { return FPhysicalMemoryArrayInfo; }
    bool HasPhysicalMemoryArrayInfo() const { return GetHasPhysicalMemoryArrayInfo(); }
    const TInfoTable<TMemoryDeviceInformation>& MemoryDeviceInfo() const { return FMemoryDeviceInfo; }
    bool HasMemoryDeviceInfo() const { return GetHasMemoryDeviceInfo(); }
    const TInfoTable<TMemoryModuleInformation>& MemoryModuleInfo() const { return FMemoryModuleInfo; }
    bool HasMemoryModuleInfo() const { return GetHasMemoryModuleInfo(); }
    const TInfoTable<TBatteryInformation>& BatteryInformation() const { return FBatteryInformation; }
    bool HasBatteryInfo() const { return GetHasBatteryInfo(); }
    const TInfoTable<TMemoryArrayMappedAddressInformation>& MemoryArrayMappedAddressInformation() const { return FMemoryArrayMappedAddressInformation; }
    bool HasMemoryArrayMappedAddressInfo() const { return GetHasMemoryArrayMappedAddressInfo(); }
    const TInfoTable<TMemoryDeviceMappedAddressInformation>& MemoryDeviceMappedAddressInformation() const { return FMemoryDeviceMappedAddressInformation; }
    bool HasMemoryDeviceMappedAddressInfo() const { return GetHasMemoryDeviceMappedAddressInfo(); }
    const TInfoTable<TBuiltInPointingDeviceInformation>& BuiltInPointingDeviceInformation() const { return FBuiltInPointingDeviceInformation; }
    bool HasBuiltInPointingDeviceInfo() const { return GetHasBuiltInPointingDeviceInfo(); }
    const TInfoTable<TVoltageProbeInformation>& VoltageProbeInformation() const { return FVoltageProbeInformation; }
    bool HasVoltageProbeInfo() const { return GetHasVoltageProbeInfo(); }
    const TInfoTable<TCoolingDeviceInformation>& CoolingDeviceInformation() const { return FCoolingDeviceInformation; }
    bool HasCoolingDeviceInfo() const { return GetHasCoolingDeviceInfo(); }
    const TInfoTable<TTemperatureProbeInformation>& TemperatureProbeInformation() const { return FTemperatureProbeInformation; }
    bool HasTemperatureProbeInfo() const { return GetHasTemperatureProbeInfo(); }
    const TInfoTable<TElectricalCurrentProbeInformation>& ElectricalCurrentProbeInformation() const { return FElectricalCurrentProbeInformation; }
    bool HasElectricalCurrentProbeInfo() const { return GetHasElectricalCurrentProbeInfo(); }
    const TInfoTable<TGroupAssociationsInformation>& GroupAssociationsInformation() const { return FGroupAssociationsInformation; }
    bool HasGroupAssociationsInfo() const { return GetHasGroupAssociationsInfo(); }

private:
    friend struct detail::TReaderAccess;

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
    // Stores GetSMBiosTablesList as the structure list, then ReadSMBiosTables.
    void ListAndBuild();

    bool GetHasBaseBoardInfo() const { return !FBaseBoardInfo.empty(); }
    bool GetHasEnclosureInfo() const { return !FEnclosureInfo.empty(); }
    bool GetHasCacheInfo() const { return !FCacheInfo.empty(); }
    bool GetHasProcessorInfo() const { return !FProcessorInfo.empty(); }
    bool GetHasMemoryControllerInfo() const { return !FMemoryControllerInfo.empty(); }
    bool GetHasPortConnectorInfo() const { return !FPortConnectorInfo.empty(); }
    bool GetHasSystemSlotInfo() const { return !FSystemSlotInfo.empty(); }
    bool GetHasOnBoardSystemInfo() const { return !FOnBoardSystemInfo.empty(); }
    bool GetHasOEMStringsInfo() const { return !FOEMStringsInfo.empty(); }
    bool GetHasBIOSLanguageInfo() const { return !FBIOSLanguageInfo.empty(); }
    bool GetHasSystemConfInfo() const { return !FSystemConfInfo.empty(); }
    bool GetHasPhysicalMemoryArrayInfo() const { return !FPhysicalMemoryArrayInfo.empty(); }
    bool GetHasMemoryDeviceInfo() const { return !FMemoryDeviceInfo.empty(); }
    bool GetHasMemoryModuleInfo() const { return !FMemoryModuleInfo.empty(); }
    bool GetHasBatteryInfo() const { return !FBatteryInformation.empty(); }
    bool GetHasMemoryArrayMappedAddressInfo() const { return !FMemoryArrayMappedAddressInformation.empty(); }
    bool GetHasMemoryDeviceMappedAddressInfo() const { return !FMemoryDeviceMappedAddressInformation.empty(); }
    bool GetHasBuiltInPointingDeviceInfo() const { return !FBuiltInPointingDeviceInformation.empty(); }
    bool GetHasVoltageProbeInfo() const { return !FVoltageProbeInformation.empty(); }
    bool GetHasCoolingDeviceInfo() const { return !FCoolingDeviceInformation.empty(); }
    bool GetHasTemperatureProbeInfo() const { return !FTemperatureProbeInformation.empty(); }
    bool GetHasElectricalCurrentProbeInfo() const { return !FElectricalCurrentProbeInformation.empty(); }
    bool GetHasGroupAssociationsInfo() const { return !FGroupAssociationsInformation.empty(); }

    TRawSMBIOSData FRawSMBIOSData{};
    std::unique_ptr<uint8_t[]> FBlock;  // Length bytes, then a zeroed guard tail
    std::string FDataString;
    std::unique_ptr<TBiosInformation> FBiosInfo;
    std::unique_ptr<TSystemInformation> FSysInfo;
    TInfoTable<TBaseBoardInformation> FBaseBoardInfo;
    TInfoTable<TEnclosureInformation> FEnclosureInfo;
    TInfoTable<TProcessorInformation> FProcessorInfo;
    TInfoTable<TCacheInformation> FCacheInfo;
    TInfoTable<TPortConnectorInformation> FPortConnectorInfo;
    TInfoTable<TSystemSlotInformation> FSystemSlotInfo;
    std::vector<TSMBiosTableEntry> FSMBiosTablesList;
    TInfoTable<TOEMStringsInformation> FOEMStringsInfo;
    TInfoTable<TBIOSLanguageInformation> FBIOSLanguageInfo;
    TInfoTable<TSystemConfInformation> FSystemConfInfo;
    TInfoTable<TPhysicalMemoryArrayInformation> FPhysicalMemoryArrayInfo;
    TInfoTable<TMemoryDeviceInformation> FMemoryDeviceInfo;
    TInfoTable<TBatteryInformation> FBatteryInformation;
    TInfoTable<TMemoryArrayMappedAddressInformation> FMemoryArrayMappedAddressInformation;
    TInfoTable<TMemoryDeviceMappedAddressInformation> FMemoryDeviceMappedAddressInformation;
    TInfoTable<TBuiltInPointingDeviceInformation> FBuiltInPointingDeviceInformation;
    TInfoTable<TVoltageProbeInformation> FVoltageProbeInformation;
    TInfoTable<TCoolingDeviceInformation> FCoolingDeviceInformation;
    TInfoTable<TTemperatureProbeInformation> FTemperatureProbeInformation;
    TInfoTable<TElectricalCurrentProbeInformation> FElectricalCurrentProbeInformation;
    TInfoTable<TOnBoardSystemInformation> FOnBoardSystemInfo;
    TInfoTable<TMemoryControllerInformation> FMemoryControllerInfo;
    TInfoTable<TMemoryModuleInformation> FMemoryModuleInfo;
    TInfoTable<TGroupAssociationsInformation> FGroupAssociationsInformation;
};

}  // namespace usmbios
