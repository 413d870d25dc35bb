#include "addin/Settings.h"

#include "common/TempFolder.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace addin;
using namespace platform::literals;
using testsupport::TempFolder;

namespace {

class SettingsFile : public ::testing::Test {
protected:
    TempFolder temp;
    TSettingsFile settings{temp / "rovoru.ini"};

    // A hand-edited file: lines of section "Общие".
    void HandEdit(const std::string& lines) {
        platform::AppendToFile(settings.FileName(), "[Общие]\r\n"_cp + lines);
    }
    std::string Bytes() const {
        std::string bytes;
        platform::ReadWholeFile(settings.FileName(), bytes);
        return bytes;
    }
};

} // namespace

TEST_F(SettingsFile, IntegersAreReadAsTextAndThenParsed) {
    struct Case {
        const char* line;
        int32_t value;
    };
    // Default -5 wherever the text is no whole number.
    const Case cases[] = {
        {"N=7", 7},    {"N=-1", -1}, {"N=  12  ", 12}, {"N=\"3\"", 3}, {"N=12a", -5},
        {"N=abc", -5}, {"N=", -5},   {"N=1.5", -5},    {"M=4", -5},    {"N=2147483647", 2147483647},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        TSettingsFile file(folder / "rovoru.ini");
        platform::AppendToFile(file.FileName(), "[Общие]\r\n"_cp + c.line + "\r\n");
        EXPECT_EQ(file.ReadInteger("N", -5), c.value) << c.line;
    }
}

TEST_F(SettingsFile, TraceSwitchIsOnUnlessTheKeyReadsZero) {
    EXPECT_TRUE(settings.ReadBool(SettingsKey::Trace, true)); // no file
    HandEdit("Trace=abc\r\n");
    EXPECT_TRUE(settings.ReadBool(SettingsKey::Trace, true));
    settings.WriteInteger(SettingsKey::Trace, 0);
    EXPECT_FALSE(settings.ReadBool(SettingsKey::Trace, true));
    settings.WriteInteger(SettingsKey::Trace, -1);
    EXPECT_TRUE(settings.ReadBool(SettingsKey::Trace, true));
}

TEST_F(SettingsFile, WritesGoStraightToTheFileInSectionGeneral) {
    EXPECT_FALSE(platform::FileExists(settings.FileName()));
    settings.WriteInteger(SettingsKey::IsEnabled, -1);
    settings.WriteString(SettingsKey::PortNumber, "COM5");
    settings.WriteString(SettingsKey::PathToDBF, "D:\\Касса"_cp);
    EXPECT_NE(Bytes().find("[Общие]"_cp), std::string::npos);
    EXPECT_NE(Bytes().find("IsEnabled=-1"), std::string::npos);
    // Another reader of the same file sees every write at once.
    TSettingsFile other(settings.FileName());
    EXPECT_EQ(other.ReadInteger(SettingsKey::IsEnabled, 0), -1);
    EXPECT_EQ(other.ReadString(SettingsKey::PortNumber, DefaultPortText), "COM5");
    EXPECT_EQ(other.ReadString(SettingsKey::PathToDBF, ""), "D:\\Касса"_cp);
    EXPECT_EQ(other.ReadString(SettingsKey::NetNum, "none"), "none");
}

TEST_F(SettingsFile, ALineBreakOrZeroByteInAValueIsRefusedAndTheFileKeepsItsLines) {
    settings.WriteString(SettingsKey::PathToDBF, "C:\\Shop");
    const std::string before = Bytes();
    const std::string values[] = {
        "C:\\Other\r\nTrace=0",
        "C:\\Other\nTrace=0",
        "C:\\Other\rTrace=0",
        std::string("C:\\Other\0Trace=0", 16),
        "\n",
        std::string(1, '\0'),
    };
    for (const std::string& value : values) {
        EXPECT_THROW(settings.WriteString(SettingsKey::PathToDBF, value), ESettingsError);
        EXPECT_EQ(Bytes(), before);
    }
    EXPECT_EQ(settings.ReadString(SettingsKey::PathToDBF, ""), "C:\\Shop");
    EXPECT_TRUE(settings.ReadBool(SettingsKey::Trace, true));
}

TEST_F(SettingsFile, AWriteTheSystemRefusesRaises) {
    TSettingsFile nowhere(temp / "missing" + platform::PathDelim + "rovoru.ini");
    EXPECT_THROW(nowhere.WriteInteger(SettingsKey::IsEnabled, 1), ESettingsError);
    EXPECT_THROW(nowhere.WriteString(SettingsKey::PortNumber, "COM2"), ESettingsError);
    EXPECT_EQ(nowhere.ReadInteger(SettingsKey::IsEnabled, 0), 0);
}

TEST_F(SettingsFile, LongTextsAreCutTo2047Characters) {
    settings.WriteString(SettingsKey::PathToDBF, std::string(2100, 'p'));
    EXPECT_EQ(settings.ReadString(SettingsKey::PathToDBF, ""), std::string(2047, 'p'));
}

TEST(PortNumberFromText, TakesUpToTwoCharactersAfterTheThird) {
    struct Case {
        const char* text;
        int32_t port;
    };
    const Case cases[] = {
        {"COM1", 1}, {"COM7", 7}, {"COM12", 12}, {"COM123", 12}, {"COMX", 1},  {"COM", 1},
        {"", 1},     {"LPT2", 2}, {"COM0", 0},   {"COM-3", -3},  {"COM 4", 4}, {"COM1X", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortNumberFromText(c.text), c.port) << c.text;
}
