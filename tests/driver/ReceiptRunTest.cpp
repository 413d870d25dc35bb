// Whole receipts through the driver against the simulated register: what it printed, the frames
// it took and the trace, on the virtual clock.
#include "SimFixture.h"
#include "driver/Check.h"
#include "driver/DriverState.h"
#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "tracelog/TraceLog.h"
#include "zorsim/Register.h"

#include <functional>
#include <memory>

namespace drivertest {
namespace {

using driver::Money;
using driver::TCheck;
using driver::TSaleSlot;
using driver::TZOR100K;
using Lines = std::vector<std::string>;

TSaleSlot Sale(std::string name, const char* price, const char* quantity, int32_t department) {
    return TSaleSlot{std::move(name), Money::Parse(price), Money::Parse(quantity), department};
}

std::string Padded(const std::string& text, std::size_t width = 18) {
    return text + std::string(width - text.size(), ' ');
}

class ReceiptRun : public SimDriverTest {
protected:
    // A register of the model, connected, with a clean log.
    void Start(int model) { Start(sim::Register::OfModel(model)); }
    void Start(sim::Register r) {
        if (reg) {
            *reg = std::move(r); // the line keeps the one it has
            k.Disconnect();
            ASSERT_TRUE(k.Connect());
        } else {
            reg = std::make_unique<sim::Register>(std::move(r));
            ASSERT_TRUE(ConnectTo(*reg, k));
        }
        k.OnProgress = [this](TZOR100K*, int32_t value) {
            progress.push_back(value);
            Lines trace = NewTraceLines();
            progressAfter.push_back(trace.empty() ? "" : trace.back());
        };
        progress.clear();
        progressAfter.clear();
        ForgetWhatHappened();
    }
    // The three lines of the sample receipt, with header and footer.
    void FillSample() {
        check.ClearSales();
        ASSERT_TRUE(check.AddSale(Sale("MILK", "12.34", "1", 1)));
        ASSERT_TRUE(check.AddSale(Sale("BREAD", "2.50", "2", 2)));
        ASSERT_TRUE(check.AddSale(Sale("CHEESE", "100.00", "0.125", 3)));
        check.ClearTitle();
        ASSERT_TRUE(check.AddTitleLine("SHOP"));
        check.ClearBottom();
        ASSERT_TRUE(check.AddBottomLine("THANK YOU"));
    }
    // Key codes the register was sent with a key transit, in order (pairs as their first key).
    Bytes Keys() const {
        Bytes out;
        for (const Bytes& key : reg->keys)
            if (!key.empty())
                out.push_back(key[0]);
        return out;
    }
    // The trace without the frame lines of the article answers.
    Lines RunTrace() const {
        Lines out;
        for (const std::string& l : NewTraceLines())
            if (l.rfind("AnswerOnPLU", 0) != 0)
                out.push_back(l);
        return out;
    }
    const std::vector<sim::Receipt>& Printed() const { return reg->receipt.receipts; }

    std::unique_ptr<sim::Register> reg;
    TZOR100K k;
    TCheck& check = *k.Check;
    std::vector<int32_t> progress;
    Lines progressAfter; // the trace line written last before each progress value
};

TEST_F(ReceiptRun, SaleWithDiscountOnModel7) {
    Start(7);
    FillSample();
    ASSERT_TRUE(check.SetCash(50));
    ASSERT_TRUE(check.SetDiscount(-5));
    EXPECT_DOUBLE_EQ(check.Total, 28.34);
    driver::LastError = 5;

    ASSERT_TRUE(check.Print(true));
    EXPECT_EQ(driver::LastError, 0);

    ASSERT_EQ(Printed().size(), 1u);
    const sim::Receipt& r = Printed()[0];
    EXPECT_EQ(r.header, Lines{Padded("SHOP")});
    EXPECT_EQ(r.footer, Lines{Padded("THANK YOU")});
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0].name, Padded("MILK"));
    EXPECT_EQ(r.lines[0].price, 1234);
    EXPECT_EQ(r.lines[0].quantity, 1000);
    EXPECT_FALSE(r.lines[0].withQuantity);
    EXPECT_EQ(r.lines[0].department, 1);
    EXPECT_EQ(r.lines[1].quantity, 2000);
    EXPECT_EQ(r.lines[1].department, 2);
    EXPECT_EQ(r.lines[2].quantity, 125);
    EXPECT_EQ(r.lines[2].sum, 1250);
    EXPECT_EQ(r.lines[2].department, 3);
    EXPECT_EQ(r.discount, -5);
    EXPECT_EQ(r.DiscountAmount(), -150);
    EXPECT_EQ(r.total, 2834);
    EXPECT_FALSE(r.cashless);
    EXPECT_FALSE(r.isReturn);
    EXPECT_EQ(r.number, 43);
    EXPECT_EQ(reg->receipt.annulled, 0);

