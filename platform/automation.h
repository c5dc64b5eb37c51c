#pragma once

// Internal: the small late-bound automation layer the management-service
// acquisition (live_table.h) is written against. Windows implements it with COM
// automation (IDispatch by member name); tests script it. Not installed, not for
// clients.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace usmbios::detail {

// One argument of a late-bound call. Strings are views: the layer copies what it
// passes on and wipes its copies, so a password is held by the caller only.
using TAutomationArgument = std::variant<std::u16string_view, int32_t>;

// A one-dimensional array value (first dimension only).
class TAutomationArray {
public:
    virtual ~TAutomationArray() = default;
    virtual int32_t LowerBound() = 0;
    virtual int32_t UpperBound() = 0;
    // Element Index converted to an integer.
    virtual int64_t Element(int32_t Index) = 0;
    // All elements, LowerBound first, when the array holds plain bytes that the
    // layer can hand over at once; empty otherwise (then Element is used).
    virtual std::optional<std::span<const uint8_t>> Bytes() { return std::nullopt; }
};

class TAutomationObject;

// A collection's enumerator.
class TAutomationEnumerator {
public:
    virtual ~TAutomationEnumerator() = default;
    // The next item, or nullptr when there is none.
    virtual std::unique_ptr<TAutomationObject> Next() = 0;
};

// An owned reference to a late-bound object; destruction releases it.
// Every operation throws EAutomationError (or the file layer's error) on failure.
class TAutomationObject {
public:
    virtual ~TAutomationObject() = default;
    // Calls method Name with Args in order; its result must be an object.
    virtual std::unique_ptr<TAutomationObject> CallMethod(std::u16string_view Name,
                                                          std::span<const TAutomationArgument> Args) = 0;
    // Property Name converted to an integer.
    virtual int64_t GetInteger(std::u16string_view Name) = 0;
    // Property Name as a one-dimensional array.
    virtual std::unique_ptr<TAutomationArray> GetArray(std::u16string_view Name) = 0;
    // The enumerator of this collection (its "_NewEnum" member).
    virtual std::unique_ptr<TAutomationEnumerator> Enumerate() = 0;
};

class TAutomation {
public:
    virtual ~TAutomation() = default;
    // Creates the object registered under ProgID. Failure: "%s, ProgID: "%s"".
    virtual std::unique_ptr<TAutomationObject> CreateObject(std::u16string_view ProgID) = 0;
};

#if defined(_WIN32)
// The system's layer: COM automation.
TAutomation& PlatformAutomation();
#endif

}  // namespace usmbios::detail
