// The register's side of a receipt, spoken to byte by byte: states of the status answer, what it
// takes, what it prints, its purchase memory, its printing time and its faults.
#include "SimHost.h"
#include "platform/Text.h"
#include "zorsim/Commands.h"

using namespace simtest;
using namespace platform::literals;
using sim::Register;
namespace State = sim::State;
namespace Command = sim::Command;

namespace {

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Speaks to register 0 through the line. Since the line works on reg itself, a test can set faults
// and times on reg.receipt between two frames and read there what the register recorded.
class Dialogue : public SimHost {
protected:
    // Puts a fresh register in place before attaching it. Every test calls this first, because the
    // base SetUp only opens the port and attaches nothing.
    void Use(Register r) {
        reg = std::move(r);
        line.Attach(reg);
    }
    // One exchange with register 0; the answer's data (without L and K'), or the bare echo.
    Bytes Send(uint8_t command, const Bytes& data = {}) {
        Bytes frame = sim::RequestFrame(command, data);
        Bytes got = Exchange(0, frame);
        // A register that takes a frame echoes its last byte, the checksum. Silence or another
        // byte gives an empty result, which the tests read as "not echoed".
        if (got.empty() || got[0] != frame.back())
            return {};
        // What came back is echo, length, data, checksum: F0 01 00 FE gives {00}. A bare echo
        // gives that one byte, so a single byte in the result can be either an answer's data or
        // the echo.
        return got.size() > 2 ? Bytes(got.begin() + 2, got.end() - 1) : Bytes{got[0]};
    }
    bool Echoed(uint8_t command, const Bytes& data = {}) { return !Send(command, data).empty(); }
    // at(0) throws when the status went unanswered, which fails the test instead of reading from
    // an empty result.
    uint8_t StateNow() { return Send(Command::Status).at(0); }

    // A failed ASSERT leaves only this helper, not the test that called it; the same holds for
    // Key, Header and Sell.
    void Article() { ASSERT_TRUE(Echoed(Command::ArticleCode, Text("000000000001"))); }
    // Announces an article code before the key. A test that needs the bare key sends KeyTransit
    // itself.
    void Key(uint8_t key) {
        Article();
        ASSERT_TRUE(Echoed(Command::KeyTransit, {key}));
    }
    // A narrow sale line; quantity as sent with its decimals, when given.
    Bytes Line(const std::string& name, uint32_t kopecks, char department, int32_t quantity = 0,
               uint8_t decimals = 0) {
        std::string n = name;
        // Pads a short name with spaces to the fixed 18 characters and cuts a longer one.
        n.resize(18, ' ');
        // The sum goes as four bytes, high byte first, and the department as a digit character:
        // '3' is department 3. That makes 23 bytes without a quantity and 28 with one.
        Bytes data = Concat({Text(n),
                             {uint8_t(kopecks >> 24), uint8_t(kopecks >> 16), uint8_t(kopecks >> 8),
                              uint8_t(kopecks), uint8_t(department)}});
        // Zero decimals mean no quantity part, the form the Article command takes. A quantity
        // needs ArticleWithQuantity, with 1.5 sent as 1500 and 3 decimals.
        if (decimals)
            data = Concat({data,
                           {uint8_t(quantity >> 24), uint8_t(quantity >> 16), uint8_t(quantity >> 8),
                            uint8_t(quantity), decimals}});
        return data;
    }
    // The title must fill the model's line width, 18 characters on the narrow models and 24 on the
    // wide one.
    void Header(const std::string& title, std::size_t width = 18) {
        std::string t = title;
        t.resize(width, ' ');
        ASSERT_TRUE(Echoed(Command::HeaderFooter, Concat({{1, 0}, Text(t), {0}})));
    }
    // One whole sale line in the order the register demands: announce the code, send the line once
    // it is requested, then confirm it. The state is checked between the steps, so a line that was
    // echoed but not taken fails here and not later at the total.
    void Sell(const Bytes& line, uint8_t command = Command::Article) {
        Article();
        ASSERT_EQ(StateNow(), State::ArticleRequested);
        ASSERT_TRUE(Echoed(command, line));
        ASSERT_EQ(StateNow(), State::LineTaken);
        ASSERT_TRUE(Echoed(Command::Sanction));
    }

