// The dataset framework over records in memory: states, navigation, editing, bookmarks, events.
#include "MemoryDataSet.h"
#include "dataset/DatabaseError.h"

#include <functional>
#include <gtest/gtest.h>

using namespace dataset;
using datasettest::Row;
using datasettest::TMemoryDataSet;

namespace {

// Drives the dataset framework through a TMemoryDataSet and checks both what a caller sees and
// what the rows hold. Name reads the active record through its field, while Names joins the stored
// rows, so a change that is not yet posted shows only in the first. EventLog hooks the dataset's
// events, and Take returns the names fired since the previous Take. The steps within a test build
// on each other: each starts from the position and state the one before it left.
std::vector<Row> ThreeRows() {
    return {{"a", 1.0, {}, {}}, {"b", 2.0, {}, {}}, {"c", 3.0, {}, {}}};
}

std::string Name(TDataSet& ds) {
    return ds.FieldByName("NAME").AsString();
}

std::string Names(const TMemoryDataSet& ds) {
    std::string names;
    for (const Row& row : ds.rows_)
        names += row.name;
    return names;
}

// Records the events of a dataset in the order they fire.
struct EventLog {
    std::vector<std::string> events;
    explicit EventLog(TDataSet& ds) {
        // The handlers keep a pointer to this log, so a copy of it would receive nothing; events
        // keep going to the object built here.
        auto log = [this](const char* name) { return [this, name](TDataSet&) { events.push_back(name); }; };
        ds.BeforeOpen = log("BeforeOpen");
        ds.AfterOpen = log("AfterOpen");
        ds.BeforeClose = log("BeforeClose");
        ds.AfterClose = log("AfterClose");
        ds.BeforeInsert = log("BeforeInsert");
        ds.AfterInsert = log("AfterInsert");
        ds.BeforeEdit = log("BeforeEdit");
        ds.AfterEdit = log("AfterEdit");
        ds.BeforePost = log("BeforePost");
        ds.AfterPost = log("AfterPost");
        ds.BeforeCancel = log("BeforeCancel");
        ds.AfterCancel = log("AfterCancel");
        ds.BeforeDelete = log("BeforeDelete");
        ds.AfterDelete = log("AfterDelete");
        ds.BeforeScroll = log("BeforeScroll");
        ds.AfterScroll = log("AfterScroll");
        ds.OnNewRecord = log("OnNewRecord");
    }
    // Joins the names with single spaces and empties the log. Two events give "BeforeScroll
    // AfterScroll", and no events give an empty string, which is how the tests show that a call
    // did nothing.
    std::string Take() {
        std::string all;
        for (const std::string& e : events)
            all += (all.empty() ? "" : " ") + e;
        events.clear();
        return all;
    }
};

} // namespace

TEST(DataSet, OpenShowsTheFirstRecord) {
    TMemoryDataSet ds(ThreeRows());
    EventLog log(ds);
    EXPECT_EQ(ds.State(), dsInactive);
    ds.Open();
    // Opening lands on a record without leaving one, so AfterScroll comes without a BeforeScroll.
    EXPECT_EQ(log.Take(), "BeforeOpen AfterOpen AfterScroll");
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_TRUE(ds.Active());
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(Name(ds), "a");
    EXPECT_EQ(ds.FieldCount(), 4);
    ds.Open(); // already open: nothing
    EXPECT_EQ(log.Take(), "");
    ds.Close();
    EXPECT_EQ(log.Take(), "BeforeClose AfterClose");
    EXPECT_EQ(ds.State(), dsInactive);
    EXPECT_EQ(ds.FieldCount(), 0) << "default fields go with the close";
    // The record buffers taken while the dataset was open must all be given back by the close.
    EXPECT_EQ(ds.liveBuffers, 0);
}

TEST(DataSet, AFailedOpenClosesAgain) {
    TMemoryDataSet ds(ThreeRows());
    EventLog log(ds);
    ds.failOpen = true;
    EXPECT_THROW(ds.Open(), std::runtime_error);
    // The failure comes after BeforeOpen, so AfterOpen never fires. The clean-up still runs the
    // internal close once, which leaves the dataset fit for the second Open below.
    EXPECT_EQ(log.Take(), "BeforeOpen");
    EXPECT_EQ(ds.State(), dsInactive);
    EXPECT_EQ(ds.internalCloses, 1);
    EXPECT_EQ(ds.FieldCount(), 0);
    EXPECT_EQ(ds.liveBuffers, 0);
    ds.failOpen = false;
    ds.Open();
    EXPECT_EQ(Name(ds), "a");
}

