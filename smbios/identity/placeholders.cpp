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
    "12345678", "87654321", "OEM Chassis Serial Number",
};

// Separators that masks and empty templates are made of ("/       /   /", ".XXXXXXX.XXXX.").
constexpr std::string_view kSeparators = " \t./-_:";

// Runs of counting digits that template values carry ("BSN12345678901234567").
constexpr std::string_view kCountingRuns[] = {"1234567890", "123456789"};

bool EqualNoCase(std::string_view A, std::string_view B) {
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool IsPlaceholderUuid(std::string_view Uuid) {
    // The template UUID of a widespread firmware kit, left in place by many
    // boards (also as a table before 2.6 shows it), a counting template, and
    // the UUID one maker's firmware derives from an empty service tag.
    constexpr std::string_view kTemplates[] = {
        "03000200-0400-0500-0006-000700080009", "00020003-0004-0005-0006-000700080009",
        "00112233-4455-6677-8899-aabbccddeeff", "4c4c4544-0000-0010-8000-00c04f000000",
    };
    return std::any_of(std::begin(kTemplates), std::end(kTemplates),
                       [&](std::string_view t) { return EqualNoCase(Uuid, t); });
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
    // Only separators, or one character repeated between them (a mask).
    const size_t first = Value.find_first_not_of(kSeparators);
    if (first == std::string_view::npos) return true;
    std::string masked;
    for (char c : Value)
        if (kSeparators.find(c) == std::string_view::npos) masked += c;
    if (masked.find_first_not_of(masked.front()) == std::string_view::npos && masked.size() < Value.size() &&
        (masked.front() == 'X' || masked.front() == 'x' || masked.front() == '0'))
        return true;
    for (std::string_view run : kCountingRuns)
        if (Value.find(run) != std::string_view::npos) return true;
    return std::any_of(std::begin(kPlaceholders), std::end(kPlaceholders),
                       [&](std::string_view p) { return EqualNoCase(Value, p); });
}

}  // namespace usmbios::identity
