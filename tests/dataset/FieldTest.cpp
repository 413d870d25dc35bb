// Field objects: their readers, writers and conversions.
#include "MemoryDataSet.h"
#include "dataset/DatabaseError.h"
#include "platform/Convert.h"

#include <functional>
#include <gtest/gtest.h>

using namespace dataset;
using datasettest::Row;
using datasettest::TMemoryDataSet;

namespace {

// Changes the shared format settings for as long as the object lives. Nested objects must end in
// reverse order of creation, because each puts back the state it found; the display format test
// nests one with a comma inside the fixture's own.
class ScopedFormats {
public:
    // The copy is made in the initializer list, before the body changes anything, so it holds the
    // caller's settings.
    explicit ScopedFormats(char decimal) : saved_(platform::Formats()) {
        platform::Formats().DecimalSeparator = decimal;
        platform::Formats().DateSeparator = '.';
        platform::Formats().ShortDateFormat = "dd.mm.yyyy";
    }
    ~ScopedFormats() { platform::Formats() = saved_; }

private:
    platform::FormatSettings saved_;
};

// Turns a calendar date into the day number a Row holds: whole days of a TDateTime shifted by
// DateDelta. Pass only dates that exist, as the result of TryEncodeDate is not looked at.
int32_t DayNumber(int y, int m, int d) {
    platform::TDateTime date = 0;
    platform::TryEncodeDate(y, m, d, date);
    return int32_t(date) + platform::DateDelta;
}

class Fields : public testing::Test {
protected:
    // The record has to be in rows_ before Open. A test that calls this a second time must close
    // the data set first, as the rounding loop does.
    void OpenWith(Row row) {
        ds_.rows_ = {row};
        ds_.Open();
    }
    // Take the reference anew after a close: InternalClose destroys default fields.
    TField& F(const char* name) { return ds_.FieldByName(name); }
    TMemoryDataSet ds_;
    ScopedFormats formats_{'.'};
};

} // namespace

TEST_F(Fields, FloatFieldsRoundToIntegersHalvesToEven) {
    struct Case {
        double value;
        int32_t integer;
    } cases[] = {{0.5, 0},    {1.5, 2},    {2.5, 2}, {-2.5, -2}, {-3.5, -4},
                 {2.4999, 2}, {2.5001, 3}, {7, 7},   {-0.2, 0}};
    for (const Case& c : cases) {
        // The data set is still open from the test's start or the last case, so it is closed
        // before its only row is replaced.
        ds_.Close();
        OpenWith({"", c.value, {}, {}});
        EXPECT_EQ(F("QTY").AsInteger(), c.integer) << c.value;
    }
    // 4294967298 is 2^32 + 2, so 2 is left. 1e30 does not fit even 64 bits and raises instead.
    EXPECT_EQ(RoundToInteger(4294967298.0), 2) << "the low 32 bits";
    EXPECT_THROW(RoundToInteger(1e30), platform::Exception);
}

TEST_F(Fields, FloatFieldsShowTheirDisplayFormat) {
    OpenWith({"", 12.5, {}, {}});
    auto& qty = dynamic_cast<TFloatField&>(F("QTY"));
    EXPECT_EQ(qty.AsString(), "12.5");
    EXPECT_EQ(qty.DisplayText(), "12.5");
    qty.SetDisplayFormat("0.000");
    EXPECT_EQ(qty.DisplayText(), "12.500");
    EXPECT_EQ(qty.AsString(), "12.5") << "the display format is for showing only";
    // The dot in "0.000" marks the place of the decimal separator; the character shown comes from
    // the settings in force when the text is asked for.
    ScopedFormats comma(',');
    EXPECT_EQ(qty.DisplayText(), "12,500");
}

TEST_F(Fields, FieldsWithoutAValueReadAsEmpty) {
    OpenWith({"", {}, {}, {}});
    EXPECT_TRUE(F("QTY").IsNull());
    EXPECT_EQ(F("QTY").AsFloat(), 0.0);
    EXPECT_EQ(F("QTY").AsInteger(), 0);
    EXPECT_EQ(F("QTY").AsString(), "");
    EXPECT_EQ(F("QTY").DisplayText(), "");
    EXPECT_TRUE(F("DAY").IsNull());
    EXPECT_EQ(F("DAY").AsDateTime(), 0.0);
    EXPECT_EQ(F("DAY").AsString(), "");
    EXPECT_TRUE(F("OK").IsNull());
    EXPECT_FALSE(F("OK").AsBoolean());
    EXPECT_EQ(F("OK").AsString(), "");
    // NAME differs from the others: GetFieldData reports a value for it even when the text is
    // empty, while an empty optional gives none.
    EXPECT_FALSE(F("NAME").IsNull());
    EXPECT_EQ(F("NAME").AsString(), "");
}

