// Seed maker of the fast table target: every table of IN_DIR with a few filters over its own
// columns, in the target's input form [flags][n][filter][table] (DbfReadFuzz.cpp).
//   dbf_read_fuzz_seeds IN_DIR OUT_DIR
#include "FilterForm.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Column names from the field descriptors: 32 bytes each from offset 32, up to the 0x0D byte.
constexpr std::size_t FirstDescriptor = 32, DescriptorBytes = 32, NameBytes = 11;
constexpr char DescriptorsEnd = 0x0D;

std::vector<std::string> ColumnNames(const std::string& table) {
    std::vector<std::string> names;
    for (std::size_t at = FirstDescriptor;
         at + DescriptorBytes <= table.size() && table[at] != DescriptorsEnd; at += DescriptorBytes) {
        std::string name = table.substr(at, NameBytes);
        names.push_back(name.substr(0, name.find('\0')));
    }
    return names;
}

std::vector<std::string> Filters(const std::vector<std::string>& names) {
    std::vector<std::string> filters{""};
    const char* forms[] = {"%s = 1", "%s >= 20090101 and %s <> T", "%s #< 12:30 or %s <= 2.5",
                           "%s > B OR %s = 0 AND %s < 9"};
    for (std::size_t i = 0; i < names.size() && i < 4; ++i) {
        filters.push_back(fuzz::FilterOver(forms[i], names[i]).substr(0, 255));
    }
    return filters;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dbf_read_fuzz_seeds IN_DIR OUT_DIR\n");
        return 2;
    }
    fs::create_directories(argv[2]);
    int written = 0;
    for (const auto& entry : fs::directory_iterator(argv[1])) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> filters = Filters(ColumnNames(table));
        for (std::size_t i = 0; i < filters.size(); ++i) {
            std::string seed;
            seed.push_back(char(i & 1)); // both code pages
            seed.push_back(char(filters[i].size()));
            seed += filters[i] + table;
            std::ofstream(fs::path(argv[2]) / (entry.path().filename().string() + "-" + std::to_string(i)),
                          std::ios::binary)
                << seed;
            ++written;
        }
    }
    std::printf("dbf_read_fuzz_seeds: %d seeds\n", written);
    return 0;
}
