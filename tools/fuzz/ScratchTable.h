#pragma once
// The one scratch table file of a fuzzing process, in the temporary folder and removed again when
// the process exits. The table reader works on files only, so every input goes through it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fuzz {

class ScratchTable {
public:
    static const std::string& Path() {
        static const ScratchTable table;
        return table.path_;
    }

    static void Write(const uint8_t* data, std::size_t size) {
        std::ofstream out(Path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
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