    // Model 7 gets no keyboard reset: the keys are the total and the print key.
    EXPECT_EQ(Keys(), (Bytes{22, 31}));
    EXPECT_EQ(progress, (std::vector<int32_t>{0, 33, 66, 100}));
    // A line's progress comes before its trace line, the last after the total key.
    ASSERT_EQ(progressAfter.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(progressAfter[std::size_t(i)].rfind("AnswerOnPLU", 0), 0u) << progressAfter[std::size_t(i)];
    EXPECT_EQ(progressAfter[3], "Переход в состояние ИТОГ"_cp);
    EXPECT_EQ(RunTrace(), (Lines{"Добавлена покупка 1"_cp, "Добавлена покупка 2"_cp, "Добавлена покупка 3"_cp,
                                 "Добавлена скидка -5"_cp, "Переход в состояние ИТОГ"_cp, "Вывод чека"_cp,
                                 "Ожидание вывода чека на кассе"_cp, "Чек закрыт на кассе"_cp,
                                 "Вывод чека завершен"_cp}));
    EXPECT_TRUE(tracelog::TraceEnabled);

    // The buffer is ready for the next receipt; header and footer stay.
    EXPECT_EQ(check.Count, 0);
    EXPECT_EQ(check.Cash, 0);
    EXPECT_EQ(check.Discount, 0);
    EXPECT_EQ(check.Total, 0);
    EXPECT_EQ(check.TitleCount, 1);
    EXPECT_EQ(check.BottomCount, 1);
    EXPECT_EQ(reg->workMode, 0);
    // The drawer took the cash.
    double drawer = 0;
    ASSERT_TRUE(k.GetDrawerCash(drawer));
    EXPECT_DOUBLE_EQ(drawer, 1234.50 + 28.34);
}

TEST_F(ReceiptRun, ReturnOnModel1) {
    Start(1);
    ASSERT_TRUE(check.AddSale(Sale("MILK", "150.00", "1", 4)));
    ASSERT_TRUE(check.SetDiscount(-10));
    check.SetReturn(true);
    ASSERT_TRUE(check.Print(true));
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_TRUE(Printed()[0].isReturn);
    EXPECT_EQ(Printed()[0].discount, 0); // no discount on a return
    EXPECT_EQ(Printed()[0].total, 15000);
    EXPECT_EQ(Keys(), (Bytes{17, 22, 31}));
    Lines trace = RunTrace();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace[0], "Чек возврата"_cp);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "Добавлена скидка -10"_cp), 0);
    double drawer = 0;
    ASSERT_TRUE(k.GetDrawerCash(drawer));
    EXPECT_DOUBLE_EQ(drawer, 1234.50 - 150.00);

    // A return above the drawer cash is refused before anything is entered.
    ForgetWhatHappened();
    ASSERT_TRUE(check.AddSale(Sale("TV", "1084.51", "1", 1)));
    check.SetReturn(true);
    EXPECT_FALSE(check.Print(true));
    EXPECT_EQ(driver::LastError, 19);
    EXPECT_EQ(check.Count, 1);
    EXPECT_TRUE(FramesOf(sim::Command::HeaderFooter).empty());
    EXPECT_EQ(RunTrace().back(), "ERROR (19) Недостаточно наличных в кассе."_cp);

    // The same sum as a sale: the drawer is not read.
    ForgetWhatHappened();
    check.SetReturn(false);
    EXPECT_TRUE(check.Print(true));
    auto reads = FramesOf(sim::Command::ReadRam);
    uint16_t drawerCash = driver::MemoryMap.AddrDrawerCash;
    EXPECT_EQ(std::count_if(reads.begin(), reads.end(),
                            [drawerCash](const Bytes& f) { return (f[2] | f[3] << 8) == drawerCash; }),
              0);
}

TEST_F(ReceiptRun, HeaderOnlyReceipt) {
    Start(8);
    ASSERT_TRUE(check.AddTitleLine("SHOP"));
    ASSERT_TRUE(check.AddBottomLine("BYE"));
    ASSERT_TRUE(check.SetDiscount(5));
    ASSERT_TRUE(check.Print(true));
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_TRUE(Printed()[0].lines.empty());
    EXPECT_EQ(Printed()[0].header, Lines{Padded("SHOP")});
    EXPECT_EQ(Printed()[0].footer, Lines{Padded("BYE")});
    EXPECT_EQ(Printed()[0].total, 0);
    // Model 8 resets the keyboard; then straight to the total and the print key.
    EXPECT_EQ(Keys(), (Bytes{23, 23, 22, 31}));
    EXPECT_TRUE(FramesOf(sim::Command::Discount).empty());
    EXPECT_TRUE(FramesOf(sim::Command::ArticleWithQuantity).empty());
    // The only sanction is the one after the close.
    EXPECT_EQ(FramesOf(sim::Command::Sanction).size(), 1u);
    EXPECT_EQ(progress, std::vector<int32_t>{100});
}

TEST_F(ReceiptRun, KeyboardResetAndCashModeTestByModel) {
    for (int model = 1; model <= 11; ++model) {
        Start(sim::Register::OfModel(model));
        ASSERT_TRUE(check.AddTitleLine("SHOP"));
        uint32_t begun = clock.TickCount();
        ASSERT_TRUE(check.Print(true)) << model;
        // The keys pressed before the header and footer.
        Bytes reset;
        const sim::LoggedFrame* lastKey = nullptr;
        const sim::LoggedFrame* firstRead = nullptr;
        for (const sim::LoggedFrame& f : simLine.Log()) {
            if (f.parity != sim::Parity::Space || f.bytes.size() < 3)
                continue;
            if (f.bytes[1] == sim::Command::HeaderFooter)
                break;
            if (f.bytes[1] == sim::Command::KeyTransit && !firstRead) {
                reset.push_back(f.bytes[2]);
                lastKey = &f;
            }
            if (f.bytes[1] == sim::Command::ReadRam && !firstRead)
                firstRead = &f;
        }
        Bytes expected = model == 1 || model == 7                  ? Bytes{}
                         : model == 5 || model == 6 || model >= 10 ? Bytes{0, 0}
                                                                   : Bytes{23, 23};
        EXPECT_EQ(reset, expected) << model;
        // Every model pauses 100 ms before the readiness checks, also those that press nothing.
        ASSERT_NE(firstRead, nullptr) << model;
        uint32_t resetDone = lastKey ? lastKey->tick : begun;
        EXPECT_GE(firstRead->tick - resetDone, 100u) << model;
        EXPECT_LT(firstRead->tick - resetDone, 110u) << model;
        // The readiness checks begin with the cash mode on the models that report it.
        bool cashMode = model != 3 && model != 4 && model != 8 && model != 9;
        uint16_t address = cashMode ? driver::MemoryMap.AddrCashMode : driver::MemoryMap.AddrTapeState1;
        EXPECT_EQ(firstRead->bytes[2] | firstRead->bytes[3] << 8, address) << model;
        check.ClearTitle();
    }
}

TEST_F(ReceiptRun, CashlessOnModel1) {
    Start(1);
    FillSample();
    check.Credit = true;
    ASSERT_TRUE(check.Print(true));
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_TRUE(Printed()[0].cashless);
    EXPECT_EQ(Keys(), (Bytes{22})); // no print key
    ASSERT_EQ(FramesOf(sim::Command::CashlessClose).size(), 1u);
    EXPECT_EQ(HexText(FramesOf(sim::Command::CashlessClose)[0]), "01 19 E5");
    Lines trace = RunTrace();
    EXPECT_NE(std::find(trace.begin(), trace.end(), "Безналичный чек"_cp), trace.end());
    EXPECT_EQ(std::find(trace.begin(), trace.end(), "Вывод чека"_cp), trace.end());
    double drawer = 0;
    ASSERT_TRUE(k.GetDrawerCash(drawer));
    EXPECT_DOUBLE_EQ(drawer, 1234.50);
}

