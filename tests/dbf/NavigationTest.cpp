// Walks, record numbers, bookmarks, search and editing.
#include "TableBytes.h"
#include "dataset/DatabaseError.h"
#include "dbf/TbDBF.h"

#include <cstring>
#include <filesystem>
#include <functional>

using namespace dbftest;
using namespace dataset;
using dbf::EDBFError;
using dbf::TTbDBF;

namespace {

// GoogleTest builds a new fixture for each test, so table_ starts closed and without a filter.
// CodeTable writes to the same t.dbf on every call, so a loop that reuses table_ closes it before
// the next file is opened.
class Navigation : public TableFolder {
protected:
    // One text column CODE C 2; a record per flag of the text ("*" deleted), named r0, r1, ...
    std::string CodeTable(const std::string& flags, std::optional<int32_t> headerCount = {}) {
        TableLayout layout{{{"CODE", 'C', 2}}, {}};
        // The record's number is part of its two-character code, so this layout serves up to ten
        // records, r0 to r9. An eleventh would need three characters and break the record length
        // of 3 bytes.
        for (std::size_t i = 0; i < flags.size(); ++i)
            layout.records.push_back(std::string(1, flags[i]) + "r" + std::to_string(i));
        // Left empty, the header declares the records really written. A value makes the header
        // disagree with the file, which the tests of damaged tables rely on.
        layout.recordCount = headerCount;
        return Write("t.dbf", layout);
    }
    void Open(const std::string& path) {
        table_.SetTableName(path);
        table_.Open();
    }
    // Gives the stored text with its padding, so a code of one letter comes back with a blank
    // after it, and an empty string when the table has no active record.
    std::string Code() { return table_.FieldByName("CODE").AsString(); }
    // The rows of the first-then-next walk that the receipt methods make.
    std::string Walk() {
        std::string rows;
        // The code is read before Next because Next leaves the last record active at the end:
        // testing the code instead of EndOfTable would never finish. Every code is followed by a
        // blank, so the expected strings end in one.
        for (table_.First(); !table_.EndOfTable(); table_.Next())
            rows += Code() + " ";
        return rows;
    }

    // A member of the derived fixture, so it is destroyed before the base that provides the folder
    // for its file.
    TTbDBF table_;
};

} // namespace

TEST_F(Navigation, TheWalkSkipsDeletedRecordsWhereverTheyAre) {
    struct Case {
        const char* flags;
        const char* rows;
    } cases[] = {{"   ", "r0 r1 r2 "}, {" * ", "r0 r2 "}, {"*  ", "r1 r2 "}, {"  *", "r0 r1 "},
                 {"***", ""},          {"", ""},          {"\0", "r0 "},     {"** ", "r2 "}};
    for (const Case& c : cases) {
        // A flag byte of zero ends a C string, so the case "\0" looks just like the empty table.
        // The expected rows tell them apart: with "r0 " expected, a single zero byte is put back
        // as the flag, and that record has to count as live.
        std::string flags = c.flags[0] == '\0' && c.rows[0] ? std::string(1, '\0') : std::string(c.flags);
        Open(CodeTable(flags));
        EXPECT_EQ(Walk(), c.rows) << "flags [" << c.flags << "]";
        EXPECT_TRUE(table_.EndOfTable());
        EXPECT_EQ(table_.RecordCount(), int(flags.size())) << "deleted records are counted";
        table_.Close();
    }
}

TEST_F(Navigation, EndOfTableTurnsTrueAfterTheNextPastTheLastRecord) {
    Open(CodeTable("   "));
    table_.First();
    for (const char* code : {"r0", "r1", "r2"}) {
        ASSERT_FALSE(table_.EndOfTable());
        EXPECT_EQ(Code(), code);
        // The first two calls move on to r1 and r2. The third finds nothing further, so it sets
        // the end flag and keeps r2 active.
        table_.Next();
    }
    EXPECT_TRUE(table_.EndOfTable());
    EXPECT_TRUE(table_.Eof());
    EXPECT_EQ(Code(), "r2") << "the last record stays active";
}

// Both ends are true at once here, and reading a field is allowed: it gives an empty text and
// counts as null instead of raising.
TEST_F(Navigation, AnEmptyTableEndsAtOnce) {
    Open(CodeTable(""));
    table_.First();
    EXPECT_TRUE(table_.EndOfTable());
    EXPECT_TRUE(table_.IsEmpty());
    EXPECT_TRUE(table_.Eof());
    EXPECT_TRUE(table_.Bof());
    EXPECT_EQ(table_.RecordCount(), 0);
    EXPECT_EQ(Code(), "");
    EXPECT_TRUE(table_.FieldByName("CODE").IsNull());
}

