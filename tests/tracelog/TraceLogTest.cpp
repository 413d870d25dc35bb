#include "tracelog/TraceLog.h"

#include "common/TempFolder.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"
#include "tracelog/ComponentVersion.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace platform::literals;
using platform::PathDelim;
using testsupport::TempFolder;

namespace {

std::string FileText(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(path, bytes)) << path;
    return bytes;
}

// The trace set up on a fresh application-data folder, on a virtual clock at 2009-03-17 10:00.
class TraceLog : public testing::Test {
protected:
    void SetUp() override {
        tracelog::ResetTraceState();
        savedFormats_ = platform::Formats();
        platform::Formats().TimeSeparator = ':';
        tracelog::SetupFolders(appData_.Path());
        tracelog::TraceEnabled = true;
    }
    void TearDown() override {
        platform::Formats() = savedFormats_;
        tracelog::ResetTraceState();
    }
    std::string TraceFile(const std::string& date) { return tracelog::TraceFolder + date + ".log"; }

    TempFolder appData_;
    platform::VirtualClock clock_{0, {2009, 3, 17, 10, 0, 0, 0}};
    platform::ScopedClock scoped_{clock_};
    platform::FormatSettings savedFormats_;
};

} // namespace

TEST_F(TraceLog, FoldersComeFromTheApplicationDataFolder) {
    const std::string d(1, PathDelim);
    const std::string expected = appData_.Path() + d + "NQ" + d + "rovoru";
    for (const std::string& appData : {appData_.Path(), appData_.Path() + d}) {
        tracelog::ResetTraceState();
        tracelog::SetupFolders(appData);
        EXPECT_EQ(tracelog::DataFolder, expected) << appData;
        EXPECT_EQ(tracelog::TraceFolder, expected + d + "TraceLog" + d) << appData;
        EXPECT_TRUE(platform::DirectoryExists(tracelog::DataFolder));
        EXPECT_TRUE(platform::DirectoryExists(tracelog::TraceFolder));
    }
}

#ifdef _WIN32
TEST_F(TraceLog, TheFoldersOfAUsersRoamingFolder) {
    // A user folder of its own, so the test removes only what it made.
    const std::string user =
        "C:\\Users\\zor-trace-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    ASSERT_FALSE(platform::DirectoryExists(user)) << user;
    tracelog::ResetTraceState();
    tracelog::SetupFolders(user + "\\AppData\\Roaming");
    EXPECT_EQ(tracelog::DataFolder, user + "\\AppData\\Roaming\\NQ\\rovoru");
    EXPECT_EQ(tracelog::TraceFolder, user + "\\AppData\\Roaming\\NQ\\rovoru\\TraceLog\\");
    EXPECT_TRUE(platform::DirectoryExists(tracelog::TraceFolder));
    std::error_code ignored;
    std::filesystem::remove_all(user, ignored);
}
#endif

TEST_F(TraceLog, StepsSetTheFoldersOneByOne) {
    tracelog::ResetTraceState();
    const std::string d(1, PathDelim);
    tracelog::SetupDataFolder(appData_ / "Roaming");
    EXPECT_EQ(tracelog::DataFolder, appData_ / "Roaming" + d + "NQ" + d + "rovoru");
    EXPECT_TRUE(tracelog::TraceFolder.empty());
    tracelog::SetupTraceFolder();
    EXPECT_EQ(tracelog::TraceFolder, tracelog::DataFolder + d + "TraceLog" + d);
    EXPECT_TRUE(platform::DirectoryExists(tracelog::TraceFolder));
}

TEST_F(TraceLog, AFolderThatCannotBeCreatedIsNotAFailure) {
    platform::AppendToFile(appData_ / "file", "x");
    tracelog::SetupFolders(appData_ / "file");
    EXPECT_FALSE(platform::DirectoryExists(tracelog::TraceFolder));
    EXPECT_THROW(tracelog::WriteTrace("line"), platform::EInOutError);
}

