/*
 * Builds a complete dBase table in memory, header, four field descriptors, fixed-width rows and
 * end mark, then writes it in one go. Values depend only on the row number, so equal row counts
 * give identical bytes.
 */
#include "ReceiptTable.h"

#include "platform/CodePage866.h"
#include "platform/Text.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

using namespace platform::literals;

namespace {

// Lowest byte first whatever the host's byte order: the header length 161 is stored as A1 00.
void Put(std::string& s, std::size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        s[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

std::string Descriptor(const char* name, char type, int length, int decimals) {
    std::string d(32, '\0');
    d.replace(0, std::char_traits<char>::length(name), name);
    d[11] = type;
    d[16] = char(length);
    d[17] = char(decimals);
    return d;
}

} // namespace

bool WriteReceiptTable(const std::string& path, int rows) {
    // The leading 1 is the deletion flag; the widths must match the descriptors and the row format
    // below.
    constexpr int recordSize = 1 + 40 + 10 + 8 + 2;
    constexpr int headerLength = 32 + 4 * 32 + 1;
    std::string bytes(32, '\0');
    bytes[0] = 0x03;
    Put(bytes, 4, uint32_t(rows), 4);
    Put(bytes, 8, headerLength, 2);
    Put(bytes, 10, recordSize, 2);
    bytes += Descriptor("NAME", 'C', 40, 0);
    bytes += Descriptor("PRICE", 'N', 10, 2);
    bytes += Descriptor("KOLVO", 'N', 8, 3);
    bytes += Descriptor("OTDEL", 'N', 2, 0);
    bytes.push_back('\x0D');
    const std::string goods = platform::Cp1251ToDos866("Товар номер"_cp);
    bytes.reserve(bytes.size() + std::size_t(rows) * recordSize + 1);
    char record[recordSize + 1];
    for (int i = 0; i < rows; ++i) {
        // The first space marks the row as live. Padding counts bytes, so the name must already be
        // in a single-byte code page. The largest price, 12465.99, fits its 10 columns.
        std::snprintf(record, sizeof record, " %-40s%10.2f%8.3f%2d",
                      (goods + " " + std::to_string(i)).c_str(), (i % 9973) * 1.25 + 0.99, (i % 17) * 0.5 + 1,
                      i % 8 + 1);
        bytes.append(record, recordSize);
    }
    bytes.push_back('\x1A');
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return bool(out);
}
