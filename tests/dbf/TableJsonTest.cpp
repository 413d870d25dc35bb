// dbfdump's JSON of a table (tools/dbfdump): its lines as it prints them, and numbers that JSON
// has no form for.
#include "dbfdump/TableJson.h"

#include "TableBytes.h"
#include "dbf/TbDBF.h"

#include "json/JsonLine.h"
#include <limits>

using namespace dbftest;
using zortools::CompactLine;

namespace {

TEST(TableJson, NaNAndTheInfinitiesAreNull) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // The negative forms are included because the sign must not lead to another text, such as
    // "-null".
    for (double value : {nan, -nan, infinity, -infinity}) {
        std::string text = CompactLine(dbfdump::Number(value));
        EXPECT_EQ(text, "null") << value;
        EXPECT_TRUE(dbfdump::Json::parse(text).is_null()) << "the line stays JSON";
    }
}

TEST(TableJson, WholeNumbersAreWrittenAsIntegers) {
    // Whole values up to 2^53 lose the fraction and the exponent, and -0.0 also loses its sign.
    // 1e19 is whole too, but lies beyond that bound and beyond a signed 64-bit integer, so it
    // keeps its floating-point form.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1, "1"},
        {-464, "-464"},
        {100000, "100000"},
        {-0.0, "0"},
        {9007199254740992.0, "9007199254740992"}, // 2^53, the last of the exact ones
        {1e19, "1e+19"},
        {12.5, "12.5"},
        {-0.01, "-0.01"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompactLine(dbfdump::Number(c.value)), c.text) << c.text;
}

class TableLines : public TableFolder {};

// A whole record: the deletion flag, then the columns.
std::string Record(char flag, std::initializer_list<std::string> columns) {
    // Nothing is padded here: each text must already have its column's full width, or the columns
    // after it shift.
    std::string bytes(1, flag);
    for (const std::string& column : columns)
        bytes += column;
    return bytes;
}

TEST_F(TableLines, DefinitionsThenEveryVisibleRecordInFieldOrder) {
    // The second record is deleted and must not appear. The third is blank: an empty number, an
    // empty date and a "?" all become null, while the text column keeps its blanks.
    TableLayout layout{
        {{"NAME", 'C', 8}, {"PRICE", 'N', 8, 2}, {"QTY", 'N', 6}, {"DAY", 'D', 8}, {"PAID", 'L', 1}},
        // "Пр" in code page 866, a quote, a backslash and a control character.
        {Record(' ', {Left("\x8F\xE0\"\\\r", 8), Right("12.50", 8), Right("3", 6), "20240229", "T"}),
         Record('*', {Left("gone", 8), Right("1", 8), Right("1", 6), "20240101", "F"}),
         Record(' ', {Left("", 8), Right("", 8), Right("100000", 6), "        ", "?"})}};
    dbf::TTbDBF table;
    table.SetTableName(Write("t.dbf", layout));
    table.Open();
    // Size is filled for the text column alone and decimals for PRICE alone; the other columns
    // show 0.
    EXPECT_EQ(CompactLine(dbfdump::Definitions(table)),
              R"({"fields":[{"name":"NAME","type":"String","size":8,"decimals":0},)"
              R"({"name":"PRICE","type":"Float","size":0,"decimals":2},)"
              R"({"name":"QTY","type":"Float","size":0,"decimals":0},)"
              R"({"name":"DAY","type":"Date","size":0,"decimals":0},)"
              R"({"name":"PAID","type":"Boolean","size":0,"decimals":0}]})");
    std::vector<std::string> records;
    for (table.First(); !table.EndOfTable(); table.Next())
        records.push_back(CompactLine(dbfdump::Record(table)));
    table.Close();
    // The two bytes in code page 866 come out as UTF-8, and quote, backslash and carriage return
    // are escaped. Those 5 bytes leave 3 of the column's 8 as blanks, which are kept. The date
    // gains its hyphens and "T" becomes true.
    EXPECT_EQ(records, (std::vector<std::string>{
                           R"({"NAME":"Пр\"\\\r   ","PRICE":12.5,"QTY":3,"DAY":"2024-02-29","PAID":true})",
                           R"({"NAME":"        ","PRICE":null,"QTY":100000,"DAY":null,"PAID":null})",
                       }));
}

} // namespace
