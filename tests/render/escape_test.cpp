// The one escaping policy (JSON and text) and the JSON writer.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "smbios/render/escape.h"
#include "smbios/render/json_writer.h"

namespace {

using usmbios::render::TJsonWriter;

struct TEscapeCase {
    std::string Bytes;
    std::string Json;  // without the quotes
    std::string Text;
};

TEST(RenderEscape, OnePolicyForJsonAndText) {
    const TEscapeCase cases[] = {
        {"plain", "plain", "plain"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},  // UTF-8 stays
        {"name\xFF.bin", "name\\ufffd.bin", "name\\xFF.bin"},      // not UTF-8: U+FFFD / \xNN
        {"\xC0\xAF", "\\ufffd\\ufffd", "\\xC0\\xAF"},              // an overlong form is not UTF-8
        {"\xED\xA0\x80", "\\ufffd\\ufffd\\ufffd", "\\xED\\xA0\\x80"},  // nor a surrogate
        {"a\x1B[31m\x07", "a\\u001B[31m\\u0007", "a\\x1B[31m\\x07"},   // C0 controls
        {"\x7F", "\\u007F", "\\x7F"},                               // DEL
        {"x\xC2\x85y", "x\xC2\x85y", "x\\x85y"},                    // C1 (U+0085): text only
        {"l1\r\nl2\t\"q\"\\", "l1\\r\\nl2\\t\\\"q\\\"\\\\", "l1\\x0D\\x0Al2\\x09\"q\"\\"},
        {std::string("a\0b", 3), "a\\u0000b", "a\\x00b"},
    };
    for (const TEscapeCase& c : cases) {
        std::string json;
        usmbios::render::AppendJsonString(json, c.Bytes);
        EXPECT_EQ(json, '"' + c.Json + '"') << c.Bytes;
        EXPECT_EQ(usmbios::render::PlainText(c.Bytes), c.Text) << c.Bytes;
    }
}

// Plain text is taken several bytes at a time: every byte, at every place of a
// longer plain string, is escaped as it is alone.
TEST(RenderEscape, EveryByteAtEveryPlaceOfALongString) {
    const std::string plain = "0123456789abcdefghij";
    for (int byte = 0; byte < 256; ++byte) {
        const std::string alone(1, static_cast<char>(byte));
        std::string expected;
        usmbios::render::AppendJsonEscaped(expected, alone);
        for (size_t at = 0; at <= plain.size(); ++at) {
            std::string escaped;
            usmbios::render::AppendJsonEscaped(escaped, plain.substr(0, at) + alone + plain.substr(at));
            ASSERT_EQ(escaped, plain.substr(0, at) + expected + plain.substr(at)) << byte << " at " << at;
        }
    }
}

TEST(RenderJsonWriter, CompactAndSpacedDocuments) {
    std::string out;
    TJsonWriter compact(out);
    compact.BeginObject().Key("a").Unsigned(1).Key("b").BeginArray().Signed(-2).Bool(true).Null().End();
    compact.Key("c").BeginObject().End().Key("d").BeginArray().End().End();
    EXPECT_EQ(out, R"({"a":1,"b":[-2,true,null],"c":{},"d":[]})");

    out.clear();
    TJsonWriter spaced(out, TJsonWriter::TStyle::Spaced);
    spaced.BeginObject().Break("\n  ").Key("list").BeginArray().String("x").String("y").End();
    spaced.Break("\n  ").Key("rows").BeginArray();
    spaced.Break("\n    ").BeginObject().Key("k").String("v").End();
    spaced.Break("\n    ").BeginObject().Key("k").String("w").End();
    spaced.Break("\n  ").End().Break("\n").End();
    EXPECT_EQ(out, "{\n  \"list\": [\"x\", \"y\"],\n  \"rows\": [\n    {\"k\": \"v\"},\n    {\"k\": \"w\"}\n  ]\n}");
}

TEST(RenderJsonWriter, NumbersTwinsAndPieces) {
    std::string out;
    TJsonWriter json(out);
    json.BeginObject().NumberWithText("raw", std::numeric_limits<uint64_t>::max());
    json.NumberWithText("value", std::numeric_limits<int64_t>::min());
    json.Key("real").Real(1.5).Key("nan").Real(std::nan("")).Key("inf").Real(INFINITY);
    json.Key("pieces").StringBegin().StringPiece("a\"").StringPiece("\xFF").StringEnd().End();
    EXPECT_EQ(out, R"({"raw":18446744073709551615,"rawString":"18446744073709551615",)"
                   R"("value":-9223372036854775808,"valueString":"-9223372036854775808",)"
                   R"("real":1.5,"nan":null,"inf":null,"pieces":"a\"\ufffd"})");
}

}  // namespace
