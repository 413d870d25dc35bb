// Names, properties and their settings mirrors of the main object.
#include "ObjectFixture.h"
#include "addin/NameTexts.h"
#include "addin/Settings.h"
#include "platform/FormatSettings.h"
#include "tracelog/TraceLog.h"

namespace addintest {
namespace {

using host::Variant;

// Takes each name the object reports, in both aliases, back through the lookup and expects the
// number it came from. The table after that covers near misses.
TEST_F(ObjectTest, EveryNameIsFoundByBothAliasesAndExactly) {
    int32_t count = 0;
    ASSERT_EQ(obj.GetNProps(count), host::HR_S_OK);
    ASSERT_EQ(count, 11);
    for (int32_t n = 0; n < count; ++n)
        for (int32_t alias : {0, 1}) {
            std::u16string name;
            ASSERT_EQ(obj.GetPropName(n, alias, name), host::HR_S_OK);
            // No lookup may answer -5, so a call that leaves found unwritten fails the next check.
            int32_t found = -5;
            EXPECT_EQ(obj.FindProp(name, found), host::HR_S_OK);
            EXPECT_EQ(found, n);
        }
    ASSERT_EQ(obj.GetNMethods(count), host::HR_S_OK);
    ASSERT_EQ(count, 16);
    for (int32_t n = 0; n < count; ++n)
        for (int32_t alias : {0, 1}) {
            std::u16string name;
            ASSERT_EQ(obj.GetMethodName(n, alias, name), host::HR_S_OK);
            int32_t found = -5;
            EXPECT_EQ(obj.FindMethod(name, found), host::HR_S_OK);
            EXPECT_EQ(found, n);
        }

    struct Case {
        std::u16string name;
        bool method;
        // The expected number, with -1 for a name that must not be found.
        int32_t number;
    };
    // Lookups are exact: another letter case or a trailing space misses. Properties and methods
    // are also separate lists, so "Enable" is no property and "NomerPort" is no method.
    const Case cases[] = {
        {u"NomerPort", false, 1},   {u"НомерПорта", false, 1},      {u"nomerport", false, -1},
        {u"NomerPort ", false, -1}, {u"Enable", false, -1},         {u"ПечатьЧека", true, 4},
        {u"GetTimeKKM", true, 15},  {u"NomerPort", true, -1},       {u"", true, -1},
        {u"CheckNum", false, 10},   {u"СетевойНомерККМ", false, 8},
    };
    for (const Case& c : cases) {
        // A miss must overwrite this 77 with -1, not just return HR_S_FALSE.
        int32_t number = 77;
        host::HResult hr = c.method ? obj.FindMethod(c.name, number) : obj.FindProp(c.name, number);
        EXPECT_EQ(number, c.number) << platform::Utf16ToCp1251(c.name).size();
        EXPECT_EQ(hr, c.number < 0 ? host::HR_S_FALSE : host::HR_S_OK);
    }
}

// Only the low byte of a number counts: 256 becomes 0 and names the first method, while -1 becomes
// 255 and lies past the end. Alias 5 answers like alias 1.
TEST_F(ObjectTest, NumbersCountByTheirLowEightBits) {
    std::u16string name = u"untouched";
    EXPECT_EQ(obj.GetPropName(2, 0, name), host::HR_S_OK);
    EXPECT_EQ(name, u"PathDBF");
    EXPECT_EQ(obj.GetPropName(2, 1, name), host::HR_S_OK);
    EXPECT_EQ(name, u"ПутьБазыФР");
    EXPECT_EQ(obj.GetPropName(2, 5, name), host::HR_S_OK);
    EXPECT_EQ(name, u"ПутьБазыФР");
    // The first number past the end fails and also clears the name left by the call before.
    EXPECT_EQ(obj.GetPropName(11, 0, name), host::HR_S_FALSE);
    EXPECT_EQ(name, u"");
    EXPECT_EQ(obj.GetMethodName(256, 0, name), host::HR_S_OK);
    EXPECT_EQ(name, u"Enable");
    EXPECT_EQ(obj.GetMethodName(-1, 0, name), host::HR_S_FALSE);
    EXPECT_EQ(obj.GetMethodName(16, 1, name), host::HR_S_FALSE);
}

TEST_F(ObjectTest, ParameterCountsAndReturnValues) {
    // Both tables are indexed by method number: methods 4 and 9 take one parameter, 14 takes eight
    // and 15 takes six. Methods 0, 1 and 3 return no value.
    const int32_t params[] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 8, 6};
    const int32_t values[] = {0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int32_t n = 0; n < 16; ++n) {
        int32_t count = -1, flag = -1;
        EXPECT_EQ(obj.GetNParams(n, count), host::HR_S_OK);
        EXPECT_EQ(count, params[n]) << n;
        EXPECT_EQ(obj.HasRetVal(n, flag), host::HR_S_OK);
        EXPECT_EQ(flag, values[n]) << n;
    }
    int32_t count = -1, flag = -1;
    // Past the last method the two calls differ: GetNParams answers HR_S_FALSE, while HasRetVal
    // answers HR_S_OK with flag 0.
    EXPECT_EQ(obj.GetNParams(16, count), host::HR_S_FALSE);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(obj.HasRetVal(16, flag), host::HR_S_OK);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(obj.GetNParams(270, count), host::HR_S_OK); // 14
    EXPECT_EQ(count, 8);
    // Starts filled, so the empty result shows that the call cleared it.
    Variant value = Variant::I4(3);
    EXPECT_EQ(obj.GetParamDefValue(4, 0, value), host::HR_S_OK);
    EXPECT_TRUE(value.IsEmpty());
}

TEST_F(ObjectTest, ReadableAndWritableFlags) {
    // The first property, the last one, and 256, which counts as 0 again.
    for (int32_t n : {0, 10, 256}) {
        int32_t r = 0, w = 0;
        EXPECT_EQ(obj.IsPropReadable(n, r), host::HR_S_OK);
        EXPECT_EQ(obj.IsPropWritable(n, w), host::HR_S_OK);
        EXPECT_EQ(r, 1);
        EXPECT_EQ(w, 1);
    }
    // Here a bad number leaves the output alone, unlike GetNParams, which sets its count to 0.
    int32_t flag = 42;
    EXPECT_EQ(obj.IsPropWritable(11, flag), host::HR_S_FALSE);
    EXPECT_EQ(flag, 42);
    EXPECT_EQ(obj.IsPropReadable(-1, flag), host::HR_S_FALSE);
    EXPECT_EQ(flag, 42);
}

// Runs each test on a started object, with short helpers for property values and for the raw
// settings behind them.
class PropertyTest : public ObjectTest {
protected:
    void SetUp() override { Start(); }
    Variant Get(int32_t n) {
        // The -99 would show up in a comparison if GetPropVal succeeded without writing a value.
        Variant value = Variant::I4(-99);
        EXPECT_EQ(obj.GetPropVal(n, value), host::HR_S_OK) << n;
        return value;
    }
    host::HResult Set(int32_t n, const Variant& value) { return obj.SetPropVal(n, value); }
    std::string Key(const std::string& key) { return addin::Settings->ReadString(key, "<none>"); }
};

// Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Text that is no number and
// values beyond 32 bits are refused and leave the earlier value in place; an empty variant counts
// as 0.
TEST_F(PropertyTest, IntegerSettersFollowTheAutomationConversions) {
    EXPECT_EQ(Set(4, Variant::R8(2.5)), host::HR_S_OK);
    EXPECT_EQ(Get(4), Variant::I4(2));
    EXPECT_EQ(Set(4, Variant::R8(3.5)), host::HR_S_OK);
    EXPECT_EQ(Get(4), Variant::I4(4));
    EXPECT_EQ(Set(4, Variant::Text(u"abc")), host::HR_S_FALSE);
    EXPECT_EQ(Get(4), Variant::I4(4));
    EXPECT_EQ(Set(4, Variant::R8(3e10)), host::HR_S_FALSE);
    EXPECT_EQ(Set(4, Variant::Text(u"-7")), host::HR_S_OK);
    EXPECT_EQ(Get(4), Variant::I4(-7));
    EXPECT_EQ(Set(5, Variant()), host::HR_S_OK);
    EXPECT_EQ(Get(5), Variant::I4(0));

    // Automation's true is -1, and that is the number both stored in the file and read back.
    EXPECT_EQ(Set(0, Variant::Boolean(true)), host::HR_S_OK);
    EXPECT_EQ(Key("IsEnabled"), "-1");
    EXPECT_EQ(Get(0), Variant::I4(-1));
    EXPECT_EQ(Set(11, Variant::I4(1)), host::HR_S_FALSE);
}

// Every property with the host's other number types, and with values that have no number or text
// in them: those answer 1 and neither the field nor the file changes.
TEST_F(PropertyTest, EveryPropertyTakesDecimalsAndWideIntegersAndRefusesValuesWithoutAForm) {
    // Integer and Text are what a property of each kind must hold afterwards; they matter only
    // where the matching Taken flag is true.
    struct Case {
        const char* Name;
        Variant Value;
        bool TakenAsInteger, TakenAsText;
        int32_t Integer;
        std::u16string Text;
    };
    std::u16string half = u"2.5";
    // Decimal text follows the system's separator, so the expected "2.5" gets the one in use on
    // the machine running the test.
    half[1] = char16_t(platform::Formats().DecimalSeparator);
    // The decimals show their parts: 300 with scale 2 is 3.00 and loses its zeros as text, and a 1
    // in the first part is worth 2 to the power 64. That value and 5000000000 fit a text property
    // but not a 32-bit one.
    const Case cases[] = {
        {"decimal 3.00", Variant::Dec({0, 300, 2, 0}), true, true, 3, u"3"},
        {"decimal 2.5", Variant::Dec({0, 25, 1, 0}), true, true, 2, half},
        {"decimal beyond 32 bits", Variant::Dec({1, 0, 0, 0}), false, true, 0, u"18446744073709551616"},
        {"int64 -4", Variant::I8(-4), true, true, -4, u"-4"},
        {"int64 beyond 32 bits", Variant::I8(5000000000), false, true, 0, u"5000000000"},
        {"null", Variant::Null(), false, false, 0, u""},
        {"error", Variant::Error(host::HR_DISP_E_PARAMNOTFOUND), false, false, 0, u""},
        {"unknown", Variant::Without(uint16_t(host::VarType::Unknown)), false, false, 0, u""},
        {"array", Variant::Without(0x2003), false, false, 0, u""},
    };
    for (int32_t n = 0; n < addin::PropertyCount; ++n) {
        // Properties 2 and 7 hold text; the others hold integers.
        const bool text = n == 2 || n == 7;
        for (const Case& c : cases) {
            // Set anew for every case, so a refusal is checked against a known value. The integers
            // used here have at most two characters, as the port property reads no more than two
            // back.
            const Variant before = text ? Variant::Text(u"before") : Variant::I4(77);
            ASSERT_EQ(Set(n, before), host::HR_S_OK);
            // Taken after the known value is written, so the comparison below sees only what the
            // tested call changes.
            const std::string file = IniBytes();
            const bool taken = text ? c.TakenAsText : c.TakenAsInteger;
            EXPECT_EQ(Set(n, c.Value), taken ? host::HR_S_OK : host::HR_S_FALSE) << n << " " << c.Name;
            // A refused value must leave the property as it was; a taken one must read back in the
            // property's own type.
            const Variant after = !taken ? before : text ? Variant::Text(c.Text) : Variant::I4(c.Integer);
            EXPECT_EQ(Get(n), after) << n << " " << c.Name;
            if (!taken) {
                EXPECT_EQ(IniBytes(), file) << n << " " << c.Name;
            }
        }
    }
}

// The number is stored as "COM" plus its digits and parsed again on reading. No range check
// applies, so -3 is stored as "COM-3".
TEST_F(PropertyTest, ThePortPropertyWritesAComText) {
    EXPECT_EQ(Set(1, Variant::I4(5)), host::HR_S_OK);
    EXPECT_EQ(Key("PortNumber"), "COM5");
    EXPECT_EQ(Get(1), Variant::I4(5));
    EXPECT_EQ(Set(1, Variant::I4(-3)), host::HR_S_OK);
    EXPECT_EQ(Key("PortNumber"), "COM-3");

    struct Case {
        const char* text;
        int32_t port;
    };
    // Reading skips three characters without checking them and uses at most the next two: "COM123"
    // gives 12 and "LPT2" gives 2. Where no number follows, the port is 1.
    for (const Case& c :
         {Case{"COM123", 12}, Case{"COM", 1}, Case{"COMX", 1}, Case{"", 1}, Case{"LPT2", 2}}) {
        addin::Settings->WriteString("PortNumber", c.text);
        EXPECT_EQ(Get(1), Variant::I4(c.port)) << c.text;
    }
}

TEST_F(PropertyTest, MirroredPropertiesAreReadFromTheFileEveryTime) {
    // Before anything is set, the folder property answers with the data folder.
    EXPECT_EQ(Get(2), Variant::Text(platform::Cp1251ToUtf16(DataFolder())));
    EXPECT_EQ(Set(2, Variant::Text(u"D:\\Receipts")), host::HR_S_OK);
    EXPECT_EQ(Key("PathToDBF"), "D:\\Receipts");
    EXPECT_EQ(Get(2), Variant::Text(u"D:\\Receipts"));

    // The file is changed behind the object's back; the new values must appear without a restart,
    // so a cached field would fail here.
    HandEdit("NetNum=7\r\nLinesCount=40\r\nIsEnabled=1\r\n");
    EXPECT_EQ(Get(8), Variant::I4(7));
    EXPECT_EQ(Get(3), Variant::I4(40));
    EXPECT_EQ(Get(0), Variant::I4(1));

    // Fields without a key are the object's own.
    const std::string before = IniBytes();
    EXPECT_EQ(Set(6, Variant::I4(123)), host::HR_S_OK);
    EXPECT_EQ(Get(6), Variant::I4(123));
    EXPECT_EQ(Set(7, Variant::Text(u"Строка")), host::HR_S_OK);
    EXPECT_EQ(Get(7), Variant::Text(u"Строка"));
    EXPECT_EQ(IniBytes(), before);

    // With settings loaded, a number past the last property fails and empties the value.
    Variant value = Variant::I4(3);
    EXPECT_EQ(obj.GetPropVal(11, value), host::HR_S_FALSE);
    EXPECT_TRUE(value.IsEmpty());
}

// Covers values refused for their content and then a file that cannot be written. In both, the
// setter answers HR_S_FALSE.
TEST_F(PropertyTest, AWriteTheFileRefusesKeepsTheFieldAndAnswersOne) {
    ASSERT_EQ(Set(2, Variant::Text(u"C:\\Shop")), host::HR_S_OK);
    const std::string before = IniBytes();
    // A line break would put a key of its own into the file.
    EXPECT_EQ(Set(2, Variant::Text(u"C:\\Other\r\nTrace=0")), host::HR_S_FALSE);
    // The explicit length of 10 keeps the null character and the x after it in the string; without
    // it the text would end at "C:\Other".
    EXPECT_EQ(Set(2, Variant::Text(std::u16string(u"C:\\Other\0x", 10))), host::HR_S_FALSE);
    EXPECT_EQ(IniBytes(), before);
    // Had the line break been written, Trace would now be a key of its own.
    EXPECT_EQ(Key("Trace"), "<none>");
    EXPECT_EQ(Get(2), Variant::Text(u"C:\\Shop"));
    // StrForPrint has no key: it takes the line break.
    EXPECT_EQ(Set(7, Variant::Text(u"a\r\nb")), host::HR_S_OK);

    // A file that cannot be written at all.
    addin::ResetSettings();
    // The folder "missing" is not there, so each write to this settings file fails.
    addin::Settings =
        std::make_unique<addin::TSettingsFile>(appData / "missing" + platform::PathDelim + "x.ini");
    EXPECT_EQ(Set(1, Variant::I4(4)), host::HR_S_FALSE);
    host::VectorParamArray none;
    EXPECT_EQ(obj.CallAsProc(addin::mEnable, none), host::HR_S_FALSE);
    EXPECT_EQ(Get(0), Variant::I4(0)); // re-read from the file, which has no key
}

// A folder with a character that Windows-1251, the settings file's code page, has no byte for
// would be stored with "?" and its tables never found: refused, the field and the file unchanged.
TEST_F(PropertyTest, AFolderOutsideTheSettingsFilesCodePageIsRefused) {
    ASSERT_EQ(Set(2, Variant::Text(u"C:\\Shop")), host::HR_S_OK);
    const std::string before = IniBytes();
    // The samples are accented Latin letters, a Chinese character and one that takes two UTF-16
    // units.
    for (const char16_t* folder : {u"C:\\Größe", u"C:\\店", u"C:\\\U0001F600"}) {
        EXPECT_EQ(Set(2, Variant::Text(folder)), host::HR_S_FALSE);
        EXPECT_EQ(IniBytes(), before);
        EXPECT_EQ(Get(2), Variant::Text(u"C:\\Shop"));
    }
    // What the code page holds passes.
    EXPECT_EQ(Set(2, Variant::Text(u"C:\\Чеки №1 €")), host::HR_S_OK);
    EXPECT_EQ(Get(2), Variant::Text(u"C:\\Чеки №1 €"));
}

// When no application data folder can be found, Init fails and Settings stays null. Property and
// method calls must then answer HR_S_FALSE instead of using the null pointer.
TEST_F(ObjectTest, WithoutSettingsThePropertiesAnswerOneAndChangeNothing) {
    AnswerFolder("", platform::FolderResult::False);
    EXPECT_EQ(obj.Init(&connection), host::HR_S_FALSE);
    ASSERT_FALSE(addin::Settings);
    Variant value = Variant::I4(9);
    EXPECT_EQ(obj.GetPropVal(4, value), host::HR_S_FALSE);
    // Without settings the value is left untouched, whereas an unknown property number on a
    // started object empties it.
    EXPECT_EQ(value, Variant::I4(9));
    EXPECT_EQ(obj.SetPropVal(4, Variant::I4(5)), host::HR_S_FALSE);
    host::VectorParamArray none;
    EXPECT_EQ(obj.CallAsProc(addin::mEnable, none), host::HR_S_FALSE);
    EXPECT_EQ(obj.CallAsProc(addin::mDisable, none), host::HR_S_FALSE);
}

} // namespace
} // namespace addintest
