// The profile-file contract, the same cases for the system's functions (win32) and our own (posix).
#include "platform/ProfileFile.h"

#include "common/TempFolder.h"
#include "common/Unprivileged.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::literals;
using testsupport::TempFolder;

namespace {

// Gives each test its own folder and a settings file that does not exist until something is
// written. Put writes raw bytes, so the reading tests do not depend on WriteProfileValue.
class ProfileFile : public ::testing::Test {
protected:
    // Has to stand before ini, which is built from it: members are initialized in the order of
    // their declaration.
    TempFolder temp;
    std::string ini = temp / "test.ini";
    std::string section = "Общие"_cp;

    // Appends, so several calls in one test build up one file.
    void Put(const std::string& bytes) { AppendToFile(ini, bytes); }
    // A missing file is no error here; it gives empty text.
    std::string Bytes() const {
        std::string bytes;
        ReadWholeFile(ini, bytes);
        return bytes;
    }
    // Asks for the Cyrillic section; tests of other sections call ReadProfileValue themselves.
    std::string Read(const std::string& key, const std::string& fallback = "default") const {
        return ReadProfileValue(ini, section, key, fallback);
    }
};

} // namespace

// The file grows step by step: first there is none, then one without the section, then one without
// the key. The Trace key of [Other] must not answer for another section.
TEST_F(ProfileFile, MissingFileSectionOrKeyReadsTheDefault) {
    EXPECT_EQ(Read("Trace"), "default");
    Put("[Other]\r\nTrace=0\r\n");
    EXPECT_EQ(Read("Trace"), "default");
    Put("[" + section + "]\r\nIsEnabled=1\r\n");
    EXPECT_EQ(Read("Trace"), "default");
    EXPECT_EQ(Read("IsEnabled"), "1");
    // An empty default is returned as it is, so a caller cannot tell it from a key with an empty
    // value.
    EXPECT_EQ(Read("Trace", ""), "");
}

TEST_F(ProfileFile, ValuesAreTrimmedAndLoseOnePairOfQuotes) {
    struct Case {
        const char* line;
        const char* value;
    };
    // Blanks are trimmed first, then one pair of equal quotes, single or double, is taken off.
    // Blanks inside the quotes therefore survive, and of two pairs the inner one stays. A quote
    // without its partner belongs to the value.
    const Case cases[] = {
        {"K=plain", "plain"},
        {"K=   padded  ", "padded"},
        {"K=\"  quoted blanks  \"", "  quoted blanks  "},
        {"K=  \"quoted\"  ", "quoted"},
        {"K='single'", "single"},
        {"K=\"\"twice\"\"", "\"twice\""},
        {"K=\"open", "\"open"},
        {"K=in \"the\" middle", "in \"the\" middle"},
        {"K=", ""},
        {"  K  =  spaced key", "spaced key"},
    };
    for (const Case& c : cases) {
        // A folder for each case, since AppendToFile would otherwise add every case to the same
        // file, where the first K would hide the later ones.
        TempFolder folder;
        std::string file = folder / "case.ini";
        AppendToFile(file, "[" + section + "]\r\n" + c.line + "\r\n");
        EXPECT_EQ(ReadProfileValue(file, section, "K", "default"), c.value) << c.line;
    }
}

TEST_F(ProfileFile, NamesIgnoreLetterCase) {
    Put("[General]\r\nPortNumber=COM3\r\n");
    EXPECT_EQ(ReadProfileValue(ini, "General", "PORTNUMBER", ""), "COM3");
    EXPECT_EQ(ReadProfileValue(ini, "GENERAL", "portnumber", ""), "COM3");
}

TEST_F(ProfileFile, ReadsAtMost2047Characters) {
    // Longer than the limit: the write succeeds, and the read returns the first ProfileValueLimit
    // characters.
    std::string longValue(3000, 'x');
    ASSERT_TRUE(WriteProfileValue(ini, section, "PathToDBF", longValue));
    EXPECT_EQ(Read("PathToDBF"), std::string(ProfileValueLimit, 'x'));
    // A value of exactly the limit has to come back whole, which catches a limit that is off by
    // one.
    ASSERT_TRUE(WriteProfileValue(ini, section, "PathToDBF", std::string(ProfileValueLimit, 'y')));
    EXPECT_EQ(Read("PathToDBF"), std::string(ProfileValueLimit, 'y'));
}

