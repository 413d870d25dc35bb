// The table file: header and descriptors, field definitions, open and close.
#include "TableBytes.h"
#include "dataset/DatabaseError.h"
#include "dbf/TbDBF.h"
#include "platform/CharToOem.h"

using namespace dbftest;
using namespace dataset;
using dbf::TTbDBF;

namespace {

// Gives these tests a suite name of their own while the folder handling stays in TableFolder.
class TableFile : public TableFolder {};

} // namespace

TEST_F(TableFile, TheReceiptTableLaysOutItsColumnsFromTheDescriptors) {
    TTbDBF table;
    table.SetTableName(ReceiptTable());
    table.Open();
    EXPECT_EQ(table.RecordSize(), 41);
    ASSERT_EQ(table.FieldDefs().Count(), 4);
    // Only the text column carries a size; the three N columns become floats of size 0, even OTDEL
    // with no decimals.
    struct {
        const char* name;
        TFieldType type;
        int size;
    } expected[] = {
        {"NAME", ftString, 20}, {"PRICE", ftFloat, 0}, {"KOLVO", ftFloat, 0}, {"OTDEL", ftFloat, 0}};
    for (int i = 0; i < 4; ++i) {
        const TFieldDef& def = table.FieldDefs()[i];
        EXPECT_EQ(def.Name, expected[i].name);
        EXPECT_EQ(def.DataType, expected[i].type);
        EXPECT_EQ(def.Size, expected[i].size);
        // Field numbers count from 1, the indexes of FieldDefs and Fields from 0.
        EXPECT_EQ(def.FieldNo, i + 1);
        EXPECT_FALSE(def.Required);
        EXPECT_EQ(table.Fields(i).FieldNo(), i + 1);
    }
    // The columns start at 0, 20, 30 and 38 after the deletion flag.
    EXPECT_EQ(table.FieldByName("NAME").AsString(), Left("Milk", 20));
    EXPECT_EQ(table.FieldByName("PRICE").AsFloat(), 12.5);
    EXPECT_EQ(table.FieldByName("KOLVO").AsFloat(), 1.0);
    EXPECT_EQ(table.FieldByName("OTDEL").AsInteger(), 1);
    // The display format follows the column's decimals: 2 give "0.00", 3 give "0.000" and none
    // leave it empty.
    EXPECT_EQ(dynamic_cast<TFloatField&>(table.FieldByName("PRICE")).DisplayFormat(), "0.00");
    EXPECT_EQ(dynamic_cast<TFloatField&>(table.FieldByName("KOLVO")).DisplayFormat(), "0.000");
    EXPECT_EQ(dynamic_cast<TFloatField&>(table.FieldByName("OTDEL")).DisplayFormat(), "");
    // Display text uses the process-wide decimal separator, so it is fixed to a point here and the
    // expected texts hold under any locale.
    ScopedFormats formats('.');
    EXPECT_EQ(table.FieldByName("PRICE").DisplayText(), "12.50");
    EXPECT_EQ(table.FieldByName("KOLVO").DisplayText(), "1.000");
    table.Next();
    EXPECT_EQ(table.FieldByName("NAME").AsString(), Left("Bread", 20));
    EXPECT_EQ(table.FieldByName("KOLVO").AsFloat(), 2.5);
    EXPECT_EQ(table.FieldByName("OTDEL").AsInteger(), 2);
}

TEST_F(TableFile, TheHeaderLengthCountsTheDescriptors) {
    // The expected count is (headerLength - 32) / 32 rounded down, and 0 where that is negative.
    // So 96 gives 2 even without the terminator, 95 gives 1, 63 gives 0, and both 0 and -1 give 0.
    struct Case {
        int16_t headerLength;
        int columns;
    } cases[] = {{97, 2}, {96, 2}, {95, 1}, {65, 1}, {64, 1}, {63, 0}, {33, 0}, {32, 0}, {0, 0}, {-1, 0}};
    for (const Case& c : cases) {
        TableLayout layout{{{"A", 'C', 3}, {"B", 'N', 2}}, {" abc12"}};
        layout.headerLength = c.headerLength;
        TTbDBF table;
        table.SetTableName(Write("t.dbf", layout));
        table.Open();
        EXPECT_EQ(table.FieldDefs().Count(), c.columns) << c.headerLength;
        EXPECT_EQ(table.FieldCount(), c.columns) << c.headerLength;
        table.Close();
    }
}

