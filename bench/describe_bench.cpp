// The description layer per structure, in-process: describe only, describe and
// render as text, describe and render as JSON, over a large real table
// (vmware-vm-128cpu, 620 structures) and a small one (qemu-kvm-2007, 10).
// Each iteration walks and describes the whole table in order, one context
// through it, as the tool does; per_structure is the CPU time per structure.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DNIMRA_BENCH=ON -DBUILD_TESTING=OFF
//   cmake --build build/bench --target describe_bench && build/bench/bench/describe_bench

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "smbios/describe/describe.h"
#include "smbios/describe/walk.h"
#include "smbios/render/structure.h"

using namespace usmbios;

namespace {

struct TTable {
    std::vector<uint8_t> Bytes;
    uint8_t Major = 0, Minor = 0, DocRevision = 0;
};

// A fixture dump: 8 header bytes (calling method, major, minor, revision, length),
// then the table.
TTable LoadTable(const char* Name) {
    TTable t;
    std::ifstream in(std::string(NIMRA_FIXTURES_DIR) + "/tables/" + Name + ".rsmb", std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 8) return t;
    t.Major = file[1];
    t.Minor = file[2];
    t.DocRevision = file[3];
    t.Bytes.assign(file.begin() + 8, file.end());
    return t;
}

enum class TOutput { None, Text, Json };

void DescribeTable(benchmark::State& State, const char* Name, TOutput Output) {
    const TTable table = LoadTable(Name);
    if (table.Bytes.empty()) {
        State.SkipWithError("fixture not found");
        return;
    }
    std::string out;
    int64_t structures = 0;
    for (auto _ : State) {
        describe::TContext context;
        context.Major = table.Major;
        context.Minor = table.Minor;
        context.DocRevision = table.DocRevision;
        describe::IdentifySystem(table.Bytes, context);
        out.clear();
        describe::TTableWalk walk(table.Bytes);
        while (const auto raw = walk.Next()) {
            const describe::TStructure s = describe::Describe(*raw, context);
            if (Output == TOutput::Text) render::RenderText(s, out);
            else if (Output == TOutput::Json) render::RenderJson(s, out);
            benchmark::DoNotOptimize(s.Sections.data());
            ++structures;
        }
        benchmark::DoNotOptimize(out.data());
    }
    State.SetItemsProcessed(structures);
    State.counters["per_structure"] =
        benchmark::Counter(static_cast<double>(structures), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK_CAPTURE(DescribeTable, describe_large, "vmware-vm-128cpu", TOutput::None);
BENCHMARK_CAPTURE(DescribeTable, text_large, "vmware-vm-128cpu", TOutput::Text);
BENCHMARK_CAPTURE(DescribeTable, json_large, "vmware-vm-128cpu", TOutput::Json);
BENCHMARK_CAPTURE(DescribeTable, describe_small, "qemu-kvm-2007", TOutput::None);
BENCHMARK_CAPTURE(DescribeTable, text_small, "qemu-kvm-2007", TOutput::Text);
BENCHMARK_CAPTURE(DescribeTable, json_small, "qemu-kvm-2007", TOutput::Json);

BENCHMARK_MAIN();
