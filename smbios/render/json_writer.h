#pragma once

// The one JSON writer of every output: objects, arrays, keys, strings (through
// the one escaper), numbers and the decimal string twins of 64-bit numbers. It
// appends to a string as it goes (an output sink's buffer), so a document of any
// size is written element by element. Commas and colons are the writer's; a
// document's own line breaks are asked for with Break().

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace usmbios::render {

class TJsonWriter {
public:
    // Compact: {"a":1,"b":[1,2]}. Spaced: {"a": 1, "b": [1, 2]}.
    enum class TStyle { Compact, Spaced };

    explicit TJsonWriter(std::string& Out, TStyle Style = TStyle::Compact) : FOut(Out), FStyle(Style) {}

    TJsonWriter& BeginObject();
    TJsonWriter& BeginArray();
    // Closes the innermost object or array.
    TJsonWriter& End();
    // Name and Suffix written as one key ("raw" and "String": "rawString").
    TJsonWriter& Key(std::string_view Name, std::string_view Suffix = {});

    TJsonWriter& String(std::string_view Bytes);
    TJsonWriter& Unsigned(uint64_t Value);
    TJsonWriter& Signed(int64_t Value);
    // A double; null when it is not finite (JSON has no NaN or infinity).
    TJsonWriter& Real(double Value);
    TJsonWriter& Bool(bool Value);
    TJsonWriter& Null();
    // "Name": Value, "NameString": "Value": JavaScript readers round numbers beyond 2^53.
    TJsonWriter& NumberWithText(std::string_view Name, uint64_t Value);
    TJsonWriter& NumberWithText(std::string_view Name, int64_t Value);

    // A string written in pieces: StringBegin, any number of StringPiece, StringEnd.
    TJsonWriter& StringBegin();
    TJsonWriter& StringPiece(std::string_view Bytes);
    TJsonWriter& StringEnd();

    // A value already written as JSON (a member list built apart).
    TJsonWriter& Json(std::string_view Text);

    // White space written before the next element (after its comma) or closer.
    TJsonWriter& Break(std::string_view Whitespace);
    // True when the innermost object or array holds no element yet.
    bool Empty() const { return FLevels.empty() || !FLevels.back().Any; }
    // The text written to so far (for a line break after the document).
    std::string& Out() { return FOut; }

private:
    struct TLevel {
        char Close;
        bool Any = false;
    };
    // The comma and white space before a value; none right after a key.
    void BeforeValue() {
        if (FAfterKey) FAfterKey = false;
        else BeforeElement();
    }
    void BeforeElement();
    template <class TNumber>
    TJsonWriter& NumberAndText(std::string_view Name, TNumber Value);
    TJsonWriter& Open(char Open, char Close);

    std::string& FOut;
    TStyle FStyle;
    std::vector<TLevel> FLevels;
    std::string FBreak;
    bool FBreakSet = false;
    bool FAfterKey = false;
};

}  // namespace usmbios::render
