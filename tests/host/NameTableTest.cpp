// The name lookups every add-in object shows the host through.
#include "host/NameTable.h"

#include "platform/Text.h"

#include <array>
#include <gtest/gtest.h>

namespace {

using host::NameRow;
using host::NameTable;

TEST(PickAliasName, EnglishBeforeTheCommaRussianAfterIt) {
    using host::PickAliasName;
    EXPECT_EQ(PickAliasName(u"Enable,Включить", 0), u"Enable");
    EXPECT_EQ(PickAliasName(u"Enable,Включить", 1), u"Включить");
    EXPECT_EQ(PickAliasName(u"Enable,Включить", -7), u"Включить");
    EXPECT_EQ(PickAliasName(u"Enable", 0), u"Enable");
    EXPECT_EQ(PickAliasName(u"Enable", 1), u"");
    EXPECT_EQ(PickAliasName(u"a,b,c", 1), u"b,c");
    EXPECT_EQ(PickAliasName(u",Только", 0), u"");
    EXPECT_EQ(PickAliasName(u",Только", 1), u"Только");
}

// A row made on asking, counted, as an object whose texts are string resources makes it.
int rowsMade = 0;
const std::array<const char16_t*, 4> Texts = {u"Open,Подключить", u"Close,Закрыть", u"Solo", u"Close,Повтор"};
NameRow TestRow(int32_t number) {
    ++rowsMade;
    return {Texts[std::size_t(number)], number + 1, number % 2 == 0};
}
constexpr NameTable Table{4, TestRow};

TEST(NameTable, FindsBothNamesExactlyAndTheLastEntryOfTwo) {
    struct Case {
        const char16_t* name;
        int32_t number;
    };
    const Case cases[] = {
        {u"Open", 0},
        {u"Подключить", 0},
        {u"Закрыть", 1},
        {u"Solo", 2},
        {u"Close", 3},
        {u"Повтор", 3},
        {u"open", -1},
        {u"Open,Подключить", -1},
        {u"Open ", -1},
        // An entry without a comma has an empty Russian name.
        {u"", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Table.Find(c.name), c.number) << platform::Cp1251ToUtf8(platform::Utf16ToCp1251(c.name));
    EXPECT_EQ(Table.Count(), 4);
}

TEST(NameTable, RowsAndNamesOfTheEntriesItHolds) {
    for (int32_t n : {-1, 4, 256})
        EXPECT_FALSE(Table.Holds(n)) << n;
    for (int32_t n = 0; n < 4; ++n) {
        ASSERT_TRUE(Table.Holds(n));
        EXPECT_EQ(Table.Row(n).ParamCount, n + 1);
        EXPECT_EQ(Table.Row(n).HasResult, n % 2 == 0);
    }
    EXPECT_EQ(Table.Name(1, 0), u"Close");
    EXPECT_EQ(Table.Name(1, 1), u"Закрыть");
    EXPECT_EQ(Table.Name(2, 1), u"");
    rowsMade = 0;
    Table.Find(u"Open");
    EXPECT_EQ(rowsMade, 4) << "every lookup asks for each row once";
}

TEST(NameTable, AnswersTheHostsLookupsAsItsCallsDo) {
    int32_t number = 99;
    EXPECT_EQ(Table.AnswerFind(u"Повтор", number), host::HR_S_OK);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(Table.AnswerFind(u"open", number), host::HR_S_FALSE);
    EXPECT_EQ(number, -1);

    std::u16string name = u"host's";
    EXPECT_EQ(Table.AnswerName(1, 1, name), host::HR_S_OK);
    EXPECT_EQ(name, u"Закрыть");
    for (int32_t outside : {-1, 4}) {
        name = u"host's";
        EXPECT_EQ(Table.AnswerName(outside, 0, name), host::HR_S_FALSE) << outside;
        EXPECT_EQ(name, u"") << outside;
    }
}

} // namespace
