#include "smbios/render/output_sink.h"

#include <cerrno>
#include <system_error>

namespace usmbios::render {

void TOutputSink::IndentJson() { FIndent.emplace(); }

void TOutputSink::Flush() {
    WriteHeld();
    FlushBytes();
}

void TOutputSink::WriteHeld() {
    if (FIndent && !FText.empty()) {
        Indent(FText, *FIndent);
        FText.swap(FIndent->Out);
        FIndent->Out.clear();
    }
    if (!FText.empty()) WriteBytes(FText.data(), FText.size());
    FText.clear();
}

void TOutputSink::Indent(std::string_view Text, TJsonIndent& S) {
    std::string& out = S.Out;
    auto token = [&](bool Closer) {
        if (Closer ? !S.Opened : S.Break) {
            out += '\n';
            out.append(2 * static_cast<size_t>(S.Depth), ' ');
        }
        S.Break = S.Opened = false;
    };
    for (const char c : Text) {
        if (S.InString) {
            out += c;
            if (S.Escaped) S.Escaped = false;
            else if (c == '\\') S.Escaped = true;
            else if (c == '"') S.InString = false;
            continue;
        }
        switch (c) {
            case ' ': case '\t': case '\r': break;
            case '\n':
                if (S.Depth == 0) out += c;  // the line break after the document
                break;
            case '{': case '[':
                token(false);
                out += c;
                ++S.Depth;
                S.Opened = S.Break = true;
                break;
            case '}': case ']':
                if (S.Depth > 0) --S.Depth;
                token(true);
                out += c;
                break;
            case ',':
                out += c;
                S.Break = true;
                break;
            case ':': out += ": "; break;
            default:
                token(false);
                out += c;
                if (c == '"') S.InString = true;
        }
    }
}

void TFileSink::WriteBytes(const char* Data, size_t Size) {
    errno = 0;
    if (std::fwrite(Data, 1, Size, FFile) != Size) Fail(errno);
}

void TFileSink::FlushBytes() {
    errno = 0;
    if (std::fflush(FFile) != 0 || std::ferror(FFile)) Fail(errno);
}

void TFileSink::Fail(int Error) const {
    std::string message = "cannot write to " + FName;
    if (Error != 0) message += ": " + std::generic_category().message(Error);
    throw EOutputError(message);
}

void TStreamSink::WriteBytes(const char* Data, size_t Size) {
    if (!FStream.write(Data, static_cast<std::streamsize>(Size))) throw EOutputError("cannot write the output");
}

void TStreamSink::FlushBytes() {
    if (!FStream.flush()) throw EOutputError("cannot write the output");
}

void TFileMessages::Write(std::string_view Text) {
    std::fwrite(Text.data(), 1, Text.size(), FFile);
    std::fflush(FFile);
}

void TStreamMessages::Write(std::string_view Text) {
    FStream.write(Text.data(), static_cast<std::streamsize>(Text.size()));
    FStream.flush();
}

}  // namespace usmbios::render