// A record number is the one-based place in the file, not a count of visible rows. With the second
// of three records deleted, the walk goes from number 1 straight to 3.
TEST_F(Navigation, RecordNumbersCountDeletedRecords) {
    Open(CodeTable(" * "));
    table_.First();
    EXPECT_EQ(table_.RecNo(), 1);
    table_.Next();
    EXPECT_EQ(Code(), "r2");
    EXPECT_EQ(table_.RecNo(), 3);
    table_.Last();
    EXPECT_EQ(table_.RecNo(), 3);
    table_.Prior();
    EXPECT_EQ(Code(), "r0");
    // No live record lies before r0, so the cursor stays on it and only the beginning flag
    // changes.
    table_.Prior();
    EXPECT_TRUE(table_.Bof());
    EXPECT_EQ(Code(), "r0");
}

TEST_F(Navigation, SetRecNoMovesOnlyWithinTheTable) {
    Open(CodeTable("    "));
    table_.First();
    table_.SetRecNo(4);
    EXPECT_EQ(Code(), "r3");
    table_.SetRecNo(1);
    EXPECT_EQ(Code(), "r0");
    table_.SetRecNo(3);
    // The table has numbers 1 to 4. Anything outside is ignored without an error, and the cursor
    // stays on number 3, which is r2.
    for (int n : {0, 5, -1}) {
        table_.SetRecNo(n);
        EXPECT_EQ(Code(), "r2") << n;
    }
    // A deleted record's number lands on the next live one.
    table_.Close();
    Open(CodeTable(" * "));
    table_.SetRecNo(2);
    EXPECT_EQ(Code(), "r2");
}

TEST_F(Navigation, BookmarksFindTheirRecordAgain) {
    Open(CodeTable("   "));
    table_.First();
    table_.Next();
    // A bookmark is four bytes holding the zero-based record index, so here, on record number 2,
    // it holds 1. The tests below build bookmarks by hand from that layout.
    TBookmark bookmark = table_.GetBookmark();
    ASSERT_EQ(bookmark.size(), 4u);
    table_.Last();
    EXPECT_EQ(Code(), "r2");
    table_.GotoBookmark(bookmark);
    EXPECT_EQ(Code(), "r1");
    EXPECT_EQ(table_.RecNo(), 2);
}

TEST_F(Navigation, ABookmarkOutsideTheTableIsNotFound) {
    Open(CodeTable("   "));
    table_.First();
    table_.Next();
    // Three records have the indexes 0 to 2, so 3 is the first one past the end and -1 the last
    // one before the start.
    for (int32_t index : {-1, 3, 1000}) {
        TBookmark bookmark(4);
        std::memcpy(bookmark.data(), &index, 4);
        try {
            table_.GotoBookmark(bookmark);
            FAIL() << index;
        } catch (const EDBFError& e) {
            // One side is a std::string, so the texts are compared and not the pointers.
            EXPECT_EQ(e.what(), "Bookmark " + std::to_string(index) + " not found");
        }
        EXPECT_EQ(Code(), "r1");
        EXPECT_EQ(table_.RecNo(), 2) << "the cursor stays where it was";
    }
}

TEST_F(Navigation, TheCurrentRecordOutsideTheTableIsAnInvalidRecord) {
    Open(CodeTable("  "));
    for (bool forward : {true, false}) {
        if (forward) { // the cursor runs past the last record
            table_.First();
            // With two records the first step reaches r1 and the second runs off the end, which
            // leaves the cursor outside the table while r1 is still shown. MoveBy(-2) from the
            // last record mirrors this at the start.
            table_.MoveBy(2);
        } else { // and before the first
            table_.Last();
            table_.MoveBy(-2);
        }
        try {
            table_.Resync(rmExact); // the current record is required
            ADD_FAILURE() << forward;
        } catch (const EDBFError& e) {
            EXPECT_STREQ(e.what(), "GetRecord: Invalid record");
        }
        table_.Resync(0); // without the requirement the nearest record shows
        EXPECT_EQ(Code(), forward ? "r1" : "r0");
    }
}

