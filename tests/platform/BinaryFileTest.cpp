#include "platform/BinaryFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class BinaryFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("zor-binaryfile-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Make(const std::string& name, const std::string& bytes) {
        fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

} // namespace

TEST_F(BinaryFileTest, ReadsWritesSeeksAndTruncates) {
    std::string path = Make("a.bin", "0123456789");
    auto file = BinaryFile::OpenExclusive(path);
    EXPECT_EQ(file->Size(), 10);
    char buffer[8] = {};
    ASSERT_TRUE(file->Seek(6));
    EXPECT_EQ(file->Read(buffer, 8), 4); // a short read gives what there is
    EXPECT_EQ(std::string(buffer, 4), "6789");
    ASSERT_TRUE(file->Seek(2));
    file->WriteBuffer("ab", 2);
    ASSERT_TRUE(file->Seek(12)); // beyond the end: the gap is filled with zero bytes
    file->WriteBuffer("Z", 1);
    EXPECT_EQ(file->Size(), 13);
    ASSERT_TRUE(file->Seek(4));
    ASSERT_TRUE(file->Truncate());
    EXPECT_EQ(file->Size(), 4);
    EXPECT_FALSE(file->Seek(-1));
    file.reset();
    EXPECT_EQ(Contents(path), "01ab");
}

TEST_F(BinaryFileTest, ReadsThroughTheReadAheadGiveTheFilesBytes) {
    std::string bytes(3 * BinaryFile::ReadAhead + 123, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 251);
    std::string path = Make("a.bin", bytes);
    auto file = BinaryFile::OpenExclusive(path);
    auto readAt = [&](int64_t at, int32_t count) {
        std::string out(std::size_t(count), '\0');
        EXPECT_TRUE(file->Seek(at));
        out.resize(std::size_t(file->Read(out.data(), count)));
        return out;
    };
    const int64_t edge = BinaryFile::ReadAhead;
    EXPECT_EQ(readAt(10, 61), bytes.substr(10, 61));
    EXPECT_EQ(readAt(edge - 30, 61), bytes.substr(std::size_t(edge) - 30, 61)) << "across the buffer's end";
    EXPECT_EQ(readAt(5, 2 * BinaryFile::ReadAhead), bytes.substr(5, std::size_t(2 * edge)))
        << "larger than it";
    EXPECT_EQ(readAt(int64_t(bytes.size()) - 20, 61), bytes.substr(bytes.size() - 20))
        << "the end of the file";
    EXPECT_EQ(readAt(int64_t(bytes.size()) + 5, 61), "");
    // A write is seen by the next read, wherever the buffer stood.
    readAt(edge + 100, 10);
    ASSERT_TRUE(file->Seek(edge + 105));
    file->WriteBuffer("written", 7);
    EXPECT_EQ(readAt(edge + 100, 15), bytes.substr(std::size_t(edge) + 100, 5) + "written" +
                                          bytes.substr(std::size_t(edge) + 112, 3));
    ASSERT_TRUE(file->Seek(edge + 103));
    ASSERT_TRUE(file->Truncate());
    EXPECT_EQ(readAt(edge + 100, 15), bytes.substr(std::size_t(edge) + 100, 3));
}

TEST_F(BinaryFileTest, ShortReadsRaiseTheStreamReadError) {
    auto file = BinaryFile::OpenExclusive(Make("a.bin", "abc"));
    char buffer[4];
    file->ReadBuffer(buffer, 3);
    ASSERT_TRUE(file->Seek(1));
    try {
        file->ReadBuffer(buffer, 3);
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
}

TEST_F(BinaryFileTest, MissingFilesAndFoldersDoNotOpen) {
    std::string missing = (dir_ / "missing.bin").string();
    EXPECT_FALSE(BinaryFileExists(missing));
    EXPECT_FALSE(BinaryFileExists(dir_.string()));
    EXPECT_FALSE(BinaryFileExists(""));
    EXPECT_TRUE(BinaryFileExists(Make("a.bin", "x")));
    try {
        BinaryFile::OpenExclusive(missing);
        FAIL();
    } catch (const EFOpenError& e) {
        std::string message = e.what();
        EXPECT_EQ(message.rfind("Cannot open file \"", 0), 0u) << message;
        EXPECT_NE(message.find("missing.bin\". "), std::string::npos) << message;
        EXPECT_GT(message.size(), message.find("\". ") + 3) << "the system's reason follows";
        EXPECT_NE(message.back(), '.');
    }
    EXPECT_THROW(BinaryFile::OpenExclusive(dir_.string()), EFOpenError);
}

TEST_F(BinaryFileTest, AFileHeldOpenCannotBeOpenedAgainUntilClosed) {
    std::string path = Make("a.bin", "abc");
    auto first = BinaryFile::OpenExclusive(path);
    EXPECT_THROW(BinaryFile::OpenExclusive(path), EFOpenError);
    first.reset();
    auto again = BinaryFile::OpenExclusive(path);
    EXPECT_EQ(again->Size(), 3);
}