TEST_F(TableFile, ATableWithoutColumnsHasRecordsOfTheFlagAlone) {
    // Each record is a single byte. The one flagged "*" is deleted and the walk passes over it, so
    // three records give two rows.
    TableLayout layout{{}, {" ", "*", " "}};
    TTbDBF table;
    table.SetTableName(Write("t.dbf", layout));
    table.Open();
    EXPECT_EQ(table.RecordSize(), 1);
    int rows = 0;
    for (table.First(); !table.EndOfTable(); table.Next())
        ++rows;
    EXPECT_EQ(rows, 2);
}

TEST_F(TableFile, RecordsOfATableWithoutColumnsLieAfterTheHeader) {
    // A header length below 32 would put records inside the header, where the close's header
    // write would overwrite what an append wrote.
    for (int16_t headerLength : {0, 20, -1, 32, 40}) {
        TableLayout layout{{}, {}};
        layout.headerLength = headerLength;
        std::string path = Write("t.dbf", layout);
        std::string before = Read(path);
        {
            TTbDBF table;
            table.SetTableName(path);
            table.Open();
            table.Append();
            table.Post();
            EXPECT_EQ(table.RecordCount(), 1) << headerLength;
        }
        // The length of the file stays the same, because the one-byte record goes over an existing
        // byte. For 0, 20 and 32 that is the 0x1A at offset 32, for 40 the 0x1A at offset 40. For
        // -1 TableBytes leaves the header whole, so the record lands on the 0x0D at offset 32.
        std::string expected = before;
        expected[4] = 1;                                              // the count
        expected[10] = 1;                                             // the record length
        expected[std::size_t(std::max<int>(headerLength, 32))] = ' '; // the new record
        EXPECT_EQ(Read(path), expected) << headerLength;
        // A second open has to find the record where the first one put it, which shows that
        // reading and appending agree on the offset.
        TTbDBF table;
        table.SetTableName(path);
        table.Open();
        int rows = 0;
        for (table.First(); !table.EndOfTable(); table.Next())
            ++rows;
        EXPECT_EQ(rows, 1) << headerLength;
    }
}

TEST_F(TableFile, AnElevenByteNameAreaWithoutZeroGivesAnElevenCharacterName) {
    // The type byte follows the name area directly, so a name read up to the next zero byte would
    // run on into the "C". The lookup in lower case further down shows that names are found
    // regardless of case.
    TableLayout layout{{{"ABCDEFGHIJK", 'C', 4}, {"SHORT", 'L', 1}}, {" abcdT"}};
    TTbDBF table;
    table.SetTableName(Write("t.dbf", layout));
    table.Open();
    EXPECT_EQ(table.FieldDefs()[0].Name, "ABCDEFGHIJK");
    EXPECT_EQ(table.FieldByName("abcdefghijk").AsString(), "abcd");
    EXPECT_TRUE(table.FieldByName("SHORT").AsBoolean());
}

TEST_F(TableFile, ColumnNamesPassTheAnsiToOemConversion) {
    // "ЦЕНА" in Windows-1251 becomes the DOS 866 bytes on a Russian system.
    TableLayout layout{{{"\xD6\xC5\xCD\xC0", 'N', 3}}, {"  7"}};
    TTbDBF table;
    table.SetTableName(Write("t.dbf", layout));
    table.Open();
    // The name is taken as converted and used for the lookup below, so the test also holds on
    // systems with another OEM code page.
    std::string name = table.FieldDefs()[0].Name;
    ASSERT_EQ(name.size(), 4u);
    // The exact bytes are compared only where the system maps 0xC0 to 0x80; elsewhere the length
    // and the lookup are still checked.
    if (platform::CharToOem("\xC0") == "\x80") { // a Russian system
        EXPECT_EQ(name, "\x96\x85\x8D\x80");
    }
    EXPECT_EQ(table.FieldByName(name).AsInteger(), 7);
}