TEST(DataSet, NavigationStopsAtBothEnds) {
    TMemoryDataSet ds(ThreeRows());
    ds.Open();
    // MoveBy returns the distance really covered, with its sign: from a, 10 is cut to 2 at c. The
    // next call cannot move and gives 0, and -10 from c gives -2.
    EXPECT_EQ(ds.MoveBy(10), 2);
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(Name(ds), "c");
    EXPECT_EQ(ds.MoveBy(1), 0);
    EXPECT_EQ(ds.MoveBy(-10), -2);
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(Name(ds), "a");
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    EXPECT_FALSE(ds.Bof());
    EXPECT_EQ(Name(ds), "c");
    ds.Prior();
    EXPECT_EQ(Name(ds), "b");
    EXPECT_FALSE(ds.Eof());
    ds.First();
    EXPECT_EQ(Name(ds), "a");
    std::string walk;
    // Eof turns true only when Next fails to move, not on arrival at the last record. The third
    // Next stays on c and sets it, so the body has run for a, b and c.
    for (ds.First(); !ds.Eof(); ds.Next())
        walk += Name(ds);
    EXPECT_EQ(walk, "abc");
}

TEST(DataSet, ScrollingFiresTheScrollEvents) {
    TMemoryDataSet ds(ThreeRows());
    ds.Open();
    EventLog log(ds);
    ds.Next();
    EXPECT_EQ(log.Take(), "BeforeScroll AfterScroll");
    ds.Last();
    ds.Next(); // at the end: only the before-scroll event
    EXPECT_EQ(log.Take(), "BeforeScroll AfterScroll BeforeScroll");
}

TEST(DataSet, AnEmptyDatasetIsAtBothEnds) {
    TMemoryDataSet ds;
    EventLog log(ds);
    ds.Open();
    EXPECT_EQ(log.Take(), "BeforeOpen AfterOpen") << "no record to scroll to";
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_TRUE(ds.Bof());
    EXPECT_TRUE(ds.Eof());
    ds.First();
    EXPECT_TRUE(ds.Eof());
    EXPECT_TRUE(ds.GetBookmark().empty());
    // With no active record a field reads as null instead of failing. Delete, by contrast, throws.
    EXPECT_TRUE(ds.FieldByName("QTY").IsNull());
    EXPECT_THROW(ds.Delete(), EDatabaseError);
    ds.Edit(); // turns into an insert
    EXPECT_EQ(ds.State(), dsInsert);
    ds.FieldByName("NAME").SetAsString("x");
    ds.Post();
    EXPECT_EQ(Names(ds), "x");
    EXPECT_FALSE(ds.IsEmpty());
}

TEST(DataSet, EditPostAndCancel) {
    TMemoryDataSet ds(ThreeRows());
    ds.Open();
    ds.Next();
    EventLog log(ds);
    ds.Edit();
    EXPECT_EQ(ds.State(), dsEdit);
    ds.Edit(); // already editing: nothing
    ds.FieldByName("NAME").SetAsString("B");
    ds.Post();
    EXPECT_EQ(log.Take(), "BeforeEdit AfterEdit BeforePost AfterPost");
    EXPECT_EQ(Names(ds), "aBc");
    EXPECT_EQ(ds.State(), dsBrowse);
    ds.Edit();
    ds.FieldByName("NAME").SetAsString("X");
    ds.Cancel();
    EXPECT_EQ(log.Take(), "BeforeEdit AfterEdit BeforeCancel AfterCancel");
    EXPECT_EQ(Name(ds), "B");
    EXPECT_EQ(Names(ds), "aBc");
    // In browse state the two ways of ending an edit differ: Post is an error, while Cancel,
    // further down, is silently accepted.
    try {
        ds.Post();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Dataset not in edit or insert mode");
    }
    ds.Cancel(); // in browse: nothing
    EXPECT_EQ(log.Take(), "");
}

