// Memory reads on the scripted line: frames byte for byte and the waits of a dead line. What the
// reads make of the register's answers is tested against the simulated register (SimExchangeTest).
#include "DriverFixture.h"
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
