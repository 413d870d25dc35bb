// Field values in and out of the column bytes: code pages, numbers, dates, Booleans.
#include "TableBytes.h"
#include "dataset/DatabaseError.h"
#include "dbf/TbDBF.h"
#include "platform/Convert.h"
#include "platform/Text.h"

#include <cstring>

using namespace dbftest;
using namespace dataset;
using namespace platform::literals;
using dbf::TTbDBF;

namespace {

// Each test writes a small table file, reads or changes it through a field, and where the stored
// form matters compares the raw bytes after closing.
class Conversion : public TableFolder {
protected:
    // A table of one column and one record holding the given column bytes.
    void OpenColumn(char type, const std::string& bytes, int decimals = 0,
                    dbf::TCharSet charSet = dbf::csDos886) {
        table_.Close(); // the file is held while open
        // The column is exactly as long as the given bytes. The blank in front of them is the
        // deletion mark, here of a record that is not deleted.
        TableLayout layout{{{"V", type, int(bytes.size()), decimals}}, {" " + bytes}};
        path_ = Write("t.dbf", layout);
        table_.SetCharSet(charSet);
        table_.SetTableName(path_);
        table_.Open();
    }
    TField& Value() { return table_.FieldByName("V"); }
    // The column bytes of record 0 as the file holds them after close.
    std::string StoredColumn(std::size_t length) {
        // Closing comes first, since the file is held while open. Fields fetched before this call
        // must not be used after it.
        table_.Close();
        std::string bytes = Read(path_);
        // The 16-bit number at offset 8 is the header length, where the records begin; one more
        // byte skips the deletion mark. With a header of 65 bytes the column starts at offset 66.
        return bytes.substr(Get16(bytes, 8) + 1u, length);
    }

    std::string path_;
    TTbDBF table_;
};

platform::TDateTime Date(int y, int m, int d) {
    platform::TDateTime date = 0;
    // A mistyped date in a test shows up as a failure of its own instead of a puzzling comparison
    // later.
    EXPECT_TRUE(platform::TryEncodeDate(y, m, d, date));
    return date;
}

} // namespace

TEST_F(Conversion, Dos866TextsReadAsWindows1251) {
    OpenColumn('C', "\x8F\xE0\xAF\xEF");
    EXPECT_EQ(Value().AsString(), "\xCF\xF0\xEF\xFF"); // П р п я
    // Under this character set the same bytes come through unconverted.
    OpenColumn('C', "\x8F\xE0\xAF\xEF", 0, dbf::csCp1251);
    EXPECT_EQ(Value().AsString(), "\x8F\xE0\xAF\xEF");
}

TEST_F(Conversion, Windows1251TextsAreWrittenAsDos866) {
    for (auto charSet : {dbf::csDos886, dbf::csCp1251}) {
        OpenColumn('C', "      ", 0, charSet);
        table_.Edit();
        Value().SetAsString("\xC0\xE0\xF0\xFF\xA8\xB8");
        table_.Post();
        // In the DOS case C0 becomes 80, E0 becomes A0, F0 becomes E0 and FF becomes EF. The last
        // two bytes, A8 and B8, are expected unchanged under both sets.
        EXPECT_EQ(StoredColumn(6),
                  charSet == dbf::csDos886 ? "\x80\xA0\xE0\xEF\xA8\xB8" : "\xC0\xE0\xF0\xFF\xA8\xB8");
    }
    OpenColumn('C', "      ");
    table_.Edit();
    Value().SetAsString("Молоко"_cp);
    table_.Post();
    EXPECT_EQ(Value().AsString(), "Молоко"_cp) << "read back through the same table";
}

TEST_F(Conversion, TextsKeepTheirBlanksAndEndAtAZeroByte) {
    OpenColumn('C', "AB   ");
    EXPECT_EQ(Value().AsString(), "AB   ");
    EXPECT_FALSE(Value().IsNull());
    // The length is given because a plain literal would end at its first zero byte.
    OpenColumn('C', std::string("AB\0CD", 5));
    EXPECT_EQ(Value().AsString(), "AB");
    OpenColumn('C', "     ");
    EXPECT_EQ(Value().AsString(), "     ") << "an all-blank text is a value";
    EXPECT_FALSE(Value().IsNull());
}