TEST(DataSet, InsertGoesBeforeTheActiveRecordAndAppendAfterTheLast) {
    TMemoryDataSet ds(ThreeRows());
    ds.Open();
    ds.Next();
    EventLog log(ds);
    // This replaces the handler EventLog installed, which is why OnNewRecord is missing from the
    // events expected below.
    ds.OnNewRecord = [](TDataSet& d) { d.FieldByName("QTY").SetAsFloat(9); };
    ds.Insert();
    EXPECT_EQ(log.Take(), "BeforeInsert AfterInsert");
    EXPECT_FALSE(ds.Modified()) << "values of the new-record event do not count as changes";
    EXPECT_EQ(ds.FieldByName("QTY").AsFloat(), 9);
    EXPECT_TRUE(ds.GetBookmark().empty()) << "a new record has no bookmark";
    ds.FieldByName("NAME").SetAsString("i");
    ds.Post();
    // The new row stands before b, the record that was active when Insert was called. Append
    // ignores the position: i is active at that point, yet z ends up after c.
    EXPECT_EQ(Names(ds), "aibc");
    EXPECT_EQ(Name(ds), "i");
    ds.Append();
    ds.FieldByName("NAME").SetAsString("z");
    ds.Post();
    EXPECT_EQ(Names(ds), "aibcz");
    EXPECT_EQ(Name(ds), "z");
    // Cancelling an insert returns to the record that was active before it, here z.
    ds.Insert();
    ds.Cancel();
    EXPECT_EQ(Names(ds), "aibcz");
    EXPECT_EQ(Name(ds), "z");
}

TEST(DataSet, DeleteMovesToTheNextRecord) {
    TMemoryDataSet ds(ThreeRows());
    ds.Open();
    ds.Next();
    EventLog log(ds);
    ds.Delete();
    // The move to the next record is part of the delete, so BeforeScroll fires between the two
    // delete events.
    EXPECT_EQ(log.Take(), "BeforeDelete BeforeScroll AfterDelete AfterScroll");
    EXPECT_EQ(Names(ds), "ac");
    EXPECT_EQ(Name(ds), "c");
    ds.Delete();
    EXPECT_EQ(Name(ds), "a") << "the prior one at the end";
    ds.Insert();
    ds.Delete(); // deleting a new record cancels it
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(Names(ds), "a");
}

// The Modified flag decides how a move ends the edit: set, the record is posted first; clear, it
// is cancelled. Close does not follow this rule and drops even a changed record.
TEST(DataSet, NavigatingPostsAChangedRecordAndCancelsAnUnchangedOne) {
    TMemoryDataSet ds(ThreeRows());
    ds.Open();
    ds.Edit();
    ds.FieldByName("NAME").SetAsString("A");
    EXPECT_TRUE(ds.Modified());
    ds.Next();
    EXPECT_EQ(Names(ds), "Abc");
    ds.Insert();
    ds.Next();
    EXPECT_EQ(Names(ds), "Abc") << "an unchanged new record is dropped";
    ds.Edit();
    ds.FieldByName("NAME").SetAsString("Q");
    ds.Close(); // closing drops it
    EXPECT_EQ(Names(ds), "Abc");
}

TEST(DataSet, ClosedDatasetsRefuseWork) {
    TMemoryDataSet ds(ThreeRows());
    for (auto call : std::initializer_list<std::function<void()>>{
             [&] { ds.First(); }, [&] { ds.Last(); }, [&] { ds.Next(); }, [&] { ds.MoveBy(-1); },
             [&] { ds.Edit(); }, [&] { ds.Insert(); }, [&] { ds.Append(); }, [&] { ds.Delete(); },
             [&] { ds.RecordCount(); }, [&] { ds.CheckBrowseMode(); }}) {
        try {
            call();
            // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining calls are still
            // tried when one of them fails to throw.
            ADD_FAILURE();
        } catch (const EDatabaseError& e) {
            EXPECT_STREQ(e.what(), "Cannot perform this operation on a closed dataset");
        }
    }
}

TEST(DataSet, BookmarksGoBackToTheirRecord) {
    TMemoryDataSet ds(ThreeRows());
    ds.Open();
    ds.Next();
    EXPECT_EQ(ds.BookmarkSize(), 4);
    TBookmark bookmark = ds.GetBookmark();
    ASSERT_EQ(bookmark.size(), 4u);
    ds.Last();
    EventLog log(ds);
    ds.GotoBookmark(bookmark);
    EXPECT_EQ(log.Take(), "BeforeScroll AfterScroll");
    EXPECT_EQ(Name(ds), "b");
    // Record numbers count from 1, so b, the second row, is 2.
    EXPECT_EQ(ds.RecNo(), 2);
    ds.GotoBookmark({}); // none: nothing
    EXPECT_EQ(Name(ds), "b");
    try {
        // Two bytes where BookmarkSize is four: a malformed bookmark throws, while the empty one
        // above is ignored.
        ds.GotoBookmark({1, 2});
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Invalid bookmark");
    }
}

