/*
 * Checks that code linked into the test program finds that program as its module, and that short
 * paths exist on Windows only.
 */
#include "platform/Module.h"

#include "platform/FileSystem.h"

#include <gtest/gtest.h>

namespace {

TEST(Module, TheTestProgramIsTheModuleOfItsStaticallyLinkedCode) {
    EXPECT_NE(platform::ThisModule(), 0u);
    std::string path = platform::ThisModuleFileName();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(platform::FileExists(path)) << path;
    // Depends on the name of the test program, so renaming its build target means changing this
    // text.
    EXPECT_NE(path.find("platform_tests"), std::string::npos) << path;
}

TEST(Module, ShortPathHasNoBlank) {
    std::string shortPath;
#ifdef _WIN32
    ASSERT_TRUE(platform::ShortPathName(platform::ThisModuleFileName(), shortPath));
    EXPECT_TRUE(platform::FileExists(shortPath)) << shortPath;
    EXPECT_EQ(shortPath.find(' '), std::string::npos);
    // A path that does not exist has no short form, so the call fails.
    EXPECT_FALSE(platform::ShortPathName("C:\\no such folder\\x.dll", shortPath));
#else
    EXPECT_FALSE(platform::ShortPathName(platform::ThisModuleFileName(), shortPath));
#endif
}

} // namespace
