// Every real table of the shared corpus opens, or fails with a clear error, and walks; where a file
// is valid its values agree with what its MANIFEST says of it.
#include "TableBytes.h"
#include "dataset/DatabaseError.h"
#include "dbf/TbDBF.h"
#include "platform/Convert.h"
#include "platform/Text.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

using namespace dbftest;
using namespace dataset;
using namespace platform::literals;
using dbf::TTbDBF;
namespace fs = std::filesystem;

namespace {

// Gives an empty path when the variable is unset or empty, which the test takes as a reason to
// skip.
fs::path CorpusFolder() {
    const char* source = std::getenv("ZOR_SOURCE_DIR");
    return source && *source ? fs::path(source) / ".." / "shared" / "dbf-corpus" / "real" : fs::path();
}

// Only these two spellings count; a file with an extension in mixed case is passed over.
bool IsTable(const fs::path& path) {
    std::string ext = path.extension().string();
    return ext == ".dbf" || ext == ".DBF";
}

// What a walk saw.
struct Walk {
    int rows = 0;
    int conversionErrors = 0; // fields whose text is no valid value of their type (dates)
};

// Reads every field of every visible record in every way its type offers, forwards and back.
Walk WalkTable(TTbDBF& table) {
    // The table must be open. Its cursor is moved, so a caller that wants a particular record has
    // to go there afterwards.
    Walk walk;
    auto readAll = [&] {
        for (int i = 0; i < table.FieldCount(); ++i) {
            TField& field = table.Fields(i);
            // The try block is inside the loop, so a bad date costs only the remaining reads of
            // its own field and adds one to the count.
            try {
                field.IsNull();
                field.AsString();
                field.DisplayText();
                // Conversions that a type does not offer raise EDatabaseError, which is not caught
                // here, so the type is asked first.
                if (field.DataType() == ftFloat) {
                    field.AsFloat();
                    // AsInteger raises for numbers too large to round. Staying below 1e18 keeps
                    // such columns from ending the walk.
                    if (std::abs(field.AsFloat()) < 1e18)
                        field.AsInteger();
                }
                if (field.DataType() == ftBoolean)
                    field.AsBoolean();
            } catch (const platform::EConvertError&) {
                ++walk.conversionErrors;
            }
        }
    };
    // A bound against a walk that never reaches its end: with 45 records the limit is 46, and the
    // loop stops after 47 rows at the latest. A negative record count is taken as 0.
    const int limit = std::max(table.RecordCount(), 0) + 1;
    for (table.First(); !table.EndOfTable() && walk.rows <= limit; table.Next()) {
        readAll();
        ++walk.rows;
    }
    int back = 0;
    // Going back, deleted records must be skipped just as they were going forward, or the two
    // counts differ.
    for (table.Last(); !table.Bof() && back <= limit; table.Prior())
        ++back;
    EXPECT_EQ(back, walk.rows) << "the walk backwards sees the same records";
    return walk;
}

// What the test demands of one file. When opens is false only the error text matters, and it must
// match exactly. A file that opens is always checked for its record and field counts, and further
// as far as rows and values are given.
struct Expected {
    bool opens;
    const char* error = ""; // the message of a table that does not open
    int recordCount = 0;
    int rows = -1; // visible records; -1: not known for a file that is not valid
    int fields = 0;
    dbf::TCharSet charSet = dbf::csDos886;
    std::function<void(TTbDBF&)> values = {}; // checks on the first visible record
};

platform::TDateTime Date(int y, int m, int d) {
    platform::TDateTime date = 0;
    platform::TryEncodeDate(y, m, d, date);
    return date;
}

// Text columns come padded with blanks to their full width. For an all-blank text find_last_not_of
// returns npos, adding 1 wraps it to 0, and the result is empty.
std::string Trimmed(TTbDBF& table, const char* field) {
    std::string text = table.FieldByName(field).AsString();
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

const std::map<std::string, Expected>& Manifest() {
    // Built on the first call and kept, so iterators and references into it stay valid through the
    // whole test. The keys are exact file names, and letter case counts.
    static const std::map<std::string, Expected> files = {
        {"PYACFL.DBF", {true, "", 45, 15, 20}}, // 30 of 45 deleted
        {"WSPMST.DBF", {true, "", 6802, 6797, 32}},
        {"cbrf_122019N1.dbf",
         {true, "", 442, 442, 4, dbf::csDos886,
          [](TTbDBF& t) {
              // The checks begin on the first visible record. They may move on freely, because
              // nothing reads the table after them.
              EXPECT_EQ(t.FieldByName("REGN").AsInteger(), 1);
              EXPECT_EQ(Trimmed(t, "NAME_B"), "АО ЮниКредит Банк"_cp);
              t.Next();
              EXPECT_EQ(Trimmed(t, "NAME_B"), "Банк ВТБ (ПАО)"_cp);
          }}},
        {"contain_none_float.dbf",
         {true, "", 1, 1, 5, dbf::csDos886,
          [](TTbDBF& t) {
              EXPECT_EQ(Trimmed(t, "name"), "tralala");
              EXPECT_EQ(t.FieldByName("value_f").AsFloat(), 12.345);
              EXPECT_TRUE(t.FieldByName("value_f_non").IsNull()) << "50 '*': an overflowed number";
              EXPECT_EQ(t.FieldByName("value_n").AsInteger(), 4);
              EXPECT_TRUE(t.FieldByName("value_n_non").IsNull());
          }}},
        {"continents_no_header_record_terminator.dbf",
         {true, "", 7, 7, 1, dbf::csDos886,
          [](TTbDBF& t) { EXPECT_EQ(Trimmed(t, "name"), "North America"); }}},
        {"cp1251.dbf",
         {true, "", 4, 4, 2, dbf::csCp1251,
          [](TTbDBF& t) {
              // Ten definitions stand against the two fields expected for this file, so a
              // definition does not always lead to a field.
              EXPECT_EQ(t.FieldDefs().Count(), 10) << "the backlink area read as descriptors";
              EXPECT_EQ(t.FieldByName("RN").AsInteger(), 1);
              EXPECT_EQ(Trimmed(t, "NAME"), "амбулаторно-поликлиническое"_cp);
          }}},
        {"dBaseVII_ts.dbf", {true, "", 15, -1, 0}}, // a level 7 layout, read as the level 3 one
        {"dans_dbase3plus_TABLE1.DBF",
         {true, "", 4, 4, 5, dbf::csDos886,
          [](TTbDBF& t) {
              EXPECT_EQ(t.FieldByName("ID").AsInteger(), 1);
              EXPECT_EQ(Trimmed(t, "STRFIELD"), "String data 01");
              EXPECT_TRUE(t.FieldByName("LOGICFIELD").AsBoolean());
              EXPECT_EQ(t.FieldByName("DATEFIELD").AsDateTime(), Date(1909, 3, 18));
              EXPECT_EQ(t.FieldByName("FLOATFIELD").AsFloat(), 1234.56);
              // Record numbers start at 1, so this is the third record.
              t.SetRecNo(3); // blank in every column but the number
              EXPECT_EQ(t.FieldByName("ID").AsInteger(), 3);
              EXPECT_EQ(t.FieldByName("STRFIELD").AsString(), std::string(50, ' '));
              EXPECT_TRUE(t.FieldByName("LOGICFIELD").IsNull());
              EXPECT_TRUE(t.FieldByName("DATEFIELD").IsNull());
              EXPECT_TRUE(t.FieldByName("FLOATFIELD").IsNull());
          }}},
        {"dans_dbase4_FLOAT.DBF",
         {true, "", 4, 4, 5, dbf::csDos886,
          [](TTbDBF& t) {
              EXPECT_EQ(Trimmed(t, "NAME"), "first float");
              EXPECT_EQ(t.FieldByName("FLOAT4").AsFloat(), 4.44444444);
              // A lone dot has no digits and so is no number: the field is null instead of 0.
              t.SetRecNo(3); // blanks with a lone '.'
              EXPECT_TRUE(t.FieldByName("FLOAT3").IsNull());
              EXPECT_TRUE(t.FieldByName("FLOAT4").IsNull());
          }}},
        {"dbase_02.dbf", {false, "Stream read error"}}, // dBase II: its header length lies beyond the file
        {"dbase_03.dbf", {false, "Duplicate field name 'Point_ID'"}},
        {"dbase_03_cyrillic.dbf",
         {true, "", 2, 2, 2, dbf::csDos886, [](TTbDBF& t) { EXPECT_EQ(t.RecordSize(), 41); }}},
        {"dbase_31.dbf",
         {true, "", 77, 77, 3, dbf::csDos886,
          [](TTbDBF& t) { EXPECT_EQ(Trimmed(t, "PRODUCTNAM"), "Chai"); }}},
        {"dbase_83.dbf",
         {true, "", 67, 67, 14, dbf::csDos886,
          [](TTbDBF& t) {
              EXPECT_EQ(Trimmed(t, "NAME"), "Assorted Petits Fours");
              EXPECT_EQ(t.FieldByName("ID").AsInteger(), 87);
              EXPECT_EQ(t.FindField("DESC"), nullptr) << "the memo column has no field";
          }}},
        {"dbase_8b.dbf",
         {true, "", 10, 10, 5, dbf::csDos886,
          [](TTbDBF& t) {
              EXPECT_EQ(Trimmed(t, "CHARACTER"), "One");
              EXPECT_EQ(t.FieldByName("NUMERICAL").AsFloat(), 1.0);
              EXPECT_EQ(t.FieldByName("DATE").AsDateTime(), Date(1970, 1, 1));
              EXPECT_EQ(t.FieldByName("FLOAT").AsFloat(), 1.23456789012346);
              // Walks the first three records, in which the column holds Y, T and a blank: both
              // letters read as true and the blank as no value.
              EXPECT_TRUE(t.FieldByName("LOGICAL").AsBoolean()); // Y, T, blank
              t.Next();
              EXPECT_TRUE(t.FieldByName("LOGICAL").AsBoolean());
              t.Next();
              EXPECT_TRUE(t.FieldByName("LOGICAL").IsNull());
          }}},
        // The header counts 15 records; the file holds 10: the 5 beyond its end are not shown.
        {"dbase_8b_incorrect_record_count.dbf", {true, "", 15, 10, 5}},
        {"lessThanActualRecords.dbf",
         {true, "", 1, 1, 5, dbf::csDos886,
          [](TTbDBF& t) {
              EXPECT_TRUE(t.FieldByName("TESTBOOL").AsBoolean());
              EXPECT_EQ(Trimmed(t, "TESTTEXT"), "test0");
              EXPECT_EQ(t.FieldByName("TESTDATE").AsDateTime(), Date(2018, 1, 1));
              EXPECT_EQ(t.FieldByName("TESTNUM").AsInteger(), 42);
              EXPECT_EQ(t.FieldByName("TESTFLOAT").AsFloat(), 42.01);
          }}},
        {"mazovia.dbf",
         {true, "", 2, 2, 2, dbf::csDos886, [](TTbDBF& t) { EXPECT_EQ(Trimmed(t, "A1"), "2020-01-04"); }}},
        {"polygon.dbf", {true, "", 1, 1, 0}},
        {"pr90.dbf", {true, "", 5, -1, 17}}, // a 300-byte text column the descriptors give as 44
        {"rus.dbf",
         {true, "", 2, 2, 5, dbf::csDos886,
          [](TTbDBF& t) {
              EXPECT_EQ(t.FieldByName("ID").AsInteger(), 1);
              // The name has 13 characters including the blank, and _cp gives one byte for each,
              // so 13 bytes are compared and whatever follows in the column is ignored.
              EXPECT_EQ(Trimmed(t, "AUTHOR").substr(0, 13), "Мартин Фаулер"_cp);
              EXPECT_EQ(t.FieldByName("PAGES").AsInteger(), 464);
              EXPECT_EQ(t.FieldByName("DATE").AsDateTime(), Date(1999, 8, 7));
          }}},
        {"stations_with_deleted.dbf",
         {true, "", 6, 5, 4, dbf::csDos886,
          [](TTbDBF& t) {
              EXPECT_EQ(t.RecordSize(), 1017) << "from the descriptors, not the header's 1016";
              EXPECT_EQ(Trimmed(t, "name"), "Franconia-Springfield");
          }}},
    };
    return files;
}

// Adds nothing to TableFolder, whose folder takes the copies; it only gives the suite its name.
class Corpus : public TableFolder {};

} // namespace

TEST_F(Corpus, EveryFileOpensOrFailsClearlyAndWalks) {
    fs::path folder = CorpusFolder();
    // A missing corpus skips the test, while a corpus that is there but incomplete fails at the
    // count below.
    if (folder.empty() || !fs::is_directory(folder))
        GTEST_SKIP() << "the corpus is not there: ZOR_SOURCE_DIR/../shared/dbf-corpus/real";
    // Fixes the separator, so that the results do not hang on the settings of the machine.
    ScopedFormats formats('.');
    int tables = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!IsTable(entry.path()))
            continue;
        ++tables;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        // A copy: the corpus stays untouched whatever a close writes.
        fs::copy_file(entry.path(), dir_ / name, fs::copy_options::overwrite_existing);
        // copy_file takes over the permissions as well, so the copy of a read-only file could not
        // be opened for writing without this.
        fs::permissions(dir_ / name, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
        auto known = Manifest().find(name);
        // Ends the whole test, not just this file: a table added to the corpus needs an entry in
        // the manifest first.
        ASSERT_NE(known, Manifest().end()) << "a corpus file without expectations";
        const Expected& expected = known->second;

        // A new table object for each file, so no character set, field or error state is carried
        // over from the one before. Its end also closes the file.
        TTbDBF table;
        table.SetCharSet(expected.charSet);
        table.SetTableName(Path(name));
        try {
            table.Open();
        } catch (const platform::Exception& e) {
            // An unexpected failure is reported with its own message. The loop then goes on to the
            // next file, since there is nothing to walk.
            EXPECT_FALSE(expected.opens) << e.what();
            EXPECT_STREQ(e.what(), expected.error);
            // A failed Open must not leave the table half open.
            EXPECT_FALSE(table.Active());
            continue;
        }
        ASSERT_TRUE(expected.opens);
        EXPECT_EQ(table.RecordCount(), expected.recordCount);
        EXPECT_EQ(table.FieldCount(), expected.fields);
        Walk walk = WalkTable(table);
        // For files marked -1 it is enough that the walk ends and sees as many records backwards
        // as forwards; conversion errors are allowed there.
        if (expected.rows >= 0) {
            EXPECT_EQ(walk.rows, expected.rows);
            EXPECT_EQ(walk.conversionErrors, 0);
        }
        if (expected.values) {
            // WalkTable has left the table at its beginning after going backwards; First makes the
            // starting record certain.
            table.First();
            expected.values(table);
        }
    }
    // Each table found has an entry, as asserted above, so equal numbers mean that no file of the
    // manifest is missing from the folder.
    EXPECT_EQ(tables, int(Manifest().size()));
}
