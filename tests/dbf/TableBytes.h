#pragma once
// dBase table files written byte for byte by the tests, and a temporary folder to hold them.
#include "platform/FormatSettings.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace dbftest {

struct Column {
    std::string name; // up to 11 bytes; 11 leave no zero byte in the name area
    char type;
    int length;
    int decimals = 0;
};

struct TableLayout {
    std::vector<Column> columns;
    std::vector<std::string> records;     // whole records: the deletion flag, then the columns
    std::optional<int32_t> recordCount;   // the header's count; the number of records by default
    std::optional<uint16_t> recordLength; // the header's record length; the computed one by default
    std::optional<int16_t> headerLength;  // 32 + 32 per column + 1 for the terminator by default
    bool eofMarker = true;                // 0x1A after the last record
    uint8_t version = 0x03;
};

std::string TableBytes(const TableLayout& layout);

// Texts padded with blanks to n bytes: on the right (text columns) or on the left (numbers).
std::string Left(const std::string& text, std::size_t n);
std::string Right(const std::string& text, std::size_t n);

// The receipt table: NAME C 20, PRICE N 10.2, KOLVO N 8.3, OTDEL N 2 (record size 41).
std::vector<Column> ReceiptColumns();
std::string ReceiptRow(const std::string& name, const std::string& price, const std::string& kolvo,
                       const std::string& otdel, char flag = ' ');

uint32_t Get32(const std::string& bytes, std::size_t offset);
uint16_t Get16(const std::string& bytes, std::size_t offset);

// A fresh folder per test, removed afterwards. Every table written is also copied to
// $ZOR_DBF_SEED_DIR when it is set (the fuzz target's seeds).
class TableFolder : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Write(const std::string& name, const std::string& bytes);
    std::string Write(const std::string& name, const TableLayout& layout) {
        return Write(name, TableBytes(layout));
    }
    static std::string Read(const std::string& path);
    // "Check.dbf" with two receipt rows, its header record length as given.
    std::string ReceiptTable(uint16_t recordLength = 41) {
        TableLayout layout{
            ReceiptColumns(),
            {ReceiptRow("Milk", "12.50", "1.000", "1"), ReceiptRow("Bread", "3.20", "2.500", "2")}};
        layout.recordLength = recordLength;
        return Write("Check.dbf", layout);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

// Sets the process-wide formats for a scope and puts them back.
class ScopedFormats {
public:
    explicit ScopedFormats(char decimal, char date = '.', std::string shortDate = "dd.mm.yyyy");
    ~ScopedFormats() { platform::Formats() = saved_; }
    ScopedFormats(const ScopedFormats&) = delete;
    ScopedFormats& operator=(const ScopedFormats&) = delete;

private:
    platform::FormatSettings saved_;
};

} // namespace dbftest
