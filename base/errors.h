#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/export.h"

namespace usmbios {

// Base of every error the reader raises; what() is the message exactly as formatted.
class USMBIOS_API ESMBiosError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Cannot open file "%s". %s"
class USMBIOS_API EFileOpenError : public ESMBiosError {
public:
    using ESMBiosError::ESMBiosError;
};

// "Cannot create file "%s". %s"
class USMBIOS_API EFileCreateError : public ESMBiosError {
public:
    using ESMBiosError::ESMBiosError;
};

// "Stream read error"
class USMBIOS_API EStreamReadError : public ESMBiosError {
public:
    EStreamReadError() : ESMBiosError("Stream read error") {}
};

// "Stream write error". Reason: the system's text for why, when known ("No
// space left on device").
class USMBIOS_API EStreamWriteError : public ESMBiosError {
public:
    EStreamWriteError() : ESMBiosError("Stream write error") {}
    explicit EStreamWriteError(std::string AReason) : ESMBiosError("Stream write error"), Reason(std::move(AReason)) {}
    std::string Reason;
};

// "SMBIOS information not found in file %s"
class USMBIOS_API ESMBiosNotFoundError : public ESMBiosError {
public:
    using ESMBiosError::ESMBiosError;
};

// Failure of the management service or of the automation layer that reaches it.
// ErrorCode is the service's status code (an HRESULT on Windows).
class USMBIOS_API EAutomationError : public ESMBiosError {
public:
    EAutomationError(const std::string& Message, int32_t Code) : ESMBiosError(Message), ErrorCode(Code) {}
    int32_t ErrorCode;
};

// Invalid value for a conversion, e.g. "Invalid argument to date encode".
class USMBIOS_API EConversionError : public ESMBiosError {
public:
    using ESMBiosError::ESMBiosError;
};

// Index check of a typed table failed.
class USMBIOS_API EIndexOutOfRangeError : public ESMBiosError {
public:
    EIndexOutOfRangeError(int64_t AIndex, int64_t ACount)
        : ESMBiosError("Index out of range: index " + std::to_string(AIndex) + ", count " + std::to_string(ACount)),
          Index(AIndex),
          Count(ACount) {}
    int64_t Index;
    int64_t Count;
};

}  // namespace usmbios