TEST_F(ReceiptRun, CashlessOnModel10WithItsSanction) {
    Start(10);
    FillSample();
    check.Credit = true;
    ASSERT_TRUE(check.Print(true));
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_TRUE(Printed()[0].cashless);
    EXPECT_EQ(Printed()[0].lines[2].department, 3);
    // Model 10 resets with "0,0"; header lines of 24 characters.
    EXPECT_EQ(Keys(), (Bytes{0, 0, 22}));
    EXPECT_EQ(Printed()[0].header, Lines{Padded("SHOP", 24)});
    // The close, then a status read that finds state 8 and the sanction of the close.
    auto frames = Frames();
    auto close = std::find_if(frames.begin(), frames.end(), [](const Bytes& f) { return f[1] == 0x19; });
    ASSERT_NE(close, frames.end());
    EXPECT_EQ(close->size(), 28u);
    ASSERT_GE(frames.end() - close, 3);
    EXPECT_EQ(HexText(*(close + 1)), "01 0E F0");
    EXPECT_EQ(HexText(*(close + 2)), "01 0F EF");
}

TEST_F(ReceiptRun, RefusedCashlessCloseEntersTheReceiptAgain) {
    Start(1);
    FillSample();
    check.Credit = true;
    reg->receipt.faults.closesRefused = 1;
    ASSERT_TRUE(check.Print(true));
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_EQ(Printed()[0].lines.size(), 3u);
    EXPECT_EQ(reg->receipt.annulled, 1); // the first one, dropped by the second header
    EXPECT_EQ(FramesOf(sim::Command::CashlessClose).size(), 2u);
    Lines trace = RunTrace();
    EXPECT_NE(std::find(trace.begin(), trace.end(), "ERROR (10) ККМ не готова к проведению операции."_cp),
              trace.end());
    // The refused close is looked at once, before the run leaves work mode: one status read,
    // then work mode 0.
    auto frames = Frames();
    auto close = std::find_if(frames.begin(), frames.end(), [](const Bytes& f) { return f[1] == 0x19; });
    ASSERT_LT(close + 2, frames.end());
    EXPECT_EQ(HexText(close[1]), "01 0E F0");
    EXPECT_EQ(HexText(close[2]), "02 12 00 EB");
}

// A refusal that cannot be looked at, as the register stops answering right after it, stands as
// a refusal: the receipt is entered again, and the dead line fails that.
TEST_F(ReceiptRun, RefusedCashlessCloseOnALineThatDiesStandsAsRefused) {
    Start(1);
    FillSample();
    check.Credit = true;
    reg->receipt.faults.closesRefused = 1;
    sim::CommandHandler close = *reg->Handler(sim::Command::CashlessClose);
    reg->SetHandler(sim::Command::CashlessClose, [close](sim::Register& r, const sim::Request& q) {
        sim::Reply reply = close(r, q);
        r.AddFault({sim::FaultKind::Silence, sim::Forever});
        return reply;
    });
    EXPECT_FALSE(check.Print(true));
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_TRUE(Printed().empty());
    EXPECT_EQ(check.Count, 3);
    Lines trace = RunTrace();
    auto refused =
        std::find(trace.begin(), trace.end(), "ERROR (10) ККМ не готова к проведению операции."_cp);
    ASSERT_NE(refused, trace.end());
    EXPECT_EQ(std::count(refused, trace.end(), "Безналичный чек"_cp), 0) << "no second close was sent";
    EXPECT_TRUE(tracelog::TraceEnabled);
}

// A close taken although its answer reads as a refusal, by a register that stays silent past the
// look: the next attempt's readiness check finds the receipt's journal slot, and the receipt is
// not entered again.
TEST_F(ReceiptRun, RefusedCloseThatCouldNotBeLookedAtIsFoundInTheJournal) {
    Start(1);
    FillSample();
    check.Credit = true;
    reg->AddFault({sim::FaultKind::CorruptAnswer, 1, sim::Command::CashlessClose});
    sim::CommandHandler close = *reg->Handler(sim::Command::CashlessClose);
    reg->SetHandler(sim::Command::CashlessClose, [close](sim::Register& r, const sim::Request& q) {
        sim::Reply reply = close(r, q);
        r.FallSilent(14500); // past the look's last poll, before its limit
        return reply;
    });
    EXPECT_TRUE(check.Print(true));
    EXPECT_EQ(driver::LastError, 0);
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_TRUE(Printed()[0].printed);
    EXPECT_EQ(check.Count, 0);
    EXPECT_EQ(FramesOf(sim::Command::CashlessClose).size(), 1u);
    EXPECT_EQ(FramesOf(sim::Command::HeaderFooter).size(), 1u) << "the receipt was entered once";
    Lines trace = RunTrace();
    // The whole trace: the refusal reported once, and the journal's finding, not a second error.
    const Lines expected = {
        "Добавлена покупка 1"_cp,
        "Добавлена покупка 2"_cp,
        "Добавлена покупка 3"_cp,
        "Переход в состояние ИТОГ"_cp,
        "Безналичный чек"_cp,
        "ERROR CloseCreditCheck ошибка вызова ф-ции"_cp,
        "ERROR Касса не ответила на сетевой номер 0"_cp,
        "ERROR GetKKMStatus ошибка вызова ф-ции"_cp,
        "ERROR (10) ККМ не готова к проведению операции."_cp,
        "Чек уже закрыт на кассе (найден в электронном журнале), повторно не вводится"_cp,
        "Ожидание вывода чека на кассе"_cp,
        "Чек закрыт на кассе"_cp,
        "Вывод чека завершен"_cp,
    };
    EXPECT_EQ(trace, expected);
}

