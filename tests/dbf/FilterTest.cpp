// The filter language, case by case: one record and one filter text each.
#include "TableBytes.h"
#include "dbf/TbDBF.h"
#include "platform/Text.h"

using namespace dbftest;
using namespace platform::literals;
using dbf::TTbDBF;

namespace {

// The record's column texts; blanks where none is given.
struct Row {
    // Designated initialisers in the cases need this member order, so a case sets only the columns
    // that its filter reads and the rest stay empty strings.
    std::string name, time, price, otdel, a, b, c, flag, date, note;
};

// The widths add up to 47 bytes, or 48 with the deletion flag. RowBytes repeats the same order and
// widths by hand, so a change here has to be made there too, or the later columns are read from
// shifted bytes.
std::vector<Column> FilterColumns() {
    return {{"NAME", 'C', 10}, {"TIME", 'C', 5}, {"PRICE", 'N', 8, 2}, {"OTDEL", 'N', 2}, {"A", 'N', 3},
            {"B", 'N', 3},     {"C", 'N', 3},    {"FLAG", 'L', 1},     {"DATE", 'D', 8},  {"NOTE", 'M', 4}};
}

std::string RowBytes(const Row& r) {
    // The leading blank is the deletion flag of a live record. A '*' here would hide the row
    // whatever the filter said.
    std::string bytes(1, ' ');
    // Text, flag, date and memo columns are set to the left and numbers to the right, as a DBF
    // file stores them: a price of 2.50 fills the end of its eight bytes.
    for (const std::string& column :
         {Left(r.name, 10), Left(r.time, 5), Right(r.price, 8), Right(r.otdel, 2), Right(r.a, 3),
          Right(r.b, 3), Right(r.c, 3), Left(r.flag, 1), Left(r.date, 8), Left(r.note, 4)})
        bytes += column;
    return bytes;
}

// One parameter of the suite: the filter text, the single record it is tried on and the expected
// verdict.
struct FilterCase {
    std::string filter;
    Row row;
    bool passes;
    // The decimal separator in force while the case runs. The case with ',' shows that 12.5 in a
    // filter still equals a stored 12.50 when the program's own separator is not a point.
    char separator = '.';
};

// GoogleTest finds this by the parameter's namespace and prints it when a case fails; without it
// the report would show raw bytes. Several cases share a filter text, so the case index is needed
// as well to tell them apart.
std::ostream& operator<<(std::ostream& out, const FilterCase& c) {
    return out << "[" << c.filter << "]";
}

class Filter : public TableFolder, public testing::WithParamInterface<FilterCase> {};

} // namespace

// The table holds one live record, so standing at the end straight after First can only mean that
// the filter turned the record away.
TEST_P(Filter, DecidesWhetherTheRecordPasses) {
    const FilterCase& c = GetParam();
    // Declared before the table, so it outlives it: locals are destroyed in reverse order.
    ScopedFormats formats(c.separator, '.', "dd.mm.yyyy");
    TTbDBF table;
    table.SetTableName(Write("t.dbf", TableLayout{FilterColumns(), {RowBytes(c.row)}}));
    table.SetFilter(c.filter);
    table.SetFiltered(true);
    table.Open();
    table.First();
    EXPECT_EQ(!table.EndOfTable(), c.passes);
    // Date literals in the cases are written as 20090315, a layout unlike dd.mm.yyyy, so a
    // comparison that left another format behind would show up here.
    EXPECT_EQ(platform::Formats().ShortDateFormat, "dd.mm.yyyy")
        << "the date comparisons put the format back";
}

