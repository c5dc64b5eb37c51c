#pragma once

// Helpers of the tool tests: running the tool in-process, scratch folders,
// files, golden outputs and a small strict JSON parser.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tool_test {

struct TRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

TRun RunTool(const std::vector<std::string>& Args);

// A fresh folder in the temporary folder, removed with the object.
class TScratch {
public:
    TScratch();
    ~TScratch();
    TScratch(const TScratch&) = delete;
    TScratch& operator=(const TScratch&) = delete;
    const std::filesystem::path& Path() const { return FPath; }
    // A UTF-8 path of a file Name in the folder.
    std::string File(const std::string& Name) const;

private:
    std::filesystem::path FPath;
};

std::string Utf8(const std::filesystem::path& Path);
void WriteBytes(const std::string& Path, const std::vector<uint8_t>& Bytes);
std::vector<uint8_t> ReadBytes(const std::string& Path);
// tables/NAME.rsmb of the fixtures.
std::string FixtureTable(const std::string& Name);
// Output with the fixtures folder replaced by "FIXTURES".
std::string Normalize(std::string Text);
// Compares Actual with tests/tool/golden/Name; NIMRA_UPDATE_GOLDEN=1 rewrites it.
void ExpectGolden(const std::string& Name, const std::string& Actual);
std::string SourceDir();

// Strict JSON (RFC 8259): objects keep their keys in order. Throws
// std::runtime_error on any syntax error or trailing text.
struct TJson {
    enum class TKind { Null, Boolean, Number, String, Array, Object } Kind = TKind::Null;
    bool Boolean = false;
    std::string Number;  // the literal as written
    std::string String;  // UTF-8
    std::vector<TJson> Items;
    std::vector<std::pair<std::string, TJson>> Members;

    const TJson& operator[](const std::string& Key) const;  // throws when absent
    bool Has(const std::string& Key) const;
    int64_t Integer() const;  // a Number without fraction or exponent
};
TJson ParseJson(const std::string& Text);

}  // namespace tool_test