// A close the register took while the line was dead past every wait of the run: the next Print
// of the same receipt looks in the journal before it enters anything. Only the receipt's own slot,
// read whole right where the journal grew by one, says it closed.
TEST_F(ReceiptRun, AReceiptClosedUnseenIsDecidedByTheNextPrintsJournal) {
    const uint32_t silence = 40000;
    struct Case {
        const char* what;
        std::function<void(sim::Register&, TCheck&)> meanwhile;
        std::size_t receipts; // closed after the next Print
        std::size_t entered;  // header frames of the next Print
    };
    // Another receipt of 5.00 written into the journal's slot At.
    auto anotherReceiptIn = [](int At) {
        return [At](sim::Register& r, TCheck&) {
            sim::JournalSlot other;
            other.sum = 500;
            r.SetJournalSlot(At, other);
        };
    };
    const Case cases[] = {
        {"the same receipt", [](sim::Register&, TCheck&) {}, 1, 0},
        {"another receipt",
         [](sim::Register&, TCheck& c) {
             c.ClearSales();
             c.AddSale(Sale("KEFIR", "3.00", "1", 1));
         },
         2, 1},
        {"the journal grown by more", anotherReceiptIn(2), 2, 1},
        {"another receipt in the slot", anotherReceiptIn(1), 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(1);
        FillSample();
        reg->receipt.silenceAfterClose = silence;
        EXPECT_FALSE(check.Print(true));
        EXPECT_EQ(driver::LastError, 37);
        ASSERT_EQ(Printed().size(), 1u);
        platform::Sleep(silence);
        reg->receipt.silenceAfterClose = 0;
        c.meanwhile(*reg, check);
        ForgetWhatHappened();
        EXPECT_TRUE(check.Print(true));
        EXPECT_EQ(driver::LastError, 0);
        EXPECT_EQ(Printed().size(), c.receipts);
        EXPECT_EQ(FramesOf(sim::Command::HeaderFooter).size(), c.entered);
        EXPECT_EQ(check.Count, 0);
        Lines trace = RunTrace();
        bool found =
            std::find(trace.begin(), trace.end(),
                      "Чек уже закрыт на кассе (найден в электронном журнале), повторно не вводится"_cp) !=
            trace.end();
        EXPECT_EQ(found, c.entered == 0);
    }
}

// While the journal cannot be read the receipt is not entered again: the Print fails with 2, and
// the evidence waits for a Print that can read it.
TEST_F(ReceiptRun, AJournalThatCannotBeReadKeepsAReceiptClosedUnseenFromBeingEnteredAgain) {
    Start(1);
    FillSample();
    reg->receipt.silenceAfterClose = 40000;
    EXPECT_FALSE(check.Print(true));
    platform::Sleep(40000);
    reg->receipt.silenceAfterClose = 0;
    reg->AddFault({sim::FaultKind::NoEcho, sim::Forever, sim::Command::ReadEeprom});
    ForgetWhatHappened();
    EXPECT_FALSE(check.Print(true));
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_TRUE(FramesOf(sim::Command::HeaderFooter).empty());
    Lines trace = RunTrace();
    EXPECT_NE(std::find(trace.begin(), trace.end(),
                        "ERROR Электронный журнал не прочитан: чек прошлой попытки мог быть закрыт"_cp),
              trace.end());
    EXPECT_EQ(trace.back(), "ERROR (2) Ошибка интерфейса с ККМ."_cp);
    reg->ClearFaults();
    EXPECT_TRUE(check.Print(true));
    EXPECT_EQ(Printed().size(), 1u);
    EXPECT_TRUE(FramesOf(sim::Command::HeaderFooter).empty());
}

// A close that went out while the journal could not be counted: the receipt stays out while the
// journal stays unreadable, and is found in the last slot used once it can be read.
TEST_F(ReceiptRun, AReceiptClosedUnseenBeforeTheJournalCouldBeCountedIsFoundInItsLastSlot) {
    Start(1);
    FillSample();
    reg->AddFault({sim::FaultKind::NoEcho, sim::Forever, sim::Command::ReadEeprom});
    reg->receipt.silenceAfterClose = 40000;
    EXPECT_FALSE(check.Print(true));
    EXPECT_EQ(driver::LastError, 37);
    ASSERT_EQ(Printed().size(), 1u);
    platform::Sleep(40000);
    reg->receipt.silenceAfterClose = 0;
    ForgetWhatHappened();
    EXPECT_FALSE(check.Print(true));
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_TRUE(FramesOf(sim::Command::HeaderFooter).empty());
    EXPECT_EQ(Printed().size(), 1u);
    Lines trace = RunTrace();
    EXPECT_NE(std::find(trace.begin(), trace.end(),
                        "ERROR Электронный журнал не прочитан: чек прошлой попытки мог быть закрыт"_cp),
              trace.end());
    reg->ClearFaults();
    ForgetWhatHappened();
    EXPECT_TRUE(check.Print(true));
    EXPECT_EQ(Printed().size(), 1u);
    EXPECT_TRUE(FramesOf(sim::Command::HeaderFooter).empty());
    EXPECT_EQ(check.Count, 0);
}

TEST_F(ReceiptRun, PurchaseCountThatDiffersThreeTimes) {
    Start(2);
    ASSERT_EQ(k.FirmwareVersion, 0x1001);
    check.ClearSales();
    ASSERT_TRUE(check.AddSale(Sale("MILK", "12.34", "1", 1)));
    ASSERT_TRUE(check.AddSale(Sale("BREAD", "100.00", "1.5", 2)));
    reg->receipt.faults.purchaseCountDiffers = 3;
    EXPECT_FALSE(check.Print(true));
    EXPECT_EQ(driver::LastError, 10);
    EXPECT_TRUE(Printed().empty());
    EXPECT_EQ(reg->receipt.annulled, 3);
    EXPECT_EQ(check.Count, 2);
    Lines trace = RunTrace();
    EXPECT_EQ(
        std::count(trace.begin(), trace.end(), "Число покупок не совпадает. В кассе 3, а должно быть 2"_cp),
        3);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "ERROR (10) ККМ не готова к проведению операции."_cp),
              3);
    // Each attempt: the keyboard reset, then the reset after the difference.
    EXPECT_EQ(Keys(), (Bytes{23, 23, 22, 23, 23, 23, 23, 22, 23, 23, 23, 23, 22, 23, 23}));
    // After the count: the two reset keys, each in its dialogue, then work mode 0.
    auto frames = Frames();
    auto count = std::find(frames.begin(), frames.end(), Hex("04 06 9F 4A 01 0B"));
    ASSERT_LT(count + 9, frames.end());
    Bytes commands;
    for (auto f = count + 1; f != count + 10; ++f)
        commands.push_back((*f)[1]);
    EXPECT_EQ(commands, (Bytes{0x12, 0x0B, 0x0E, 0x11, 0x12, 0x0B, 0x0E, 0x11, 0x12}));
    EXPECT_EQ(HexText(count[9]), "02 12 00 EB");
}