// Index 1 lies within the table, so it passes the range check that raises "Bookmark 1 not found".
// The search then fails because the record is deleted, and a different error is raised.
TEST_F(Navigation, ABookmarkOfADeletedRecordIsNotFound) {
    Open(CodeTable(" * "));
    table_.First();
    TBookmark bookmark(4);
    int32_t index = 1;
    std::memcpy(bookmark.data(), &index, 4);
    try {
        table_.GotoBookmark(bookmark);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Record not found");
    }
}

TEST_F(Navigation, DeletingMarksTheRecordUnlessReadOnly) {
    // A fresh table object serves each pass, with the read-only mark set before the file is
    // opened. Deleting from a read-only table raises nothing: the record stays active and the file
    // stays as it was.
    for (bool readOnly : {false, true}) {
        std::string path = CodeTable("   ");
        std::string before = Read(path);
        TTbDBF table;
        table.SetReadOnly(readOnly);
        table.SetTableName(path);
        table.Open();
        table.First();
        table.Next();
        table.Delete();
        EXPECT_EQ(table.RecordCount(), 3);
        EXPECT_EQ(table.FieldByName("CODE").AsString(), readOnly ? "r1" : "r2");
        table.Close();
        // Only one byte may differ. The header is 32 bytes, one column description 32 and the
        // terminator 1, so records start at 65; with 3 bytes per record the flag of record 1 is at
        // 68.
        std::string expected = before;
        if (!readOnly)
            expected[32 + 32 + 1 + 3] = '*'; // record 1
        EXPECT_EQ(Read(path), expected) << readOnly;
    }
}

// Normally the record after the deleted one becomes active. When there is none the cursor falls
// back, from r2 to r1 and then to r0, until the table is empty and a fourth Delete raises.
TEST_F(Navigation, DeletingTheLastRecordMovesToThePriorOne) {
    Open(CodeTable("   "));
    table_.Last();
    table_.Delete();
    EXPECT_EQ(Code(), "r1");
    table_.Delete();
    table_.Delete();
    EXPECT_TRUE(table_.IsEmpty());
    EXPECT_THROW(table_.Delete(), EDatabaseError);
    EXPECT_EQ(Walk(), "");
}

TEST_F(Navigation, PostingAnEditWritesTheRecordUnlessReadOnly) {
    for (bool readOnly : {false, true}) {
        std::string path = CodeTable("   ");
        std::string before = Read(path);
        TTbDBF table;
        table.SetReadOnly(readOnly);
        table.SetTableName(path);
        table.Open();
        table.First();
        table.Next();
        table.Edit();
        table.FieldByName("CODE").SetAsString("XY");
        EXPECT_EQ(table.FieldByName("CODE").AsString(), "XY");
        table.Post();
        EXPECT_EQ(table.State(), dsBrowse);
        // On a read-only table Post succeeds but stores nothing, so the new text is gone once the
        // record is read again.
        EXPECT_EQ(table.FieldByName("CODE").AsString(), readOnly ? "r1" : "XY") << "the stored values show";
        table.Close();
        // The code of record 1 follows its flag byte: 65 + 3 + 1 gives offset 69, and the two
        // letters replace exactly the field's width.
        std::string expected = before;
        if (!readOnly)
            expected.replace(32 + 32 + 1 + 3 + 1, 2, "XY");
        EXPECT_EQ(Read(path), expected) << readOnly;
    }
}

TEST_F(Navigation, AnInsertInTheMiddleOfAWalkIsAppended) {
    std::string path = CodeTable("   ");
    std::string before = Read(path);
    {
        TableLayout layout{{{"CODE", 'C', 2}, {"QTY", 'N', 3}}, {" r0  1", " r1  2", " r2  3"}};
        path = Write("t.dbf", layout);
        before = Read(path);
        TTbDBF table;
        table.SetTableName(path);
        table.SetReadOnly(true); // appends are written all the same
        table.Open();
        table.First();
        table.Next();
        // The cursor is on r1, yet the new record goes to the end of the file, as number 4; no
        // existing record is moved.
        table.Insert();
        EXPECT_EQ(table.State(), dsInsert);
        table.FieldByName("CODE").SetAsString("N");
        table.Post();
        EXPECT_EQ(table.FieldByName("CODE").AsString(), "N ");
        EXPECT_EQ(table.RecNo(), 4);
        EXPECT_EQ(table.RecordCount(), 4);
        table.Close();
    }
    std::string after = Read(path);
    // Two column descriptions make the header 32 + 64 + 1 = 97 bytes long, and a record takes 1 +
    // 2 + 3 = 6 bytes.
    const std::size_t records = 32 + 2 * 32 + 1;
    // The header keeps its record count as a 32-bit number at offset 4, and the append has to
    // raise it from 3 to 4.
    EXPECT_EQ(Get32(after, 4), 4u);
    EXPECT_EQ(after.substr(records, 3 * 6), before.substr(records, 3 * 6));
    // The substring runs to the end of the file, so this also requires that nothing, an end mark
    // included, follows the new record.
    EXPECT_EQ(after.substr(records + 3 * 6), " N    ") << "blank flag, blanks where nothing was set";
}

