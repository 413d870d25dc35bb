// Writes that fail: the stream write error reaches the caller, nothing is lost, and the file is not
// left held.
#ifndef _WIN32

#include "TableBytes.h"
#include "dbf/TbDBF.h"

#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace dbftest;
using dbf::TTbDBF;

namespace {

class FailedWrite : public TableFolder {};

// While it lives, no write of this process puts a byte into a file: the file size limit is 0.
class NoFileWrites {
public:
    NoFileWrites() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoFileWrites() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedSignal_);
    }
    NoFileWrites(const NoFileWrites&) = delete;
    NoFileWrites& operator=(const NoFileWrites&) = delete;

private:
    rlimit saved_{};
    void (*savedSignal_)(int) = nullptr;
};

} // namespace

TEST_F(FailedWrite, APostOrDeleteThatCannotBeWrittenRaisesAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(TTbDBF&)> write;
    } cases[] = {
        {"an edit",
         [](TTbDBF& t) {
             t.Edit();
             t.FieldByName("NAME").SetAsString("Tea");
             t.Post();
         }},
        {"an append",
         [](TTbDBF& t) {
             t.Append();
             t.FieldByName("NAME").SetAsString("Tea");
             t.Post();
         }},
        {"a delete", [](TTbDBF& t) { t.Delete(); }},
    };
    for (const Case& c : cases) {
        std::string path = ReceiptTable();
        std::string before = Read(path);
        TTbDBF table;
        table.SetTableName(path);
        table.Open();
        try {
            NoFileWrites limit;
            c.write(table);
            ADD_FAILURE() << c.what;
        } catch (const platform::EWriteError& e) {
            EXPECT_STREQ(e.what(), "Stream write error") << c.what;
        }
        table.Cancel();
        EXPECT_EQ(table.RecordCount(), 2) << c.what << ": the count grows only with a written record";
        table.Close();
        EXPECT_EQ(Read(path), before) << c.what;
    }
}

TEST_F(FailedWrite, AHeaderThatCannotBeWrittenAtCloseRaisesAndStillReleasesTheFile) {
    std::string path = ReceiptTable(0); // the close writes the record length in
    std::string before = Read(path);
    TTbDBF table;
    table.SetTableName(path);
    table.Open();
    try {
        NoFileWrites limit;
        table.Close();
        ADD_FAILURE();
    } catch (const platform::EWriteError& e) {
        EXPECT_STREQ(e.what(), "Stream write error");
    }
    EXPECT_FALSE(table.Active());
    EXPECT_EQ(table.FieldCount(), 0);
    EXPECT_EQ(Read(path), before);
    table.Open(); // the same object: the first open's hold on the file is gone
    EXPECT_EQ(table.FieldByName("NAME").AsString(), Left("Milk", 20));
    table.Close();
    EXPECT_EQ(Get16(Read(path), 10), 41);
}

#endif