TEST_F(ReceiptRun, PurchaseCountThatCannotBeReadIsZero) {
    Start(2);
    check.ClearSales();
    ASSERT_TRUE(check.AddSale(Sale("MILK", "12.34", "1", 1)));
    // The count's cell is never answered; every other read goes through.
    sim::CommandHandler read = *reg->Handler(sim::Command::ReadRam);
    reg->SetHandler(sim::Command::ReadRam, [read](sim::Register& r, const sim::Request& q) {
        return q.data == Bytes{0x9F, 0x4A, 0x01} ? sim::Reply::Ignore() : read(r, q);
    });
    EXPECT_FALSE(check.Print(true));
    EXPECT_EQ(driver::LastError, 10);
    Lines trace = RunTrace();
    EXPECT_EQ(
        std::count(trace.begin(), trace.end(), "Число покупок не совпадает. В кассе 0, а должно быть 1"_cp),
        3);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "ERROR Ошибка чтения внешнего ОЗУ $4A9F"_cp), 3);
}

TEST_F(ReceiptRun, PurchaseMemoryThatMatches) {
    Start(2);
    check.ClearSales();
    ASSERT_TRUE(check.AddSale(Sale("MILK", "12.34", "1", 1)));
    ASSERT_TRUE(check.AddSale(Sale("BREAD", "100.00", "1.5", 2)));
    ASSERT_TRUE(check.Print(true));
    ASSERT_EQ(Printed().size(), 1u);
    Lines trace = RunTrace();
    auto dump = std::find(trace.begin(), trace.end(), "Дамп памяти покупок в ККМ перед выводом чека"_cp);
    ASSERT_GE(trace.end() - dump, 5);
    // Every record with its 30 bytes; quantity 1 and price 12.34, quantity 1.5 and price 100.00.
    std::string rest;
    for (int i = 9; i < 30; ++i)
        rest += "00 ";
    EXPECT_EQ(dump[1], "00 00 04 D2 02 00 00 00 00 " + rest);
    EXPECT_EQ(dump[2], "00 00 00 96 02 00 00 27 10 " + rest);
    EXPECT_EQ(dump[3], "");
    EXPECT_EQ(dump[4], "Вывод чека"_cp);
    // The count and the records in reads of 120 bytes.
    auto reads = FramesOf(sim::Command::ReadRam);
    EXPECT_NE(std::find(reads.begin(), reads.end(), Hex("04 06 9F 4A 01 0B")), reads.end());
    EXPECT_NE(std::find(reads.begin(), reads.end(), Hex("04 06 82 42 78 B9")), reads.end());
}

TEST_F(ReceiptRun, PurchaseRecordThatDiffersOnce) {
    Start(2);
    check.ClearSales();
    ASSERT_TRUE(check.AddSale(Sale("MILK", "12.34", "1", 1)));
    reg->receipt.faults.purchaseRecordDiffers = 1;
    ASSERT_TRUE(check.Print(true));
    ASSERT_EQ(Printed().size(), 1u);
    Lines trace = RunTrace();
    auto differ = std::find(trace.begin(), trace.end(), "Данные компоненты и кассы разные!"_cp);
    ASSERT_GE(trace.end() - differ, 3);
    EXPECT_EQ(differ[-1].substr(0, 27), "00 00 04 D3 02 00 00 00 00 ");
    EXPECT_EQ(differ[1], "Кол-во ориг=1.000   Кол-во в ККМ=1.000"_cp);
    EXPECT_EQ(differ[2], "Цена ориг=12.34   Цена в ККМ=12.35"_cp);

    // The figures take the system's decimal separator.
    ForgetWhatHappened();
    platform::Formats().DecimalSeparator = ',';
    ASSERT_TRUE(check.AddSale(Sale("MILK", "12.34", "1.5", 1)));
    reg->receipt.faults.purchaseRecordDiffers = 1;
    bool printed = check.Print(true);
    platform::LoadSystemFormats();
    ASSERT_TRUE(printed);
    trace = RunTrace();
    differ = std::find(trace.begin(), trace.end(), "Данные компоненты и кассы разные!"_cp);
    ASSERT_GE(trace.end() - differ, 3);
    EXPECT_EQ(differ[1], "Кол-во ориг=1,500   Кол-во в ККМ=1,500"_cp);
    EXPECT_EQ(differ[2], "Цена ориг=12,34   Цена в ККМ=12,35"_cp);
}

TEST_F(ReceiptRun, PurchaseRecordsDecodedAndCompared) {
    struct Case {
        const char* record; // bytes 0-8 of the first purchase record
        const char *price, *quantity;
        const char* quantityLine; // empty when the record matches the line
        const char* priceLine;
    };
    const Case cases[] = {
        {"00 00 04 D2 02 00 00 00 00", "12.34", "1", "", ""},
        {"00 00 05 DC 03 00 00 27 10", "100.00", "1.5", "", ""}, // A 1500 with 3 decimals
        {"00 00 00 02 07 00 00 27 10", "100.00", "2", "", ""},   // other decimals: A is whole
        {"00 00 00 97 02 00 00 27 10", "100.00", "1.5", "Кол-во ориг=1.500   Кол-во в ККМ=1.510",
         "Цена ориг=100.00   Цена в ККМ=100.00"},
        {"00 00 04 D2 02 00 00 00 00", "12.34", "2", "Кол-во ориг=2.000   Кол-во в ККМ=1.000",
         "Цена ориг=12.34   Цена в ККМ=12.34"},
    };
    for (const Case& c : cases) {
        Start(2);
        check.ClearSales();
        ASSERT_TRUE(check.AddSale(Sale("MILK", c.price, c.quantity, 1)));
        // The register's records, with the first one as the case has it.
        Bytes record = Hex(c.record);
        sim::CommandHandler read = *reg->Handler(sim::Command::ReadRam);
        reg->SetHandler(sim::Command::ReadRam, [read, record](sim::Register& r, const sim::Request& q) {
            sim::Reply reply = read(r, q);
            if (q.data == Bytes{0x82, 0x42, 0x78} && reply.answer)
                std::copy(record.begin(), record.end(), reply.answer->begin());
            return reply;
        });
        bool matches = *c.quantityLine == 0;
        EXPECT_EQ(check.Print(true), matches) << c.record;
        Lines trace = RunTrace();
        auto dump = std::find(trace.begin(), trace.end(), "Дамп памяти покупок в ККМ перед выводом чека"_cp);
        ASSERT_GE(trace.end() - dump, 4) << c.record;
        EXPECT_EQ(dump[1].substr(0, 27), std::string(c.record) + " ") << c.record;
        if (matches) {
            EXPECT_EQ(dump[2], "") << c.record;
        } else {
            EXPECT_EQ(dump[2], "Данные компоненты и кассы разные!"_cp) << c.record;
            EXPECT_EQ(dump[3], platform::Utf8ToCp1251(c.quantityLine)) << c.record;
            ASSERT_GE(trace.end() - dump, 5) << c.record;
            EXPECT_EQ(dump[4], platform::Utf8ToCp1251(c.priceLine)) << c.record;
            EXPECT_EQ(driver::LastError, 10) << c.record;
        }
    }
}