    Register reg = Register::OfModel(7, 0);
};

TEST_F(Dialogue, ArticleRequestedTakenAndConfirmed) {
    Use(Register::OfModel(7, 0));
    ASSERT_TRUE(Echoed(Command::WorkMode, {2}));
    Header("SHOP");
    EXPECT_EQ(StateNow(), State::InReceipt);
    Article();
    // State 2 with the article code the host announced.
    Bytes status = Send(Command::Status);
    EXPECT_EQ(status, Concat({{2, 0, 0, 0x10}, Text("000000000001")}));
    ASSERT_TRUE(Echoed(Command::ArticleWithQuantity, Line("MILK", 1234, '3', 1500, 3)));
    // State 7 with the line's sum in kopecks: 12.34 x 1.5 = 18.51.
    EXPECT_EQ(Send(Command::Status), (Bytes{7, 1, 0, 3, 0, 0, 0x00, 0x00, 0x07, 0x3B}));
    ASSERT_TRUE(Echoed(Command::Sanction));
    EXPECT_EQ(StateNow(), State::InReceipt);

    Key(sim::Key::Total);
    EXPECT_EQ(StateNow(), State::AtTotal);
    Key(sim::Key::Print);
    Bytes closed = Send(Command::Status);
    // The closed state has the longest answer: the receipt number is in byte 1 and the total in
    // bytes 11 to 14, where 0x073B is 1851 kopecks.
    ASSERT_EQ(closed.size(), 19u);
    EXPECT_EQ(closed[0], State::Closed);
    EXPECT_EQ(closed[1], 43); // the receipt number
    EXPECT_EQ(Bytes(closed.begin() + 11, closed.begin() + 15), (Bytes{0, 0, 0x07, 0x3B}));

    ASSERT_EQ(reg.receipt.receipts.size(), 1u);
    const sim::Receipt& r = reg.receipt.receipts[0];
    EXPECT_EQ(r.lines[0].quantity, 1500);
    EXPECT_EQ(r.lines[0].department, 3);
    EXPECT_EQ(r.total, 1851);
    EXPECT_EQ(reg.CheckNumber(), 43);
    EXPECT_EQ(r.Text(), (std::vector<std::string>{"SHOP", "MILK", "  1.500 x 12.34 = 18.51  ОТД 3"_cp,
                                                  "ИТОГ 18.51"_cp, "НАЛИЧНЫМИ"_cp, "ЧЕК N 43"_cp}));
    // The journal got its slot, the drawer its cash.
    EXPECT_EQ(reg.Eeprom()[Register::JournalSlotAddress(1)], 0x00);
    // The last six of the 20 drawer digits read 125301: the 123450 the drawer starts with plus the
    // receipt's 1851.
    EXPECT_EQ(reg.Peek(reg.Ram(), uint16_t(reg.CellsInUse().drawerCash + 14), 6), (Bytes{1, 2, 5, 3, 0, 1}));
}

TEST_F(Dialogue, ArticlesAreTakenOnlyWhenAskedForAndInTheModelsLayout) {
    Use(Register::OfModel(1, 0));
    ASSERT_TRUE(Echoed(Command::WorkMode, {2}));
    Header("X");
    // Not asked for: echoed, nothing taken.
    ASSERT_TRUE(Echoed(Command::Article, Line("MILK", 100, '1')));
    EXPECT_EQ(StateNow(), State::InReceipt);
    // A wide line on a narrow model is not even echoed.
    Article();
    // One byte more than the 23 of a narrow line gives the 24 of a wide one. The refusal leaves
    // the request open, as the next check shows.
    EXPECT_FALSE(Echoed(Command::Article, Concat({Line("MILK", 100, '1'), {0}})));
    EXPECT_EQ(StateNow(), State::ArticleRequested);
    // Out of work mode 2 an article code opens no request.
    ASSERT_TRUE(Echoed(Command::WorkMode, {0}));
    // Sent bare, because Key would announce an article code first, and that is what the following
    // step tries out.
    ASSERT_TRUE(Echoed(Command::KeyTransit, {sim::Key::Zero}));
    Article();
    EXPECT_EQ(StateNow(), State::InReceipt);
    EXPECT_TRUE(reg.receipt.open->lines.empty());
}

// On the wide model a cashless close takes two steps: the close is accepted with 0x01, but the
// receipt is recorded only after the sanction. Before the total the same close is answered with
// 0x00.
TEST_F(Dialogue, WideCashlessCloseAwaitsItsSanction) {
    Use(Register::OfModel(10, 0));
    ASSERT_TRUE(Echoed(Command::WorkMode, {2}));
    Header("SHOP", 24);
    // A wide line has 18 characters of name, a five-byte sum (0x04D2 is 1234) and the department
    // as a number counted from 0, so the 2 sent here is department 3.
    Bytes wide = Concat({Text("MILK              "), {0, 0, 0, 0x04, 0xD2, 2}});
    Sell(wide);
    // The narrow close is not the wide model's; before the total the close is refused.
    EXPECT_TRUE(Send(Command::CashlessClose).empty());
    Bytes close = Concat({{1}, Text(std::string(24, ' '))});
    EXPECT_EQ(Send(Command::CashlessClose, close), Bytes{0x00});
    Key(sim::Key::Total);
    EXPECT_EQ(Send(Command::CashlessClose, close), Bytes{0x01});
    EXPECT_EQ(StateNow(), State::CloseSanction);
    EXPECT_TRUE(reg.receipt.receipts.empty());
    ASSERT_TRUE(Echoed(Command::Sanction));
    EXPECT_EQ(StateNow(), State::Closed);
    ASSERT_EQ(reg.receipt.receipts.size(), 1u);
    EXPECT_TRUE(reg.receipt.receipts[0].cashless);
    EXPECT_EQ(reg.receipt.receipts[0].lines[0].department, 3);
    EXPECT_EQ(reg.receipt.receipts[0].header[0].size(), 24u);
}

// The discount is rounded line by line: 5% of 1234 is 61.7 and becomes 62, 5% of 1250 is 62.5 and
// becomes 63. Together that is 125, while 5% of the whole 2484 would round to 124.
TEST_F(Dialogue, DiscountAndReturn) {
    Use(Register::OfModel(7, 0));
    ASSERT_TRUE(Echoed(Command::WorkMode, {2}));
    Header("SHOP");
    Sell(Line("A", 1234, '1'));
    Sell(Line("B", 1250, '2'));
    // The percentage is packed decimal, so 0x05 is 5; 0x5A below has a half-byte that is no
    // decimal digit.
    EXPECT_EQ(Send(Command::Discount, {0x00, 0x05}), Bytes{0x05});
    EXPECT_TRUE(Send(Command::Discount, {0x00, 0x5A}).empty()); // not packed decimal
    Key(sim::Key::Total);
    EXPECT_TRUE(Send(Command::Discount, {0x01, 0x05}).empty()); // too late
    Key(sim::Key::Print);
    const sim::Receipt& r = reg.receipt.receipts.at(0);
    EXPECT_EQ(r.discount, -5);
    EXPECT_EQ(r.lines[0].discount, -62);
    EXPECT_EQ(r.lines[1].discount, -63);
    EXPECT_EQ(r.total, 1234 + 1250 - 125);

    Header("SHOP");
    // The return key comes after the header and before the first line, and turns the whole receipt
    // into a return.
    Key(sim::Key::Return);
    Sell(Line("A", 15000, '1'));
    Key(sim::Key::Total);
    Key(sim::Key::Print);
    EXPECT_TRUE(reg.receipt.receipts.at(1).isReturn);
    EXPECT_EQ(reg.receipt.receipts.at(1).Text()[1], "ВОЗВРАТ"_cp);
    // A return takes cash out of the drawer: 123450 + 2359 - 15000 = 110809.
    EXPECT_EQ(reg.Peek(reg.Ram(), uint16_t(reg.CellsInUse().drawerCash + 14), 6), (Bytes{1, 1, 0, 8, 0, 9}));
}

// Printing lasts the base plus one sale line, 3000 + 1000 = 4000 ms. Meanwhile the register still
// answers its address and the status command, but does not even echo a memory read.
TEST_F(Dialogue, MemoryReadsGoUnansweredWhileItPrints) {
    Use(Register::OfModel(7, 0));
    reg.receipt.printTimeBase = 3000;
    reg.receipt.printTimePerLine = 1000;
    ASSERT_TRUE(Echoed(Command::WorkMode, {2}));
    Header("SHOP");
    Sell(Line("A", 100, '1'));
    Key(sim::Key::Total);
    Key(sim::Key::Print);
    EXPECT_FALSE(Echoed(Command::ReadRam, {0, 0, 1}));
    EXPECT_FALSE(Echoed(Command::ReadEeprom, {0, 0x25, 1}));
    EXPECT_EQ(StateNow(), State::Closed); // the status is answered
    // 3990 and not 3999, because the exchanges take time too, two polls each. About 7 ms have
    // passed since the print key, so the next read reaches the register near 3998, still within
    // the 4000.
    clock.Advance(3990);
    EXPECT_FALSE(Echoed(Command::ReadRam, {0, 0, 1}));
    clock.Advance(10);
    EXPECT_TRUE(Echoed(Command::ReadRam, {0, 0, 1}));
}

// The reset key annuls the receipt instead of recording it, so the print key after it finds
// nothing to close and adds no receipt.
TEST_F(Dialogue, ResetKeyDropsTheOpenReceipt) {
    Use(Register::OfModel(8, 0));
    ASSERT_TRUE(Echoed(Command::WorkMode, {2}));
    Header("SHOP");
    Sell(Line("A", 100, '1'));
    Key(sim::Key::Reset);
    EXPECT_EQ(StateNow(), State::Idle);
    EXPECT_FALSE(reg.receipt.open);
    EXPECT_EQ(reg.receipt.annulled, 1);
    Key(sim::Key::Print); // nothing to print
    EXPECT_TRUE(reg.receipt.receipts.empty());
    EXPECT_EQ(reg.keys.size(), 2u); // the base command still records every key
}

// Work mode 0 on the two registers the protocol allows: one keeps the receipt at its total, the
// other drops it and then, idle, reports the state of a closed receipt. A receipt that has left its
// total is kept by both.
class WorkModeZero : public Dialogue, public testing::WithParamInterface<bool> {};

// The parameter is dropsOnWorkModeZero. The same dialogue runs on both registers, and what the
// print key yields after the return to work mode 2 shows whether the receipt was still there.
TEST_P(WorkModeZero, KeepsOrDropsTheReceiptAtItsTotal) {
    const bool drops = GetParam();
    Use(Register::OfModel(8, 0));
    reg.receipt.dropsOnWorkModeZero = drops;
    // No receipt has been made yet, still the dropping register reports a closed one whenever it
    // is idle.
    EXPECT_EQ(StateNow(), drops ? State::Closed : State::Idle);
    ASSERT_TRUE(Echoed(Command::WorkMode, {2}));
    Header("SHOP");
    Sell(Line("A", 100, '1'));
    Key(sim::Key::Total);
    ASSERT_TRUE(Echoed(Command::WorkMode, {0}));
    EXPECT_EQ(bool(reg.receipt.open), !drops);
    EXPECT_EQ(reg.receipt.annulled, drops ? 1 : 0);
    EXPECT_EQ(StateNow(), drops ? State::Closed : State::AtTotal);
    ASSERT_TRUE(Echoed(Command::WorkMode, {2}));
    Key(sim::Key::Print);
    EXPECT_EQ(reg.receipt.receipts.size(), drops ? 0u : 1u);

    // A slow close goes on through work mode 0 on both.
    Header("SHOP");
    Sell(Line("B", 200, '1'));
    Key(sim::Key::Total);
    // Set only now, so that the first close was immediate. From here the print key starts a close
    // that takes 1000 ms, and work mode 0 arrives in the middle of it.
    reg.receipt.closeTime = 1000;
    Key(sim::Key::Print);
    ASSERT_TRUE(Echoed(Command::WorkMode, {0}));
    EXPECT_EQ(StateNow(), State::Closing);
    clock.Advance(1000);
    EXPECT_EQ(StateNow(), State::Closed);
    // The second receipt is recorded on both registers; the first only where it was kept, hence 1
    // against 2.
    EXPECT_EQ(reg.receipt.receipts.size(), drops ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Registers, WorkModeZero, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Drops" : "Keeps"; });

// The count and the records change with each line taken, before the receipt is closed. A reset
// sets the count back to 0, and a new header starts it afresh even when the previous receipt was
// never closed.
TEST_F(Dialogue, PurchaseMemoryOfModel2Firmware1001) {
    Use(Register::OfModel(2, 0));
    // The addresses read below are checked for this firmware, so a change in the model table must
    // stop the test here.
    ASSERT_EQ(reg.Row().version, 0x1001);
    ASSERT_TRUE(Echoed(Command::WorkMode, {2}));
    Header("SHOP");
    Sell(Line("A", 1234, '1'));
    Sell(Line("B", 10000, '2', 150, 2), Command::ArticleWithQuantity);
    EXPECT_EQ(reg.Peek(reg.Ram(), sim::PurchaseCountAddress, 1), Bytes{2});
    // A line without a quantity puts its sum in the first field with 2 decimals, 0x04D2 for 12.34,
    // and leaves the second field zero.
    EXPECT_EQ(reg.Peek(reg.Ram(), sim::PurchasesAddress, 9), (Bytes{0, 0, 0x04, 0xD2, 2, 0, 0, 0, 0}));
    // Records are 30 bytes apart. With a quantity the first field holds it, 0x96 for 150 with 2
    // decimals, and the second field holds the price, 0x2710 for 10000.
    EXPECT_EQ(reg.Peek(reg.Ram(), sim::PurchasesAddress + 30, 9),
              (Bytes{0, 0, 0, 0x96, 2, 0, 0, 0x27, 0x10}));
    Key(sim::Key::Reset);
    EXPECT_EQ(reg.Peek(reg.Ram(), sim::PurchaseCountAddress, 1), Bytes{0});

    // With these faults the cells are one too high: the count reads 2 after one line, and the
    // record ends in D3 where 1234 gives D2.
    reg.receipt.faults.purchaseCountDiffers = 1;
    reg.receipt.faults.purchaseRecordDiffers = 1;
    Header("SHOP");
    Sell(Line("A", 1234, '1'));
    EXPECT_EQ(reg.Peek(reg.Ram(), sim::PurchaseCountAddress, 1), Bytes{2});
    EXPECT_EQ(reg.Peek(reg.Ram(), sim::PurchasesAddress, 4), (Bytes{0, 0, 0x04, 0xD3}));
    Header("SHOP"); // the faults struck one receipt each
    Sell(Line("A", 1234, '1'));
    EXPECT_EQ(reg.Peek(reg.Ram(), sim::PurchaseCountAddress, 1), Bytes{1});
    EXPECT_EQ(reg.Peek(reg.Ram(), sim::PurchasesAddress, 4), (Bytes{0, 0, 0x04, 0xD2}));
}

// Each counted fault is used up by one event, and the same step succeeds when it is repeated;
// neverCloses stays on.
TEST_F(Dialogue, Faults) {
    Use(Register::OfModel(1, 0));
    reg.receipt.faults.linesNotTaken = 1;
    reg.receipt.faults.closesRefused = 1;
    ASSERT_TRUE(Echoed(Command::WorkMode, {2}));
    Header("SHOP");
    Article();
    ASSERT_TRUE(Echoed(Command::Article, Line("A", 100, '1')));
    // The line was echoed like a good one; only the state tells that it was not taken. Sell then
    // announces the article again and sends the line anew.
    EXPECT_EQ(StateNow(), State::LineNotTaken);
    Sell(Line("A", 100, '1'));
    Key(sim::Key::Total);
    EXPECT_EQ(Send(Command::CashlessClose), Bytes{0x00});
    // This model closes at once on the accepted answer, with no sanction in between, unlike the
    // wide one.
    EXPECT_EQ(Send(Command::CashlessClose), Bytes{0x01});
    EXPECT_EQ(StateNow(), State::Closed);
    EXPECT_EQ(reg.receipt.receipts.at(0).lines.size(), 1u);

    reg.receipt.faults.neverCloses = true;
    Header("SHOP");
    Sell(Line("A", 100, '1'));
    Key(sim::Key::Total);
    Key(sim::Key::Print);
    // The print key is echoed, but the receipt stays at its total and the count stays at the one
    // closed before.
    EXPECT_EQ(StateNow(), State::AtTotal);
    EXPECT_EQ(reg.receipt.receipts.size(), 1u);
}

// The first free slot takes the next receipt: with three filled it is the fourth, and its sum of
// 100 kopecks stands in the four bytes after the first three.
TEST_F(Dialogue, JournalFillsUp) {
    Use(Register::OfModel(1, 0));
    sim::FillJournal(reg, 3);
    EXPECT_NE(reg.Eeprom()[Register::JournalSlotAddress(3)], 0xFF);
    EXPECT_EQ(reg.Eeprom()[Register::JournalSlotAddress(4)], 0xFF);
    ASSERT_TRUE(Echoed(Command::WorkMode, {2}));
    Header("SHOP");
    Sell(Line("A", 100, '1'));
    Key(sim::Key::Total);
    Key(sim::Key::Print);
    EXPECT_EQ(reg.Peek(reg.Eeprom(), Register::JournalSlotAddress(4), 7),
              (Bytes{0x00, 0x01, 0x00, 0, 0, 0, 100}));
}

} // namespace
