/*
 * Checks how ReadFixedFileInfo finds the fixed version block in a file, and that it returns false
 * and clears the result when there is none. Off Windows the tests build the files themselves:
 * BlockBytes turns a FixedFileInfo into raw bytes, which are placed among other data. The reader
 * has to search the bytes, pass over lookalikes and go on to a genuine block behind them.
 */
#include "platform/FileVersion.h"

#include "common/TempFolder.h"
#include "platform/FileSystem.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace platform;
using testsupport::TempFolder;

TEST(FileVersion, NothingToReadGivesNoInformation) {
    TempFolder temp;
    AppendToFile(temp / "plain.txt", "no version here\r\n");
    AppendToFile(temp / "empty.bin", "");
    for (const std::string& name :
         {temp / "missing.dll", std::string(), temp / "plain.txt", temp / "empty.bin", temp.Path()}) {
        FixedFileInfo info{};
        // A value other than zero, so that the zero expected below proves that the failed call
        // cleared the structure.
        info.Signature = 1;
        EXPECT_FALSE(ReadFixedFileInfo(name, info)) << name;
        EXPECT_EQ(info.Signature, 0u) << name;
    }
}

#ifndef _WIN32

namespace {

// Bytes of a fixed block as it stands in a file.
std::string BlockBytes(uint32_t signature, uint32_t strucVersion, uint32_t ms, uint32_t ls,
                       uint32_t flagsMask = 0x3F, uint32_t flags = 0) {
    FixedFileInfo info{};
    info.FileFlagsMask = flagsMask;
    info.FileFlags = flags;
    info.Signature = signature;
    info.StrucVersion = strucVersion;
    info.FileVersionMS = ms;
    info.FileVersionLS = ls;
    // Differs from the file versions used in the tests, so a reader that mixes up the two versions
    // is noticed.
    info.ProductVersionMS = 0x00090009;
    std::string bytes(sizeof info, '\0');
    // Copies the structure as it lies in memory, so the bytes have the order of the machine that
    // runs the test.
    std::memcpy(bytes.data(), &info, sizeof info);
    return bytes;
}

} // namespace

TEST(FileVersion, TheBlockIsFoundAnywhereInTheFile) {
    TempFolder temp;
    // The first 12 bytes hold the ELF mark, the signature BD 04 EF FE and a structure version of
    // 0x00020000. With "xyz" after them the genuine block starts at offset 15, so a search in
    // steps of four would miss it. The length is given because of the zero bytes.
    std::string path = temp / "lib.so";
    // An odd offset, and a signature before it without the structure version.
    AppendToFile(path, std::string("\x7F"
                                   "ELF\xBD\x04\xEF\xFE\x00\x00\x02\x00",
                                   12) +
                           "xyz" + BlockBytes(0xFEEF04BD, 0x00010000, 0x0002000A, 0xFFFF0000) +
                           std::string(40, '\0'));
    FixedFileInfo info{};
    ASSERT_TRUE(ReadFixedFileInfo(path, info));
    EXPECT_EQ(info.Signature, FixedFileInfoSignature);
    EXPECT_EQ(info.FileVersionMS, 0x0002000Au);
    EXPECT_EQ(info.FileVersionLS, 0xFFFF0000u);
    EXPECT_EQ(info.ProductVersionMS, 0x00090009u);
}

TEST(FileVersion, ABrokenOrCutBlockIsNoBlock) {
    TempFolder temp;
    std::string wrongVersion = temp / "wrong";
    AppendToFile(wrongVersion, BlockBytes(0xFEEF04BD, 0x00020000, 1, 1));
    std::string cut = temp / "cut";
    // Only the first 40 bytes of the block are written. The signature and version are right, but
    // the file ends before the block does.
    AppendToFile(cut, "pad" + BlockBytes(0xFEEF04BD, 0x00010000, 1, 1).substr(0, 40));
    FixedFileInfo info{};
    EXPECT_FALSE(ReadFixedFileInfo(wrongVersion, info));
    EXPECT_FALSE(ReadFixedFileInfo(cut, info));
}

TEST(FileVersion, TheTwoWordsInCodeAreNoBlock) {
    TempFolder temp;
    std::string path = temp / "code";
    // Signature and structure version followed by instruction bytes, then the genuine block.
    std::string code = BlockBytes(0xFEEF04BD, 0x00010000, 7, 7, 0x48C7C000, 0x0F05C3CC);
    AppendToFile(path, code + BlockBytes(0xFEEF04BD, 0x00010000, 0x00010000, 0x00000001));
    FixedFileInfo info{};
    // A rejected match must not end the search, as the genuine block follows directly behind it.
    ASSERT_TRUE(ReadFixedFileInfo(path, info));
    EXPECT_EQ(info.FileVersionMS, 0x00010000u);
    std::string alone = temp / "alone";
    AppendToFile(alone, code);
    EXPECT_FALSE(ReadFixedFileInfo(alone, info));
    // The structure still held the version from the read before, so zero shows that it was
    // cleared.
    EXPECT_EQ(info.FileVersionMS, 0u);
}

#endif