TEST_F(Navigation, CancelDropsAnEditAndAnInsert) {
    std::string path = CodeTable("  ");
    std::string before = Read(path);
    Open(path);
    table_.First();
    table_.Edit();
    table_.FieldByName("CODE").SetAsString("XY");
    table_.Cancel();
    EXPECT_EQ(Code(), "r0");
    // An insert that is cancelled brings back the record that was active before it, and neither
    // the count nor the file shows a trace of it.
    table_.Insert();
    table_.Cancel();
    EXPECT_EQ(Code(), "r0");
    EXPECT_EQ(table_.RecordCount(), 2);
    table_.Close();
    EXPECT_EQ(Read(path), before);
}

TEST_F(Navigation, NavigationPostsAPendingChange) {
    std::string path = CodeTable("  ");
    Open(path);
    table_.First();
    table_.Edit();
    table_.FieldByName("CODE").SetAsString("XY");
    EXPECT_TRUE(table_.Modified());
    table_.Next(); // the browse-mode check posts the change
    EXPECT_EQ(table_.State(), dsBrowse);
    EXPECT_EQ(Code(), "r1");
    table_.Close();
    // Offset 65 holds the flag of the first record, so its code starts at 66. The move to r1 must
    // not have sent the text to the wrong record.
    EXPECT_EQ(Read(path).substr(32 + 32 + 1 + 1, 2), "XY");
}

TEST_F(Navigation, AFilterThatNoRecordPassesGivesAnEmptyDataset) {
    TableLayout layout{{{"CODE", 'C', 2}, {"QTY", 'N', 3}}, {" r0  1", " r1  2", " r2  3"}};
    table_.SetTableName(Write("t.dbf", layout));
    table_.SetFilter("QTY > 5");
    table_.SetFiltered(true);
    table_.Open();
    table_.First();
    EXPECT_TRUE(table_.IsEmpty());
    EXPECT_TRUE(table_.EndOfTable());
    // The count comes from the header, so neither the filter nor deleted records lower it, even
    // when no row is visible.
    EXPECT_EQ(table_.RecordCount(), 3);
    // The filter is changed while the table is open. It takes effect in the next walk because Walk
    // starts again with First.
    table_.SetFilter("QTY >= 2");
    EXPECT_EQ(Walk(), "r1 r2 ");
    table_.SetFiltered(false);
    EXPECT_EQ(Walk(), "r0 r1 r2 ");
}

TEST_F(Navigation, FindRecordAppliesTheFilterWithoutFiltering) {
    TableLayout layout{{{"CODE", 'C', 2}, {"QTY", 'N', 3}},
                       {" r0  1", " r1  2", "*r2  2", " r3  2", " r4  1"}};
    Open(Write("t.dbf", layout));
    // SetFiltered is not called, so the filter text is used by the Find methods alone. The record
    // r2 also has a quantity of 2, but it is deleted and is passed over.
    table_.SetFilter("QTY = 2");
    ASSERT_TRUE(table_.FindFirst());
    EXPECT_EQ(Code(), "r1");
    ASSERT_TRUE(table_.FindNext());
    EXPECT_EQ(Code(), "r3");
    // A search that finds nothing returns false and leaves the cursor on the last match.
    EXPECT_FALSE(table_.FindNext());
    EXPECT_EQ(Code(), "r3");
    ASSERT_TRUE(table_.FindLast());
    EXPECT_EQ(Code(), "r3");
    ASSERT_TRUE(table_.FindPrior());
    EXPECT_EQ(Code(), "r1");
    EXPECT_FALSE(table_.FindPrior());
    // Only the search filters: the walk still sees every live record.
    EXPECT_EQ(Walk(), "r0 r1 r3 r4 ");
}

