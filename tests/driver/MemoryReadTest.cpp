#include "DriverFixture.h"
#include "TestRegister.h"
#include "platform/Text.h"

namespace drivertest {
namespace {

using namespace platform::literals;
using Lines = std::vector<std::string>;

class MemoryRead : public OpenPortTest {};

TEST_F(MemoryRead, ExternalRAMByteForByte) {
    // The address byte is answered ready, the frame by its echo and the answer.
    line.AnswerNextWrites({Hex("05"), Hex("84 04 12 34 56 78 E7")});
    driver::LastError = 2;
    uint8_t b[4] = {};
    ASSERT_TRUE(k.ReadExtRAM(0x4B22, 4, b));
    EXPECT_EQ(HexText(Bytes(b, b + 4)), "12 34 56 78");
    EXPECT_EQ(driver::LastError, 0);
    auto written = line.Written();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(HexText(written[0]), "05");
    EXPECT_EQ(HexText(written[1]), "04 06 22 4B 04 84");
    EXPECT_TRUE(TraceAfterOpen().empty());
}

TEST_F(MemoryRead, AWrongAnswerChecksumFailsEveryAttempt) {
    line.SetRule([](testsupport::ScriptedLine& l, const Bytes&, uint8_t parity) {
        l.Answer(parity == platform::MARKPARITY ? Hex("05") : Hex("84 04 12 34 56 78 E8"));
    });
    uint8_t b[4] = {};
    EXPECT_FALSE(k.ReadExtRAM(0x4B22, 4, b));
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_EQ(TraceAfterOpen(), Lines{"ERROR Ошибка чтения внешнего ОЗУ $4B22"_cp});
    std::size_t frames = 0;
    for (const auto& w : line.Written())
        frames += w.size() > 1;
    EXPECT_EQ(frames, 10u); // RetryCount attempts
}

struct ReadCase {
    const char* name;
    int kind; // 0 external RAM, 1 EEPROM, 2 ROM
    uint16_t address;
    const char* frame;
    std::string failure;
};

class MemoryReads : public MemoryRead, public ::testing::WithParamInterface<ReadCase> {
protected:
    bool Run(uint16_t address, uint16_t count, std::span<uint8_t> buffer) {
        switch (GetParam().kind) {
        case 0:
            return k.ReadExtRAM(address, count, buffer);
        case 1:
            return k.ReadEEPROM(address, count, buffer);
        default:
            return k.ReadROM(address, count, buffer);
        }
    }
};

TEST_P(MemoryReads, FrameAndFailureLine) {
    const ReadCase& c = GetParam();
    TestRegister reg(line, {5});
    auto& memory = c.kind == 0 ? reg.ram : c.kind == 1 ? reg.eeprom : reg.rom;
    reg.Load(memory, c.address, {0x11, 0x22, 0x33});
    uint8_t b[3] = {};
    ASSERT_TRUE(Run(c.address, 3, b));
    EXPECT_EQ(HexText(Bytes(b, b + 3)), "11 22 33");
    ASSERT_EQ(reg.frames.size(), 1u);
    EXPECT_EQ(HexText(reg.frames[0]), c.frame);
    EXPECT_EQ(line.EventsOf(testsupport::LineEvent::Kind::Purge).front().value, 15u); // full purge first

    reg.silent = true;
    driver::RetryCount = 4;
    EXPECT_FALSE(Run(c.address, 3, b));
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_EQ(driver::RetryCount, 4);
    Lines lines = TraceAfterOpen();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.failure);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryReads,
    ::testing::Values(ReadCase{"ExternalRAM", 0, 0x0B3A, "04 06 3A 0B 03 AD",
                               "ERROR Ошибка чтения внешнего ОЗУ $0B3A"_cp},
                      ReadCase{"EEPROM", 1, 0x2516, "04 16 16 25 03 A7", "ERROR Ошибка чтения РПЗУ $2516"_cp},
                      ReadCase{"ROM", 2, 0xFFE1, "04 14 E1 FF 03 04", "ERROR Ошибка чтения ПЗУ $FFE1"_cp}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MemoryRead, DeadLineWithAKnownNumberFailsAfterAboutSixTenthsOfASecond) {
    uint8_t b[1];
    uint64_t t0 = Elapsed();
    EXPECT_FALSE(k.ReadExtRAM(0x0935, 1, b));
    // 10 attempts of one 50 ms poll and a 10 ms pause (each poll ends 1 ms past its wait).
    EXPECT_EQ(Elapsed() - t0, 10u * (51 + 10));
    Lines lines = TraceAfterOpen();
    ASSERT_EQ(lines.size(), 11u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(lines[i], "ERROR Касса не ответила на сетевой номер 5"_cp);
    EXPECT_EQ(lines[10], "ERROR Ошибка чтения внешнего ОЗУ $0935"_cp);
}

class NewDriverObject : public DriverTest {};

TEST_F(NewDriverObject, FirstROMReadOnADeadLineTakesAboutSevenSeconds) {
    driver::TZOR100K fresh;
    ASSERT_TRUE(fresh.OpenPort());
    uint8_t b[32] = {};
    uint64_t t0 = Elapsed();
    EXPECT_FALSE(fresh.ReadROM(0xFFE1, 31, b));
    // 3 attempts, each a full search of 16 x 3 polls of 50 ms, and a 10 ms pause.
    EXPECT_EQ(Elapsed() - t0, 3u * (48 * 51 + 10));
    EXPECT_EQ(fresh.NetNumber, 0xFF);
    EXPECT_EQ(driver::RetryCount, 10);
    Lines lines = TraceLines();
    EXPECT_EQ(lines.back(), "ERROR Ошибка чтения ПЗУ $FFE1"_cp);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Поиск кассы..."_cp), 3);
}

TEST_F(MemoryRead, ROMReadRunsWithThreeAttemptsAndPutsTheRetryCountBack) {
    TestRegister reg(line, {5});
    reg.silentFrames = 100;
    driver::RetryCount = 7;
    uint8_t b[4];
    EXPECT_FALSE(k.ReadROM(0xFFE1, 4, b));
    EXPECT_EQ(reg.frames.size(), 3u);
    EXPECT_EQ(driver::RetryCount, 7);
    reg.silentFrames = 2;
    EXPECT_TRUE(k.ReadROM(0xFFE1, 4, b));
    EXPECT_EQ(driver::RetryCount, 7);
}

TEST_F(MemoryRead, ROMAnswerLongerThanTheBufferFillsItAndDropsTheRest) {
    TestRegister reg(line, {5});
    reg.Load(reg.rom, 0xFFE1, {1, 2, 3, 4, 5, 6});
    reg.romLength = 6;
    uint8_t b[4] = {};
    ASSERT_TRUE(k.ReadROM(0xFFE1, 3, b));
    EXPECT_EQ(HexText(Bytes(b, b + 4)), "01 02 03 04");
    EXPECT_EQ(line.Waiting(), 0u); // the surplus was read, K' included
    // The same register read with a buffer of 32 bytes, as the identification block is read.
    reg.romLength = 32;
    uint8_t block[32] = {};
    reg.Load(reg.rom, uint16_t(0xFFE1 + 31), {0x77}); // the block runs past the top of the ROM
    ASSERT_TRUE(k.ReadROM(0xFFE1, 31, block));
    EXPECT_EQ(block[31], 0x77);
}

TEST_F(MemoryRead, TheLengthByteOfAMemoryReadIsNotComparedWithTheCount) {
    line.AnswerNextWrites({Hex("05"), Bytes{0x84, 0x09, 0x12, 0x34, 0x56, 0x78,
                                            uint8_t(0xFF - 0x09 - 0x12 - 0x34 - 0x56 - 0x78)}});
    uint8_t b[4] = {};
    EXPECT_TRUE(k.ReadExtRAM(0x4B22, 4, b));
    EXPECT_EQ(HexText(Bytes(b, b + 4)), "12 34 56 78");
}

TEST(BcdToDigits, TextOfTheFirstDigits) {
    struct Case {
        const char* bytes;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {"00 00 00 07", 8, "00000007"},
        {"59", 2, "59"},
        {"00 00 01 23", 8, "00000123"},
        {"12 34 56 78", 4, "1234"},
        {"1A", 2, "1:"},
        {"FB", 2, "?;"},
        {"30 15", 2, "30"},
    };
    for (const auto& c : cases) {
        std::string text = "old";
        driver::BcdToDigits(Hex(c.bytes), c.digits, text);
        EXPECT_EQ(text, c.text) << c.bytes;
    }
}

} // namespace
} // namespace drivertest
