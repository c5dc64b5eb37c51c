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
#define TOUCH_RECORDS(Class, Record, Accessor, Has, Type) \
    for (auto* o : r.Accessor()) t.Raw(o->Record);
    USMBIOS_WRAPPED_TABLES(TOUCH_RECORDS)
#undef TOUCH_RECORDS
    // The links, through the objects they point to.
    for (auto* o : r.ProcessorInfo())
        for (auto* c : {o->L1Chache, o->L2Chache, o->L3Chache})
            if (c) t.Raw(c->RAWCacheInformation);
    for (auto* o : r.MemoryDeviceInfo())
        if (o->PhysicalMemoryArray) t.Raw(o->PhysicalMemoryArray->RAWPhysicalMemoryArrayInformation);
    TouchFirmwareSystemProcessorCacheDecoders(r, t.sum);
    TouchMemoryDeviceProbeDecoders(r, t.sum);
    return t.sum;
}

}  // namespace nimra_test
