#pragma once

// Internal: the frame of the status exports. An export is its checks and its
// C++ body inside StatusCall, which turns whatever the body throws (or, on the
// 32-bit DLL, raises) into a status and the calling thread's last error. An
// export that fills a byte buffer ends its body with PutBytes; one that reads a
// file takes its reader from ReaderOfFile:
//
//   extern "C" int32_t NIMRA_STDCALL nimra_example_from_file(const char* path,
//                                                             uint8_t* buffer, int32_t size,
//                                                             int32_t* length) {
//       return StatusCall([&] {
//           CheckBuffer(buffer, size);
//           PutBytes(Example(*ReaderOfFile(path)), buffer, size, length);
//       });
//   }

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "hardware_api/hardware_api.h"
#include "hardware_api/structured_guard.h"
#include "smbios/reader.h"

namespace nimra::flat {

// A misused argument: NIMRA_STATUS_BAD_ARGUMENT.
class EBadArgument : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The table yields no machine ID: NIMRA_STATUS_NO_MACHINE_ID.
class ENoMachineId : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The result does not fit the caller's buffer: NIMRA_STATUS_BUFFER_TOO_SMALL.
class EBufferTooSmall : public std::length_error {
public:
    using std::length_error::length_error;
};

// Allocates the calling thread's last-error storage now, while memory is at
// hand, so that reporting a failure later needs none.
void TouchLastError() noexcept;
// Inside a catch block: the status of the exception being handled; its what()
// text (or the structured exception's code) becomes the last error.
int32_t StatusOfCurrentException() noexcept;
// The status of a structured exception with Code that ended a body.
int32_t StatusOfStructuredException(uint32_t Code) noexcept;

// Runs Body(); NIMRA_STATUS_OK when it returns, else the status of what left it.
template <class F>
int32_t StatusCall(F&& Body) noexcept {
    struct TFrame {
        F* Body;
        int32_t Status;
    } frame{&Body, NIMRA_STATUS_OK};
    auto run = [](void* Context) noexcept {
        auto* f = static_cast<TFrame*>(Context);
        try {
            (*f->Body)();
        } catch (...) {
            f->Status = StatusOfCurrentException();
        }
    };
    TouchLastError();
    uint32_t code = 0;
    if (!RunGuarded(run, &frame, code)) return StatusOfStructuredException(code);
    return frame.Status;
}

// Buffer and Size as the status exports take them: a null Buffer only with
// Size 0, Size never negative. Throws EBadArgument.
void CheckBuffer(const void* Buffer, int32_t Size);
// Throws EBadArgument when Out is null.
void CheckOut(const void* Out);
// Sets *Length (when given) to the byte count, then copies Bytes into Buffer,
// or throws EBufferTooSmall when Size is below the count.
void PutBytes(const std::vector<uint8_t>& Bytes, uint8_t* Buffer, int32_t Size, int32_t* Length);
// Copies Text and a NUL into Buffer, or throws EBufferTooSmall when Size is
// below its length plus one.
void PutText(const std::string& Text, char* Buffer, int32_t Size);
// PutText, first setting *Length (when given) to the size it needs (with the NUL).
void PutText(const std::string& Text, char* Buffer, int32_t Size, int32_t* Length);
// The table in the file at Path (UTF-8, any dump form the reader recognises),
// whole. A null, empty or non-UTF-8 path throws EBadArgument.
usmbios::TTableSource SourceOfFile(const char* Path);
// A reader of that table.
std::unique_ptr<usmbios::TSMBios> ReaderOfFile(const char* Path);

}  // namespace nimra::flat
