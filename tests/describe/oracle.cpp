#include "oracle.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "smbios/render/structure.h"
#include "smbios/describe/walk.h"
#include "support/entry_points.h"

namespace nimra_test {

namespace d = usmbios::describe;

Bytes DumpBinImage(const Bytes& Table, uint8_t Major, uint8_t Minor, uint8_t DocRevision) {
    Bytes image;
    if (Major >= 3) {
        image = EntryPoint3(Major, Minor, static_cast<uint32_t>(Table.size()), 0x20, DocRevision);
    } else {
        const uint32_t count = AnnouncedCount(Table, Major).value_or(0);
        image = EntryPoint2(Major, Minor, static_cast<uint16_t>(Table.size()), 0x20);
        image[0x1C] = static_cast<uint8_t>(count);
        image[0x1D] = static_cast<uint8_t>(count >> 8);
        FixChecksum(image, 0x10, 0x0F, 0x15);
        FixChecksum(image, 0, 0x1F, 4);
    }
    image.resize(0x20, 0);
    image.insert(image.end(), Table.begin(), Table.end());
    return image;
}

std::optional<uint32_t> AnnouncedCount(const Bytes& Table, uint8_t Major) {
    if (Major >= 3) return std::nullopt;
    d::TTableWalk walk(Table);
    while (walk.Next()) {}
    return walk.Health().Structures;
}

bool OracleAvailable() {
#ifdef _WIN32
    return false;  // under Wine the path may resolve, but a Linux program cannot be started
#else
    return access("/usr/sbin/dmidecode", X_OK) == 0;
#endif
}

std::string OracleOutput(const Bytes& Table, uint8_t Major, uint8_t Minor, const std::vector<std::string>& Args) {
    char name[] = "/tmp/nimra-oracle-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return "<cannot create a temporary file>";
    const Bytes image = DumpBinImage(Table, Major, Minor);
    const bool written = write(fd, image.data(), image.size()) == static_cast<ssize_t>(image.size());
    close(fd);
    std::string out;
    if (written) {
        std::string command = "/usr/sbin/dmidecode --from-dump '" + std::string(name) + "'";
        for (const std::string& arg : Args) command += " '" + arg + "'";
        command += " 2>&1";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
            pclose(pipe);
        }
    }
    unlink(name);
    return out;
}

std::string OracleText(const Bytes& Table, uint8_t Major, uint8_t Minor, const std::vector<std::string>& Args) {
    const std::string out = OracleOutput(Table, Major, Minor, Args);
    const size_t first = out.find("Handle 0x");
    return first == std::string::npos ? std::string() : out.substr(first);
}

TOracleOutput OracleRun(const Bytes& Image, const std::vector<std::string>& Args) {
    char image[] = "/tmp/nimra-oracle-XXXXXX";
    char err[] = "/tmp/nimra-oracle-err-XXXXXX";
    const int fd = mkstemp(image);
    const int errFd = mkstemp(err);
    TOracleOutput out;
    if (fd < 0 || errFd < 0) return {"<cannot create a temporary file>", ""};
    close(errFd);
    const bool written = write(fd, Image.data(), Image.size()) == static_cast<ssize_t>(Image.size());
    close(fd);
    if (written) {
        std::string command = "/usr/sbin/dmidecode --from-dump '" + std::string(image) + "'";
        for (const std::string& arg : Args) command += " '" + arg + "'";
        command += " 2>'" + std::string(err) + "'";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.Out.append(buf, n);
            pclose(pipe);
        }
        std::ifstream in(err, std::ios::binary);
        out.Err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    unlink(image);
    unlink(err);
    return out;
}

TOracleOutput OracleBody(const Bytes& Image, const std::vector<std::string>& Args) {
    TOracleOutput run = OracleRun(Image, Args);
    const size_t body = run.Out.find("\n\n");
    run.Out = body == std::string::npos ? std::string() : run.Out.substr(body + 2);
    return run;
}

TOracleOutput DescribedRun(const Bytes& Table, uint8_t Major, std::optional<uint32_t> Count,
                           const std::set<int>& Types, uint8_t Minor) {
    d::TContext context;
    context.Major = Major;
    context.Minor = Minor;
    d::TTableWalk walk(Table, Count);
    TOracleOutput run;
    while (auto s = walk.Next()) {
        const d::TStructure described = d::Describe(*s, context);
        if (Types.empty() || Types.count(s->Type())) {
            usmbios::render::RenderText(described, run.Out);
            for (const auto& notice : described.Notices) run.Err += notice.Text + "\n";
        } else if (s->Truncated) {
            run.Out += '\n';  // the oracle ends a truncated structure with a blank line, shown or not
        }
    }
    run.Err += d::HealthText(walk.Health());
    return run;
}

std::string DescribedText(const Bytes& Table, uint8_t Major, uint8_t Minor, const std::set<int>& Types) {
    d::TContext context;
    context.Major = Major;
    context.Minor = Minor;
    d::IdentifySystem(Table, context, AnnouncedCount(Table, Major));
    d::TTableWalk walk(Table, AnnouncedCount(Table, Major));
    std::string out;
    while (auto s = walk.Next()) {
        const d::TStructure described = d::Describe(*s, context);
        if (Types.empty() || Types.count(s->Type())) usmbios::render::RenderText(described, out);
        else if (s->Truncated) out += '\n';
    }
    return out;
}

}  // namespace nimra_test
