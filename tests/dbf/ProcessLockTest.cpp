// A table held open by another process cannot be opened until that process closes it.
#ifndef _WIN32

#include "TableBytes.h"
#include "dbf/TbDBF.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace dbftest;
using dbf::TTbDBF;

namespace {
class ProcessLock : public TableFolder {};
} // namespace

TEST_F(ProcessLock, ATableHeldByAnotherProcessDoesNotOpen) {
    std::string path =
        Write("Check.dbf", TableLayout{ReceiptColumns(), {ReceiptRow("Milk", "1.00", "1.000", "1")}});
    std::string before = Read(path);
    int opened[2], release[2];
    ASSERT_EQ(pipe(opened), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char byte = 0;
        {
            TTbDBF table;
            table.SetTableName(path);
            table.Open();
            byte = 1;
            (void)!write(opened[1], &byte, 1);
            (void)!read(release[0], &byte, 1);
        }
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(opened[0], &byte, 1), 1);
    {
        TTbDBF table;
        table.SetTableName(path);
        EXPECT_THROW(table.Open(), platform::EFOpenError);
        EXPECT_FALSE(table.Active());
    }
    EXPECT_EQ(Read(path), before);
    ASSERT_EQ(write(release[1], &byte, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {opened[0], opened[1], release[0], release[1]})
        close(fd);
    TTbDBF table;
    table.SetTableName(path);
    table.Open();
    EXPECT_EQ(table.FieldByName("OTDEL").AsInteger(), 1);
}

#endif