TEST_F(TableFile, AMemoColumnKeepsItsBytesWhenTheRecordIsRewritten) {
    // The length is passed because the text ends in a zero byte: 2 + 6 + 2 = 10. The literal is
    // split because the digits after \x02 would otherwise count as part of the escape.
    const std::string memo("\x01\x02"
                           "000001\xFF\x00",
                           10);
    TableLayout layout{{{"NAME", 'C', 5}, {"NOTE", 'M', 10}, {"QTY", 'N', 3}}, {" Milk " + memo + "  2"}};
    std::string path = Write("t.dbf", layout);
    std::string before = Read(path);
    {
        TTbDBF table;
        table.SetTableName(path);
        table.Open();
        ASSERT_EQ(table.FieldDefs().Count(), 3);
        EXPECT_EQ(table.FieldDefs()[1].DataType, ftUnknown);
        EXPECT_EQ(table.FieldDefs()[1].Size, 0);
        EXPECT_EQ(table.FieldCount(), 2); // no field object for the memo column
        EXPECT_EQ(table.FindField("NOTE"), nullptr);
        // The number is the column's place in the file, not among the field objects: QTY is the
        // second field but the third column.
        EXPECT_EQ(table.FieldByName("QTY").FieldNo(), 3);
        table.Edit();
        table.FieldByName("NAME").SetAsString("Tea");
        table.FieldByName("QTY").SetAsFloat(5);
        table.Post();
    }
    std::string after = Read(path);
    std::string expected = before;
    const std::size_t record = 32 + 3 * 32 + 1; // the header length
    // In the record the flag is at 0, NAME at 1, NOTE at 6 and QTY at 16. Comparing the whole file
    // then proves that nothing but these two columns changed.
    expected.replace(record + 1, 5, "Tea  ");
    expected.replace(record + 16, 3, "  5");
    EXPECT_EQ(after, expected);
    EXPECT_EQ(after.substr(record + 6, 10), memo);
}

TEST_F(TableFile, AWalkThatOnlyReadsLeavesTheFileByteForByte) {
    // The writable case matters as much as the read-only one: closing must not alter a file that
    // nobody edited. The header already holds the right record length of 41, unlike in the next
    // test.
    for (bool readOnly : {false, true}) {
        std::string path = ReceiptTable();
        std::string before = Read(path);
        {
            TTbDBF table;
            table.SetReadOnly(readOnly);
            table.SetTableName(path);
            table.Open();
            for (table.First(); !table.EndOfTable(); table.Next())
                table.FieldByName("NAME").AsString();
            table.Close();
        }
        EXPECT_EQ(Read(path), before) << readOnly;
    }
}

TEST_F(TableFile, AHeaderRecordLengthOf0IsFilledInAtClose) {
    std::string path = ReceiptTable(0);
    std::string before = Read(path);
    TTbDBF table;
    table.SetTableName(path);
    table.Open();
    table.Close();
    std::string after = Read(path);
    EXPECT_EQ(Get16(after, 10), 41);
    // Only the low byte changes, since 41 fits in it and the high byte at 11 is already 0.
    before[10] = 41;
    EXPECT_EQ(after, before);
}

TEST_F(TableFile, TwoAppendsRaiseTheCountBy2AndGoOverTheEndOfFileByte) {
    std::string path = ReceiptTable(12345); // a record length the close overwrites
    std::string before = Read(path);
    {
        TTbDBF table;
        table.SetTableName(path);
        table.Open();
        for (const char* name : {"Tea", "Salt"}) {
            table.Append();
            table.FieldByName("NAME").SetAsString(name);
            table.FieldByName("PRICE").SetAsFloat(1.5);
            table.FieldByName("OTDEL").SetAsInteger(3);
            table.Post();
        }
        EXPECT_EQ(table.RecordCount(), 4);
        EXPECT_EQ(table.FieldByName("NAME").AsString(), Left("Salt", 20)); // the new record is active
    }
    std::string after = Read(path);
    const std::size_t headerLength = 32 + 4 * 32 + 1;
    // The records start at 161, so the first append begins at 161 + 2 * 41 = 243, where the 0x1A
    // stood, and the second at 284. The file ends at 325 with no new 0x1A behind the last record.
    ASSERT_EQ(after.size(), headerLength + 4 * 41) << "the first append went over the 0x1A byte";
    EXPECT_EQ(Get32(after, 4), 4u);
    EXPECT_EQ(Get16(after, 10), 41);
    // The comparison starts at 12 because the count at 4 and the record length at 10 have changed;
    // the other columns' descriptors and the two old records must not.
    EXPECT_EQ(after.substr(12, headerLength + 2 * 41 - 12), before.substr(12, headerLength + 2 * 41 - 12));
    // A price of 1.5 is stored with the column's two decimals, aligned to the right. KOLVO was not
    // set and stays blank rather than becoming 0.
    EXPECT_EQ(after.substr(headerLength + 2 * 41),
              ReceiptRow("Tea", "1.50", "", "3") + ReceiptRow("Salt", "1.50", "", "3"));
}

TEST_F(TableFile, AMissingFileDoesNotOpen) {
    TTbDBF table;
    table.SetTableName(Path("Check.dbf"));
    // Caught by hand instead of with EXPECT_THROW, as the text is checked too; FAIL ends the test
    // if the open succeeds.
    try {
        table.Open();
        FAIL();
    } catch (const dbf::EDBFError& e) {
        EXPECT_STREQ(e.what(), "Open: Table file not found");
    }
    EXPECT_FALSE(table.Active());
    EXPECT_EQ(table.State(), dsInactive);
    table.SetTableName(Path(""));
    EXPECT_THROW(table.Open(), dbf::EDBFError); // the folder itself is no table file
}

