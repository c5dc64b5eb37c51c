#pragma once

// A file that lives in memory (memfd), reached by its /proc path.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

struct MemFile {
    int Fd;
    std::u16string Name;
    explicit MemFile(const char* Label) : Fd(::memfd_create(Label, MFD_CLOEXEC)) {
        if (Fd < 0) std::abort();
        const std::string path = "/proc/self/fd/" + std::to_string(Fd);
        Name.assign(path.begin(), path.end());
    }
    // Replaces the content with Size bytes at Data.
    void Store(const uint8_t* Data, size_t Size) const {
        if (::ftruncate(Fd, 0) != 0) std::abort();
        for (size_t done = 0; done < Size;) {
            const ssize_t n = ::pwrite(Fd, Data + done, Size - done, static_cast<off_t>(done));
            if (n <= 0) std::abort();
            done += static_cast<size_t>(n);
        }
    }
    std::vector<uint8_t> Content() const {
        std::vector<uint8_t> out(4096);
        size_t done = 0;
        for (;;) {
            const ssize_t n = ::pread(Fd, out.data() + done, out.size() - done, static_cast<off_t>(done));
            if (n < 0) std::abort();
            if (n == 0) break;
            done += static_cast<size_t>(n);
            if (done == out.size()) out.resize(out.size() * 2);
        }
        out.resize(done);
        return out;
    }
};
