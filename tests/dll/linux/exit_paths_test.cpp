// Hosts that end in every way a host ends (exit_host.cpp), run as their own
// processes over a fixture served through the live source's seam: each exits
// with its own status 0, the library's steps show an unload releasing the
// kept state and an exit leaving it, and (in the sanitizer build, or under
// valgrind when it is installed) nothing is released twice, used after its
// release or leaked.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/fingerprint_model.h"
#include "support/entry_points.h"
#include "support/fixtures.h"

extern char** environ;

namespace {

struct TExit {
    int Status = -1;  // the exit status, or -1 when a signal ended it
    std::string Out;
};

TExit RunProcess(const std::vector<std::string>& Args) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const auto& a : Args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    TExit result;
    char chunk[4096];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) result.Out.append(chunk, static_cast<size_t>(n));
    close(out[0]);
    if (spawned != 0) return result;
    int status = 0;
    waitpid(pid, &status, 0);
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

size_t Count(const std::string& Text, const std::string& Word) {
    size_t n = 0;
    for (size_t at = Text.find(Word); at != std::string::npos; at = Text.find(Word, at + 1)) ++n;
    return n;
}

bool EndsWith(const std::string& Text, const std::string& End) {
    return Text.size() >= End.size() && Text.compare(Text.size() - End.size(), End.size(), End) == 0;
}

constexpr const char* kUnloadSteps = "entry Makehash- uSMBIOS- Hardwareutils- released ";
constexpr const char* kExitSteps = "entry Makehash- uSMBIOS- Hardwareutils- ";

// A fixture whose tables give a fingerprint, served as the machine's.
class ExitPaths : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& name : nimra_test::FixtureNames()) {
            const auto fixture = nimra_test::LoadFixture(name);
            if (!nimra_dll_test::ExpectedFingerprint(fixture.Table).Missing.empty()) continue;
            FDump = nimra_test::FixturesDir() + "/tables/" + name + ".rsmb";
            FTables = std::make_unique<nimra_test::TKernelTables>(fixture.Table, fixture.Header.SMBIOSMajorVersion,
                                                                  fixture.Header.SMBIOSMinorVersion);
            return;
        }
        FAIL() << "no fixture with a fingerprint";
    }
    std::vector<std::string> Host(const char* Program, const char* Mode) const {
        return {Program, Mode, FTables->Directory(), FDump};
    }

    std::string FDump;
    std::unique_ptr<nimra_test::TKernelTables> FTables;
};

struct TPath {
    const char* Host;
    const char* Mode;
    const char* Steps;  // how the output ends
};
const TPath kPaths[] = {
    {NIMRA_EXIT_HOST_LINKED, "return", kExitSteps},  {NIMRA_EXIT_HOST_LINKED, "exit", kExitSteps},
    {NIMRA_EXIT_HOST_LINKED, "threads", kExitSteps}, {NIMRA_EXIT_HOST_DLOPEN, "return", kExitSteps},
    {NIMRA_EXIT_HOST_DLOPEN, "exit", kExitSteps},    {NIMRA_EXIT_HOST_DLOPEN, "threads", kExitSteps},
    {NIMRA_EXIT_HOST_DLOPEN, "unload", kUnloadSteps}, {NIMRA_EXIT_HOST_DLOPEN, "reload", kUnloadSteps},
};

}  // namespace

TEST_F(ExitPaths, EveryWayOfEndingExitsWithTheHostsStatus) {
    for (const auto& p : kPaths) {
        SCOPED_TRACE(std::string(std::filesystem::path(p.Host).filename()) + " " + p.Mode);
        const TExit e = RunProcess(Host(p.Host, p.Mode));
        EXPECT_EQ(e.Status, 0) << e.Out;
        EXPECT_TRUE(EndsWith(e.Out, p.Steps)) << e.Out.substr(e.Out.size() > 300 ? e.Out.size() - 300 : 0);
        // An exit leaves the kept state to the system; each unload releases it once.
        EXPECT_EQ(Count(e.Out, "released"), std::string(p.Mode) == "reload" ? 1000u
                                            : std::string(p.Mode) == "unload" ? 1u
                                                                               : 0u);
    }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The same ends under valgrind's memory checker (the reload loop stays with the
// sanitizer build: a thousand loads under valgrind take minutes).
TEST_F(ExitPaths, CleanUnderValgrind) {
    if (!std::filesystem::exists("/usr/bin/valgrind")) GTEST_SKIP() << "valgrind is not installed";
    for (const auto& p : kPaths) {
        if (std::string(p.Mode) == "reload") continue;
        SCOPED_TRACE(std::string(std::filesystem::path(p.Host).filename()) + " " + p.Mode);
        // Threads still running at the exit hold their thread blocks and TLS,
        // which valgrind counts as possibly lost: there only definite leaks count.
        const bool threads = std::string(p.Mode) == "threads";
        std::vector<std::string> args = {"/usr/bin/valgrind", "-q", "--error-exitcode=99", "--leak-check=full",
                                         threads ? "--errors-for-leak-kinds=definite"
                                                 : "--errors-for-leak-kinds=definite,possible"};
        const auto host = Host(p.Host, p.Mode);
        args.insert(args.end(), host.begin(), host.end());
        const TExit e = RunProcess(args);
        EXPECT_EQ(e.Status, 0) << e.Out;
        EXPECT_TRUE(EndsWith(e.Out, p.Steps)) << e.Out;
    }
}
#endif
