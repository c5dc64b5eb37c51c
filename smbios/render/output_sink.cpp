#include "smbios/render/output_sink.h"

#include <cerrno>
#include <system_error>

namespace usmbios::render {

void TOutputSink::Flush() {
    WriteHeld();
    FlushBytes();
}

void TOutputSink::WriteHeld() {
    if (!FText.empty()) WriteBytes(FText.data(), FText.size());
    FText.clear();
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

}  // namespace usmbios::render
