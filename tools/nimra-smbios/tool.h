#pragma once

// nimra-smbios as a function: the command line in, text on two streams out,
// the exit status back. main() and the tests call it.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "smbios/render/output_sink.h"

namespace nimra_tool {

using usmbios::render::EOutputError;
using usmbios::render::TFileMessages;
using usmbios::render::TFileSink;
using usmbios::render::TMessageSink;
using usmbios::render::TOutputSink;
using usmbios::render::TStreamMessages;
using usmbios::render::TStreamSink;

// The --help text (the README quotes it).
std::string_view HelpText();
inline constexpr std::string_view kVersion = NIMRA_VERSION;  // from the file VERSION

// Args: the arguments after the program name (UTF-8 on Windows, the bytes as
// given on Linux). The output is streamed to Out. Returns 0 on success and 1
// after an error (a failed write to Out included), which is one line on Err.
// Never throws.
int Run(const std::vector<std::string>& Args, TOutputSink& Out, TMessageSink& Err);
// The same with Err a C++ stream.
int Run(const std::vector<std::string>& Args, TOutputSink& Out, std::ostream& Err);
// The same with Out a C++ stream.
int Run(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err);

}  // namespace nimra_tool
