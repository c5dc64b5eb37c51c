#include "password.h"

#include <cstdlib>
#include <vector>

#include "base/errors.h"
#include "base/utf.h"
#include "platform/file_io.h"
#include "smbios/sources/sources.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace nimra_tool {

namespace {

// Overwrites Bytes before they are freed.
void WipeBytes(std::vector<uint8_t>& Bytes) {
    volatile uint8_t* p = Bytes.data();
    for (size_t i = 0; i < Bytes.size(); ++i) p[i] = 0;
    Bytes.clear();
}

std::string NoPasswordAdvice() {
    return std::string("set ") + kPasswordVariable + " or give --password-file PATH";
}

// The password typed by a user who sees no echo of it.
constexpr size_t kMaxTyped = 1024;

#ifdef _WIN32
// The console's own input, whatever standard input is (a pipe or a file cannot
// hide what is typed); echo, line editing and Ctrl+C processing are off while
// the password is read, and back on when the scope ends.
class TConsolePrompt {
public:
    TConsolePrompt() {
        FIn = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
        FOut = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
        DWORD mode = 0;
        if (FIn == INVALID_HANDLE_VALUE || FOut == INVALID_HANDLE_VALUE || !GetConsoleMode(FIn, &mode)) return;
        FMode = mode;
        FReady = SetConsoleMode(FIn, mode & ~DWORD(ENABLE_ECHO_INPUT | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT));
    }
    TConsolePrompt(const TConsolePrompt&) = delete;
    TConsolePrompt& operator=(const TConsolePrompt&) = delete;
    ~TConsolePrompt() {
        if (FReady) SetConsoleMode(FIn, FMode);
        if (FIn != INVALID_HANDLE_VALUE) CloseHandle(FIn);
        if (FOut != INVALID_HANDLE_VALUE) CloseHandle(FOut);
    }
    bool Ready() const { return FReady; }
    void Write(const std::u16string& Text) {
        DWORD written = 0;
        WriteConsoleW(FOut, Text.data(), static_cast<DWORD>(Text.size()), &written, nullptr);
    }
    // One character typed; false at the end of the input or on an error.
    bool Read(char16_t& C) {
        wchar_t c = 0;
        DWORD n = 0;
        if (!ReadConsoleW(FIn, &c, 1, &n, nullptr) || n == 0) return false;
        C = static_cast<char16_t>(c);
        return true;
    }

private:
    HANDLE FIn = INVALID_HANDLE_VALUE;
    HANDLE FOut = INVALID_HANDLE_VALUE;
    DWORD FMode = 0;
    bool FReady = false;
};

TSecret Typed(std::string_view User, std::string_view Machine) {
    TConsolePrompt console;
    const std::string whose = std::string(User) + " on " + std::string(Machine);
    if (!console.Ready())
        throw usmbios::ESMBiosError("no console to ask for the password of " + whose + ": " + NoPasswordAdvice());
    console.Write(usmbios::Utf8ToUtf16("Password for " + whose + ": "));
    std::u16string typed;
    typed.reserve(kMaxTyped);  // no reallocation leaves a copy behind
    TSecret secret;
    bool ended = false, cancelled = false;
    for (char16_t c = 0;;) {
        if (!console.Read(c)) {
            ended = true;
            break;
        }
        if (c == u'\r' || c == u'\n') break;
        if (c == 3) {  // Ctrl+C
            cancelled = true;
            break;
        }
        if (c == 8) {  // backspace
            if (!typed.empty()) {
                typed.back() = 0;
                typed.pop_back();
            }
            continue;
        }
        if (typed.size() < kMaxTyped) typed.push_back(c);
    }
    console.Write(u"\r\n");
    secret = TSecret(std::move(typed));
    if (cancelled) throw usmbios::ESMBiosError("the password prompt was cancelled");
    if (ended) throw usmbios::ESMBiosError("no password typed for " + whose + ": " + NoPasswordAdvice());
    return secret;
}

TSecret FromEnvironment() {
    wchar_t buffer[kMaxTyped + 1];
    const DWORD n = GetEnvironmentVariableW(L"NIMRA_SMBIOS_PASSWORD", buffer, kMaxTyped + 1);
    TSecret secret;
    if (n > 0 && n <= kMaxTyped) secret = TSecret(std::u16string(reinterpret_cast<const char16_t*>(buffer), n));
    SecureZeroMemory(buffer, sizeof buffer);
    if (n > kMaxTyped) throw usmbios::ESMBiosError(std::string(kPasswordVariable) + " is too long");
    return secret;
}
#else
// Only Windows reaches remote machines; the tool refuses --remote elsewhere.
TSecret Typed(std::string_view User, std::string_view Machine) {
    throw usmbios::ESMBiosError("no console to ask for the password of " + std::string(User) + " on " +
                                std::string(Machine) + ": " + NoPasswordAdvice());
}

TSecret FromEnvironment() {
    const char* value = std::getenv(kPasswordVariable);
    return value ? TSecret(usmbios::Utf8ToUtf16(value)) : TSecret();
}
#endif

}  // namespace

TSecret& TSecret::operator=(TSecret&& Other) noexcept {
    if (this != &Other) {
        Wipe();
        FText = std::move(Other.FText);
        Other.Wipe();
    }
    return *this;
}

void TSecret::Wipe() noexcept {
    FText.resize(FText.capacity());  // within the capacity: no reallocation, the whole buffer
    volatile char16_t* p = FText.data();
    for (size_t i = 0; i < FText.size(); ++i) p[i] = 0;
    FText.clear();
}

TSecret PasswordFromFileBytes(std::string_view Bytes, std::string_view File) {
    if (Bytes.substr(0, 3) == "\xEF\xBB\xBF") Bytes.remove_prefix(3);
    if (Bytes.empty()) throw usmbios::ESMBiosError("the password file \"" + std::string(File) + "\" is empty");
    std::string_view line = Bytes.substr(0, Bytes.find('\n'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return TSecret(usmbios::Utf8ToUtf16(line));
}

TSecret RemotePassword(std::string_view User, std::string_view Machine, const std::string& PasswordFile) {
    if (!PasswordFile.empty()) {
        // A password file is small; reading more than this is a wrong file.
        constexpr uint64_t kLimit = 64 * 1024;
        usmbios::platform::TFile file = usmbios::sources::OpenAsGiven(usmbios::sources::PathOf(PasswordFile));
        bool beyond = false;
        std::vector<uint8_t> bytes;
        try {
            bytes = usmbios::platform::ReadUpTo(file, kLimit, beyond);
        } catch (const usmbios::EStreamReadError&) {
            throw usmbios::ESMBiosError("cannot read the password file \"" + PasswordFile + "\"");
        }
        try {
            if (beyond)
                throw usmbios::ESMBiosError("the password file \"" + PasswordFile + "\" is larger than 64 KiB");
            TSecret secret = PasswordFromFileBytes(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), PasswordFile);
            WipeBytes(bytes);
            return secret;
        } catch (...) {
            WipeBytes(bytes);
            throw;
        }
    }
    TSecret fromEnvironment = FromEnvironment();
    if (!fromEnvironment.Text().empty()) return fromEnvironment;
    return Typed(User, Machine);
}

}  // namespace nimra_tool