TEST_F(TableFile, ATableHeldOpenCannotBeOpenedBySecondTableObject) {
    std::string path = ReceiptTable();
    std::string before = Read(path);
    TTbDBF first, second;
    first.SetTableName(path);
    second.SetTableName(path);
    first.Open();
    try {
        second.Open();
        FAIL();
    } catch (const platform::EFOpenError& e) {
        std::string message = e.what();
        // Finding the text at position 0 means that the message starts with it. Its end, after the
        // file name, is not compared.
        EXPECT_EQ(message.rfind("Cannot open file \"", 0), 0u) << message;
        EXPECT_NE(message.find("Check.dbf\". "), std::string::npos) << message;
    }
    EXPECT_FALSE(second.Active());
    first.Close();
    EXPECT_EQ(Read(path), before);
    // The refused open must leave the second object usable: it opens without being set up again
    // once the first has closed.
    second.Open();
    EXPECT_EQ(second.FieldByName("NAME").AsString(), Left("Milk", 20));
}

TEST_F(TableFile, FailedOpensLeaveTheTableClosedAndTheFileUnchanged) {
    // Each case fails at a different stage of the open. The receipt header of 161 bytes, cut at
    // 100, keeps two whole descriptors and 4 bytes of the third, so the failure comes in the
    // middle of reading them.
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"shorter than a header", std::string(31, ' '), "Stream read error"},
        {"ends inside its descriptors", TableBytes({ReceiptColumns(), {}}).substr(0, 100),
         "Stream read error"},
        {"two columns of one name",
         [] {
             TableLayout layout{{{"PRICE", 'N', 4}, {"price", 'C', 4}}, {" 1234abcd"}};
             // A record length of 0 is what a normal close would fill in, so the unchanged file
             // shows that a failed open writes no header.
             layout.recordLength = 0;
             return TableBytes(layout);
         }(),
         "Duplicate field name 'price'"},
        {"a column without a name", TableBytes({{{"", 'C', 4}}, {" abcd"}}), "Field name missing"},
        {"a memo column shadowing a text column", TableBytes({{{"X", 'M', 4}, {"X", 'C', 4}}, {" 1234abcd"}}),
         "Type mismatch for field 'X', expecting: String actual: Unknown"},
    };
    for (const Case& c : cases) {
        std::string path = Write("t.dbf", c.bytes);
        TTbDBF table;
        table.SetTableName(path);
        try {
            table.Open();
            ADD_FAILURE() << c.what;
        } catch (const platform::Exception& e) {
            EXPECT_STREQ(e.what(), c.message) << c.what;
        }
        EXPECT_EQ(table.State(), dsInactive) << c.what;
        EXPECT_EQ(table.FieldCount(), 0) << c.what;
        // Compared with the case's own bytes, while the table object still exists, so a write
        // during the failed open would show.
        EXPECT_EQ(Read(path), c.bytes) << c.what;
        // The file is free again.
        platform::BinaryFile::OpenExclusive(path);
    }
}

TEST_F(TableFile, EveryOpenReadsItsFileAfresh) {
    std::string receipt = ReceiptTable();
    std::string other = Write("Other.dbf", TableLayout{{{"CODE", 'N', 3}}, {"  7", "  8"}});
    TTbDBF table;
    table.SetTableName(receipt);
    table.Open();
    // The open table keeps its file and its four fields; the new name counts from the second Open
    // on.
    table.SetTableName(other); // no effect until the next open
    EXPECT_EQ(table.FieldCount(), 4);
    table.Close();
    table.Open();
    ASSERT_EQ(table.FieldCount(), 1);
    EXPECT_EQ(table.FieldByName("CODE").AsInteger(), 7);
    EXPECT_EQ(table.RecordCount(), 2);
    // The fields of the first file must be gone, not merely joined by the new one.
    EXPECT_EQ(table.FindField("NAME"), nullptr);
}

TEST_F(TableFile, ClosingADestroyedTableWritesItsHeader) {
    std::string path = ReceiptTable();
    {
        TTbDBF table;
        table.SetTableName(path);
        table.Open();
        table.Append();
        table.FieldByName("NAME").SetAsString("Tea");
        table.Post();
    } // freed while open
    // Read after the block, when the destructor has closed the table; the two receipt rows and the
    // appended one make 3.
    EXPECT_EQ(Get32(Read(path), 4), 3u);
}