// The match may be the very first or last live record, where a search that begins by stepping away
// from the end would miss it. The cases also put deleted records at both ends.
TEST_F(Navigation, FindFirstAndFindLastFindTheRecordAtTheirEnd) {
    struct Case {
        std::vector<std::string> records;
        const char* filter;
        bool forward;
        const char* found; // nullptr: nothing is found
    } cases[] = {
        {{" r0  1", " r1  2", " r2  1"}, "QTY = 1", true, "r0"},
        {{" r0  1", " r1  2", " r2  1"}, "QTY = 1", false, "r2"},
        {{" r0  1", " r1  2", " r2  1"}, "QTY = 2", true, "r1"},
        {{" r0  1", " r1  2", " r2  1"}, "QTY = 2", false, "r1"},
        {{"*r0  1", " r1  2", " r2  1", "*r3  1"}, "QTY = 1", true, "r2"},
        {{"*r0  1", " r1  1", " r2  2", "*r3  1"}, "QTY = 1", false, "r1"},
        {{" r0  1"}, "QTY = 1", true, "r0"},
        {{" r0  1"}, "QTY = 1", false, "r0"},
        {{" r0  1", " r1  2"}, "QTY = 9", true, nullptr},
        {{" r0  1", " r1  2"}, "QTY = 9", false, nullptr},
        {{}, "QTY = 1", true, nullptr},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.filter) + (c.forward ? " first" : " last");
        // On the first pass the table is still closed and this has no effect; later it lets go of
        // the file before Write replaces it.
        table_.Close();
        Open(Write("t.dbf", TableLayout{{{"CODE", 'C', 2}, {"QTY", 'N', 3}}, c.records}));
        table_.SetFilter(c.filter);
        std::string scrolledTo;
        // A search may scroll more than once, so each event overwrites the text and the last one
        // counts. A screen that follows this event then shows the record found.
        table_.AfterScroll = [&](TDataSet&) { scrolledTo = table_.IsEmpty() ? "" : Code(); };
        bool found = c.forward ? table_.FindFirst() : table_.FindLast();
        // The handler refers to scrolledTo, which ends with this pass, so it must be gone before
        // the next Close and Open.
        table_.AfterScroll = nullptr;
        EXPECT_EQ(found, c.found != nullptr) << what;
        if (c.found) {
            EXPECT_EQ(Code(), c.found) << what;
            EXPECT_EQ(scrolledTo, c.found) << what << ": the last after-scroll event shows it";
        }
    }
}

TEST_F(Navigation, RecordsBeyondTheEndOfAShortFileAreNotShown) {
    // The header counts five records; the file holds three and half of the fourth.
    TableLayout layout{{{"CODE", 'C', 2}, {"QTY", 'N', 3}}, {" r0  1", " r1  2", " r2  3", " r3"}};
    layout.recordCount = 5;
    // Without an end mark the file stops right after the three bytes of the cut record, half of
    // its 6.
    layout.eofMarker = false;
    Open(Write("t.dbf", layout));
    EXPECT_EQ(Walk(), "r0 r1 r2 ") << "no stale r2 for the cut record";
    EXPECT_TRUE(table_.EndOfTable());
    EXPECT_EQ(table_.RecordCount(), 5);
    std::string backwards;
    // Last has to pass over the two declared records that are not whole and begin at r2. The
    // beginning flag turns true only after the Prior that fails on r0.
    for (table_.Last(); !table_.Bof(); table_.Prior())
        backwards += Code() + " ";
    EXPECT_EQ(backwards, "r2 r1 r0 ");
    // Number 4 is within the declared five, so it is not ignored as out of range; the cursor
    // settles on the nearest whole record instead.
    table_.SetRecNo(4);
    EXPECT_EQ(Code(), "r2") << "the last whole record";
    TBookmark bookmark(4);
    // Index 3 is the cut record: the header count allows it, but it cannot be read, so the
    // bookmark is not found.
    int32_t index = 3;
    std::memcpy(bookmark.data(), &index, 4);
    EXPECT_THROW(table_.GotoBookmark(bookmark), EDatabaseError);
}

