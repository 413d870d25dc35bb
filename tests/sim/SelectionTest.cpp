// The register side of the selection: status bytes, several registers, selection faults.
#include "SimHost.h"

using namespace simtest;
using sim::Fault;
using sim::FaultKind;
using sim::Register;

namespace {

// Register number 5, left unattached: each test that wants it on the line attaches it first.
class Selection : public SimHost {
protected:
    Register five = Register::OfModel(7, 5);
};

// All 16 numbers are tried with two registers on the line, and the others must draw no answer.
// Only address bytes are sent, so the log index equals the number, and -1 marks an address nobody
// answered.
TEST_F(Selection, OnlyTheAddressedRegisterAnswersWithItsNumber) {
    Register three = Register::OfModel(7, 3), seven = Register::OfModel(1, 7);
    line.Attach(three);
    line.Attach(seven);
    for (uint8_t n = 0; n < 16; ++n) {
        Address(n);
        Bytes expected = n == 3 || n == 7 ? Bytes{n} : Bytes{};
        EXPECT_EQ(Receive(), expected) << int(n);
    }
    EXPECT_EQ(line.Addresses().size(), 16u);
    EXPECT_EQ(line.Log()[3].answeredBy, 3);
    EXPECT_EQ(line.Log()[4].answeredBy, -1);
}

// The faults queue up and each lasts for its count: two answers with bit 6 (0x40 + 5 = 0x45), one
// with bit 7 (0x80 + 5 = 0x85), then the bare number.
TEST_F(Selection, NotReadyAndRefusalSetBitsSixAndSeven) {
    line.Attach(five);
    five.AddFault({FaultKind::NotReady, 2});
    five.AddFault({FaultKind::Refuse, 1});
    Bytes seen;
    for (int i = 0; i < 4; ++i) {
        Address(5);
        Bytes b = Receive();
        ASSERT_EQ(b.size(), 1u);
        seen.push_back(b[0]);
    }
    EXPECT_EQ(seen, (Bytes{0x45, 0x45, 0x85, 0x05}));
}

// A selection lasts for one frame, and only after the bare number. After 0x45 or 0x85 the frame
// gets neither echo nor answer, so a host has to address the register again.
TEST_F(Selection, OnlyAReadyAnswerLetsTheFrameThrough) {
    line.Attach(five);
    const Bytes status = {0x01, 0x0E, 0xF0};
    five.AddFault({FaultKind::NotReady, 1});
    Address(5);
    EXPECT_EQ(Receive(), Bytes{0x45});
    Frame(status);
    EXPECT_EQ(Receive(), Bytes{}) << "not ready: the frame is not taken";
    five.AddFault({FaultKind::Refuse, 1});
    Address(5);
    EXPECT_EQ(Receive(), Bytes{0x85});
    Frame(status);
    EXPECT_EQ(Receive(), Bytes{});
    Address(5);
    Receive();
    Frame(status);
    EXPECT_EQ(Receive(), (Bytes{0xF0, 0x01, 0x00, 0xFE}));
    Frame(status);
    EXPECT_EQ(Receive(), Bytes{}) << "each frame needs its own selection";
}

TEST_F(Selection, ScriptedStatusBytesComeFirst) {
    line.Attach(five);
    // A scripted byte goes out as it is, even a 6 from register 5, and is used once.
    five.ScriptStatusBytes({0x06});
    Address(5);
    EXPECT_EQ(Receive(), Bytes{0x06});
    Address(5);
    EXPECT_EQ(Receive(), Bytes{0x05});
}

TEST_F(Selection, ASilentRegisterAnswersNothingForItsCount) {
    line.Attach(five);
    five.AddFault({FaultKind::Silence, 2});
    Address(5);
    EXPECT_EQ(Receive(), Bytes{});
    Address(5);
    EXPECT_EQ(Receive(), Bytes{});
    Address(5);
    EXPECT_EQ(Receive(), Bytes{5});
}

TEST_F(Selection, AnAddressCutsAFrameShort) {
    line.Attach(five);
    Address(5);
    Receive();
    // The length byte 4 promises more than the one byte that follows it, so the register is still
    // waiting when the address arrives. The log keeps the two bytes as an incomplete entry between
    // the two addresses.
    Frame({0x04, 0x06});
    Address(5);
    EXPECT_EQ(Receive(), Bytes{5});
    ASSERT_EQ(line.Log().size(), 3u);
    EXPECT_FALSE(line.Log()[1].complete);
    EXPECT_EQ(line.Log()[1].bytes, (Bytes{0x04, 0x06}));
}

} // namespace
