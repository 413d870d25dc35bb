/*
 * Tries the file functions on real files and folders below a TempFolder that each test makes for
 * itself. Paths are CP1251 text, built with Join or the folder's / operator, and the Cyrillic
 * names check that they reach the system correctly. Most failures show as a false result, but
 * AppendToFile raises EInOutError. The folder for application data is tested by platform: on
 * Windows as the system gives it, elsewhere from environment variables that the test sets.
 */
#include "platform/FileSystem.h"

#include "common/ScopedEnvironment.h"
#include "common/TempFolder.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::literals;
using testsupport::TempFolder;

namespace {

// Puts the separator before each part once the path has text, so no path starts with one unless
// its first part does.
std::string Join(std::initializer_list<std::string> parts) {
    std::string path;
    for (const std::string& part : parts)
        path += (path.empty() ? "" : std::string(1, PathDelim)) + part;
    return path;
}

// A failed read is reported with its path, and the test goes on to compare whatever bytes it got.
std::string Read(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
}

} // namespace

TEST(FileSystem, PathDelimIsTheSystems) {
#ifdef _WIN32
    EXPECT_EQ(PathDelim, '\\');
#else
    EXPECT_EQ(PathDelim, '/');
#endif
}

TEST(FileSystem, ForceDirectoriesCreatesEveryMissingParent) {
    TempFolder temp;
    // Only the temporary folder exists at first, so a single call has to make three levels, one of
    // them with a Cyrillic name.
    std::string deep = Join({temp.Path(), "NQ", "Данные"_cp, "TraceLog"});
    EXPECT_FALSE(DirectoryExists(deep));
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirectoryExists(Join({temp.Path(), "NQ"})));
    EXPECT_TRUE(DirectoryExists(Join({temp.Path(), "NQ", "Данные"_cp})));
    EXPECT_TRUE(DirectoryExists(deep));
    // Existing folders and a final separator are fine.
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(ForceDirectories(deep + PathDelim));
    // An empty path names no folder and is refused, not taken for the current one.
    EXPECT_FALSE(ForceDirectories(""));
}

TEST(FileSystem, ForceDirectoriesFailsThroughAFile) {
    TempFolder temp;
    AppendToFile(temp / "file", "x");
    // A plain file stands where a parent folder is needed. It cannot hold a folder, so the call
    // has to fail.
    EXPECT_FALSE(ForceDirectories(Join({temp.Path(), "file", "sub"})));
    EXPECT_FALSE(DirectoryExists(Join({temp.Path(), "file", "sub"})));
}

TEST(FileSystem, ExistenceTellsFilesFromFolders) {
    TempFolder temp;
    // Appending nothing still creates the file, so an empty file counts as existing below.
    AppendToFile(temp / "file.txt", "");
    ForceDirectories(temp / "folder");
    struct Case {
        std::string path;
        bool file, folder;
    } cases[] = {
        {temp / "file.txt", true, false},
        {temp / "folder", false, true},
        {temp / "missing", false, false},
        {Join({temp.Path(), "missing", "file.txt"}), false, false},
        {"", false, false},
    };
    // Both questions are put for each path, since a folder must not pass as a file nor a file as a
    // folder.
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(c.path), c.file) << c.path;
        EXPECT_EQ(DirectoryExists(c.path), c.folder) << c.path;
    }
}

TEST(FileSystem, AppendToFileCreatesThenAppendsByteForByte) {
    TempFolder temp;
    std::string path = temp / "Журнал.log"_cp;
    std::string first("12:00:00.000 \xCF\xEE\xE8\xF1\xEA\r\n", 21);
    // The length is given because the text starts with a zero byte, which would end a plain C
    // string. The bare line feed and the 0x1A would be changed or cut short if the file were
    // handled in text mode.
    std::string second("\0\xFF\n\r\x1A", 5);
    AppendToFile(path, first);
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(Read(path), first);
    AppendToFile(path, second);
    // An empty append to an existing file must neither add to it nor empty it.
    AppendToFile(path, "");
    EXPECT_EQ(Read(path), first + second);
}