TEST_F(Conversion, TextsAreCutOrPaddedToTheColumn) {
    struct Case {
        std::string value, stored;
    } cases[] = {{"ABCDEFG", "ABCDE"}, {"AB", "AB   "}, {"", "     "}, {std::string("A\0B", 3), "A    "}};
    for (const Case& c : cases) {
        // Filled with x, so a column that was not padded to its full length would show leftovers.
        OpenColumn('C', "xxxxx");
        table_.Edit();
        Value().SetAsString(c.value);
        table_.Post();
        EXPECT_EQ(StoredColumn(5), c.stored) << c.value;
    }
}

// A dot in the column is accepted whatever the separator is, a comma only while it is the
// separator. Zero bytes and blanks around the number are skipped, but a blank inside it spoils it.
// Text that is no number makes the field null and reads as 0 without raising.
TEST_F(Conversion, NumbersReadUnderEitherDecimalSeparator) {
    struct Case {
        std::string column;
        char separator;
        bool hasValue;
        double value;
    } cases[] = {
        {"  12.50", '.', true, 12.5},
        {"  12.50", ',', true, 12.5},
        {"  -3.5", '.', true, -3.5},
        {"  -3.5", ',', true, -3.5},
        {"      7", ',', true, 7},
        {"       ", '.', false, 0},
        {"   12a", '.', false, 0},
        {"   12a", ',', false, 0},
        {std::string("\0\0  7\0", 6), '.', true, 7},
        {"  1 2", '.', false, 0},
        {"    1,5", '.', false, 0},
        {"    1,5", ',', true, 1.5},
        {"1.2.3", ',', false, 0},
        {"      .", '.', false, 0},
        {"*******", '.', false, 0},
        {" 1.5E2", '.', true, 150},
    };
    for (const Case& c : cases) {
        ScopedFormats formats(c.separator);
        OpenColumn('N', c.column, 2);
        EXPECT_EQ(Value().IsNull(), !c.hasValue) << c.column << " " << c.separator;
        EXPECT_EQ(Value().AsFloat(), c.value) << c.column << " " << c.separator;
    }
}

// The text is first read as a number and then rounded: 2.5 goes to the even 2, while 2.51 is past
// the half and goes to 3. The blank column has no value and gives 0.
TEST_F(Conversion, IntegersAreRoundedHalvesToEven) {
    struct Case {
        const char* column;
        int32_t value;
    } cases[] = {{" 0.5", 0}, {" 1.5", 2}, {" 2.5", 2}, {"-2.5", -2}, {"2.51", 3},
                 {"   3", 3}, {"-0.4", 0}, {" 7.5", 8}, {"    ", 0}};
    for (const Case& c : cases) {
        OpenColumn('N', c.column, 1);
        EXPECT_EQ(Value().AsInteger(), c.value) << c.column;
    }
}

TEST_F(Conversion, DatesReadAsDayNumbers) {
    ScopedFormats formats('.', '.', "dd.mm.yyyy");
    OpenColumn('D', "20090315");
    int32_t day = 0;
    // GetData hands out the raw day number, counted with 0001-01-01 as 1, whereas AsDateTime gives
    // the same day on the TDateTime scale.
    ASSERT_TRUE(Value().GetData(&day));
    EXPECT_EQ(day, 733481);
    EXPECT_EQ(Value().AsDateTime(), Date(2009, 3, 15));
    EXPECT_EQ(Value().AsString(), "15.03.2009");
    for (const char* empty : {"00000000", "        "}) {
        OpenColumn('D', empty);
        EXPECT_TRUE(Value().IsNull()) << empty;
        EXPECT_EQ(Value().AsDateTime(), 0.0);
        EXPECT_EQ(Value().AsString(), "");
    }
    // The last two bytes are a 1 and a blank, and together they read as day 1.
    OpenColumn('D', "2009031 ");
    EXPECT_EQ(Value().AsDateTime(), Date(2009, 3, 1)) << "a blank before the day";
}

