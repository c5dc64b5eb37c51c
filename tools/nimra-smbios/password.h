#pragma once

// The password of a remote connection (--remote HOST --user USER). It is never
// taken from the command line, where other users and the shell's history see
// it, and never printed: it comes from a file, the environment or the console.

#include <string>
#include <string_view>

namespace nimra_tool {

// The environment variable that may hold the password.
inline constexpr char kPasswordVariable[] = "NIMRA_SMBIOS_PASSWORD";

// A password, wiped from memory when it goes.
class TSecret {
public:
    TSecret() = default;
    explicit TSecret(std::u16string Text) : FText(std::move(Text)) {}
    TSecret(TSecret&& Other) noexcept : FText(std::move(Other.FText)) { Other.Wipe(); }
    TSecret& operator=(TSecret&& Other) noexcept;
    TSecret(const TSecret&) = delete;
    TSecret& operator=(const TSecret&) = delete;
    ~TSecret() { Wipe(); }
    const std::u16string& Text() const { return FText; }

private:
    void Wipe() noexcept;
    std::u16string FText;
};

// The first line of a password file's bytes (UTF-8, a byte order mark and the
// line end dropped). Throws ESMBiosError, naming File, when there is no line.
TSecret PasswordFromFileBytes(std::string_view Bytes, std::string_view File);

// The password of User on Machine: the first line of PasswordFile when one is
// given, else the environment variable when it is set, else typed at the
// console without echo (Windows). Throws ESMBiosError when none can be had;
// no message holds the password.
TSecret RemotePassword(std::string_view User, std::string_view Machine, const std::string& PasswordFile);

}  // namespace nimra_tool
