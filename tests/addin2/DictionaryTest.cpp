// The host's dictionary calls and the dispatcher's own answers: lookups by both names, the
// numbers beyond the table, the property calls of an object without properties.
#include "SecondObjectFixture.h"
#include "platform/FileSystem.h"
#include "tracelog/ComponentVersion.h"
#include "tracelog/TraceLog.h"

namespace addin2test {
namespace {

using host::HR_S_FALSE;
using host::HR_S_OK;

using Dictionary = SecondObjectTest;

// Asks the object for its method table the way the host does, by name, by number and by alias, and
// then calls through the dispatcher with numbers inside and outside that table. The out values
// start as marks such as 99, -5 or "host's", which tell a value that was written from one left
// alone. The answers differ on this point: a failed name lookup writes -1 or an empty name, while
// a failed count or flag lookup writes nothing. The table has 14 methods, numbered 0 to 13.
TEST_F(Dictionary, FindMethodComparesWholeNamesExactly) {
    struct Case {
        const char* name;
        host::HResult hr;
        int32_t number;
    };
    // Both names of a method lead to the same number. Case, a trailing blank or the two names
    // joined by a comma make it a miss, and a miss overwrites the 99 with -1.
    const Case cases[] = {
        {"Open", HR_S_OK, 2},
        {"Подключить", HR_S_OK, 2},
        {"GetVersion", HR_S_OK, 0},
        {"ОткрытьДенежныйЯщик", HR_S_OK, 13},
        {"PrintFiscalString", HR_S_OK, 8},
        {"open", HR_S_FALSE, -1},
        {"Open,Подключить", HR_S_FALSE, -1},
        {"", HR_S_FALSE, -1},
        {"Open ", HR_S_FALSE, -1},
    };
    for (const Case& c : cases) {
        int32_t number = 99;
        EXPECT_EQ(obj->FindMethod(U(c.name), number), c.hr) << c.name;
        EXPECT_EQ(number, c.number) << c.name;
    }
}

TEST_F(Dictionary, GetMethodNameByAlias) {
    struct Case {
        int32_t number, alias;
        host::HResult hr;
        const char* name;
    };
    // Alias 0 gives the English name and the other values tried, even -1, give the Russian one.
    // The number is not masked here: 256 is unknown, although the dispatcher would take it as 0.
    const Case cases[] = {
        {8, 0, HR_S_OK, "PrintFiscalString"},
        {8, 1, HR_S_OK, "НапечататьФискСтроку"},
        {8, 7, HR_S_OK, "НапечататьФискСтроку"},
        {8, -1, HR_S_OK, "НапечататьФискСтроку"},
        {0, 0, HR_S_OK, "GetVersion"},
        {13, 1, HR_S_OK, "ОткрытьДенежныйЯщик"},
        {14, 0, HR_S_FALSE, ""},
        {256, 0, HR_S_FALSE, ""}, // only the dispatcher takes the low 8 bits
        {-1, 0, HR_S_FALSE, ""},
    };
    for (const Case& c : cases) {
        std::u16string name = u"host's";
        EXPECT_EQ(obj->GetMethodName(c.number, c.alias, name), c.hr) << c.number;
        EXPECT_EQ(name, U(c.name)) << c.number << " " << c.alias;
    }
}

TEST_F(Dictionary, EveryNameLeadsBackToItsNumber) {
    int32_t count = 0;
    EXPECT_EQ(obj->GetNMethods(count), HR_S_OK);
    // Stops the test, since the count bounds the loop and a wrong one would let it pass over
    // methods or run past the table.
    ASSERT_EQ(count, 14);
    for (int32_t n = 0; n < count; ++n)
        for (int32_t alias : {0, 1}) {
            std::u16string name;
            ASSERT_EQ(obj->GetMethodName(n, alias, name), HR_S_OK);
            int32_t found = -1;
            EXPECT_EQ(obj->FindMethod(name, found), HR_S_OK);
            EXPECT_EQ(found, n);
        }
}

TEST_F(Dictionary, ParamCountsAndReturnFlags) {
    // Indexed by method number, out-parameters included: Open at 2 counts both its array and its
    // identifier. Adding or reordering methods means changing this row.
    const int32_t nparams[14] = {0, 1, 2, 1, 1, 1, 2, 6, 7, 4, 1, 2, 2, 1};
    for (int32_t n = 0; n < 14; ++n) {
        int32_t count = -5, flag = -5;
        EXPECT_EQ(obj->GetNParams(n, count), HR_S_OK);
        EXPECT_EQ(count, nparams[n]) << n;
        EXPECT_EQ(obj->HasRetVal(n, flag), HR_S_OK);
        // Each of the 14 methods is a function, which fits CallAsProc refusing the numbers tried
        // further down.
        EXPECT_EQ(flag, 1) << n;
    }
    // An unknown number leaves the host's count and flag as they were.
    for (int32_t n : {14, 256, -1}) {
        int32_t count = -5, flag = -5;
        EXPECT_EQ(obj->GetNParams(n, count), HR_S_FALSE) << n;
        EXPECT_EQ(count, -5) << n;
        EXPECT_EQ(obj->HasRetVal(n, flag), HR_S_FALSE) << n;
        EXPECT_EQ(flag, -5) << n;
    }
}

TEST_F(Dictionary, NoPropertiesAndNoProcedures) {
    int32_t count = -5, number = -5, flag = -5;
    std::u16string name = u"host's";
    Variant value = I(7);
    EXPECT_EQ(obj->GetNProps(count), HR_S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(obj->FindProp(u"Open", number), HR_S_FALSE);
    EXPECT_EQ(obj->GetPropName(0, 0, name), HR_S_FALSE);
    EXPECT_EQ(obj->GetPropVal(0, value), HR_S_FALSE);
    EXPECT_EQ(obj->SetPropVal(0, value), HR_S_FALSE);
    EXPECT_EQ(obj->IsPropReadable(0, flag), HR_S_FALSE);
    // The odd one out: it answers HR_S_OK even though there is no property, yet it leaves the flag
    // untouched like the others.
    EXPECT_EQ(obj->IsPropWritable(0, flag), HR_S_OK);
    EXPECT_EQ(number, -5);
    EXPECT_EQ(name, u"host's");
    EXPECT_EQ(value, I(7));
    EXPECT_EQ(flag, -5);
    // Seven places are enough for the longest method, number 8, so a refusal cannot come from
    // missing parameters.
    host::VectorParamArray params(std::vector<Variant>(7));
    for (int32_t n : {0, 2, 8, 13, 14})
        EXPECT_EQ(obj->CallAsProc(n, params), HR_S_FALSE) << n;
}

TEST_F(Dictionary, NameInfoAndDefaultValues) {
    std::u16string name;
    EXPECT_EQ(obj->RegisterExtensionAs(name), HR_S_OK);
    EXPECT_EQ(name, u"VEZUR1O1V");
    host::VectorParamArray info(std::vector<Variant>(1));
    EXPECT_EQ(obj->GetInfo(info), HR_S_OK);
    EXPECT_EQ(info.Get(0), T("1000")) << "a text, not a number";
    // No range check here: method 99 with parameter 99 gets the same HR_S_OK, and the value is
    // emptied each time.
    for (auto [m, p] : {std::pair{0, 0}, {8, 6}, {99, 99}}) {
        Variant value = I(1);
        EXPECT_EQ(obj->GetParamDefValue(m, p, value), HR_S_OK);
        EXPECT_TRUE(value.IsEmpty());
    }
}

TEST_F(Dictionary, DispatcherTakesTheLowEightBitsAndRefusesNumbersBeyondTheTable) {
    // Method 0 answers with this global text, so a known value shows that the masked numbers
    // really reached method 0.
    tracelog::ComponentVersion = "1.2.3.4";
    // The low eight bits of 256, 512 and -256 are all 0.
    for (int32_t n : {0, 256, 512, -256}) {
        CallOutcome c = Call(n, {});
        EXPECT_EQ(c.hr, HR_S_OK) << n;
        EXPECT_EQ(c.result, T("1.2.3.4")) << n;
    }
    // After masking, 270 becomes 14 and -1 becomes 255, both beyond the last number 13; the
    // argument must come back unchanged.
    for (int32_t n : {14, 255, 270, -1}) {
        CallOutcome c = Call(n, {I(5)});
        EXPECT_EQ(c.hr, HR_S_FALSE) << n;
        EXPECT_TRUE(c.result.IsEmpty()) << n;
        EXPECT_EQ(c.params.Get(0), I(5)) << n;
    }
}

TEST_F(Dictionary, MethodsRunWithTheTraceFolderAsCurrentDirectory) {
    auto array = PortOneArray();
    OpenDevice(array);
    // Without a recorded directory the loop below would check nothing and still pass.
    ASSERT_FALSE(array->currentDirs.empty());
    std::string traceFolder = tracelog::TraceFolder;
    traceFolder.pop_back(); // the current directory has no final separator
    for (const std::string& dir : array->currentDirs)
        EXPECT_EQ(dir, traceFolder);
    // The change of directory lasts only for the call; afterwards the process is back in the
    // folder where the test started.
    EXPECT_EQ(platform::GetCurrentDir(), startDir.Path());
}

} // namespace
} // namespace addin2test