TEST_F(ProfileFile, FirstWriteMakesTheFileAndTheSection) {
    ASSERT_FALSE(FileExists(ini));
    ASSERT_TRUE(WriteProfileValue(ini, section, "PortNumber", "COM5"));
    // CP1251 bytes of the section's name in the file.
    EXPECT_NE(Bytes().find("[" + section + "]"), std::string::npos) << Bytes();
    EXPECT_NE(Bytes().find("PortNumber=COM5"), std::string::npos) << Bytes();
    EXPECT_EQ(Read("PortNumber"), "COM5");
}

TEST_F(ProfileFile, WriteReplacesItsKeyAndKeepsEverythingElse) {
    // PortNumber stands in two sections, the foreign one first, so a write that looks for the key
    // alone would change the wrong line.
    Put("[Other]\r\nPortNumber=COM9\r\n[" + section + "]\r\nPortNumber=COM1\r\nNetNum=7\r\n");
    ASSERT_TRUE(WriteProfileValue(ini, section, "PortNumber", "COM2"));
    // This key is new to an existing section, so it is added without disturbing NetNum or the
    // section before.
    ASSERT_TRUE(WriteProfileValue(ini, section, "LinesCount", "40"));
    EXPECT_EQ(Read("PortNumber"), "COM2");
    EXPECT_EQ(Read("NetNum"), "7");
    EXPECT_EQ(Read("LinesCount"), "40");
    EXPECT_EQ(ReadProfileValue(ini, "Other", "PortNumber", ""), "COM9");
}

TEST_F(ProfileFile, ARefusedWriteLeavesNoFile) {
    // The write makes a missing file but not a missing folder.
    std::string inMissingFolder = temp / "missing" + PathDelim + "test.ini";
    EXPECT_FALSE(WriteProfileValue(inMissingFolder, section, "IsEnabled", "1"));
    EXPECT_FALSE(FileExists(inMissingFolder));

    // A folder has the name of the settings file; the write must fail and leave it in place.
    std::string folderInPlace = temp / "folder.ini";
    ASSERT_TRUE(ForceDirectories(folderInPlace));
    EXPECT_FALSE(WriteProfileValue(folderInPlace, section, "IsEnabled", "1"));
    EXPECT_TRUE(DirectoryExists(folderInPlace));
}

#ifndef _WIN32
// A settings file the user may not read or write refuses the write, as the system's profile
// functions refuse it, and stays byte for byte as it was: its other sections and keys are not
// replaced by the one key written. Run as a user whom the permissions bind.
TEST_F(ProfileFile, AFileTheUserMayNotReadOrWriteRefusesTheWriteAndStaysAsItWas) {
    using std::filesystem::perms;
    struct Case {
        const char* what;
        perms file, folder;
        bool written;
    };
    // The first row shows that the write works with full rights, and each further row takes some
    // away. In the last one the file itself is writable, yet the write is refused because its
    // folder is not.
    const Case cases[] = {
        {"readable and writable", perms(0666), perms(0777), true},
        {"unreadable", perms(0222), perms(0777), false},
        {"read-only", perms(0444), perms(0777), false},
        {"in a read-only folder", perms(0666), perms(0555), false},
    };
    const std::string before = "[Other]\r\nKeep=1\r\n[" + section + "]\r\nPortNumber=COM3\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened first, because removing and creating a file need write permission on its folder.
        std::filesystem::permissions(temp.Path(), perms::all);
        // Put appends, so the file of the previous case has to go first.
        std::filesystem::remove(ini);
        Put(before);
        // The file's permissions are set before the folder's, once its content is written.
        std::filesystem::permissions(ini, c.file);
        std::filesystem::permissions(temp.Path(), c.folder);
        // The administrator passes over permission bits, so the write runs as another user. The
        // lambda turns the answer into a number, and an empty result means that no such user was
        // to be had.
        auto written = testsupport::RunUnprivileged(
            temp.Path(), [&] { return WriteProfileValue(ini, section, "IsEnabled", "1") ? 1 : 0; });
        // Opened again before the skip and the checks, so that the folder can be listed and
        // cleared away on every path.
        std::filesystem::permissions(temp.Path(), perms::all);
        if (!written)
            GTEST_SKIP() << "no user whom file permissions bind";
        EXPECT_EQ(*written == 1, c.written);
        // A write that replaces the file by a new one has to carry its permissions over.
        EXPECT_EQ(std::filesystem::status(ini).permissions(), c.file) << "its permissions kept";
        // The section is the last in the file, so the new key ends up at its very end.
        EXPECT_EQ(Bytes(), c.written ? before + "IsEnabled=1\r\n" : before);
        // Counts the entries of the folder: a temporary file left by the write, refused or not,
        // would make two.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()), {}), 1)
            << "no file beside it";
    }
}
#endif