// Whether the file holds every record its header declares: what tells a table cut short from a
// whole one, as the walk shows both alike.
TEST_F(Navigation, ATableKnowsWhenItHoldsFewerRecordsThanDeclared) {
    struct Case {
        const char* what;
        std::vector<std::string> records;
        std::optional<int32_t> count;
        bool eofMarker;
        bool fewer;
        const char* walk;
    };
    // A cut record does not count as held: two whole records and two bytes of a third, against a
    // count of 3, are fewer. Spare records beyond the declared count are not a shortage, but the
    // walk stops at the count and leaves r2 out. A negative count declares nothing, so nothing can
    // be lacking.
    const Case cases[] = {
        {"whole, with its end mark", {" r0", " r1"}, {}, true, false, "r0 r1 "},
        {"whole, without an end mark", {" r0", " r1"}, {}, false, false, "r0 r1 "},
        {"cut in its last record", {" r0", " r1", " r"}, 3, false, true, "r0 r1 "},
        {"a header count beyond the file", {" r0", " r1"}, 5, true, true, "r0 r1 "},
        {"more records than declared", {" r0", " r1", " r2"}, 2, true, false, "r0 r1 "},
        {"empty", {}, {}, true, false, ""},
        {"a negative header count", {" r0"}, -1, true, false, ""},
    };
    for (const Case& c : cases) {
        TableLayout layout{{{"CODE", 'C', 2}}, c.records};
        layout.recordCount = c.count;
        layout.eofMarker = c.eofMarker;
        Open(Write("t.dbf", layout));
        EXPECT_EQ(table_.HoldsFewerRecordsThanDeclared(), c.fewer) << c.what;
        EXPECT_EQ(Walk(), c.walk) << c.what;
        table_.Close();
        // The answer belongs to the open file; once closed, a table that was short a moment ago
        // reports false.
        EXPECT_FALSE(table_.HoldsFewerRecordsThanDeclared()) << c.what << ": closed";
    }
}

TEST_F(Navigation, AHeaderCountBeyondAHugeGapEndsTheWalkAtOnce) {
    // Records of 3 bytes from offset 65: the record after record 715827859 would end at byte 2^31,
    // past what the format's 32-bit offsets can reach.
    for (int32_t count : {INT32_MAX, 1000000000, 715827860}) {
        TableLayout layout{{{"CODE", 'C', 2}}, {" r0"}};
        layout.recordCount = count;
        std::string path = Write("t.dbf", layout);
        std::string before = Read(path);
        Open(path);
        EXPECT_EQ(Walk(), "r0 ") << count;
        // Going backwards must also get over the gap to r0 without trying the missing records one
        // after another, which would take a billion steps or more.
        table_.Last();
        EXPECT_EQ(Code(), "r0");
        table_.Append();
        EXPECT_THROW(table_.Post(), platform::EWriteError) << count << ": the file cannot grow so far";
        // Drops the record that could not be posted, so that Close has no pending change to deal
        // with. The count must still be the one in the header.
        table_.Cancel();
        EXPECT_EQ(table_.RecordCount(), count);
        table_.Close();
        // The size is asserted before the contents are read: had the append gone through, the file
        // would be gigabytes long and Read would load it all.
        ASSERT_EQ(std::filesystem::file_size(path), before.size()) << count;
        EXPECT_EQ(Read(path), before) << count;
    }
}

TEST_F(Navigation, ANegativeHeaderCountIsAnEmptyTable) {
    // The file does hold three records, but the header's count decides, so none of them is shown.
    // INT32_MIN is included as the value that has no positive counterpart.
    for (int32_t count : {-1, -2, INT32_MIN}) {
        Open(CodeTable("   ", count));
        table_.First();
        EXPECT_TRUE(table_.EndOfTable()) << count;
        EXPECT_TRUE(table_.IsEmpty());
        table_.Append();
        EXPECT_THROW(table_.Post(), platform::EWriteError) << "there is no place after the last record";
        table_.Cancel();
        table_.Close();
    }
}

TEST_F(Navigation, TheFrameworkRefusesAClosedTable) {
    // The name is set but the table is never opened, so the calls below must be refused because of
    // the closed state and not for lack of a file.
    table_.SetTableName(CodeTable(" "));
    for (auto call : std::initializer_list<std::function<void()>>{
             [&] { table_.RecordCount(); }, [&] { table_.First(); }, [&] { table_.Next(); },
             [&] { table_.Edit(); }, [&] { table_.Delete(); }, [&] { table_.Append(); }}) {
        try {
            call();
            ADD_FAILURE();
        } catch (const EDatabaseError& e) {
            // Reading, moving and changing calls are all refused with the same text.
            EXPECT_STREQ(e.what(), "Cannot perform this operation on a closed dataset");
        }
    }
}
