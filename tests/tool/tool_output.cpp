// The output path: streamed in bounded pieces, and a failed write is one error
// line with status 1 in every mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "support/builder.h"
#include "tool.h"
#include "tool_support.h"

namespace tool_test {
namespace {

using nimra_test::Bytes;

std::vector<uint8_t> DumpOf(const Bytes& Table) {
    const auto n = static_cast<uint32_t>(Table.size());
    std::vector<uint8_t> dump(8 + Table.size());
    const uint8_t header[8] = {0, 3, 0, 0, uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    std::copy(header, header + 8, dump.begin());
    std::copy(Table.begin(), Table.end(), dump.begin() + 8);
    return dump;
}

// Keeps what is written, records the largest single write and fails once more
// than Limit bytes have arrived.
class TRecordingSink : public nimra_tool::TOutputSink {
public:
    explicit TRecordingSink(size_t Limit = SIZE_MAX) : FLimit(Limit) {}
    std::string Written;
    size_t LargestWrite = 0;

protected:
    void WriteBytes(const char* Data, size_t Size) override {
        if (Written.size() + Size > FLimit) throw nimra_tool::EOutputError("cannot write to the test sink");
        Written.append(Data, Size);
        LargestWrite = std::max(LargestWrite, Size);
    }
    void FlushBytes() override {}

private:
    size_t FLimit;
};

struct TSinkRun {
    int Status;
    std::string Err;
};

TSinkRun RunInto(nimra_tool::TOutputSink& Sink, const std::vector<std::string>& Args) {
    std::ostringstream err;
    const int status = nimra_tool::Run(Args, Sink, err);
    return {status, err.str()};
}

// A table far larger than the output chunk: its output leaves in pieces of
// about the chunk size, never as a whole, and is the same as written at once.
TEST(ToolOutput, LargeOutputIsWrittenInPieces) {
    TScratch scratch;
    const std::string file = scratch.File("zeros.dump");
    WriteBytes(file, DumpOf(Bytes(1 << 19, 0)));  // 256 Ki two-byte structures
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--file", file, "--classes"},
                                                 {"--file", file, "--classes", "--json"},
                                                 {"--file", file, "--list"},
                                                 {"--file", file, "--list", "--json"}}) {
        SCOPED_TRACE(args[2] + (args.size() > 3 ? " " + args[3] : ""));
        TRecordingSink sink;
        const TSinkRun run = RunInto(sink, args);
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_GT(sink.Written.size(), 8 * nimra_tool::TOutputSink::kChunkBytes);
        EXPECT_LT(sink.LargestWrite, 2 * nimra_tool::TOutputSink::kChunkBytes);
        EXPECT_EQ(sink.Written, RunTool(args).Out);
    }
}

// Every mode, --help and --version included, reports a failed write as one
// line and status 1: at the first write, and in the middle of a long output.
TEST(ToolOutput, WriteFailureIsOneErrorLine) {
    TScratch scratch;
    const std::string zeros = scratch.File("zeros.dump");
    WriteBytes(zeros, DumpOf(Bytes(1 << 20, 0)));
    const std::vector<std::vector<std::string>> modes = {
        {"--help"},
        {"--version"},
        {"--sample"},
        {"--sample", "--json"},
        {"--sample", "--list"},
        {"--sample", "--list", "--json"},
        {"--sample", "--type", "4"},
        {"--sample", "--hash"},
        {"--sample", "--hash", "--json"},
        {"--sample", "--save", scratch.File("saved.dump")},
        {"--sample", "--classes"},
        {"--file", zeros, "--classes"},
        {"--file", zeros, "--list", "--json"},
    };
    for (const auto& args : modes) {
        // The last two fail in the middle of their output as well.
        for (const size_t limit : {size_t(0), args[0] == "--file" ? size_t(200000) : size_t(0)}) {
            SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : "") + " limit " + std::to_string(limit));
            TRecordingSink sink(limit);
            const TSinkRun run = RunInto(sink, args);
            EXPECT_EQ(run.Status, 1);
            EXPECT_EQ(run.Err, "nimra-smbios: cannot write to the test sink\n");
        }
    }
}

// The program's own sink over a C stream: a stream that cannot be written
// (here a file opened for reading) fails the same way, naming the stream.
TEST(ToolOutput, FileSinkReportsTheFailure) {
    TScratch scratch;
    const std::string file = scratch.File("read-only.txt");
    WriteBytes(file, {'x'});
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    nimra_tool::TFileSink sink(stream, "standard output");
    const TSinkRun run = RunInto(sink, {"--version"});
    std::fclose(stream);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err.rfind("nimra-smbios: cannot write to standard output", 0), 0u) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
}

}  // namespace
}  // namespace tool_test
