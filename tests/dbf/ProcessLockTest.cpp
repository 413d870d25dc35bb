// A table held open by another process cannot be opened until that process closes it.
#ifndef _WIN32

#include "TableBytes.h"
#include "dbf/TbDBF.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace dbftest;
using dbf::TTbDBF;

namespace {
// The type is empty because TableFolder does the work; its name becomes the suite name, which
// SetUp builds into the folder's name.
class ProcessLock : public TableFolder {};
} // namespace

TEST_F(ProcessLock, ATableHeldByAnotherProcessDoesNotOpen) {
    std::string path =
        Write("Check.dbf", TableLayout{ReceiptColumns(), {ReceiptRow("Milk", "1.00", "1.000", "1")}});
    // Read before any table opens the file, so the later comparison covers both the holder's open
    // and the refused one.
    std::string before = Read(path);
    // One pipe for each direction: the child reports on opened that it holds the table, and the
    // parent tells it on release to let go. Index 0 is the read end, index 1 the write end.
    int opened[2], release[2];
    ASSERT_EQ(pipe(opened), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char byte = 0;
        {
            // The inner block destroys the table, and so closes it, before _exit, which runs no
            // destructors.
            TTbDBF table;
            table.SetTableName(path);
            table.Open();
            byte = 1;
            (void)!write(opened[1], &byte, 1);
            (void)!read(release[0], &byte, 1);
        }
        // Leaves at once, so that the child neither returns into the test runner nor flushes
        // output buffers copied from the parent.
        _exit(0);
    }
    char byte = 0;
    // Blocks until the child's byte arrives; without it the open below could come first and
    // succeed.
    ASSERT_EQ(read(opened[0], &byte, 1), 1);
    {
        TTbDBF table;
        table.SetTableName(path);
        EXPECT_THROW(table.Open(), platform::EFOpenError);
        EXPECT_FALSE(table.Active());
    }
    EXPECT_EQ(Read(path), before);
    // Has to come before waitpid: the child waits for this byte, and the two processes would
    // otherwise wait for each other.
    ASSERT_EQ(write(release[1], &byte, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only after a normal exit, hence the order of the two checks.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {opened[0], opened[1], release[0], release[1]})
        close(fd);
    TTbDBF table;
    table.SetTableName(path);
    table.Open();
    EXPECT_EQ(table.FieldByName("OTDEL").AsInteger(), 1);
}

#else // _WIN32: the same with a second process of this executable, which holds the table

#include "TableBytes.h"
#include "dbf/TbDBF.h"

#include <windows.h>

using namespace dbftest;
using dbf::TTbDBF;

namespace {

class ProcessLock : public TableFolder {};

std::string Environment(const char* name) {
    char value[1024];
    DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    // The call returns 0 for an unset variable and the size it needs when the buffer is too small.
    // A value of 1024 characters returns 1025 and so gives an empty string; 1023 characters still
    // fit.
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

} // namespace

// The holding process: opens ZOR_HOLD_TABLE, signals ZOR_HOLD_OPENED and keeps the table open until
// ZOR_HOLD_RELEASE is signalled.
TEST(ProcessLockHolder, HoldsTheTableWhenAsked) {
    const std::string path = Environment("ZOR_HOLD_TABLE");
    if (path.empty())
        GTEST_SKIP() << "runs only as the holding process of ProcessLock";
    HANDLE opened = OpenEventA(EVENT_MODIFY_STATE, FALSE, Environment("ZOR_HOLD_OPENED").c_str());
    HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, Environment("ZOR_HOLD_RELEASE").c_str());
    ASSERT_TRUE(opened && release);
    {
        TTbDBF table;
        table.SetTableName(path);
        table.Open();
        SetEvent(opened);
        // The limit of 60 seconds ends the holder even if its parent is gone; the failed
        // expectation then makes the exit code nonzero.
        EXPECT_EQ(WaitForSingleObject(release, 60000), WAIT_OBJECT_0);
    }
    CloseHandle(opened);
    CloseHandle(release);
}

TEST_F(ProcessLock, ATableHeldByAnotherProcessDoesNotOpen) {
    std::string path =
        Write("Check.dbf", TableLayout{ReceiptColumns(), {ReceiptRow("Milk", "1.00", "1.000", "1")}});
    std::string before = Read(path);
    // The process id keeps two runs of the suite at the same time from signalling each other's
    // events.
    const std::string id = std::to_string(GetCurrentProcessId());
    const std::string openedName = "zor-dbf-opened-" + id, releaseName = "zor-dbf-release-" + id;
    // Manual reset and not signalled at first: once set, the event stays set, so it doesn't matter
    // which side arrives first.
    HANDLE opened = CreateEventA(nullptr, TRUE, FALSE, openedName.c_str());
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, releaseName.c_str());
    ASSERT_TRUE(opened && release);
    char exe[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameA(nullptr, exe, MAX_PATH), 0u);
    std::string command = "\"" + std::string(exe) + "\" --gtest_filter=ProcessLockHolder.* --gtest_brief=1";
    // The child gets its copy of the environment when it is created, so the variables are set
    // before that and cleared right after. The holder test in this process then still skips.
    SetEnvironmentVariableA("ZOR_HOLD_TABLE", path.c_str());
    SetEnvironmentVariableA("ZOR_HOLD_OPENED", openedName.c_str());
    SetEnvironmentVariableA("ZOR_HOLD_RELEASE", releaseName.c_str());
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &child);
    for (const char* name : {"ZOR_HOLD_TABLE", "ZOR_HOLD_OPENED", "ZOR_HOLD_RELEASE"})
        SetEnvironmentVariableA(name, nullptr);
    ASSERT_TRUE(started);

    HANDLE waits[] = {opened, child.hProcess};
    // Waiting for the process as well ends the wait early if the child exits without opening: the
    // result is then WAIT_OBJECT_0 + 1 and the expectation fails.
    EXPECT_EQ(WaitForMultipleObjects(2, waits, FALSE, 60000), WAIT_OBJECT_0) << "the holder opened the table";
    {
        TTbDBF table;
        table.SetTableName(path);
        EXPECT_THROW(table.Open(), platform::EFOpenError);
        EXPECT_FALSE(table.Active());
    }
    SetEvent(release);
    EXPECT_EQ(WaitForSingleObject(child.hProcess, 60000), WAIT_OBJECT_0);
    // Starts as a failure, so that a failed query cannot pass for exit code 0.
    DWORD exitCode = 1;
    GetExitCodeProcess(child.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    for (HANDLE handle : {child.hProcess, child.hThread, opened, release})
        CloseHandle(handle);
    EXPECT_EQ(Read(path), before);
    TTbDBF table;
    table.SetTableName(path);
    table.Open();
    EXPECT_EQ(table.FieldByName("OTDEL").AsInteger(), 1);
}

#endif
