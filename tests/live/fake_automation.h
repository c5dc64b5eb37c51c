#pragma once

// A scripted automation layer: serves a list of objects for the raw-table query,
// logs every call and release, and fails at a chosen call.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/live_table.h"
#include "smbios/errors.h"

namespace nimra_test {

// One object of the query's result.
struct FakeItem {
    std::map<std::u16string, int64_t> Integers;  // properties read as integers
    int32_t Lower = 0;                           // lower bound of "SMBiosData"
    std::vector<int64_t> Data;                   // its elements
    bool OfferBytes = false;                     // hand the elements over in bulk too
};

inline std::string Narrow(std::u16string_view s) {
    return std::string(s.begin(), s.end());
}

// An item whose properties describe Table with the given versions.
inline FakeItem ItemOf(const std::vector<uint8_t>& Table, uint8_t Major, uint8_t Minor, uint8_t Dmi) {
    FakeItem item;
    item.Integers = {{u"Size", static_cast<int64_t>(Table.size())},
                     {u"DmiRevision", Dmi},
                     {u"SMBIOSMajorVersion", Major},
                     {u"SMBIOSMinorVersion", Minor},
                     {u"Used20CallingMethod", 1}};
    item.Data.assign(Table.begin(), Table.end());
    return item;
}

class FakeAutomation final : public usmbios::detail::TAutomation {
public:
    std::vector<FakeItem> Items;
    std::vector<std::string> Log;  // "create ...", "call Name(a,b,...)", "get Name", "release kind", ...
    std::string FailAt;            // a Log entry at which to throw instead
    int Live = 0;                  // objects not yet released

    static constexpr int32_t kFailureCode = static_cast<int32_t>(0x80041001);

    void Event(const std::string& e) {
        Log.push_back(e);
        if (!FailAt.empty() && e == FailAt) throw usmbios::EAutomationError("scripted failure at " + e, kFailureCode);
    }

    std::vector<std::string> Entries(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : Log)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

    std::unique_ptr<usmbios::detail::TAutomationObject> CreateObject(std::u16string_view ProgID) override {
        Event("create " + Narrow(ProgID));
        return std::make_unique<Object>(*this, "locator");
    }

private:
    struct Counted {
        FakeAutomation& Owner;
        std::string Kind;
        Counted(FakeAutomation& o, std::string k) : Owner(o), Kind(std::move(k)) { ++Owner.Live; }
        ~Counted() {
            --Owner.Live;
            Owner.Log.push_back("release " + Kind);
        }
    };

    struct Array final : usmbios::detail::TAutomationArray, Counted {
        const FakeItem& Item;
        Array(FakeAutomation& o, const FakeItem& i) : Counted(o, "array"), Item(i) {}
        int32_t LowerBound() override {
            Owner.Event("lbound");
            return Item.Lower;
        }
        int32_t UpperBound() override {
            Owner.Event("ubound");
            return Item.Lower + static_cast<int32_t>(Item.Data.size()) - 1;
        }
        int64_t Element(int32_t Index) override {
            Owner.Event("element " + std::to_string(Index));
            return Item.Data.at(static_cast<size_t>(Index - Item.Lower));
        }
        std::vector<uint8_t> Plain;
        std::optional<std::span<const uint8_t>> Bytes() override {
            if (!Item.OfferBytes) return std::nullopt;
            Owner.Event("bytes");
            Plain.assign(Item.Data.begin(), Item.Data.end());
            return std::span<const uint8_t>(Plain);
        }
    };

    struct Object;

    struct Enumerator final : usmbios::detail::TAutomationEnumerator, Counted {
        size_t Position = 0;
        explicit Enumerator(FakeAutomation& o) : Counted(o, "enumerator") {}
        std::unique_ptr<usmbios::detail::TAutomationObject> Next() override {
            Owner.Event("next");
            if (Position >= Owner.Items.size()) return nullptr;
            return std::make_unique<Object>(Owner, "item", &Owner.Items[Position++]);
        }
    };

    struct Object final : usmbios::detail::TAutomationObject, Counted {
        const FakeItem* Item;
        Object(FakeAutomation& o, std::string kind, const FakeItem* item = nullptr)
            : Counted(o, std::move(kind)), Item(item) {}

        std::unique_ptr<usmbios::detail::TAutomationObject> CallMethod(
            std::u16string_view Name, std::span<const usmbios::detail::TAutomationArgument> Args) override {
            std::string e = "call " + Narrow(Name) + "(";
            for (size_t i = 0; i < Args.size(); ++i) {
                if (i) e += ",";
                if (auto* s = std::get_if<std::u16string_view>(&Args[i])) e += Narrow(*s);
                else e += std::to_string(std::get<int32_t>(Args[i]));
            }
            Owner.Event(e + ")");
            return std::make_unique<Object>(Owner, Name == u"ConnectServer" ? "services" : "objectset");
        }
        int64_t GetInteger(std::u16string_view Name) override {
            Owner.Event("get " + Narrow(Name));
            if (Item) {
                if (auto it = Item->Integers.find(std::u16string(Name)); it != Item->Integers.end()) return it->second;
            }
            throw usmbios::EAutomationError("Unknown name: " + Narrow(Name), static_cast<int32_t>(0x80020006));
        }
        std::unique_ptr<usmbios::detail::TAutomationArray> GetArray(std::u16string_view Name) override {
            Owner.Event("get " + Narrow(Name));
            return std::make_unique<Array>(Owner, *Item);
        }
        std::unique_ptr<usmbios::detail::TAutomationEnumerator> Enumerate() override {
            Owner.Event("enumerate");
            return std::make_unique<Enumerator>(Owner);
        }
    };
};

// Makes LoadSMBIOSWMI use Fake while in scope. Unless a test has scripted the
// firmware table, there is none meanwhile, so that the fake's failures are not
// served by the system's firmware table.
class AutomationOverride {
public:
    explicit AutomationOverride(usmbios::detail::TAutomation& Fake)
        : FPrevious(usmbios::detail::SetAutomationOverride(&Fake)),
          FFirmware(usmbios::detail::SetFirmwareTableOverride(usmbios::detail::NoFirmwareTable)) {
        if (FFirmware) usmbios::detail::SetFirmwareTableOverride(FFirmware);
    }
    ~AutomationOverride() {
        usmbios::detail::SetAutomationOverride(FPrevious);
        usmbios::detail::SetFirmwareTableOverride(FFirmware);
    }

private:
    usmbios::detail::TAutomation* FPrevious;
    usmbios::detail::TFirmwareTableCall FFirmware;
};

}  // namespace nimra_test