// Conditions are joined strictly from left to right, with no precedence for "and". With A 1, B 0
// and C 0, "A = 1 or B = 2 and C = 3" becomes (true or false) and false, which fails; the usual
// precedence would let it pass. Five joined conditions work, while a sixth makes the record fail
// even though A = 1 holds. A condition on an unknown column does not hold a record back by itself.
// The # operators leave the colon out of the comparison, so 12:30 equals 1230.
INSTANTIATE_TEST_SUITE_P(
    Cases, Filter,
    testing::Values(
        FilterCase{"", {}, true}, FilterCase{"NAME = Milk", {.name = "Milk"}, true},
        FilterCase{"name = Milk", {.name = "Milk"}, true}, FilterCase{"NAME = milk", {.name = "Milk"}, false},
        FilterCase{"NAME=Milk", {.name = "Milk"}, true}, FilterCase{"NAME >= B", {.name = "B"}, true},
        FilterCase{"NAME >= B", {.name = "C"}, true}, FilterCase{"NAME >= B", {.name = "A"}, false},
        FilterCase{"NAME > Mil", {.name = "Milk"}, true}, FilterCase{"NAME < Milk", {.name = "Mil"}, true},
        FilterCase{"NAME <> Milk", {.name = "Milk"}, false},
        FilterCase{"NAME <= Milk", {.name = "Milk"}, true},
        FilterCase{"NAME > \xC0", {.name = "z"}, false}, // bytes compare unsigned
        FilterCase{"NAME = ", {.name = ""}, true},
        FilterCase{"PRICE >= 10 and PRICE < 20", {.price = "10.00"}, true},
        FilterCase{"PRICE >= 10 and PRICE < 20", {.price = "19.99"}, true},
        FilterCase{"PRICE >= 10 and PRICE < 20", {.price = "20.00"}, false},
        FilterCase{"PRICE <> 10", {.price = "11.00"}, true},
        FilterCase{"PRICE <> 10", {.price = "10.00"}, false},
        FilterCase{"PRICE > 5", {.price = "12.50"}, true}, FilterCase{"PRICE > 5", {.price = "2.50"}, false},
        FilterCase{"PRICE = 12.5", {.price = "12.50"}, true, ','},
        FilterCase{"PRICE <= 12.5", {.price = "12.50"}, true},
        FilterCase{"PRICE = x", {.price = "12.50"}, false}, FilterCase{"PRICE = 1", {.price = ""}, false},
        FilterCase{"PRICE # 1", {.price = "1.00"}, false},
        FilterCase{"A = 1 or B = 2 and C = 3", {.a = "1", .b = "0", .c = "0"}, false},
        FilterCase{"A = 1 or B = 2 and C = 3", {.a = "1", .b = "0", .c = "3"}, true},
        FilterCase{"A = 1 AND B = 2", {.a = "1", .b = "2"}, true},
        FilterCase{"A = 9 OR B = 2", {.a = "1", .b = "2"}, true},
        FilterCase{"A = 1 And B = 2", {.a = "1", .b = "2"}, false}, // "And" joins nothing
        FilterCase{"OTDEL = 1 and rock", {.otdel = "5"}, true}, FilterCase{"XYZ = 5", {}, true},
        FilterCase{"XYZ = 5 and PRICE = 1", {.price = "2.00"}, false},
        FilterCase{"A = 1 or A = 2 or A = 3 or A = 4 or A = 5 or A = 6", {.a = "1"}, false},
        FilterCase{"A = 1 or A = 2 or A = 3 or A = 4 or A = 5", {.a = "5"}, true},
        FilterCase{"NAME = Mi or lk", {.name = "Milk"}, true}, // joining words inside a literal too
        FilterCase{"TIME #< 12:30", {.time = "09:15"}, true},
        FilterCase{"TIME #< 12:30", {.time = "9h15"}, false},
        FilterCase{"TIME #>= 12:30", {.time = "12:30"}, true},
        FilterCase{"TIME #> 12:30", {.time = "12:30"}, false},
        FilterCase{"TIME #= 1230", {.time = "12:30"}, true},
        FilterCase{"TIME #<> 12:30", {.time = "12:31"}, true},
        FilterCase{"TIME #<= 12:30", {.time = "12:31"}, false}, FilterCase{"TIME #x 5", {.time = "5"}, false},
        FilterCase{"FLAG = T", {.flag = "t"}, true}, FilterCase{"FLAG = T", {.flag = "F"}, false},
        FilterCase{"FLAG < T", {.flag = "T"}, false}, FilterCase{"FLAG < T", {.flag = "F"}, true},
        FilterCase{"FLAG >=T", {.flag = "T"}, true}, FilterCase{"FLAG >= T", {.flag = "T"}, true},
        FilterCase{"FLAG <= T", {.flag = "T"}, false}, FilterCase{"FLAG <>T", {.flag = "N"}, true},
        FilterCase{"FLAG > ", {.flag = "T"}, false}, FilterCase{"FLAG = yes", {.flag = "Y"}, false},
        FilterCase{"FLAG # T", {.flag = "T"}, false},
        FilterCase{"DATE >= 20090101", {.date = "20090315"}, true},
        FilterCase{"DATE < 20090101", {.date = "20090315"}, false},
        FilterCase{"DATE = 20090315", {.date = "20090315"}, true},
        FilterCase{"DATE <> 20090315", {.date = "20090316"}, true},
        FilterCase{"DATE = 2009", {.date = "20090315"}, false},
        FilterCase{"DATE = 20090315", {.date = ""}, false},
        FilterCase{"DATE = 20091340", {.date = "20091340"}, false},
        FilterCase{"NOTE = 1", {.note = "1"}, false},
        // The filter compares the stored bytes: DOS 866 text against a Windows-1251 literal fails.
        FilterCase{"NAME = " + "Молоко"_cp, {.name = "\x8C\xAE\xAB\xAE\xAA\xAE"}, false},
        FilterCase{"NAME = \x8C\xAE\xAB\xAE\xAA\xAE", {.name = "\x8C\xAE\xAB\xAE\xAA\xAE"}, true}));