TEST_F(ReceiptRun, RegisterThatNeverCloses) {
    Start(7);
    FillSample();
    reg->receipt.faults.neverCloses = true;
    EXPECT_FALSE(check.Print(true));
    EXPECT_EQ(driver::LastError, 37);
    EXPECT_TRUE(Printed().empty());
    EXPECT_EQ(check.Count, 3);
    // Ten rounds, each pushing the register on with a plain key transit.
    auto transits = FramesOf(sim::Command::KeyTransit);
    EXPECT_EQ(std::count(transits.begin(), transits.end(), Hex("01 11 ED")), 10);
    Lines trace = RunTrace();
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[trace.size() - 2], "Нет закрытия чека на кассе"_cp);
    EXPECT_EQ(trace.back(), "ERROR (37) Ошибка вывода чека."_cp);
}

TEST_F(ReceiptRun, ClosedStatesAndTheSanctionBeforeThem) {
    for (uint8_t closed : {sim::State::Closed, sim::State::ClosedToo}) {
        for (uint8_t sanction : {uint8_t(0), sim::State::Sanction, sim::State::SanctionToo}) {
            sim::Register r = sim::Register::OfModel(9);
            r.receipt.closedState = closed;
            r.receipt.sanctionState = sanction;
            Start(std::move(r));
            FillSample();
            ASSERT_TRUE(check.Print(true)) << int(closed) << " " << int(sanction);
            EXPECT_EQ(Printed().size(), 1u);
            // With a pending close the wait gives its sanction, then the one after the close.
            EXPECT_EQ(FramesOf(sim::Command::Sanction).size(), 4u + (sanction ? 2u : 1u));
        }
    }
}

TEST_F(ReceiptRun, PrintThatOutlastsItsLimit) {
    Start(7);
    ASSERT_TRUE(check.AddSale(Sale("MILK", "12.34", "1", 1)));
    reg->receipt.printTimeBase = 60000;
    EXPECT_TRUE(check.Print(true));
    EXPECT_EQ(driver::LastError, 2); // of the last memory read that went unanswered
    EXPECT_TRUE(tracelog::TraceEnabled);
    EXPECT_EQ(check.Count, 1); // not cleared
    ASSERT_EQ(Printed().size(), 1u);
    // Work mode 0 and the unlock end the run.
    auto frames = Frames();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(HexText(frames[frames.size() - 2]), "02 12 00 EB");
    EXPECT_EQ(HexText(frames.back()), "02 0A 00 F3");
    // Nothing was traced while the trace was off.
    Lines trace = RunTrace();
    EXPECT_EQ(trace.back(), "Чек закрыт на кассе"_cp);
    // The reads of the wait at address 0, each of ten unanswered attempts (1.62 s) after its
    // second's pause: five of them before more than 12000 ms have passed.
    auto reads = FramesOf(sim::Command::ReadRam);
    EXPECT_EQ(std::count(reads.begin(), reads.end(), Hex("04 06 00 00 01 F4")), 50);
    auto log = simLine.Log();
    auto first = std::find_if(log.begin(), log.end(), [](const sim::LoggedFrame& f) {
        return f.parity == sim::Parity::Space && f.bytes == Hex("04 06 00 00 01 F4");
    });
    ASSERT_NE(first, log.end());
    EXPECT_GT(log.back().tick - first->tick, 12000u - 1000u);

    // The trace is on again before the unlock, whose failure it shows.
    ForgetWhatHappened();
    reg->receipt.printing = false; // the first receipt is out
    reg->AddFault({sim::FaultKind::NoEcho, sim::Forever, sim::Command::Lock});
    EXPECT_TRUE(check.Print(true));
    EXPECT_EQ(RunTrace().back(), "ERROR (2) Ошибка интерфейса с ККМ."_cp);
}

