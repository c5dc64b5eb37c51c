// Files that cannot be opened, created or read: the messages carry the full
// path and the system's own text, and the reader keeps what it held.

#include <gtest/gtest.h>

#include <functional>

#include "file_support.h"
#include "smbios/detail/test_seam.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace usmbios;
using namespace nimra_files_test;

namespace {

std::unique_ptr<TSMBios> SampleReader() { return nimra_test::Reader(SampleTable(), 2, 8); }

// The part of a message after its fixed beginning "Cannot ... file "<path>". ".
// Empty when the message does not have that form.
std::string SystemText(const std::string& Message, const std::string& Verb, const std::string& FullPath) {
    const std::string head = "Cannot " + Verb + " file \"" + FullPath + "\". ";
    if (Message.compare(0, head.size(), head) != 0) return {};
    return Message.substr(head.size());
}

// Runs Load on a reader holding the sample table and checks that it fails with
// an open error for FullPath and changes nothing. Returns the system's text.
template <class Error = EFileOpenError>
std::string ExpectFailure(const std::function<void(TSMBios&)>& Load, const std::string& FullPath,
                          const std::string& Verb = "open") {
    auto reader = SampleReader();
    const ReaderState before = Snapshot(*reader);
    std::string text;
    try {
        Load(*reader);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        text = SystemText(e.what(), Verb, FullPath);
        EXPECT_FALSE(text.empty()) << e.what();
        EXPECT_NE(text.back(), '.') << e.what();
        EXPECT_EQ(text.find('\n'), std::string::npos) << e.what();
    }
    EXPECT_TRUE(Snapshot(*reader) == before);
    return text;
}

void ExpectBothLoadersFail(const fs::path& Path, const std::string& LinuxText) {
    const std::u16string name = U16(Path);
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        const std::string text = ExpectFailure(
            [&](TSMBios& r) {
                if (which == 0) r.LoadFromFile(name, true);
                if (which == 1) r.LoadFromFile(name, false);
                if (which == 2) r.FindAndLoadFromFile(name);
            },
            Utf8(Path));
#ifndef _WIN32
        EXPECT_EQ(text, LinuxText);
#else
        (void)LinuxText;
#endif
    }
}

}  // namespace

TEST(FileErrors, MissingFile) {
    TempDir dir;
    ExpectBothLoadersFail(dir / u"missing dümp €.bin", "No such file or directory");
    EXPECT_THROW(TSMBios(U16(dir / u"missing.bin")), EFileOpenError);
}

TEST(FileErrors, DirectoryIsRefused) {
    TempDir dir;
    ExpectBothLoadersFail(dir.Path(), "Is a directory");
    const std::string text = ExpectFailure<EFileCreateError>(
        [&](TSMBios& r) { r.SaveToFile(U16(dir.Path())); }, Utf8(dir.Path()), "create");
#ifndef _WIN32
    EXPECT_EQ(text, "Is a directory");
#endif
}

TEST(FileErrors, CreateInAMissingFolder) {
    TempDir dir;
    const auto path = dir / u"no such folder" / u"dump.bin";
    const std::string text =
        ExpectFailure<EFileCreateError>([&](TSMBios& r) { r.SaveToFile(U16(path)); }, Utf8(path), "create");
#ifndef _WIN32
    EXPECT_EQ(text, "No such file or directory");
#endif
}

// The message carries the full path of a relative name.
TEST(FileErrors, RelativeNamesAreReportedWithTheirFullPath) {
    TempDir dir;
    const CurrentDir inside(dir.Path());
    ExpectFailure([](TSMBios& r) { r.LoadFromFile(u"rel dümp.bin", true); }, Utf8(fs::current_path() / u"rel dümp.bin"));
    ExpectFailure([](TSMBios& r) { r.FindAndLoadFromFile(u"sub/../rel.bin"); }, Utf8(fs::current_path() / u"rel.bin"));
}

TEST(FileErrors, EmptyFile) {
    TempDir dir;
    const auto path = dir / u"empty.bin";
    WriteFile(path, {});
    auto reader = SampleReader();
    const ReaderState before = Snapshot(*reader);
    EXPECT_THROW(reader->LoadFromFile(U16(path), true), EStreamReadError);
    EXPECT_THROW(reader->FindAndLoadFromFile(U16(path)), ESMBiosNotFoundError);
    EXPECT_TRUE(Snapshot(*reader) == before);
}

// A NUL inside a name would cut it short and name another file: refused, and
// nothing is created under the shortened name.
TEST(FileErrors, NameWithANulIsRefused) {
    TempDir dir;
    std::u16string name = U16(dir / u"cut");
    name += u'\0';
    name += u"rest.bin";
    auto reader = SampleReader();
    EXPECT_THROW(reader->SaveToFile(name), EFileCreateError);
    EXPECT_FALSE(fs::exists(dir / u"cut"));
    WriteFile(dir / u"cut", nimra_files_test::Dump(SampleTable()));
    EXPECT_THROW(reader->LoadFromFile(name, true), EFileOpenError);
    EXPECT_THROW(reader->FindAndLoadFromFile(name), EFileOpenError);
}

#ifndef _WIN32
// A name UTF-8 cannot carry (an unpaired surrogate) is refused rather than
// mapped to another name.
TEST(FileErrors, UnpairedSurrogateIsRefusedOnLinux) {
    TempDir dir;
    std::u16string name = U16(dir / u"half");
    name += static_cast<char16_t>(0xD800);
    auto reader = SampleReader();
    try {
        reader->SaveToFile(name);
        ADD_FAILURE() << "no error";
    } catch (const EFileCreateError& e) {
        EXPECT_EQ(SystemText(e.what(), "create", Utf8(dir / u"half\uFFFD")), "Invalid or incomplete multibyte or wide character");
    }
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// A file the caller may not read. Root reads a mode-000 file, so the check runs
// in a child that drops to an unprivileged user when the test runs as root.
TEST(FileErrors, UnreadableFile) {
    TempDir dir;
    const auto path = dir / u"secret dümp.bin";
    WriteFile(path, nimra_files_test::Dump(SampleTable()));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    const uid_t nobody = 65534;
    if (::geteuid() != 0) {
        if (::access(path.c_str(), R_OK) == 0) GTEST_SKIP() << "the file stays readable";
        ExpectBothLoadersFail(path, "Permission denied");
        return;
    }
    ::chmod(dir.Path().c_str(), 0755);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 2: cannot drop privileges; 0: the expected errors; 1: anything else.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0 || ::access(path.c_str(), R_OK) == 0) ::_exit(2);
        int good = 0;
        auto check = [&](const std::function<void(TSMBios&)>& load) {
            TSMBios reader(false);
            try {
                load(reader);
            } catch (const EFileOpenError& e) {
                good += SystemText(e.what(), "open", Utf8(path)) == "Permission denied";
            } catch (...) {
            }
        };
        check([&](TSMBios& r) { r.LoadFromFile(U16(path), true); });
        check([&](TSMBios& r) { r.FindAndLoadFromFile(U16(path)); });
        ::_exit(good == 2 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#else
// A file another handle holds without sharing cannot be opened.
TEST(FileErrors, FileLockedByAnotherHandle) {
    TempDir dir;
    const auto path = dir / u"locked dümp.bin";
    WriteFile(path, nimra_files_test::Dump(SampleTable()));
    const HANDLE lock = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    ExpectBothLoadersFail(path, "");
    ExpectFailure<EFileCreateError>([&](TSMBios& r) { r.SaveToFile(U16(path)); }, Utf8(path), "create");
    ::CloseHandle(lock);
}
#endif
