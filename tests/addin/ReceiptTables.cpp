#include "ReceiptTables.h"

#include "platform/CodePage866.h"

#include <cstdint>

namespace addintest {

namespace {

struct Column {
    const char* name;
    char type;
    int length, decimals;
};

void Put16(std::string& bytes, std::size_t at, uint16_t v) {
    bytes[at] = char(v & 0xFF);
    bytes[at + 1] = char(v >> 8);
}

void Put32(std::string& bytes, std::size_t at, uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = char((v >> (8 * i)) & 0xFF);
}

uint16_t Get16(const std::string& bytes, std::size_t at) {
    return uint16_t(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::string Table(const std::vector<Column>& columns, const std::vector<std::string>& records) {
    int recordSize = 1;
    for (const Column& c : columns)
        recordSize += c.length;
    std::string bytes(32, '\0');
    bytes[0] = 0x03;
    bytes[1] = char(109);
    bytes[2] = 3;
    bytes[3] = 17;
    Put32(bytes, 4, uint32_t(records.size()));
    Put16(bytes, 8, uint16_t(32 + 32 * columns.size() + 1));
    Put16(bytes, 10, uint16_t(recordSize));
    for (const Column& c : columns) {
        std::string d(32, '\0');
        d.replace(0, std::string(c.name).size(), c.name);
        d[11] = c.type;
        d[16] = char(c.length);
        d[17] = char(c.decimals);
        bytes += d;
    }
    bytes.push_back('\x0D');
    for (const std::string& r : records)
        bytes += r;
    bytes.push_back('\x1A');
    return bytes;
}

std::string Text(const std::string& cp1251, std::size_t n) {
    std::string s;
    for (char c : cp1251.substr(0, n))
        s.push_back(char(platform::Cp1251ToDos866(static_cast<unsigned char>(c))));
    s.resize(n, ' ');
    return s;
}

std::string Number(const std::string& text, std::size_t n) {
    return text.size() >= n ? text.substr(0, n) : std::string(n - text.size(), ' ') + text;
}

} // namespace

std::string CheckTableBytes(const std::vector<SaleRow>& rows) {
    std::vector<std::string> records;
    for (const SaleRow& r : rows)
        records.push_back(std::string(1, r.deleted ? '*' : ' ') + Text(r.name, 40) + Number(r.price, 12) +
                          Number(r.kolvo, 10) + Number(r.otdel, 2));
    return Table({{"NAME", 'C', 40, 0}, {"PRICE", 'N', 12, 4}, {"KOLVO", 'N', 10, 3}, {"OTDEL", 'N', 2, 0}},
                 records);
}

std::string LineTableBytes(const std::vector<LineRow>& rows) {
    std::vector<std::string> records;
    for (const LineRow& r : rows)
        records.push_back(std::string(1, r.deleted ? '*' : ' ') + Text(r.name, 18));
    return Table({{"NAME", 'C', 18, 0}}, records);
}

std::string WithDeclaredCount(std::string bytes, uint32_t count) {
    Put32(bytes, 4, count);
    return bytes;
}

std::string CutInLastRecord(const std::string& bytes) {
    // Without the end mark, then half of the last record gone.
    return bytes.substr(0, bytes.size() - 1 - Get16(bytes, 10) / 2);
}

} // namespace addintest