TEST_F(ReceiptRun, PausesOfTheRun) {
    sim::Register r = sim::Register::OfModel(9);
    r.receipt.sanctionState = sim::State::Sanction; // one round of the close wait gives a sanction
    r.receipt.printTimeBase = 3100;                 // the first read of the print wait goes unanswered
    r.receipt.printTimePerLine = 0;
    Start(std::move(r));
    ASSERT_TRUE(check.AddSale(Sale("MILK", "12.34", "1", 1)));
    ASSERT_TRUE(check.Print(true));
    std::vector<const sim::LoggedFrame*> frames;
    for (const sim::LoggedFrame& f : simLine.Log())
        if (f.parity == sim::Parity::Space)
            frames.push_back(&f);
    auto at = [&](const std::string& hex, std::size_t from = 0) {
        for (std::size_t i = from; i < frames.size(); ++i)
            if (frames[i]->bytes == Hex(hex))
                return i;
        ADD_FAILURE() << "no frame " << hex;
        return frames.size() - 1;
    };
    auto gap = [&](std::size_t from, std::size_t to) { return frames[to]->tick - frames[from]->tick; };
    // Each interval is the pause plus the few milliseconds of the exchanges around it.
    auto expectPause = [&](std::size_t from, std::size_t to, uint32_t pause, const char* what) {
        EXPECT_GE(gap(from, to), pause) << what;
        EXPECT_LT(gap(from, to), pause + 6) << what;
    };

    // The acceptance wait pauses 25 ms before each status read.
    std::size_t answer =
        std::size_t(std::find_if(frames.begin(), frames.end(),
                                 [](const sim::LoggedFrame* f) { return f->bytes[1] == 0x10; }) -
                    frames.begin());
    ASSERT_LT(answer + 1, frames.size());
    EXPECT_EQ(HexText(frames[answer + 1]->bytes), "01 0E F0");
    expectPause(answer, answer + 1, 25, "acceptance");

    // After the print key: the state 14 read and its sanction, 200 ms, the closed state, 300 ms,
    // the sanction after the close, 1000 ms, the first read of the print wait.
    std::size_t printKey = at("02 11 1F CD");
    std::size_t sanction = at("01 0F EF", printKey);
    std::size_t closed = at("01 0E F0", sanction);
    std::size_t afterClose = at("01 0F EF", closed);
    std::size_t firstRead = at("04 06 00 00 01 F4", afterClose);
    expectPause(sanction, closed, 200, "close wait");
    expectPause(closed, afterClose, 300, "after the close");
    expectPause(afterClose, firstRead, 1000, "print wait");

    // The unanswered read: ten attempts; its last echo wait and pause, then 1000 ms to the next.
    ASSERT_LT(firstRead + 10, frames.size());
    EXPECT_EQ(HexText(frames[firstRead + 10]->bytes), "04 06 00 00 01 F4");
    expectPause(firstRead + 9, firstRead + 10, 150 + 10 + 1000, "next read of the print wait");
    // The print is over: 200 ms, then work mode 0, which ends the run.
    ASSERT_EQ(firstRead + 12, frames.size());
    EXPECT_EQ(HexText(frames.back()->bytes), "02 12 00 EB");
    expectPause(firstRead + 10, firstRead + 11, 200, "leaving work mode");
}

TEST_F(ReceiptRun, LeavingWorkModeAfterThePrintIsTriedThreeTimes) {
    Start(7);
    ASSERT_TRUE(check.AddSale(Sale("MILK", "12.34", "1", 1)));
    // Work mode 0 goes unanswered once the receipt is printed.
    sim::CommandHandler mode = *reg->Handler(sim::Command::WorkMode);
    reg->SetHandler(sim::Command::WorkMode, [mode](sim::Register& r, const sim::Request& q) {
        return !r.receipt.receipts.empty() && q.data == Bytes{0} ? sim::Reply::Ignore() : mode(r, q);
    });
    EXPECT_TRUE(check.Print(true));
    EXPECT_EQ(check.Count, 0); // cleared all the same
    auto frames = Frames();
    auto lastRead = std::find(frames.rbegin(), frames.rend(), Hex("04 06 00 00 01 F4"));
    ASSERT_NE(lastRead, frames.rend());
    EXPECT_EQ(lastRead - frames.rbegin(), 3 * 10); // three requests of ten attempts each, then nothing
    EXPECT_EQ(std::count(frames.begin(), frames.end(), Hex("02 12 00 EB")), 3 * 10);
    EXPECT_EQ(RunTrace().back(), "Вывод чека завершен"_cp);
}

TEST_F(ReceiptRun, LineNotTakenAfterTwentyPolls) {
    Start(7);
    FillSample();
    reg->receipt.faults.linesNotTaken = 1;
    ASSERT_TRUE(check.SetCash(40));
    // Two status reads in between fail; they do not count.
    reg->AddFault({sim::FaultKind::NoEcho, 2, sim::Command::Status, 3});
    EXPECT_FALSE(check.Print(true));
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_TRUE(Printed().empty());
    EXPECT_EQ(check.Cash, 0);
    EXPECT_EQ(check.Count, 3);
    auto frames = Frames();
    auto answer = std::find_if(frames.begin(), frames.end(), [](const Bytes& f) { return f[1] == 0x10; });
    ASSERT_NE(answer, frames.end());
    auto status = std::count_if(answer, frames.end(), [](const Bytes& f) { return f[1] == 0x0E; });
    EXPECT_EQ(status, 22);
    EXPECT_EQ(HexText(frames[frames.size() - 2]), "02 12 00 EB");
    EXPECT_EQ(HexText(frames.back()), "02 0A 00 F3");
    Lines trace = RunTrace();
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[trace.size() - 2], "ERROR Покупка не добавлена в чековый буфер кассы"_cp);
    EXPECT_EQ(trace.back(), "ERROR (2) Ошибка интерфейса с ККМ."_cp);
}

TEST_F(ReceiptRun, AcceptanceWaitEndsAfterTwentyFailedReadsInARow) {
    Start(7);
    FillSample();
    // The register takes the line, then answers no status query.
    sim::CommandHandler status = *reg->Handler(sim::Command::Status);
    reg->SetHandler(sim::Command::Status, [status](sim::Register& r, const sim::Request& q) {
        return r.statusData[0] == sim::State::LineTaken ? sim::Reply::Ignore() : status(r, q);
    });
    EXPECT_FALSE(check.Print(true));
    EXPECT_EQ(driver::LastError, 2);
    auto frames = Frames();
    auto answer = std::find_if(frames.begin(), frames.end(), [](const Bytes& f) { return f[1] == 0x10; });
    ASSERT_NE(answer, frames.end());
    EXPECT_EQ(std::count_if(answer, frames.end(), [](const Bytes& f) { return f[1] == 0x0E; }), 20);
    Lines trace = RunTrace();
    EXPECT_EQ(trace[trace.size() - 2], "ERROR Покупка не добавлена в чековый буфер кассы"_cp);
}

TEST_F(ReceiptRun, ProgressStepsRoundToEven) {
    Start(7);
    check.ClearSales();
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(check.AddSale(Sale("A", "1", "1", 1)));
    ASSERT_TRUE(check.SetCash(20));
    ASSERT_TRUE(check.Print(true));
    // 100 / 8 = 12.5 gives 12.
    EXPECT_EQ(progress, (std::vector<int32_t>{0, 12, 24, 36, 48, 60, 72, 84, 100}));
    EXPECT_EQ(check.Cash, 0);
}