TEST_F(TraceLog, LinesOfADayGoIntoItsFileWithTimeStampAndCrLf) {
    tracelog::WriteTrace("Открытие устройства \\\\.\\COM1"_cp);
    clock_.Advance(1234);
    tracelog::WriteTrace("second");
    EXPECT_EQ(FileText(TraceFile("2009.03.17")),
              "10:00:00.000 "_cp + "Открытие устройства \\\\.\\COM1"_cp + "\r\n10:00:01.234 second\r\n");
}

TEST_F(TraceLog, ALineAfterMidnightStartsTheNextDaysFile) {
    clock_.Advance((13 * 3600 + 59 * 60 + 59) * 1000 + 990); // 23:59:59.990
    tracelog::WriteTrace("before");
    clock_.Advance(20);
    tracelog::WriteTrace("after");
    EXPECT_EQ(FileText(TraceFile("2009.03.17")), "23:59:59.990 before\r\n");
    EXPECT_EQ(FileText(TraceFile("2009.03.18")), "00:00:00.010 after\r\n");
}

TEST_F(TraceLog, MessagesAreWrittenAsTheyAre) {
    tracelog::WriteTrace("ERROR Файл не найден.\r\n"_cp);
    tracelog::WriteTrace("");
    tracelog::WriteTrace("a\r\nb");
    EXPECT_EQ(FileText(TraceFile("2009.03.17")), "10:00:00.000 ERROR Файл не найден.\r\n\r\n"_cp +
                                                     "10:00:00.000 \r\n"
                                                     "10:00:00.000 a\r\nb\r\n");
}

TEST_F(TraceLog, TheSystemsTimeSeparatorStandsBetweenTheNumbers) {
    platform::Formats().TimeSeparator = '.';
    clock_.Advance(((3 * 60) + 4) * 1000 + 5);
    tracelog::WriteTrace("x");
    EXPECT_EQ(FileText(TraceFile("2009.03.17")), "10.03.04.005 x\r\n");
}

TEST_F(TraceLog, TraceOffWritesNothing) {
    tracelog::TraceEnabled = false;
    tracelog::WriteTrace("nothing");
    EXPECT_FALSE(platform::FileExists(TraceFile("2009.03.17")));
    // Not even a missing folder is noticed.
    tracelog::TraceFolder = appData_ / "gone" + PathDelim;
    EXPECT_NO_THROW(tracelog::WriteTrace("nothing"));
    EXPECT_FALSE(platform::DirectoryExists(appData_ / "gone"));
}

TEST_F(TraceLog, ADeletedTraceFolderRaisesAndIsNotMadeAgain) {
    tracelog::WriteTrace("first");
    std::string folder = tracelog::TraceFolder.substr(0, tracelog::TraceFolder.size() - 1);
    std::filesystem::remove_all(folder);
    ASSERT_FALSE(platform::DirectoryExists(folder));
    EXPECT_THROW(tracelog::WriteTrace("second"), platform::EInOutError);
    EXPECT_FALSE(platform::DirectoryExists(folder));
}

#ifdef _WIN32
TEST_F(TraceLog, AFileLockedByAnotherHandleRaisesAndGetsNothing) {
    tracelog::WriteTrace("first");
    HANDLE lock = ::CreateFileA(TraceFile("2009.03.17").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    EXPECT_THROW(tracelog::WriteTrace("while locked"), platform::EInOutError);
    ::CloseHandle(lock);
    tracelog::WriteTrace("after");
    EXPECT_EQ(FileText(TraceFile("2009.03.17")), "10:00:00.000 first\r\n10:00:00.000 after\r\n");
}
#endif

#ifndef _WIN32
TEST_F(TraceLog, AWriteThatFailsRaises) {
    // The day's file stands on a device that is always full.
    std::filesystem::create_symlink("/dev/full", TraceFile("2009.03.17"));
    EXPECT_THROW(tracelog::WriteTrace("disk full"), platform::EInOutError);
}
#endif

TEST_F(TraceLog, ResetBringsBackTheStateAtLoad) {
    tracelog::ComponentVersion = "1.0.0.1";
    tracelog::ResetTraceState();
    EXPECT_TRUE(tracelog::DataFolder.empty());
    EXPECT_TRUE(tracelog::TraceFolder.empty());
    EXPECT_FALSE(tracelog::TraceEnabled);
    EXPECT_TRUE(tracelog::ComponentVersion.empty());
}