// The message shows day, month and year in that order with the current date separator, even though
// the short date format set here puts the month first. For 20091340 that gives day 40 of month 13.
// Letters are carried into the text as they are.
TEST_F(Conversion, AnImpossibleDateRaisesTheConversionErrorWithTheRebuiltText) {
    struct Case {
        const char* column;
        char separator;
        const char* message;
    } cases[] = {{"20091340", '.', "'40.13.2009' is not a valid date"},
                 {"20091340", '/', "'40/13/2009' is not a valid date"},
                 {"20090229", '.', "'29.02.2009' is not a valid date"},
                 {"2009xx15", '.', "'15.xx.2009' is not a valid date"}};
    for (const Case& c : cases) {
        ScopedFormats formats('.', c.separator, "mm/dd/yyyy");
        OpenColumn('D', c.column);
        try {
            Value().AsDateTime();
            ADD_FAILURE() << c.column;
        } catch (const platform::EConvertError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // Checked after the exception, so the settings must be restored on the failing path too.
        EXPECT_EQ(platform::Formats().ShortDateFormat, "mm/dd/yyyy") << "the short date format is put back";
    }
}

// Only the capital letters count. A field without a value still reads as false, so IsNull or the
// empty text is what tells it from a stored F.
TEST_F(Conversion, BooleansReadFromOneLetter) {
    struct Case {
        char letter;
        bool hasValue, value;
    } cases[] = {{'T', true, true},   {'Y', true, true},   {'S', true, true},
                 {'F', true, false},  {'N', true, false},  {'t', false, false},
                 {'n', false, false}, {'?', false, false}, {' ', false, false}};
    for (const Case& c : cases) {
        OpenColumn('L', std::string(1, c.letter));
        EXPECT_EQ(Value().IsNull(), !c.hasValue) << c.letter;
        EXPECT_EQ(Value().AsBoolean(), c.value) << c.letter;
        EXPECT_EQ(Value().AsString(), c.hasValue ? (c.value ? "True" : "False") : "") << c.letter;
    }
}

// The number is formatted with its decimals, padded on the left, and cut on the right when too
// long: 123456.7 becomes 123456.70 and keeps its first 6 characters. Halves go away from zero by
// their decimal digits, so -1.005 gives -1.01, and a result of zero loses its sign. The file gets
// a dot under either separator.
TEST_F(Conversion, NumbersAreWrittenRightAlignedWithTheirDecimals) {
    struct Case {
        double value;
        int length, decimals;
        const char* stored;
    } cases[] = {{3.14159, 6, 2, "  3.14"},
                 {123456.7, 6, 2, "123456"},
                 {12.5, 10, 2, "     12.50"},
                 {-1.005, 6, 2, " -1.01"},
                 {2, 2, 0, " 2"},
                 {0.0005, 8, 3, "   0.001"},
                 {1234567.891, 8, 3, "1234567."},
                 {-0.001, 5, 2, " 0.00"}};
    for (const Case& c : cases) {
        for (char separator : {'.', ','}) {
            ScopedFormats formats(separator);
            // The x filling is no number and has to be overwritten completely.
            OpenColumn('N', std::string(std::size_t(c.length), 'x'), c.decimals);
            table_.Edit();
            Value().SetAsFloat(c.value);
            table_.Post();
            EXPECT_EQ(StoredColumn(std::size_t(c.length)), c.stored) << c.value << " " << separator;
        }
    }
}

TEST_F(Conversion, ADateIsWrittenIntoItsOwnEightBytes) {
    TableLayout layout{{{"D", 'D', 8}, {"NEXT", 'C', 2}}, {" 19991231ZZ"}};
    path_ = Write("t.dbf", layout);
    table_.SetTableName(path_);
    table_.Open();
    table_.Edit();
    // The half day is dropped, and the neighbouring ZZ shows that nothing is written past the
    // eight bytes.
    table_.FieldByName("D").SetAsDateTime(Date(2009, 3, 15) + 0.5);
    table_.Post();
    EXPECT_EQ(StoredColumn(10), "20090315ZZ");
}

// A short column supplies only the parts of the date that fit. Of 20090315 in 4 bytes only the
// year is read, so the rebuilt text has an empty day and month, and the 0315 belongs to NEXT.
// Writing is cut in the same way: 2009 is stored and ZZZZ stays. A column of length 0 reads as no
// value and stores nothing.
TEST_F(Conversion, ADateColumnShorterThanADateKeepsToItsOwnBytes) {
    ScopedFormats formats('.', '.', "dd.mm.yyyy");
    struct Case {
        int length;
        std::string record;  // the date column, then NEXT C 4
        const char* message; // of the read; nullptr: no value
        std::string stored;  // both columns after 2009-03-15 is written
    } cases[] = {
        {4, " 20090315", "'..2009' is not a valid date", " 20090315"},
        {6, " 200903  15", "'.03.2009' is not a valid date", " 200903  15"},
        {4, "     ZZZZ", nullptr, " 2009ZZZZ"},
        {0, " ABCD", nullptr, " ABCD"},
    };
    for (const Case& c : cases) {
        table_.Close();
        TableLayout layout{{{"D", 'D', c.length}, {"NEXT", 'C', 4}}, {c.record}};
        path_ = Write("t.dbf", layout);
        table_.SetTableName(path_);
        table_.Open();
        if (c.message) {
            try {
                table_.FieldByName("D").AsDateTime();
                ADD_FAILURE() << c.record;
            } catch (const platform::EConvertError& e) {
                EXPECT_STREQ(e.what(), c.message);
            }
        } else {
            EXPECT_TRUE(table_.FieldByName("D").IsNull()) << c.record;
        }
        table_.Edit();
        table_.FieldByName("D").SetAsDateTime(Date(2009, 3, 15));
        table_.Post();
        // The expected text begins with the deletion mark, which StoredColumn has already skipped.
        EXPECT_EQ(StoredColumn(std::size_t(c.length) + 4), c.stored.substr(1)) << c.record;
    }
}

TEST_F(Conversion, BooleansAreWrittenAsTOrF) {
    for (bool value : {true, false}) {
        // Starts from a letter that is neither T nor F, so both results must come from the write.
        OpenColumn('L', "?");
        table_.Edit();
        Value().SetAsBoolean(value);
        table_.Post();
        EXPECT_EQ(StoredColumn(1), value ? "T" : "F");
    }
}

TEST_F(Conversion, AFieldOfARecordInsertedIntoAnEmptyTableHasNoValueUntilPosted) {
    TableLayout layout{{{"V", 'N', 5, 1}}, {}};
    table_.SetTableName(Write("t.dbf", layout));
    table_.Open();
    table_.Insert();
    Value().SetAsFloat(2.5);
    // The value set above is kept even though it cannot be read yet: after Post the field returns
    // 2.5.
    EXPECT_TRUE(Value().IsNull());
    EXPECT_EQ(Value().AsFloat(), 0.0);
    table_.Post();
    EXPECT_FALSE(Value().IsNull());
    EXPECT_EQ(Value().AsFloat(), 2.5);
}

TEST_F(Conversion, StoringAValueRaisesTheFieldChangeEvent) {
    OpenColumn('C', "ab");
    int changes = 0;
    Value().OnChange = [&](TField& field) {
        ++changes;
        // The handler gets the very field object that the table hands out, not a copy.
        EXPECT_EQ(&field, &Value());
    };
    table_.Edit();
    EXPECT_FALSE(table_.Modified());
    Value().SetAsString("cd");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(table_.Modified());
    Value().Clear(); // no value to store: nothing happens
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Value().AsString(), "cd");
}

TEST_F(Conversion, ValuesStoredOutsideEditingAreNotWritten) {
    OpenColumn('C', "ab");
    Value().SetAsString("cd"); // no state check: the record shows it until it is read again
    EXPECT_EQ(Value().AsString(), "cd");
    // Moving to the first record reads it from the table again and so replaces the changed buffer.
    table_.First();
    EXPECT_EQ(Value().AsString(), "ab");
    EXPECT_EQ(StoredColumn(2), "ab");
}

TEST_F(Conversion, DisplayTextFollowsTheDisplayFormatAndTheSeparator) {
    ScopedFormats formats(',');
    // The column has two decimals, so the display text is filled up to 12,50 while AsString gives
    // only the digits needed. Both use the comma, although the file holds a dot.
    OpenColumn('N', "   12.5", 2);
    EXPECT_EQ(Value().DisplayText(), "12,50");
    EXPECT_EQ(Value().AsString(), "12,5");
}