TEST_F(ReceiptRun, PurchasesBeyondTheFortiethAreNotVerified) {
    Start(2);
    check.ClearSales();
    for (int i = 0; i < 42; ++i)
        ASSERT_TRUE(check.AddSale(Sale("A", "1", "1", 1)));
    ASSERT_TRUE(check.Print(true));
    Lines trace = RunTrace();
    auto dump = std::find(trace.begin(), trace.end(), "Дамп памяти покупок в ККМ перед выводом чека"_cp);
    ASSERT_GE(trace.end() - dump, 42);
    EXPECT_EQ(dump[40].substr(0, 12), "00 00 00 64 ");
    EXPECT_EQ(dump[41], ""); // 40 records, then the line that ends the dump
    // Ten reads of 120 bytes cover the 40 records of the copy.
    auto reads = FramesOf(sim::Command::ReadRam);
    EXPECT_EQ(std::count_if(reads.begin(), reads.end(), [](const Bytes& f) { return f[4] == 120; }), 10);
}

TEST_F(ReceiptRun, OtherFirmwareOfModel2IsNotVerified) {
    Start(sim::Register(sim::FindRow(sim::Layout::A, 0x1002, {0x54, 0x69})));
    ASSERT_EQ(k.ModelType, 2);
    FillSample();
    ASSERT_TRUE(check.Print(true));
    auto reads = FramesOf(sim::Command::ReadRam);
    EXPECT_EQ(std::count(reads.begin(), reads.end(), Hex("04 06 9F 4A 01 0B")), 0);
    Lines trace = RunTrace();
    EXPECT_EQ(std::find(trace.begin(), trace.end(), "Дамп памяти покупок в ККМ перед выводом чека"_cp),
              trace.end());
}

TEST_F(ReceiptRun, SanctionAfterTheCloseThatFailsThreeTimes) {
    Start(7);
    FillSample();
    // The four sanctions of the entry go through; none after the close.
    reg->AddFault({sim::FaultKind::NoEcho, sim::Forever, sim::Command::Sanction, 4});
    driver::LastError = 9;
    EXPECT_TRUE(check.Print(true));
    EXPECT_EQ(driver::LastError, 0);
    EXPECT_EQ(Printed().size(), 1u);
    EXPECT_EQ(check.Count, 3); // no clearing
    EXPECT_EQ(FramesOf(sim::Command::Sanction).size(), 4u + 3 * 10);
    Lines trace = RunTrace();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "ERROR SanctionOfWork ошибка вызова ф-ции"_cp), 3);
    EXPECT_EQ(std::find(trace.begin(), trace.end(), "Вывод чека завершен"_cp), trace.end());
    EXPECT_TRUE(FramesOf(sim::Command::ReadRam).size() < 10); // no print wait
    auto frames = Frames();
    EXPECT_EQ(HexText(frames[frames.size() - 2]), "02 12 00 EB");
    EXPECT_EQ(HexText(frames.back()), "02 0A 00 F3");
}

TEST_F(ReceiptRun, JournalScan) {
    struct Case {
        int used;
        int32_t n;
    };
    // Empty; blocks 0 to 4 full; block 4 with 7 slots used; the last block full.
    const Case cases[] = {{0, 1}, {200, 201}, {167, 168}, {2000, 2001}, {1999, 2000}};
    for (const Case& c : cases) {
        sim::Register r = sim::Register::OfModel(1);
        sim::FillJournal(r, c.used);
        Start(std::move(r));
        int32_t n = 0;
        ASSERT_TRUE(driver::CountControlTapeRecords(k, n));
        EXPECT_EQ(n, c.n) << c.used;
    }
    // A failed read is reported and ends the scan; the readiness check goes on without it.
    reg->AddFault({sim::FaultKind::NoEcho, sim::Forever, sim::Command::ReadEeprom});
    int32_t n = -1;
    EXPECT_FALSE(driver::CountControlTapeRecords(k, n));
    EXPECT_EQ(n, -1);
    EXPECT_EQ(NewTraceLines().back(), "ERROR (2) Ошибка интерфейса с ККМ."_cp);
    ForgetWhatHappened();
    FillSample();
    EXPECT_TRUE(check.Print(true));
    Lines trace = RunTrace();
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace[0], "ERROR Ошибка чтения РПЗУ $26B8"_cp); // block 1
    EXPECT_EQ(trace[1], "ERROR (2) Ошибка интерфейса с ККМ."_cp);
    EXPECT_EQ(trace[2], "Добавлена покупка 1"_cp);
}

TEST_F(ReceiptRun, ReadinessChecks) {
    struct Case {
        const char* what;
        std::function<void(sim::Register&)> set;
        int32_t error;
    };
    const Case cases[] = {
        {"cash mode", [](sim::Register& r) { r.SetCashMode(4); }, 6},
        {"tape state 1 is 3", [](sim::Register& r) { r.SetTapeStates(3, 0, 0); }, 8},
        {"tape state 2", [](sim::Register& r) { r.SetTapeStates(0, 1, 0); }, 8},
        {"tape state 3", [](sim::Register& r) { r.SetTapeStates(0, 0, 2); }, 8},
        {"journal full", [](sim::Register& r) { sim::FillJournal(r, 2000); }, 8},
    };
    for (const Case& c : cases) {
        sim::Register r = sim::Register::OfModel(1);
        c.set(r);
        Start(std::move(r));
        FillSample();
        EXPECT_FALSE(check.Print(true)) << c.what;
        EXPECT_EQ(driver::LastError, c.error) << c.what;
        EXPECT_TRUE(FramesOf(sim::Command::HeaderFooter).empty()) << c.what;
        // Only the cash-mode test leaves work mode; the run itself does not.
        auto modes = FramesOf(sim::Command::WorkMode);
        EXPECT_EQ(modes, c.error == 6 ? std::vector<Bytes>{Hex("02 12 00 EB")} : std::vector<Bytes>{})
            << c.what;
        EXPECT_EQ(RunTrace().back(),
                  "ERROR (" + std::to_string(c.error) + ") " + driver::ErrorTexts[c.error]);
    }
    // Tape state 1 holding 2 and a journal with one free slot pass.
    sim::Register r = sim::Register::OfModel(1);
    r.SetTapeStates(2, 0, 0);
    sim::FillJournal(r, 1999);
    Start(std::move(r));
    FillSample();
    EXPECT_TRUE(check.Print(true));
}

} // namespace
} // namespace drivertest
