/*
 * Builds dBase files from a TableLayout without the table class under test, so tests can also make
 * headers that contradict their records. Left, Right and ReceiptRow produce fixed-width record
 * text, TableBytes joins header, descriptors and records, and TableFolder stores the result on
 * disk and reads it back for comparison. SetUp has to run before Write, because it chooses and
 * creates the folder. ScopedFormats stands apart and swaps the process-wide formats for as long as
 * it lives.
 */
#include "TableBytes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace dbftest {

namespace fs = std::filesystem;

namespace {
void Put16(std::string& s, std::size_t at, uint16_t v) {
    s[at] = char(v & 0xFF);
    s[at + 1] = char(v >> 8);
}
void Put32(std::string& s, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
}
} // namespace

// Sizes come from the columns unless the layout overrides them: the receipt table has records of 1
// + 20 + 10 + 8 + 2 = 41 bytes and a header of 32 + 4 * 32 + 1 = 161. An overriding count or
// record length changes the header alone; the records are appended as given.
std::string TableBytes(const TableLayout& layout) {
    int recordSize = 1;
    for (const Column& c : layout.columns)
        recordSize += c.length;
    int16_t headerLength = layout.headerLength.value_or(int16_t(32 + 32 * layout.columns.size() + 1));
    std::string bytes(32, '\0');
    bytes[0] = char(layout.version);
    bytes[1] = char(109); // 2009-03-15
    bytes[2] = 3;
    bytes[3] = 15;
    Put32(bytes, 4, uint32_t(layout.recordCount.value_or(int32_t(layout.records.size()))));
    Put16(bytes, 8, uint16_t(headerLength));
    Put16(bytes, 10, layout.recordLength.value_or(uint16_t(recordSize)));
    for (const Column& c : layout.columns) {
        std::string d(32, '\0');
        // Replaces as many bytes as it copies, so the descriptor stays 32 bytes long; a name
        // beyond 11 bytes is cut.
        d.replace(0, std::min<std::size_t>(c.name.size(), 11), c.name.substr(0, 11));
        d[11] = c.type;
        d[16] = char(c.length);
        d[17] = char(c.decimals);
        bytes += d;
    }
    bytes.push_back('\x0D');
    // With two columns, 95 cuts the 97 bytes to 95, losing the terminator and the last byte of the
    // second descriptor. The first 32 bytes are kept whatever the length, and a negative one
    // leaves the header whole.
    if (headerLength >= 0) // pad or cut to the header length
        bytes.resize(std::size_t(std::max<int>(headerLength, 32)), '\0');
    for (const std::string& r : layout.records)
        bytes += r;
    if (layout.eofMarker)
        bytes.push_back('\x1A');
    return bytes;
}

std::string Left(const std::string& text, std::size_t n) {
    std::string s = text.substr(0, n);
    s.resize(n, ' ');
    return s;
}

std::string Right(const std::string& text, std::size_t n) {
    // Text that is too long keeps its first n characters, so "12345" in 3 bytes becomes "123".
    if (text.size() >= n)
        return text.substr(0, n);
    std::string padded(n - text.size(), ' ');
    padded += text;
    return padded;
}

std::vector<Column> ReceiptColumns() {
    return {{"NAME", 'C', 20}, {"PRICE", 'N', 10, 2}, {"KOLVO", 'N', 8, 3}, {"OTDEL", 'N', 2}};
}

std::string ReceiptRow(const std::string& name, const std::string& price, const std::string& kolvo,
                       const std::string& otdel, char flag) {
    std::string row(1, flag);
    row += Left(name, 20);
    row += Right(price, 10);
    row += Right(kolvo, 8);
    row += Right(otdel, 2);
    return row;
}

// Builds the number from its highest byte down, the reverse of Put32; at() throws when the file is
// too short.
uint32_t Get32(const std::string& bytes, std::size_t offset) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes.at(offset + std::size_t(i)));
    return v;
}

uint16_t Get16(const std::string& bytes, std::size_t offset) {
    return uint16_t(static_cast<unsigned char>(bytes.at(offset)) |
                    static_cast<unsigned char>(bytes.at(offset + 1)) << 8);
}

void TableFolder::SetUp() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '-';
    // Unique per process too: the suite runs twice at once under two locales.
    static const std::string run = std::to_string(std::random_device()());
    dir_ = fs::temp_directory_path() / ("zor-dbf-" + run + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

void TableFolder::TearDown() {
    // The error code overload keeps a folder that can't be removed from throwing here.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string TableFolder::Write(const std::string& name, const std::string& bytes) {
    fs::path path = dir_ / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closing flushes the buffer, so the check after it also sees errors of the last write.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string() + " (held open?)");
    if (const char* seeds = std::getenv("ZOR_DBF_SEED_DIR"); seeds && *seeds) {
        // The folder's name in front keeps tables called "t.dbf" in different tests from
        // overwriting each other.
        std::string seed = dir_.filename().string() + "-" + name;
        std::ofstream(fs::path(seeds) / seed, std::ios::binary | std::ios::trunc) << bytes;
    }
    return path.string();
}

// A file that can't be opened reads as an empty string.
std::string TableFolder::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The old formats are copied before the body changes them, and the destructor puts that copy back.
ScopedFormats::ScopedFormats(char decimal, char date, std::string shortDate) : saved_(platform::Formats()) {
    platform::Formats().DecimalSeparator = decimal;
    platform::Formats().DateSeparator = date;
    platform::Formats().ShortDateFormat = std::move(shortDate);
}

} // namespace dbftest
