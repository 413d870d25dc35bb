#include "DriverFixture.h"
#include "TestRegister.h"
#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"

namespace drivertest {
namespace {

using namespace platform::literals;
using Lines = std::vector<std::string>;

class Reads : public OpenPortTest {
protected:
    void SetUp() override {
        OpenPortTest::SetUp();
        driver::SelectMemoryMap(2);
    }
    const driver::TMemoryMap& map = driver::MemoryMap;
    TestRegister reg{line, {5}};
};

TEST_F(Reads, RegisterNumber) {
    struct Case {
        const char* bytes;
        int32_t number;
    };
    for (const auto& c : {Case{"00 00 01 23", 123}, Case{"12 34 56 78", 12345678},
                          Case{"99 99 99 99", 99999999}, Case{"00 00 00 00", 0}}) {
        reg.Load(reg.ram, 0x4B22, Hex(c.bytes));
        int32_t number = -1;
        ASSERT_TRUE(k.GetKKMNumber(number));
        EXPECT_EQ(number, c.number) << c.bytes;
        EXPECT_EQ(driver::LastError, 0);
    }
    EXPECT_EQ(HexText(reg.frames.back()), "04 06 22 4B 04 84");
}

TEST_F(Reads, PackedDecimalAboveNineRaisesTheConversionError) {
    reg.Load(reg.ram, 0x4B22, Hex("00 00 01 2A"));
    int32_t number = -1;
    EXPECT_THROW(k.GetKKMNumber(number), platform::EConvertError);
    EXPECT_EQ(number, -1);
}

TEST_F(Reads, TapeAndReceiptNumbersAreBigEndianWords) {
    reg.Load(reg.ram, 0x4B20, Hex("01 02"));
    reg.Load(reg.ram, 0x4B3A, Hex("FF FE"));
    int32_t tape = 0, receipt = 0;
    ASSERT_TRUE(k.GetKLNumber(tape));
    ASSERT_TRUE(k.GetCheckNumber(receipt));
    EXPECT_EQ(tape, 258);
    EXPECT_EQ(receipt, 65534);
}

TEST_F(Reads, AddressesComeFromTheProcessMap) {
    driver::SelectMemoryMap(4);
    reg.Load(reg.ram, 0x0C4E, Hex("00 00 00 42"));
    reg.Load(reg.ram, 0x0C4C, Hex("00 07"));
    int32_t number = 0;
    ASSERT_TRUE(k.GetKKMNumber(number));
    EXPECT_EQ(number, 42);
    ASSERT_TRUE(k.GetKLNumber(number));
    EXPECT_EQ(number, 7);
}

TEST_F(Reads, DrawerCash) {
    struct Case {
        Bytes tail; // the last bytes; the others are 0
        double cash;
    };
    const Case cases[] = {
        {{7}, 0.07},
        {{1, 2, 3, 4, 5}, 123.45},
        {{}, 0.0},
        {{12, 3}, 1.23}, // a byte above 9 gives two digits
        {{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 999999999.99},
    };
    for (const auto& c : cases) {
        Bytes bytes(20 - c.tail.size(), 0);
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        reg.Load(reg.ram, 0x53E0, bytes);
        double cash = -1;
        ASSERT_TRUE(k.GetDrawerCash(cash));
        EXPECT_DOUBLE_EQ(cash, c.cash);
    }
    EXPECT_EQ(reg.frames.back()[4], 20); // one read of 20 bytes
}

struct FailedRead {
    const char* name;
    std::function<bool(driver::TZOR100K&)> run;
    std::string readLine;
};

class FailedReads : public Reads, public ::testing::WithParamInterface<FailedRead> {};

TEST_P(FailedReads, ReportTheReadsError) {
    reg.silentFrames = 100;
    bool reported = false;
    k.OnError = [&](driver::TZOR100K*) { reported = true; };
    EXPECT_FALSE(GetParam().run(k));
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_TRUE(reported);
    EXPECT_EQ(TraceAfterOpen(), (Lines{GetParam().readLine, "ERROR (2) Ошибка интерфейса с ККМ."_cp}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedReads,
                         ::testing::Values(FailedRead{"KKMNumber",
                                                      [](auto& k) {
                                                          int32_t n = 0;
                                                          return k.GetKKMNumber(n);
                                                      },
                                                      "ERROR Ошибка чтения внешнего ОЗУ $4B22"_cp},
                                           FailedRead{"KLNumber",
                                                      [](auto& k) {
                                                          int32_t n = 0;
                                                          return k.GetKLNumber(n);
                                                      },
                                                      "ERROR Ошибка чтения внешнего ОЗУ $4B20"_cp},
                                           FailedRead{"CheckNumber",
                                                      [](auto& k) {
                                                          int32_t n = 0;
                                                          return k.GetCheckNumber(n);
                                                      },
                                                      "ERROR Ошибка чтения внешнего ОЗУ $4B3A"_cp},
                                           FailedRead{"DrawerCash",
                                                      [](auto& k) {
                                                          double c = 0;
                                                          return k.GetDrawerCash(c);
                                                      },
                                                      "ERROR Ошибка чтения внешнего ОЗУ $53E0"_cp},
                                           FailedRead{"SlotEJ",
                                                      [](auto& k) {
                                                          int32_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0,
                                                                  g = 0;
                                                          double s = 0;
                                                          bool flag = false;
                                                          return k.GetSlotEJ(2, a, b, c, d, e, f, g, s, flag);
                                                      },
                                                      "ERROR Ошибка чтения РПЗУ $250B"_cp}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Reads, CashModeInItsInitialState) {
    reg.ram[0x47E5] = 5;
    driver::LastError = 26;
    EXPECT_TRUE(k.CheckCashMode());
    EXPECT_EQ(driver::LastError, 0);
    EXPECT_EQ(reg.FrameCommands(), Bytes{0x06});
}

TEST_F(Reads, CashModeElsewhereRequestsWorkMode0) {
    reg.ram[0x47E5] = 4;
    EXPECT_FALSE(k.CheckCashMode());
    EXPECT_EQ(driver::LastError, 6);
    ASSERT_EQ(reg.frames.size(), 2u);
    EXPECT_EQ(HexText(reg.frames[1]), "02 12 00 EB");
    EXPECT_TRUE(TraceAfterOpen().empty());
    // Its result is not used.
    reg.frames.clear();
    reg.deafTo = {0x12};
    EXPECT_FALSE(k.CheckCashMode());
    EXPECT_EQ(driver::LastError, 6);
}

TEST_F(Reads, CashModeReadFailureIsNotReported) {
    reg.silentFrames = 100;
    bool reported = false;
    k.OnError = [&](driver::TZOR100K*) { reported = true; };
    EXPECT_FALSE(k.CheckCashMode());
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_FALSE(reported);
    EXPECT_EQ(TraceAfterOpen(), Lines{"ERROR Ошибка чтения внешнего ОЗУ $47E5"_cp});
}

TEST_F(Reads, ClockByteForByte) {
    line.SetRule({});
    line.AnswerNextWrites({Hex("05"), Hex("E0 07 30 15 09 03 24 12 23 4E")});
    int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    driver::LastError = 2;
    ASSERT_TRUE(k.GetTimeKKM(y, mo, d, h, mi, s));
    EXPECT_EQ((std::vector<int32_t>{y, mo, d, h, mi, s}), (std::vector<int32_t>{23, 12, 24, 9, 15, 30}));
    EXPECT_EQ(driver::LastError, 0);
    auto written = line.Written();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(HexText(written[1]), "03 15 00 07 E0");
    EXPECT_EQ(line.EventsOf(testsupport::LineEvent::Kind::Purge).front().value, 15u);
}

TEST_F(Reads, ClockWithAWrongChecksumInEveryAttempt) {
    reg.clock = {0x30, 0x15, 0x09, 0x03, 0x24, 0x12, 0x23};
    reg.badAnswerChecksums = 100;
    int32_t y = -1, mo = -1, d = -1, h = -1, mi = -1, s = -1;
    bool reported = false;
    k.OnError = [&](driver::TZOR100K*) { reported = true; };
    EXPECT_FALSE(k.GetTimeKKM(y, mo, d, h, mi, s));
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_EQ(reg.frames.size(), 10u);
    EXPECT_FALSE(reported);
    EXPECT_TRUE(TraceAfterOpen().empty());
    EXPECT_EQ((std::vector<int32_t>{y, mo, d, h, mi, s}), std::vector<int32_t>(6, -1));
}

TEST_F(Reads, ClockWithANibbleAboveNineRaises) {
    reg.clock = {0x30, 0x15, 0x09, 0x03, 0x24, 0x1B, 0x23};
    int32_t y = -1, mo = -1, d = -1, h = -1, mi = -1, s = -1;
    EXPECT_THROW(k.GetTimeKKM(y, mo, d, h, mi, s), platform::EConvertError);
    EXPECT_EQ(y, -1); // nothing written
}

class Slots : public Reads {
protected:
    struct Out {
        int32_t oper = 77, section = -1, cashier = -1, disc = -1, hour = -1, minute = -1, credit = -1;
        double sum = -1;
        bool flag = true;
    };
    bool Read(uint16_t slot, Out& o) {
        return k.GetSlotEJ(slot, o.oper, o.section, o.cashier, o.disc, o.hour, o.minute, o.credit, o.sum,
                           o.flag);
    }
    std::vector<uint16_t> EepromAddresses() const {
        std::vector<uint16_t> out;
        for (const auto& f : reg.frames)
            if (f[1] == 0x16)
                out.push_back(uint16_t(f[2] | f[3] << 8));
        return out;
    }
};

TEST_F(Slots, DecodedWithItsTraceLine) {
    reg.Load(reg.eeprom, 0x2516, Hex("02 21 85 00 00 04 D2 14 30 00 3D"));
    Out o;
    ASSERT_TRUE(Read(3, o));
    EXPECT_EQ(o.oper, 2);
    EXPECT_EQ(o.credit, 0);
    EXPECT_FALSE(o.flag);
    EXPECT_EQ(o.cashier, 3);
    EXPECT_EQ(o.section, 1);
    EXPECT_EQ(o.disc, -5);
    EXPECT_DOUBLE_EQ(o.sum, 12.34);
    EXPECT_EQ(o.hour, 14);
    EXPECT_EQ(o.minute, 30);
    EXPECT_EQ(driver::LastError, 0);
    EXPECT_EQ(EepromAddresses(), std::vector<uint16_t>{0x2516});
    EXPECT_EQ(HexText(reg.frames[0]), "04 16 16 25 0B 9F");
    EXPECT_EQ(TraceAfterOpen(),
              Lines{"Slot3:Time=14:30 Oper=2 Cashier=3 Credit=0 Section=1 Sum=12.34 Disc=-5"});
}

TEST_F(Slots, SumWithTheSystemsDecimalSeparator) {
    char saved = platform::Formats().DecimalSeparator;
    platform::Formats().DecimalSeparator = ',';
    reg.Load(reg.eeprom, 0x2500, Hex("02 21 85 00 00 04 D2 14 30 00 3D"));
    Out o;
    bool ok = Read(1, o);
    platform::Formats().DecimalSeparator = saved;
    ASSERT_TRUE(ok);
    EXPECT_EQ(TraceAfterOpen(),
              Lines{"Slot1:Time=14:30 Oper=2 Cashier=3 Credit=0 Section=1 Sum=12,34 Disc=-5"});
}

Bytes WithChecksum(Bytes slot10) {
    uint8_t sum = 0;
    for (uint8_t b : slot10)
        sum = uint8_t(sum + b);
    slot10.push_back(uint8_t(0xFF - sum));
    return slot10;
}

TEST_F(Slots, StatusByteDecoding) {
    struct Case {
        uint8_t status;
        int32_t oper;
        int32_t credit;
        bool flag;
    };
    const Case cases[] = {
        {0x00, 1, 0, false}, {0x02, 2, 0, false},  {0x08, 3, 0, false},
        {0x0A, 4, 0, false}, {0xC2, 2, 1, true},   {0x40, 1, 1, false},
        {0x85, 77, 0, true}, {0x3F, 77, 0, false}, // bits 4-5 ignored
    };
    for (const auto& c : cases) {
        reg.Load(reg.eeprom, 0x2500, WithChecksum({c.status, 0x00, 0x05, 0, 0, 0, 1, 0x09, 0x05, 0x00}));
        Out o;
        ASSERT_TRUE(Read(1, o)) << int(c.status);
        EXPECT_EQ(o.oper, c.oper) << int(c.status);
        EXPECT_EQ(o.credit, c.credit) << int(c.status);
        EXPECT_EQ(o.flag, c.flag) << int(c.status);
        EXPECT_EQ(o.cashier, 1);
        EXPECT_EQ(o.disc, 5);
        EXPECT_DOUBLE_EQ(o.sum, 0.01);
    }
}

TEST_F(Slots, AddressOfEachSlot) {
    for (auto [slot, address] : std::vector<std::pair<uint16_t, uint16_t>>{
             {1, 0x2500}, {3, 0x2516}, {2, 0x250B}, {0, 0x24F5}, {5959, 0x2502}, {65535, 0x24EA}}) {
        reg.frames.clear();
        reg.Load(reg.eeprom, address, Hex("02 21 85 00 00 04 D2 14 30 00 3D"));
        Out o;
        ASSERT_TRUE(Read(slot, o)) << slot;
        EXPECT_EQ(EepromAddresses(), std::vector<uint16_t>{address}) << slot;
    }
}

TEST_F(Slots, AFreeSlotAnswersError11AtTheFirstRead) {
    reg.Load(reg.eeprom, 0x2500, Hex("FF 00 00 00 00 00 00 00 00 00 00")); // checksum not looked at
    Out o;
    bool reported = false;
    k.OnError = [&](driver::TZOR100K*) { reported = true; };
    EXPECT_FALSE(Read(1, o));
    EXPECT_EQ(driver::LastError, 11);
    EXPECT_EQ(EepromAddresses().size(), 1u);
    EXPECT_FALSE(reported);
    EXPECT_TRUE(TraceAfterOpen().empty());
    EXPECT_EQ(o.oper, 77);
}

TEST_F(Slots, AChecksumRightOnlyOnTheThirdRead) {
    Bytes good = Hex("02 21 85 00 00 04 D2 14 30 00 3D");
    Bytes bad = good;
    bad[10] = 0x3E;
    reg.eepromReads = {bad, bad, good};
    Out o;
    ASSERT_TRUE(Read(1, o));
    EXPECT_EQ(EepromAddresses().size(), 3u);
    EXPECT_DOUBLE_EQ(o.sum, 12.34);
    EXPECT_EQ(driver::LastError, 0);
}

TEST_F(Slots, AChecksumWrongThreeTimes) {
    Bytes bad = Hex("02 21 85 00 00 04 D2 14 30 00 3E");
    reg.eepromReads = {bad, bad, bad, bad};
    Out o;
    bool reported = false;
    k.OnError = [&](driver::TZOR100K*) { reported = true; };
    EXPECT_FALSE(Read(1, o));
    EXPECT_EQ(EepromAddresses().size(), 3u);
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_TRUE(reported);
    EXPECT_EQ(TraceAfterOpen(), Lines{"ERROR (2) Ошибка интерфейса с ККМ."_cp});
    EXPECT_EQ(o.sum, -1);
}

TEST_F(Slots, AReadFailingAfterAWrongChecksumIsReported) {
    reg.eepromReads = {Hex("02 21 85 00 00 04 D2 14 30 00 3E")};
    // Only the first EEPROM frame is answered; the second read gets no echo in any attempt.
    reg.deafWhen = [n = 0](const Bytes& f) mutable { return f[1] == 0x16 && ++n > 1; };
    Out o;
    bool reported = false;
    k.OnError = [&](driver::TZOR100K*) { reported = true; };
    EXPECT_FALSE(Read(1, o));
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_TRUE(reported);
    EXPECT_EQ(EepromAddresses().size(), 1u + 10u);
    EXPECT_EQ(TraceAfterOpen(),
              (Lines{"ERROR Ошибка чтения РПЗУ $2500"_cp, "ERROR (2) Ошибка интерфейса с ККМ."_cp}));
    EXPECT_EQ(o.oper, 77);
    EXPECT_EQ(o.sum, -1);
}

TEST_F(Slots, AFreeSlotOnALaterReadEndsTheReads) {
    Bytes bad = Hex("02 21 85 00 00 04 D2 14 30 00 3E");
    reg.eepromReads = {bad, Hex("FF 00 00 00 00 00 00 00 00 00 00")};
    Out o;
    EXPECT_FALSE(Read(1, o));
    EXPECT_EQ(driver::LastError, 11);
    EXPECT_EQ(EepromAddresses().size(), 2u);
}

TEST_F(Slots, ATimeNibbleAboveNineRaises) {
    reg.Load(reg.eeprom, 0x2500, WithChecksum(Hex("02 21 85 00 00 04 D2 1F 30 00")));
    Out o;
    EXPECT_THROW(Read(1, o), platform::EConvertError);
    EXPECT_EQ(o.sum, -1);
    EXPECT_TRUE(TraceAfterOpen().empty());
}

} // namespace
} // namespace drivertest