TEST_F(Fields, DateFieldsHoldDayNumbers) {
    OpenWith({"", {}, DayNumber(2009, 3, 15), true});
    platform::TDateTime date = 0;
    platform::TryEncodeDate(2009, 3, 15, date);
    EXPECT_EQ(F("DAY").AsDateTime(), date);
    EXPECT_EQ(F("DAY").AsFloat(), date);
    EXPECT_EQ(F("DAY").AsString(), "15.03.2009");
    dynamic_cast<TDateField&>(F("DAY")).SetDisplayFormat("yyyymmdd");
    EXPECT_EQ(F("DAY").DisplayText(), "20090315");
    ds_.Edit();
    // 15 March plus 1.75 is 16 March at 18:00, stored as the 16th. Until Post the change is only
    // in the record buffer.
    F("DAY").SetAsDateTime(date + 1.75); // the time of day is dropped
    EXPECT_EQ(ds_.rows_[0].day, DayNumber(2009, 3, 15)) << "not posted yet";
    ds_.Post();
    EXPECT_EQ(ds_.rows_[0].day, DayNumber(2009, 3, 16));
    ds_.Edit();
    F("DAY").SetAsString("01.02.2003");
    // An empty text takes the value away, including the one set just before, so the posted row has
    // no day at all.
    F("DAY").SetAsString("");
    ds_.Post();
    EXPECT_EQ(ds_.rows_[0].day, std::nullopt);
    ds_.Edit();
    EXPECT_THROW(F("DAY").SetAsString("31.02.2003"), platform::EConvertError);
    EXPECT_THROW(F("DAY").SetAsDateTime(-700000), platform::EConvertError);
}

TEST_F(Fields, BooleanFieldsReadAndWriteTheirValue) {
    OpenWith({"", {}, {}, true});
    EXPECT_TRUE(F("OK").AsBoolean());
    EXPECT_EQ(F("OK").AsString(), "True");
    ds_.Edit();
    for (const char* text : {"f", "FALSE", "Fa"}) {
        // Going back to True each time makes sure that the False checked below comes from this
        // text and not from the case before. Any beginning of the word will do, in either letter
        // case.
        F("OK").SetAsString("True");
        F("OK").SetAsString(text);
        EXPECT_FALSE(F("OK").AsBoolean()) << text;
        EXPECT_FALSE(F("OK").IsNull()) << text;
    }
    F("OK").SetAsString("t");
    EXPECT_TRUE(F("OK").AsBoolean());
    try {
        // Not the beginning of True or False, so a Boolean field refuses it, though a text field
        // holding "yes" does read as true.
        F("OK").SetAsString("yes");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "'yes' is not a valid boolean value for field 'OK'");
    }
}

TEST_F(Fields, TextFieldsAreCutToTheirSize) {
    OpenWith({"abc", 1.0, {}, {}});
    EXPECT_EQ(F("NAME").Size(), 8);
    // One byte more than the size, for the zero that ends the text.
    EXPECT_EQ(F("NAME").DataSize(), 9);
    ds_.Edit();
    F("NAME").SetAsString("0123456789");
    EXPECT_EQ(F("NAME").AsString(), "01234567");
    // The blanks around the number do not hinder its conversion.
    F("NAME").SetAsString(" 12.5 ");
    EXPECT_EQ(F("NAME").AsFloat(), 12.5);
    F("NAME").SetAsString("12");
    EXPECT_EQ(F("NAME").AsInteger(), 12);
    F("NAME").SetAsString("yes");
    EXPECT_TRUE(F("NAME").AsBoolean());
    F("NAME").SetAsFloat(2.5);
    EXPECT_EQ(F("NAME").AsString(), "2.5");
    F("NAME").SetAsString("x");
    EXPECT_THROW(F("NAME").AsFloat(), platform::EConvertError);
}

TEST_F(Fields, ConversionsATypeDoesNotOfferRaise) {
    OpenWith({"abc", 1.0, DayNumber(2009, 3, 15), true});
    struct Case {
        const char* field;
        std::function<void(TField&)> call;
        const char* message;
    } cases[] = {
        {"QTY", [](TField& f) { f.AsBoolean(); }, "Cannot access field 'QTY' as type Boolean"},
        {"QTY", [](TField& f) { f.AsDateTime(); }, "Cannot access field 'QTY' as type DateTime"},
        {"OK", [](TField& f) { f.AsFloat(); }, "Cannot access field 'OK' as type Float"},
        {"OK", [](TField& f) { f.AsInteger(); }, "Cannot access field 'OK' as type Integer"},
        {"DAY", [](TField& f) { f.AsInteger(); }, "Cannot access field 'DAY' as type Integer"},
        {"DAY", [](TField& f) { f.SetAsBoolean(true); }, "Cannot access field 'DAY' as type Boolean"},
        {"NAME", [](TField& f) { f.SetAsDateTime(1); }, "Cannot access field 'NAME' as type DateTime"},
    };
    for (const Case& c : cases) {
        try {
            // The record is not being edited here, so for the two writers the error must be about
            // the type and not about the state.
            c.call(F(c.field));
            // Does not end the test, so the remaining conversions are still tried.
            ADD_FAILURE() << c.message;
        } catch (const EDatabaseError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}