TEST(DataSet, FieldsAreFoundByNameIgnoringCase) {
    TMemoryDataSet ds(ThreeRows());
    ds.Open();
    // The addresses are compared: the lookup must give the dataset's own field object, not an
    // equal one.
    EXPECT_EQ(&ds.FieldByName("name"), &ds.Fields(0));
    EXPECT_EQ(&ds.FieldByName("Qty"), &ds.Fields(1));
    // FindField answers an unknown name with null, FieldByName with an exception.
    EXPECT_EQ(ds.FindField("PRICE"), nullptr);
    try {
        ds.FieldByName("PRICE");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Field 'PRICE' not found");
    }
    // These are Windows-1251 bytes. Most Cyrillic pairs lie 0x20 apart, as 0xD6 and 0xF6, but Ё
    // and ё only 0x10 (0xA8 and 0xB8), so a single offset would miss them. 0xC0 pairs with 0xE0,
    // hence the mismatch with 0xE1.
    EXPECT_TRUE(SameName("\xD6\xC5\xCD\xC0", "\xF6\xE5\xED\xE0")); // ЦЕНА, цена
    EXPECT_TRUE(SameName("\xA8", "\xB8"));                         // Ё, ё
    EXPECT_FALSE(SameName("\xC0", "\xE1"));
    EXPECT_FALSE(SameName("NAME", "NAMES"));
}

TEST(DataSet, ErrorEventsDecideWhatAFailedPostDoes) {
    TMemoryDataSet ds(ThreeRows());
    ds.Open();
    int calls = 0;
    TDataAction answer = daRetry;
    // The handler captures answer by reference, so assigning it later changes what the next failed
    // post does.
    ds.OnPostError = [&](TDataSet&, EDatabaseError& e, TDataAction& action) {
        ++calls;
        EXPECT_STREQ(e.what(), "post refused");
        action = answer;
    };
    // One refusal is armed: the first try fails, the handler asks for a retry, and the second try
    // succeeds, so it is called once.
    ds.failPosts = 1;
    ds.Edit();
    ds.FieldByName("NAME").SetAsString("A");
    ds.Post(); // tried again, and done
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Names(ds), "Abc");
    answer = daAbort;
    ds.failPosts = 1;
    ds.Edit();
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(ds.State(), dsEdit) << "still editing";
    answer = daFail;
    // No new Edit is needed, because the aborted post left the record in edit state. daFail lets
    // the database error itself reach the caller.
    ds.failPosts = 1;
    EXPECT_THROW(ds.Post(), EDatabaseError);
    // The armed refusal is used up, so this post succeeds without the handler. The total stays at
    // one call each for retry, abort and fail.
    ds.Post();
    EXPECT_EQ(calls, 3);
}

TEST(DataSet, StoringAFieldMarksTheRecordAndFiresItsChangeEvent) {
    TMemoryDataSet ds(ThreeRows());
    ds.Open();
    std::vector<std::string> changed;
    // Attached after Open, since default fields exist only while the dataset is open. The handler
    // belongs to QTY alone, so storing NAME marks the record as modified but adds nothing to the
    // list.
    ds.FieldByName("QTY").OnChange = [&](TField& f) { changed.push_back(f.FieldName()); };
    ds.Edit();
    ds.FieldByName("QTY").SetAsInteger(4);
    ds.FieldByName("NAME").SetAsString("x");
    EXPECT_EQ(changed, std::vector<std::string>{"QTY"});
    EXPECT_TRUE(ds.Modified());
}

TEST(DataSet, TheCalculationEventSeesEveryRecordRead) {
    TMemoryDataSet ds(ThreeRows());
    std::vector<TDataSetState> states;
    ds.OnCalcFields = [&](TDataSet& d) { states.push_back(d.State()); };
    ds.Open();
    ds.Next();
    // One calculation for the record read by Open and one for the record read by Next. The dataset
    // is in dsCalcFields only during the event and is back in browse afterwards.
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0], dsCalcFields);
    EXPECT_EQ(ds.State(), dsBrowse);
}
