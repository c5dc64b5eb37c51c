#pragma once

// Where an output goes. Renderers append text to the sink's buffer and
// call Drain() at each natural break (a structure, a string); the buffer is
// written out in pieces of about kChunkBytes, so memory stays bounded whatever
// the size of the output. A failed write throws EOutputError, which a program
// reports as its one error line.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace usmbios::render {

class EOutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The state of the --json=pretty re-indenter across the pieces it is given.
struct TJsonIndent {
    unsigned Depth = 0;
    bool InString = false, Escaped = false;
    bool Opened = false;  // after '{' or '[': a closer follows at once when empty
    bool Break = false;   // a line break and the indent before the next token
    std::string Out;
};

class TOutputSink {
public:
    static constexpr size_t kChunkBytes = 64 * 1024;

    // Room for a chunk and the piece that takes it past kChunkBytes, so that the
    // buffer is not moved (and held twice) as it fills; its pages are resident
    // only once written.
    TOutputSink() { FText.reserve(kChunkBytes + kChunkBytes / 2); }
    virtual ~TOutputSink() = default;
    // The text not yet written; renderers append to it.
    std::string& Text() { return FText; }
    // Writes the held text once it reaches kChunkBytes.
    void Drain() {
        if (FText.size() >= kChunkBytes) WriteHeld();
    }
    // Writes everything held and flushes the destination. Throws EOutputError.
    void Flush();
    // From now on the text is a JSON document written indented by two spaces
    // per level, whatever spacing its writer chose (--json=pretty).
    void IndentJson();

protected:
    // Write Size bytes / flush the destination; throw EOutputError on failure.
    virtual void WriteBytes(const char* Data, size_t Size) = 0;
    virtual void FlushBytes() = 0;

private:
    void WriteHeld();
    std::string FText;
    void Indent(std::string_view Text, TJsonIndent& State);
    std::optional<TJsonIndent> FIndent;
};

// A C stream: stdout in the program. The error names the system's reason.
class TFileSink : public TOutputSink {
public:
    // Name: how the error calls the stream ("standard output").
    TFileSink(std::FILE* File, std::string Name) : FFile(File), FName(std::move(Name)) {}

protected:
    void WriteBytes(const char* Data, size_t Size) override;
    void FlushBytes() override;

private:
    [[noreturn]] void Fail(int Error) const;
    std::FILE* FFile;
    std::string FName;
};

// A C++ stream: the tests' string streams.
class TStreamSink : public TOutputSink {
public:
    explicit TStreamSink(std::ostream& Stream) : FStream(Stream) {}

protected:
    void WriteBytes(const char* Data, size_t Size) override;
    void FlushBytes() override;

private:
    std::ostream& FStream;
};

// Where a run's messages go (standard error in the program). Each piece is
// written as it comes, so the messages keep their place between flushes of the
// output; a failed write is let go, as nothing is left to say it on.
class TMessageSink {
public:
    virtual ~TMessageSink() = default;
    virtual void Write(std::string_view Text) = 0;
    TMessageSink& operator<<(std::string_view Text) {
        Write(Text);
        return *this;
    }
    TMessageSink& operator<<(char C) { return *this << std::string_view(&C, 1); }
};

// Messages to a C stream: stderr in the program (no C++ stream is set up).
class TFileMessages : public TMessageSink {
public:
    explicit TFileMessages(std::FILE* File) : FFile(File) {}
    void Write(std::string_view Text) override;

private:
    std::FILE* FFile;
};

// Messages to a C++ stream: the tests' string streams.
class TStreamMessages : public TMessageSink {
public:
    explicit TStreamMessages(std::ostream& Stream) : FStream(Stream) {}
    void Write(std::string_view Text) override;

private:
    std::ostream& FStream;
};

// Messages nobody reads.
class TNoMessages : public TMessageSink {
public:
    void Write(std::string_view) override {}
};

}  // namespace usmbios::render
