// The classes view rendered: table strings (Windows-1252) escaped in the text
// form and exact in JSON, long string sets written in slices and whole, and the
// output sink's failures.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "smbios/render/classes_view.h"
#include "support/builder.h"

namespace {

namespace r = usmbios::render;
using nimra_test::Body;
using nimra_test::Bytes;

// The --classes document of a table, as text or JSON.
std::string Classes(const Bytes& Table, bool Json) {
    const auto reader = nimra_test::Reader(Table, 3, 0);
    r::TTableSummary summary;
    summary.Source = {"dump file", "t.dump", ""};
    summary.Version = "3.0";
    summary.Length = static_cast<uint32_t>(Table.size());
    summary.StructureCount = reader->SMBiosTablesList().size();
    r::TStructureViews views(*reader, r::TTypeFilter().set());
    std::ostringstream out;
    r::TStreamSink sink(out);
    if (Json) r::RenderStructuresJson(sink, summary, views);
    else r::RenderStructuresText(sink, summary, views);
    sink.Flush();
    return out.str();
}

TEST(RenderClasses, StringsAreRenderedSafely) {
    Bytes system = Body(27);
    system[0] = 1;  // Manufacturer: string 1
    system[1] = 2;  // ProductName: string 2
    system[2] = 3;  // Version: string 3
    const Bytes table = nimra_test::Table(
        {{1, 0x0100, system, {"Caf\xE9 \x80", "a\x01" "b\t\"q\"\\\x7F", "\x81\x8D\x8F\x90\x9D\xFF"}}});

    const std::string text = Classes(table, false);
    EXPECT_NE(text.find("  Manufacturer: Caf\xC3\xA9 \xE2\x82\xAC\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  ProductName: a\\x01b\\x09\"q\"\\\\x7F\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  Version: \\x81\\x8D\\x8F\\x90\\x9D\xC3\xBF\n"), std::string::npos) << text;

    const std::string json = Classes(table, true);
    EXPECT_NE(json.find("\"Manufacturer\": \"Caf\xC3\xA9 \xE2\x82\xAC\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"ProductName\": \"a\\u0001b\\t\\\"q\\\"\\\\\\u007F\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"Version\": \"\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\xC3\xBF\""), std::string::npos)
        << json;
}

// The strings of a structure the reader does not wrap are written in slices;
// a string longer than several slices, with C1 bytes at the slice edges, comes
// out whole and escaped (text) or exact (JSON).
TEST(RenderClasses, LongStringSetsComeOutWhole) {
    std::string longString(50000, 'a');
    for (size_t i = 1; i < longString.size(); i += 4093) longString[i] = 'b';
    longString[16383] = '\x81';
    longString[16384] = '\x9D';
    longString[32768] = '\x1B';
    const Bytes table = nimra_test::Table({{200, 0xC800, {1, 2}, {"first", longString, "\x80 last"}}});

    std::string escaped = longString;
    escaped.replace(32768, 1, "\\x1B");
    escaped.replace(16383, 2, "\\x81\\x9D");
    EXPECT_NE(Classes(table, false).find("  Strings:\n    1: first\n    2: " + escaped + "\n    3: \xE2\x82\xAC last\n"),
              std::string::npos);

    std::string utf8 = longString;
    utf8.replace(32768, 1, "\\u001B");
    utf8.replace(16383, 2, "\xC2\x81\xC2\x9D");
    EXPECT_NE(Classes(table, true).find("\"Strings\": [\"first\", \"" + utf8 + "\", \"\xE2\x82\xAC last\"]"),
              std::string::npos);
}

TEST(RenderOutputSink, HoldsUpToAChunkAndNamesAFailedWrite) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "nimra-render-sink.txt";
    std::ofstream(file) << 'x';
    std::FILE* stream = std::fopen(file.string().c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    {
        r::TFileSink sink(stream, "standard output");
        sink.Text() = "held";
        sink.Drain();  // below a chunk: nothing written yet, so nothing fails
        EXPECT_EQ(sink.Text(), "held");
        try {
            sink.Flush();
            ADD_FAILURE() << "a write to a read-only stream succeeded";
        } catch (const r::EOutputError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("cannot write to standard output", 0), 0u) << e.what();
        }
    }
    std::fclose(stream);
    std::filesystem::remove(file);
}

}  // namespace
