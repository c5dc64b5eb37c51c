// Values firmware writes where the maker filled in nothing.

#include <algorithm>
#include <cctype>

#include "smbios/identity/identity.h"

namespace usmbios::identity {

namespace {

// Compared without case, after trimming spaces.
constexpr std::string_view kPlaceholders[] = {
    "To Be Filled By O.E.M.", "To Be Filled", "Default string", "System Serial Number",
    "System Product Name", "System manufacturer", "System Version", "Base Board Serial Number",
    "Base Board Product Name", "Board Serial Number", "Chassis Serial Number", "Chassis Manufacture",
    "Not Specified", "Not Applicable", "Not Available", "Not Present", "None", "N/A", "NA", "Unknown",
    "OEM", "O.E.M.", "Fill By OEM", "INVALID", "Empty", "Serial Number", "SerialNumber",
    "0123456789", "123456789", "1234567890", "No Asset Tag", "No Asset Information", "Asset-1234567890",
    "Type1ProductConfigId", "Type2 - Board Serial Number", "Type2 - Board Asset Tag",
    "12345678", "87654321",
};

// Runs of counting digits that template values carry ("BSN12345678901234567").
constexpr std::string_view kCountingRuns[] = {"1234567890", "123456789"};

bool EqualNoCase(std::string_view A, std::string_view B) {
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool IsPlaceholderUuid(std::string_view Uuid) {
    // The template UUID of a widespread firmware kit, left in place by many boards.
    return EqualNoCase(Uuid, "03000200-0400-0500-0006-000700080009");
}

std::string_view Trimmed(std::string_view Value) {
    while (!Value.empty() && (Value.front() == ' ' || Value.front() == '\t')) Value.remove_prefix(1);
    while (!Value.empty() && (Value.back() == ' ' || Value.back() == '\t')) Value.remove_suffix(1);
    return Value;
}

bool IsPlaceholder(std::string_view Value) {
    Value = Trimmed(Value);
    if (Value.empty()) return false;
    if (Value.find_first_not_of(Value.front()) == std::string_view::npos) return true;
    for (std::string_view run : kCountingRuns)
        if (Value.find(run) != std::string_view::npos) return true;
    return std::any_of(std::begin(kPlaceholders), std::end(kPlaceholders),
                       [&](std::string_view p) { return EqualNoCase(Value, p); });
}

}  // namespace usmbios::identity
