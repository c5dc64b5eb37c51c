#include "smbios/render/json_writer.h"

#include <charconv>
#include <cmath>

#include "smbios/render/escape.h"

namespace usmbios::render {

void TJsonWriter::BeforeElement() {
    if (!FLevels.empty()) {
        TLevel& level = FLevels.back();
        if (level.Any) FOut += ',';
        if (FBreakSet) FOut += FBreak;
        else if (level.Any && FStyle == TStyle::Spaced) FOut += ' ';
        level.Any = true;
    }
    FBreakSet = false;
}

TJsonWriter& TJsonWriter::Open(char Open, char Close) {
    BeforeValue();
    FOut += Open;
    FLevels.push_back({Close});
    return *this;
}

TJsonWriter& TJsonWriter::BeginObject() { return Open('{', '}'); }

TJsonWriter& TJsonWriter::BeginArray() { return Open('[', ']'); }

TJsonWriter& TJsonWriter::End() {
    if (FBreakSet) FOut += FBreak;
    FBreakSet = false;
    if (!FLevels.empty()) {
        FOut += FLevels.back().Close;
        FLevels.pop_back();
    }
    return *this;
}

TJsonWriter& TJsonWriter::Key(std::string_view Name, std::string_view Suffix) {
    BeforeValue();
    FOut += '"';
    AppendJsonEscaped(FOut, Name);
    if (!Suffix.empty()) AppendJsonEscaped(FOut, Suffix);
    FOut += FStyle == TStyle::Spaced ? std::string_view("\": ") : std::string_view("\":");
    FAfterKey = true;
    return *this;
}

TJsonWriter& TJsonWriter::String(std::string_view Bytes) {
    BeforeValue();
    AppendJsonString(FOut, Bytes);
    return *this;
}

TJsonWriter& TJsonWriter::Unsigned(uint64_t Value) {
    BeforeValue();
    AppendUnsigned(FOut, Value);
    return *this;
}

TJsonWriter& TJsonWriter::Signed(int64_t Value) {
    BeforeValue();
    AppendDecimal(FOut, Value);
    return *this;
}

TJsonWriter& TJsonWriter::Real(double Value) {
    BeforeValue();
    if (std::isfinite(Value)) AppendReal(FOut, Value);
    else FOut += "null";
    return *this;
}

TJsonWriter& TJsonWriter::Bool(bool Value) {
    BeforeValue();
    FOut += Value ? "true" : "false";
    return *this;
}

TJsonWriter& TJsonWriter::Json(std::string_view Text) {
    BeforeValue();
    FOut += Text;
    return *this;
}

TJsonWriter& TJsonWriter::Null() {
    BeforeValue();
    FOut += "null";
    return *this;
}

template <class TNumber>
TJsonWriter& TJsonWriter::NumberAndText(std::string_view Name, TNumber Value) {
    char digits[24];
    const std::string_view decimal(digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, Value).ptr - digits));
    Key(Name).Json(decimal);
    // The digits again as a string: they need no escaping.
    Key(Name, "String");
    BeforeValue();
    FOut += '"';
    FOut += decimal;
    FOut += '"';
    return *this;
}

TJsonWriter& TJsonWriter::NumberWithText(std::string_view Name, uint64_t Value) { return NumberAndText(Name, Value); }

TJsonWriter& TJsonWriter::NumberWithText(std::string_view Name, int64_t Value) { return NumberAndText(Name, Value); }

TJsonWriter& TJsonWriter::StringBegin() {
    BeforeValue();
    FOut += '"';
    return *this;
}

TJsonWriter& TJsonWriter::StringPiece(std::string_view Bytes) {
    AppendJsonEscaped(FOut, Bytes);
    return *this;
}

TJsonWriter& TJsonWriter::StringEnd() {
    FOut += '"';
    return *this;
}

TJsonWriter& TJsonWriter::Break(std::string_view Whitespace) {
    FBreak = Whitespace;
    FBreakSet = true;
    return *this;
}

}  // namespace usmbios::render
