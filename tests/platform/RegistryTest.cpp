// The registry layer on both backends: natively the keys live in a file of our own under the
// application-data folder, which each test points at a fresh folder; under Wine the prefix's own
// registry, under a key of the test's own that it removes again.
#include "platform/Registry.h"

#include "common/ConfigHome.h"
#include "common/TempFolder.h"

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
        for (const char* sub : {"\\A\\B", "\\A", "\\C", ""})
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
    EXPECT_FALSE(DeleteClassesKey(root_ + "\\A")) << "it holds a subkey";
    EXPECT_TRUE(DeleteClassesKey(root_ + "\\A\\B"));
    EXPECT_TRUE(DeleteClassesKey(root_ + "\\A"));
    EXPECT_FALSE(DeleteClassesKey(root_ + "\\A")) << "already gone";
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

TEST_F(Registry, EmptyKeyNamesAreRefused) {
    std::string value;
    EXPECT_FALSE(CreateClassesKey("", "x"));
    EXPECT_FALSE(CreateClassesKey("\\", "x"));
    EXPECT_FALSE(ReadClassesKeyDefault("", value));
    EXPECT_FALSE(DeleteClassesKey(""));
}

} // namespace
