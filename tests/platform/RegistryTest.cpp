// The registry layer on both backends: natively the keys live in a file of our own under the
// application-data folder, which each test points at a fresh folder; under Wine the prefix's own
// registry, under a key of the test's own that it removes again.
#include "platform/Registry.h"

#include "common/ConfigHome.h"
#include "common/TempFolder.h"
#include "common/Unprivileged.h"
#include "platform/FileSystem.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace platform;

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        // Each case runs in a process of its own, beside others on one Wine registry.
        root_ =
            std::string("ZorRegistryTest.") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    void TearDown() override {
        InstallClassesKeyRefusal(nullptr);
        for (const char* sub : {"\\A\\B", "\\A.1", "\\A", "\\C", ""})
            DeleteClassesKey(root_ + sub);
    }
    testsupport::TempFolder folder_;
    testsupport::ScopedConfigHome configHome_{folder_.Path()};
    std::string root_;
};

TEST_F(Registry, KeysAreMadeWithTheirParentsAndReadBack) {
    ASSERT_TRUE(CreateClassesKey(root_ + "\\A\\B", "C:\\Program Files\\x.dll"));
    EXPECT_TRUE(ClassesKeyExists(root_));
    EXPECT_TRUE(ClassesKeyExists(root_ + "\\A"));
    std::string value = "unchanged";
    EXPECT_TRUE(ReadClassesKeyDefault(root_ + "\\A\\B", value));
    EXPECT_EQ(value, "C:\\Program Files\\x.dll");
    value = "unchanged";
    EXPECT_FALSE(ReadClassesKeyDefault(root_ + "\\A", value)) << "a parent made on the way has no value";
    EXPECT_EQ(value, "unchanged");
    EXPECT_FALSE(ReadClassesKeyValue(root_ + "\\A\\B", "ThreadingModel", value));
}

TEST_F(Registry, NamesIgnoreCaseAndAFinalSeparator) {
    ASSERT_TRUE(CreateClassesKey(root_ + "\\A", "one \"quoted\" \\ value"));
    ASSERT_TRUE(CreateClassesKey(root_ + "\\a", "two"));
    std::string value;
    EXPECT_TRUE(ReadClassesKeyDefault(root_ + "\\A\\", value));
    EXPECT_EQ(value, "two");
    EXPECT_TRUE(ClassesKeyExists(root_ + "\\a\\"));
}

TEST_F(Registry, DeleteOnlyKeysWithoutSubkeys) {
    ASSERT_TRUE(CreateClassesKey(root_ + "\\A\\B", "v"));
    // A sibling whose name sorts between the key and its subkeys hides none of them.
    ASSERT_TRUE(CreateClassesKey(root_ + "\\A.1", "v"));
    EXPECT_EQ(DeleteClassesKey(root_ + "\\A"), KeyDeletion::HasSubkeys);
    EXPECT_TRUE(ClassesKeyExists(root_ + "\\A\\B"));
    EXPECT_EQ(DeleteClassesKey(root_ + "\\A\\B"), KeyDeletion::Deleted);
    EXPECT_EQ(DeleteClassesKey(root_ + "\\A"), KeyDeletion::Deleted);
    EXPECT_EQ(DeleteClassesKey(root_ + "\\A"), KeyDeletion::Missing) << "already gone";
    EXPECT_EQ(DeleteClassesKey(root_ + "\\A.1"), KeyDeletion::Deleted);
    EXPECT_FALSE(ClassesKeyExists(root_ + "\\A"));
    EXPECT_TRUE(ClassesKeyExists(root_));
}

TEST_F(Registry, ARefusedKeyIsNotWritten) {
    InstallClassesKeyRefusal([this](const std::string& key) { return key == root_ + "\\C"; });
    EXPECT_TRUE(CreateClassesKey(root_ + "\\A", "a"));
    EXPECT_FALSE(CreateClassesKey(root_ + "\\C\\", "c"));
    EXPECT_FALSE(ClassesKeyExists(root_ + "\\C"));
    std::string value;
    EXPECT_TRUE(ReadClassesKeyDefault(root_ + "\\A", value));
}

TEST_F(Registry, ARefusedKeyIsNotDeletedUnlessItIsNotThere) {
    ASSERT_TRUE(CreateClassesKey(root_ + "\\C", "c"));
    InstallClassesKeyRefusal([this](const std::string& key) { return key == root_ + "\\C"; });
    EXPECT_EQ(DeleteClassesKey(root_ + "\\C\\"), KeyDeletion::Refused);
    EXPECT_TRUE(ClassesKeyExists(root_ + "\\C"));
    InstallClassesKeyRefusal(nullptr);
    ASSERT_EQ(DeleteClassesKey(root_ + "\\C"), KeyDeletion::Deleted);
    InstallClassesKeyRefusal([this](const std::string& key) { return key == root_ + "\\C"; });
    EXPECT_EQ(DeleteClassesKey(root_ + "\\C"), KeyDeletion::Missing);
}

TEST_F(Registry, EmptyKeyNamesAreRefused) {
    std::string value;
    EXPECT_FALSE(CreateClassesKey("", "x"));
    EXPECT_FALSE(CreateClassesKey("\\", "x"));
    EXPECT_FALSE(ReadClassesKeyDefault("", value));
    EXPECT_EQ(DeleteClassesKey(""), KeyDeletion::Refused);
}

} // namespace

#ifndef _WIN32
// A registry file the user may not read or write refuses every change and stays byte for byte as
// it was: an unreadable one is not written over with only the new key. Run as a user whom the
// permissions bind.
TEST_F(Registry, AFileTheUserMayNotReadOrWriteRefusesEveryChange) {
    using std::filesystem::perms;
    struct Case {
        const char* what;
        perms file;
        bool changed;
    };
    const Case cases[] = {
        {"unreadable", perms(0222), false},
        {"read-only", perms(0444), false},
        {"readable and writable", perms(0666), true},
    };
    ASSERT_TRUE(CreateClassesKey(root_ + "\\A", "a"));
    const std::string folder = folder_ / "NQ/rovoru";
    const std::string hive = folder + "/classes-root.reg";
    std::string before;
    ASSERT_TRUE(ReadWholeFile(hive, before));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::permissions(folder, perms(0777));
        std::filesystem::permissions(hive, c.file);
        auto changed = testsupport::RunUnprivileged(folder, [&] {
            const bool created = CreateClassesKey(root_ + "\\C", "c");
            const KeyDeletion deleted = DeleteClassesKey(root_ + "\\A");
            if (created != (deleted == KeyDeletion::Deleted))
                return 2;
            return created ? 1 : deleted == KeyDeletion::Refused ? 0 : 3;
        });
        if (!changed)
            GTEST_SKIP() << "no user whom file permissions bind";
        EXPECT_EQ(*changed, c.changed ? 1 : 0);
        std::string after;
        std::filesystem::permissions(hive, perms(0666));
        ASSERT_TRUE(ReadWholeFile(hive, after));
        if (!c.changed) {
            EXPECT_EQ(after, before);
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no file beside it";
    }
    EXPECT_TRUE(ClassesKeyExists(root_ + "\\C"));
    EXPECT_FALSE(ClassesKeyExists(root_ + "\\A"));
}
#endif
