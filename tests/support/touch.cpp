#include "support/touch.h"

#include <exception>

using namespace usmbios;

namespace nimra_test {

namespace {

struct Toucher {
    size_t sum = 0;

    template <class Record>
    void Raw(const Record* raw) {
        if (!raw) return;
        const auto* bytes = reinterpret_cast<const unsigned char*>(raw);
        for (size_t i = 0; i < sizeof(Record); ++i) sum += bytes[i];
        for (int n = 1; n <= 255; ++n) {
            const std::string s = GetStringFromSet(raw, raw->Header.Length, n);
            if (s.empty()) break;
            sum += s.size();
        }
    }
    void Text(const std::string& s) { sum += s.size(); }
    void Text(const std::u16string& s) { sum += s.size(); }
    void Value(double v) { sum += v != 0; }
    void Value(long long v) { sum += static_cast<size_t>(v); }
};

}  // namespace

size_t TouchEverything(const TSMBios& r) {
    Toucher t;
    for (const auto& e : r.SMBiosTablesList()) {
        t.sum += e.Header.Length;
        t.Text(r.GetSMBiosString(e.index + e.Header.Length, 1));
    }
    if (r.BiosInfo()) t.Raw(r.BiosInfo()->RAWBiosInformation);
    if (r.SysInfo()) t.Raw(r.SysInfo()->RAWSystemInformation);
    for (auto* o : r.BaseBoardInfo()) t.Raw(o->RAWBaseBoardInformation);
    for (auto* o : r.EnclosureInfo()) t.Raw(o->RAWEnclosureInformation);
    for (auto* o : r.CacheInfo()) t.Raw(o->RAWCacheInformation);
    for (auto* o : r.ProcessorInfo()) {
        t.Raw(o->RAWProcessorInformation);
        for (auto* c : {o->L1Chache, o->L2Chache, o->L3Chache})
            if (c) t.Raw(c->RAWCacheInformation);
    }
    for (auto* o : r.MemoryControllerInfo()) t.Raw(o->RAWMemoryControllerInformation);
    for (auto* o : r.MemoryModuleInfo()) t.Raw(o->RAWMemoryModuleInformation);
    for (auto* o : r.PortConnectorInfo()) t.Raw(o->RAWPortConnectorInformation);
    for (auto* o : r.SystemSlotInfo()) t.Raw(o->RAWSystemSlotInformation);
    for (auto* o : r.OnBoardSystemInfo()) t.Raw(o->RAWOnBoardSystemInfo);
    for (auto* o : r.OEMStringsInfo()) t.Raw(o->RAWOEMStringsInformation);
    for (auto* o : r.SystemConfInfo()) t.Raw(o->RAWSystemConfInformation);
    for (auto* o : r.BIOSLanguageInfo()) t.Raw(o->RAWBIOSLanguageInformation);
    for (auto* o : r.GroupAssociationsInformation()) t.Raw(o->RAWGroupAssociationsInformation);
    for (auto* o : r.PhysicalMemoryArrayInfo()) t.Raw(o->RAWPhysicalMemoryArrayInformation);
    for (auto* o : r.MemoryDeviceInfo()) {
        t.Raw(o->RAWMemoryDeviceInfo);
        if (o->PhysicalMemoryArray) t.Raw(o->PhysicalMemoryArray->RAWPhysicalMemoryArrayInformation);
    }
    for (auto* o : r.MemoryArrayMappedAddressInformation()) t.Raw(o->RAWMemoryArrayMappedAddressInfo);
    for (auto* o : r.MemoryDeviceMappedAddressInformation()) t.Raw(o->RAWMemoryDeviceMappedAddressInfo);
    for (auto* o : r.BuiltInPointingDeviceInformation()) t.Raw(o->RAWBuiltInPointingDeviceInfo);
    for (auto* o : r.BatteryInformation()) t.Raw(o->RAWBatteryInfo);
    for (auto* o : r.VoltageProbeInformation()) t.Raw(o->RAWVoltageProbeInfo);
    for (auto* o : r.CoolingDeviceInformation()) t.Raw(o->RAWCoolingDeviceInfo);
    for (auto* o : r.TemperatureProbeInformation()) t.Raw(o->RAWTemperatureProbeInfo);
    for (auto* o : r.ElectricalCurrentProbeInformation()) t.Raw(o->RAWElectricalCurrentProbeInfo);
    TouchIdentityProcessorCacheDecoders(r, t.sum);
    TouchMemoryDeviceProbeDecoders(r, t.sum);
    return t.sum;
}

}  // namespace nimra_test