TEST(FileSystem, AppendToFileInAMissingFolderRaisesAndCreatesNothing) {
    TempFolder temp;
    std::string folder = temp / "gone";
    try {
        AppendToFile(folder + PathDelim + "2009.03.17.log", "line\r\n");
        FAIL() << "no exception";
    } catch (const EInOutError& error) {
        EXPECT_NE(error.ErrorCode(), 0);
        EXPECT_FALSE(error.Message().empty());
    }
    // The missing folder is not made on the way: callers have to use ForceDirectories first.
    EXPECT_FALSE(DirectoryExists(folder));
}

TEST(FileSystem, ReadWholeFileOfAMissingFileFails) {
    TempFolder temp;
    // The old content shows that a failed read empties the buffer and does not leave stale bytes.
    std::string bytes = "old";
    EXPECT_FALSE(ReadWholeFile(temp / "missing", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(ReadWholeFile(temp.Path(), bytes));
}

TEST(FileSystem, CurrentDirectoryIsSetAndRead) {
    TempFolder temp;
    // The current directory belongs to the whole process, so it is kept here and set back before
    // the test ends.
    const std::string before = GetCurrentDir();
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(SetCurrentDir(temp.Path()));
    AppendToFile("relative.txt", "x");
    EXPECT_FALSE(GetCurrentDir().empty());
    // Compared only with the old directory, because the system may spell the temporary folder
    // differently, for example with links resolved.
    EXPECT_NE(GetCurrentDir(), before);
    EXPECT_FALSE(SetCurrentDir(temp / "missing"));
    // Has to come before the temporary folder goes: Windows does not remove a directory that is
    // current in a process.
    ASSERT_TRUE(SetCurrentDir(before));
    EXPECT_EQ(GetCurrentDir(), before);
    // The absolute path proves that the relative name was taken from the directory set above.
    EXPECT_TRUE(FileExists(temp / "relative.txt"));
}

#ifdef _WIN32

TEST(FileSystem, AppDataFolderIsTheUsersExistingFolder) {
    std::string folder = "old";
    ASSERT_EQ(AppDataFolder(folder), FolderResult::Ok);
    EXPECT_FALSE(folder.empty());
    EXPECT_TRUE(DirectoryExists(folder)) << folder;
}

#else

// XDG_CONFIG_HOME wins when it has text, even without a HOME. Unset or empty, it gives way to
// .config below HOME, and with neither the result is Fail.
TEST(FileSystem, AppDataFolderFollowsTheConfigurationHome) {
    struct Case {
        const char* xdg;
        const char* home;
        FolderResult result;
        std::string folder;
    } cases[] = {
        {"/srv/cfg", "/home/u", FolderResult::Ok, "/srv/cfg"},
        {nullptr, "/home/u", FolderResult::Ok, "/home/u/.config"},
        {"", "/home/u", FolderResult::Ok, "/home/u/.config"},
        {"/srv/\xD0\xB4", "/home/u", FolderResult::Ok, "/srv/" + "д"_cp}, // UTF-8 in, CP1251 out
        {"/srv/cfg", nullptr, FolderResult::Ok, "/srv/cfg"},
        {nullptr, nullptr, FolderResult::Fail, ""},
        {"", "", FolderResult::Fail, ""},
    };
    for (const Case& c : cases) {
        testsupport::ScopedEnvironment xdg("XDG_CONFIG_HOME", c.xdg);
        testsupport::ScopedEnvironment home("HOME", c.home);
        std::string folder = "old";
        EXPECT_EQ(AppDataFolder(folder), c.result) << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
        // Checked after failures too: the old text must be gone and the folder empty.
        EXPECT_EQ(folder, c.folder);
    }
}

#endif
