#include "tracelog/ComponentVersion.h"

#include "common/TempFolder.h"
#include "platform/FileSystem.h"
#include "platform/FileVersion.h"

#include <cstring>
#include <gtest/gtest.h>

using testsupport::TempFolder;
using tracelog::GetFileVersionText;

TEST(ComponentVersion, NoReadableVersionGivesAnEmptyText) {
    TempFolder temp;
    platform::AppendToFile(temp / "plain.dll", "MZ no resources here");
    for (const std::string& name : {temp / "missing.dll", std::string(), temp / "plain.dll"})
        EXPECT_EQ(GetFileVersionText(name), "") << name;
}

#ifdef _WIN32
TEST(ComponentVersion, AProgramWithoutVersionResourceGivesAnEmptyText) {
    // The test program itself is built without a version resource.
    std::string self = testing::internal::GetArgvs()[0];
    EXPECT_EQ(GetFileVersionText(self), "") << self;
}

TEST(ComponentVersion, TheFileVersionIsReadInFullNotTheProductVersion) {
    // Both samples carry the product version 9.8.7.6.
    EXPECT_EQ(GetFileVersionText(ZOR_version_sample_1_0_3_25), "1.0.3.25");
    EXPECT_EQ(GetFileVersionText(ZOR_version_sample_2_10_65535_0), "2.10.65535.0");
}
#else
TEST(ComponentVersion, EveryNumberIsWrittenInFullWithoutFill) {
    struct Case {
        uint32_t ms, ls;
        const char* text;
    } cases[] = {
        {0x00010000, 0x00030019, "1.0.3.25"},
        {0x0002000A, 0xFFFF0000, "2.10.65535.0"},
        {0xFFFFFFFF, 0xFFFFFFFF, "65535.65535.65535.65535"},
        {0, 0, "0.0.0.0"},
    };
    TempFolder temp;
    for (const Case& c : cases) {
        platform::FixedFileInfo info{};
        info.Signature = platform::FixedFileInfoSignature;
        info.StrucVersion = 0x00010000;
        info.FileVersionMS = c.ms;
        info.FileVersionLS = c.ls;
        info.ProductVersionMS = 0x00630063; // the product version is not the file's
        std::string bytes(sizeof info, '\0');
        std::memcpy(bytes.data(), &info, sizeof info);
        std::string path = temp / (std::string(c.text) + ".so");
        platform::AppendToFile(path, "\x7F"
                                     "ELF" +
                                         bytes);
        EXPECT_EQ(GetFileVersionText(path), c.text);
    }
}
#endif
