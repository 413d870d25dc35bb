#pragma once
// The one scratch table file of a fuzzing process, in the temporary folder and removed again when
// the process exits. The table reader works on files only, so every input goes through it.
//
// Each input is written over the last one in place and the file then cut to its length: a file
// truncated to nothing and closed again is flushed to the disk by ext4 at every close, which cost
// the fast target a quarter of its time.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace fuzz {

class ScratchTable {
public:
    static const std::string& Path() {
        static const ScratchTable table;
        return table.path_;
    }

    // A scratch file that cannot be written would leave the target reading another input's table.
    static void Write(const uint8_t* data, std::size_t size) {
        int fd = ::open(Path().c_str(), O_WRONLY | O_CREAT, 0600);
        bool ok = fd >= 0;
        for (std::size_t done = 0; ok && done < size;) {
            ssize_t n = ::pwrite(fd, data + done, size - done, off_t(done));
            ok = n > 0;
            done += ok ? std::size_t(n) : 0;
        }
        ok = ok && ::ftruncate(fd, off_t(size)) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!ok) {
            std::perror(Path().c_str());
            std::abort();
        }
    }

private:
    ScratchTable()
        : path_((std::filesystem::temp_directory_path() /
                 ("zor-dbf-fuzz-" + std::to_string(std::random_device()()) + ".dbf"))
                    .string()) {}
    ~ScratchTable() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    std::string path_;
};

} // namespace fuzz
