// The receipt methods of the main object: the three tables in DOS 866 read into the buffer and
// printed by the simulated register.
#include "ObjectFixture.h"
#include "ReceiptTables.h"
#include "addin/Settings.h"
#include "dbf/TbDBF.h"
#include "driver/Check.h"
#include "driver/DriverState.h"
#include "driver/ZOR100KClass.h"
#include "platform/BinaryFile.h"
#include "platform/FormatSettings.h"
#include "tracelog/TraceLog.h"
#include "zorsim/Commands.h"

#include <filesystem>

namespace addintest {
namespace {

using host::Variant;
using namespace addin;

class Receipts : public ReceiptTest {
protected:
    int32_t Check(double cash = 100) {
        host::VectorParamArray params({Variant::R8(cash)});
        return Func(mPrnCheck, params);
    }
    // The assertion ends this helper only; the test goes on with the discount it had.
    void SetDiscount(int32_t percent) { ASSERT_EQ(obj.SetPropVal(4, Variant::I4(percent)), host::HR_S_OK); }
    int32_t Prop(int32_t n) {
        Variant v;
        EXPECT_EQ(obj.GetPropVal(n, v), host::HR_S_OK);
        return v.Get<int32_t>() ? *v.Get<int32_t>() : -1000;
    }
    // Checked after successes and failures alike, because an open table keeps the host from
    // rewriting its file and would be in the way of the next table.
    bool TableClosed() const { return !obj.TableObject()->Active(); }
};

TEST_F(Receipts, ASaleWithADiscountPrintsTheTablesAndReadsTheNumbers) {
    WriteSample();
    // The format settings are shared by the process, so a copy is taken here and put back at the
    // end. The point is set explicitly because the trace lines compared below use the user's
    // separator.
    const platform::FormatSettings saved = platform::Formats();
    platform::Formats().DecimalSeparator = '.';
    reg->SetKLNumber(11);
    SetDiscount(5);
    ASSERT_EQ(Check(50), 1);
    ASSERT_EQ(Printed().size(), 1u);
    const sim::Receipt& r = Printed()[0];
    EXPECT_EQ(r.header, Lines{Padded("Магазин"_cp)});
    EXPECT_EQ(r.footer, Lines{Padded("Спасибо"_cp)});
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0].name, Padded("Молоко"_cp));
    // The register counts in kopecks, so 12.5 becomes 1250 and 3.2 becomes 320.
    EXPECT_EQ(r.lines[0].price, 1250);
    EXPECT_EQ(r.lines[0].department, 1);
    EXPECT_EQ(r.lines[1].price, 320);
    // Quantities go in thousandths: 2.5 becomes 2500.
    EXPECT_EQ(r.lines[1].quantity, 2500);
    EXPECT_EQ(r.lines[1].department, 2);
    // A positive Discount is a discount: the register's negative percent.
    EXPECT_EQ(r.discount, -5);
    EXPECT_FALSE(r.cashless);
    EXPECT_FALSE(r.isReturn);
    EXPECT_EQ(Prop(9), 11);
    // The properties are refreshed after printing, so this is the number left by the new receipt
    // and not the one TakePort read.
    EXPECT_EQ(Prop(10), reg->CheckNumber());
    EXPECT_TRUE(TableClosed());
    EXPECT_TRUE(PortOpen());
    // The discount stays for the next receipt.
    EXPECT_EQ(Prop(4), 5);
    const Lines trace = NewTraceLines();
    ASSERT_GE(trace.size(), 4u);
    EXPECT_EQ(trace[0], "Начало формирования чека"_cp);
    EXPECT_EQ(trace[1], "Данные из Check.dbf"_cp);
    // The name as the table holds it, blanks and all.
    EXPECT_EQ(trace[2], Padded("Молоко"_cp, 40) + " 1  1.000 x 12.50");
    EXPECT_EQ(trace[3], Padded("Хлеб"_cp, 40) + " 2  2.500 x 3.20");
    platform::Formats() = saved;
}

// The lock is set after SetUp took the port, so nothing but PrnCheck itself can have lifted it.
TEST_F(Receipts, ASaleUnlocksALockedRegisterFirst) {
    WriteSample();
    ASSERT_EQ(Func(mLockKKM), 1);
    ASSERT_TRUE(reg->locked);
    EXPECT_EQ(Check(), 1);
    EXPECT_FALSE(reg->locked);
    EXPECT_EQ(Printed().size(), 1u);
}

TEST_F(Receipts, SaleTraceLinesUseTheUsersDecimalSeparator) {
    WriteSample();
    const platform::FormatSettings saved = platform::Formats();
    platform::Formats().DecimalSeparator = ',';
    ASSERT_EQ(Check(), 1);
    // Put back before the assertions that may leave the test early, so the comma does not reach
    // other tests.
    platform::Formats() = saved;
    const Lines trace = NewTraceLines();
    ASSERT_GE(trace.size(), 4u);
    // The separator applies to both numbers: quantity 2.5 with three decimals is "2,500" and price
    // 3.2 with two is "3,20".
    EXPECT_EQ(trace[3], Padded("Хлеб"_cp, 40) + " 2  2,500 x 3,20");
}

TEST_F(Receipts, ACashlessSaleAndAReturnThatIgnoresDiscountAndCredit) {
    WriteSample();
    ASSERT_EQ(obj.SetPropVal(5, Variant::I4(1)), host::HR_S_OK);
    // A cashless sale passes with a cash amount of 0.
    ASSERT_EQ(Check(0), 1);
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_TRUE(Printed()[0].cashless);
    EXPECT_EQ(Printed()[0].discount, 0);

    // The credit sign is still 1 from above. With a discount of 10 added, the return has two
    // settings to ignore, and the checks below expect neither to reach the register.
    SetDiscount(10);
    ForgetTrace();
    ASSERT_EQ(Func(mPrnVozv), 1);
    ASSERT_EQ(Printed().size(), 2u);
    EXPECT_TRUE(Printed()[1].isReturn);
    EXPECT_FALSE(Printed()[1].cashless);
    EXPECT_EQ(Printed()[1].discount, 0);
    EXPECT_EQ(Printed()[1].lines.size(), 2u);
    // No trace lines of its own.
    for (const std::string& line : NewTraceLines())
        EXPECT_NE(line, "Данные из Check.dbf"_cp);
    EXPECT_TRUE(TableClosed());
}

TEST_F(Receipts, TheDiscountRange) {
    WriteSample();
    // The limits lie just outside -99..99 on both sides. 106 is also an error code of these
    // methods, but here it is a plain value out of range.
    for (int32_t bad : {100, -100, 106}) {
        SetDiscount(bad);
        EXPECT_EQ(Check(), 0) << bad;
        EXPECT_EQ(ErrorCode(), 103);
        EXPECT_EQ(ErrorText(), "Не верное значение скидки. Значение должно лежать в диапазоне -99..99"_cp);
    }
    EXPECT_TRUE(Printed().empty());
    // No table was opened: a missing one would have answered 100.
    std::filesystem::remove(std::filesystem::path(tables / "Check.dbf"));
    // The file is gone now, so the answer shows which check runs first: 103 means that the range
    // was tested before any table was opened.
    SetDiscount(100);
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(ErrorCode(), 103);
    WriteSample();
    for (int32_t good : {-99, 99}) {
        SetDiscount(good);
        EXPECT_EQ(Check(), 1) << good;
        // The sign turns round on the way to the register: property value 99 arrives as -99, and
        // -99, a surcharge, as 99.
        EXPECT_EQ(Printed().back().discount, -good);
    }
}

TEST_F(Receipts, ADiscountOnARegisterThatDoesNotAllowIt) {
    WriteSample();
    reg->SetSetting(sim::Setting::Discounts, 0);
    // SetUp took the port while the register still allowed discounts, so it is taken again after
    // the setting has changed.
    ASSERT_EQ(Func(mTakePort), 1);
    SetDiscount(5);
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(ErrorCode(), 106);
    EXPECT_EQ(ErrorText(), "На кассе не включен параметр \"Разрешение скидки\""_cp);
    // The setting matters only when there is a discount to apply; a receipt without one prints on
    // the same register.
    SetDiscount(0);
    EXPECT_EQ(Check(), 1);
}

// The code tells which table failed: 100 for the body, 104 for the heading, 105 for the end. These
// failures happen before the register is involved, so the port stays open and the host can supply
// the file and call again.
TEST_F(Receipts, AMissingTableAnswersItsCodeAndLeavesThePortOpen) {
    WriteSample();
    std::filesystem::remove(std::filesystem::path(tables / "Check.dbf"));
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(ErrorCode(), 100);
    EXPECT_EQ(ErrorText(), "Ошибка открытия файла тела чека (Check.dbf)"_cp);
    EXPECT_EQ(Func(mPrnVozv), 0);
    EXPECT_EQ(ErrorCode(), 100);
    EXPECT_TRUE(PortOpen());
    // PrnP does not need it.
    EXPECT_EQ(Func(mPrnP), 1);

    // Restores all three tables, so the one removed next is the only one missing and its code
    // cannot be mistaken.
    WriteSample();
    std::filesystem::remove(std::filesystem::path(tables / "CheckZG.dbf"));
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(ErrorCode(), 104);
    EXPECT_EQ(ErrorText(), "Ошибка открытия файла заголовка чека (CheckZG.dbf)"_cp);
    WriteSample();
    std::filesystem::remove(std::filesystem::path(tables / "CheckKN.dbf"));
    EXPECT_EQ(Func(mPrnP), 0);
    EXPECT_EQ(ErrorCode(), 105);
    EXPECT_EQ(ErrorText(), "Ошибка открытия файла конца чека (CheckKN.dbf)"_cp);
    // A file that is no dBase table is an error of the opening too.
    WriteSample();
    WriteCheck("not a table");
    EXPECT_EQ(Func(mPrnVozv), 0);
    EXPECT_EQ(ErrorCode(), 100);
    EXPECT_TRUE(PortOpen());
    EXPECT_TRUE(TableClosed());
}

// A table that holds fewer whole records than its header declares would print a receipt short of
// its last lines: every receipt method refuses it as a table it cannot open, with the table's code
// and text, sends nothing to the register and leaves the port open.
TEST_F(Receipts, ATableCutShortIsRefusedWithItsCode) {
    struct Table {
        const char* name;
        int32_t code;
        std::string text;
    };
    // The trailing underscore keeps the array apart from the fixture's folder of the same name,
    // which is still needed in the loop.
    const Table tables_[] = {
        {"Check.dbf", 100, "Ошибка открытия файла тела чека (Check.dbf)"_cp},
        {"CheckZG.dbf", 104, "Ошибка открытия файла заголовка чека (CheckZG.dbf)"_cp},
        {"CheckKN.dbf", 105, "Ошибка открытия файла конца чека (CheckKN.dbf)"_cp},
    };
    struct Cut {
        const char* what;
        // A plain function pointer takes both the named function and the lambda, which captures
        // nothing and has its count written in.
        std::string (*cut)(const std::string&);
    };
    const Cut cuts[] = {
        {"cut in its last record", CutInLastRecord},
        {"declaring 5 records", [](const std::string& bytes) { return WithDeclaredCount(bytes, 5); }},
    };
    for (int32_t method : {mPrnCheck, mPrnVozv, mPrnP}) {
        for (const Table& t : tables_) {
            if (method == mPrnP && t.code == 100)
                continue; // PrnP does not read it
            for (const Cut& c : cuts) {
                SCOPED_TRACE(std::string(t.name) + " " + c.what + ", method " + std::to_string(method));
                // Starts from whole tables on every pass, otherwise the table damaged before would
                // be refused first and give the wrong code.
                WriteSample();
                std::string whole;
                ASSERT_TRUE(platform::ReadWholeFile(tables / t.name, whole));
                WriteTable(t.name, c.cut(whole));
                // Empties the frame log after the setup, so that the check below sees just the
                // traffic of this one call.
                simLine.ClearLogs();
                host::VectorParamArray params({Variant::R8(100)});
                EXPECT_EQ(Func(method, params), 0);
                EXPECT_EQ(ErrorCode(), t.code);
                EXPECT_EQ(ErrorText(), t.text);
                EXPECT_TRUE(simLine.Frames().empty()) << "nothing sent to the register";
                EXPECT_TRUE(Printed().empty());
                EXPECT_TRUE(PortOpen());
                EXPECT_TRUE(TableClosed());
            }
        }
    }
    // The port as it was: the whole tables print.
    WriteSample();
    EXPECT_EQ(Check(), 1);
}

TEST_F(Receipts, RowsBeyondTheHeadersCountAreNotRead) {
    // The reverse of a table cut short: three rows are stored but the header declares 2. That is
    // accepted, and row C is left out.
    WriteCheck(WithDeclaredCount(
        CheckTableBytes({{"A", "1", "1", "1"}, {"B", "2", "1", "1"}, {"C", "3", "1", "1"}}), 2));
    WriteTable("CheckZG.dbf", LineTableBytes({}));
    WriteTable("CheckKN.dbf", LineTableBytes({}));
    ASSERT_EQ(Check(), 1);
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_EQ(Printed()[0].lines.size(), 2u);
}

TEST_F(Receipts, ATableHeldByAnotherProgramCannotBeOpened) {
    WriteSample();
    // The handle must have a name to live to the end of the test; an unnamed one would release the
    // file before Check runs.
    auto holder = platform::BinaryFile::OpenExclusive(tables / "Check.dbf");
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(ErrorCode(), 100);
}

TEST_F(Receipts, TheFolderGetsTheSeparatorOfTheSystemOnce) {
    WriteSample();
    Settings->WriteString(SettingsKey::PathToDBF, tables.Path() + platform::PathDelim);
    EXPECT_EQ(Check(), 1);
    Settings->WriteString(SettingsKey::PathToDBF, tables.Path());
    EXPECT_EQ(Check(), 1);
    // The table object keeps the name of the last table it was given. The tables are read in the
    // order body, heading, end, so after a full receipt it is the end table.
    EXPECT_EQ(obj.TableObject()->TableName(), tables / "CheckKN.dbf");
    // An empty setting leaves bare file names.
    Settings->WriteString(SettingsKey::PathToDBF, "");
    EXPECT_EQ(Func(mPrnP), 0);
    // PrnP starts with the heading and stops at its failure, so this name is the first it tried.
    EXPECT_EQ(obj.TableObject()->TableName(), "CheckZG.dbf");
}

TEST_F(Receipts, PricesAreRoundedToKopecksAsTheFormattingRoundsThem) {
    WriteCheck(CheckTableBytes({{"A", "12.3449", "1", "1"},
                                {"B", "10.999", "1", "1"},
                                {"C", "1.005", "1", "1"},
                                {"D", "", "", "1"}}));
    WriteTable("CheckZG.dbf", LineTableBytes({}));
    WriteTable("CheckKN.dbf", LineTableBytes({}));
    ASSERT_EQ(Check(), 0); // a line of price 0 is refused by the buffer
    const driver::TCheck& check = *obj.Driver()->Check;
    // The refused fourth line ends the receipt without clearing the buffer, which is what allows
    // the three accepted prices to be inspected here.
    ASSERT_EQ(check.Count, 3);
    EXPECT_EQ(check.Sales[0].Price.Units(), 123400);
    EXPECT_EQ(check.Sales[1].Price.Units(), 110000);
    EXPECT_EQ(check.Sales[2].Price.Units(), 10100);
    EXPECT_TRUE(TableClosed());
}

// Line A is accepted and line B fails on department 9 with code 12. Tables are loaded into the
// buffer before anything is printed, so no half receipt can come out and the port may stay open.
TEST_F(Receipts, ADepartmentTheBufferRefusesEndsBeforePrinting) {
    WriteCheck(CheckTableBytes({{"A", "1", "1", "1"}, {"B", "1", "1", "9"}}));
    WriteTable("CheckZG.dbf", LineTableBytes({}));
    WriteTable("CheckKN.dbf", LineTableBytes({}));
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(ErrorCode(), 12);
    EXPECT_TRUE(TableClosed());
    EXPECT_TRUE(PortOpen());
    EXPECT_TRUE(Printed().empty());
    // PrnP prints with no sale lines though the failed receipt left one.
    EXPECT_EQ(obj.Driver()->Check->Count, 1);
    // PrnP has to empty the sale lines itself; otherwise line A of the failed receipt would be
    // printed between its heading and end.
    EXPECT_EQ(Func(mPrnP), 1);
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_TRUE(Printed()[0].lines.empty());
}

TEST_F(Receipts, HeaderRowsBeyondThreeAndDeletedRows) {
    WriteCheck(CheckTableBytes({{"A", "1", "1", "1"}, {"gone", "1", "1", "1", true}}));
    // The flag true marks a deleted row. Deleted rows do not count towards the limit of three, so
    // rows 1, 3 and 4 are printed and "four" is dropped.
    WriteTable("CheckZG.dbf", LineTableBytes({{"one"}, {"deleted", true}, {"two"}, {"three"}, {"four"}}));
    WriteTable("CheckKN.dbf", LineTableBytes({{"x", true}, {"y", true}}));
    ASSERT_EQ(Check(), 1);
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_EQ(Printed()[0].header, (Lines{Padded("one"), Padded("two"), Padded("three")}));
    // A table whose rows are all deleted gives an empty part of the receipt, not an error.
    EXPECT_TRUE(Printed()[0].footer.empty());
    EXPECT_EQ(Printed()[0].lines.size(), 1u);
}

TEST_F(Receipts, WithoutTakePortTheFirstSaleLineIsRefused) {
    WriteSample();
    Proc(mFreePort);
    // A second object that has been through Init but never through TakePort. Its driver refuses
    // the first sale line with code 7.
    addin::TDudo1zAdazObject fresh;
    ASSERT_EQ(fresh.Init(&connection), host::HR_S_OK);
    host::VectorParamArray params({Variant::R8(10)});
    Variant result;
    ASSERT_EQ(fresh.CallAsFunc(mPrnCheck, result, params), host::HR_S_OK);
    EXPECT_EQ(result, Variant::I4(0));
    host::VectorParamArray none;
    // The error is asked of this object directly, because the fixture's ErrorCode helper would ask
    // the other one.
    ASSERT_EQ(fresh.CallAsFunc(mGetFrErr, result, none), host::HR_S_OK);
    EXPECT_EQ(result, Variant::I4(7));
    // The refusal came while the body table was being read, so the method had to close it on its
    // way out.
    EXPECT_FALSE(fresh.TableObject()->Active());
    fresh.Done();
}

// Once printing has begun, the state of the receipt in the register is in doubt, so a failure
// closes the port. This differs from table and buffer errors, which leave it open.
TEST_F(Receipts, APrintFailureClosesThePort) {
    WriteSample();
    reg->receipt.faults.neverCloses = true;
    EXPECT_EQ(Check(), 0);
    EXPECT_NE(ErrorCode(), 0);
    EXPECT_FALSE(PortOpen());
    EXPECT_TRUE(TableClosed());
}

// A cashless sale whose close the register refuses, on both registers the protocol allows (work
// mode 0 keeps the receipt at its total, or drops it): 1 only when the register closed this
// receipt; after a 0 the port is closed, and TakePort with PrnCheck prints the receipt once.
TEST_F(Receipts, ARefusedCashlessCloseAnswersWhatTheRegisterDid) {
    WriteSample();
    ASSERT_EQ(obj.SetPropVal(5, Variant::I4(1)), host::HR_S_OK);
    struct Case {
        const char* what;
        int refusals;
        bool takenButAnsweredAsRefused;
        int32_t answer;
    };
    const Case cases[] = {
        {"refused once", 1, false, 1},
        {"refused on every attempt", 3, false, 0},
        {"taken, its answer turned into a refusal", 0, true, 1},
    };
    for (bool drops : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (drops ? ", work mode 0 drops" : ", work mode 0 keeps"));
            // Receipts and faults of the previous case are removed, so the counts below belong to
            // this case alone.
            reg->receipt.receipts.clear();
            reg->ClearFaults();
            reg->receipt.dropsOnWorkModeZero = drops;
            reg->receipt.faults.closesRefused = c.refusals;
            if (c.takenButAnsweredAsRefused)
                reg->AddFault({sim::FaultKind::CorruptAnswer, 1, sim::Command::CashlessClose});
            if (!PortOpen()) {
                ASSERT_EQ(Func(mTakePort), 1);
            }
            EXPECT_EQ(Check(0), c.answer);
            EXPECT_EQ(Printed().size(), c.answer == 1 ? 1u : 0u);
            // The port state follows the answer: open after 1, closed after 0. The host can rely
            // on it to decide whether TakePort is needed before the retry.
            EXPECT_EQ(PortOpen(), c.answer == 1);
            if (c.answer == 0) {
                EXPECT_EQ(ErrorCode(), 10);
                // The three refusals are spent by now, so the same receipt goes through. The
                // failed attempt must leave nothing in the register that could spoil or double it.
                ASSERT_EQ(Func(mTakePort), 1);
                EXPECT_EQ(Check(0), 1);
            }
            // Holds for each case, whether the receipt was closed at the first call or by the
            // retry: one receipt with both sale lines.
            ASSERT_EQ(Printed().size(), 1u);
            EXPECT_TRUE(Printed()[0].cashless);
            EXPECT_TRUE(Printed()[0].printed);
            EXPECT_EQ(Printed()[0].lines.size(), 2u);
        }
    }
}

// The register takes the close and then answers nothing for longer than the run waits: 0 with the
// port closed, and TakePort fails while the line is dead. Once the register answers again,
// TakePort and PrnCheck of the same receipt find it closed in the journal: 1, one receipt.
TEST_F(Receipts, AReceiptClosedBehindADeadLineIsFoundByTheRetry) {
    WriteSample();
    constexpr uint32_t Silence = 40000;
    for (bool drops : {false, true}) {
        for (int32_t credit : {0, 1}) {
            SCOPED_TRACE(std::string(credit ? "cashless" : "cash") + (drops ? ", work mode 0 drops" : ""));
            reg->receipt.receipts.clear();
            reg->receipt.dropsOnWorkModeZero = drops;
            reg->receipt.silenceAfterClose = Silence;
            ASSERT_EQ(obj.SetPropVal(5, Variant::I4(credit)), host::HR_S_OK);
            if (!PortOpen()) {
                ASSERT_EQ(Func(mTakePort), 1);
            }
            // The answer is 0 although the receipt was printed, as the next checks show. A host
            // cannot read 0 as proof that nothing came out, which is why the retry has to
            // recognise the receipt.
            EXPECT_EQ(Check(0), 0);
            EXPECT_EQ(ErrorCode(), 37);
            EXPECT_FALSE(PortOpen());
            ASSERT_EQ(Printed().size(), 1u);
            EXPECT_EQ(Func(mTakePort), 0) << "the line is still dead";
            // Cleared before the wait, so that no later close makes the register go silent again.
            reg->receipt.silenceAfterClose = 0;
            // Advances the test's virtual clock past the silence without any real waiting.
            platform::Sleep(Silence);
            ASSERT_EQ(Func(mTakePort), 1);
            // The retry answers 1 while the count stays at one: the closed receipt was recognised
            // and not printed again. The properties must still be brought up to date, hence the
            // check of the number below.
            EXPECT_EQ(Check(0), 1);
            ASSERT_EQ(Printed().size(), 1u);
            EXPECT_EQ(Printed()[0].cashless, credit != 0);
            EXPECT_TRUE(Printed()[0].printed);
            EXPECT_EQ(Prop(10), reg->CheckNumber());
            EXPECT_TRUE(PortOpen());
        }
    }
}

// The register prints the receipt, then its numbers cannot be read: 0 with the port closed. The
// same receipt tried again after TakePort is not printed a second time: its numbers are read, 1.
// Another receipt prints as usual.
TEST_F(Receipts, AReceiptPrintedWhoseNumbersCouldNotBeReadIsNotPrintedAgain) {
    WriteSample();
    bool numbersLost = false;
    const uint16_t kl = reg->CellsInUse().klNumber;
    sim::CommandHandler read = *reg->Handler(sim::Command::ReadRam);
    // The flag is captured by reference, so the test can turn the loss on and off without
    // installing another handler; the original handler is captured as a copy and serves all other
    // reads.
    reg->SetHandler(sim::Command::ReadRam, [&numbersLost, read, kl](sim::Register& r, const sim::Request& q) {
        // Matches just the read of the control-tape number, so printing goes through undisturbed
        // and the failure comes after it.
        if (numbersLost && q.data.size() == 3 && (q.data[0] | q.data[1] << 8) == kl)
            return sim::Reply::Ignore();
        return read(r, q);
    });
    if (!PortOpen()) {
        ASSERT_EQ(Func(mTakePort), 1);
    }
    // Switched on only after the port is open, because TakePort reads the same cell and would fail
    // first.
    numbersLost = true;
    EXPECT_EQ(Check(0), 0);
    EXPECT_EQ(ErrorCode(), 2);
    EXPECT_FALSE(PortOpen());
    ASSERT_EQ(Printed().size(), 1u);

    numbersLost = false;
    ASSERT_EQ(Func(mTakePort), 1);
    ForgetTrace();
    EXPECT_EQ(Check(0), 1);
    EXPECT_EQ(Printed().size(), 1u) << "printed once";
    EXPECT_EQ(Prop(10), reg->CheckNumber());
    const Lines trace = NewTraceLines();
    // Looks for the line anywhere in the new trace, as its position among the other lines is not
    // what matters here.
    EXPECT_NE(std::find(trace.begin(), trace.end(),
                        "Чек уже напечатан на кассе, повторно не печатается: считываются его номера"_cp),
              trace.end());

    EXPECT_EQ(Check(0), 1) << "the numbers were read: the next receipt is another sale";
    // The same tables now give a second receipt. The memory of a printed receipt ends once its
    // numbers have been read; if it lasted longer, a customer buying the same goods would get no
    // receipt.
    EXPECT_EQ(Printed().size(), 2u);
}

TEST_F(Receipts, AnExceptionLeavesTheTableClosedForTheNextReceipt) {
    // "Check.dbf" without the field PRICE.
    WriteCheck(LineTableBytes({{"Не чек"_cp}}));
    WriteTable("CheckZG.dbf", LineTableBytes({{"Заголовок"_cp}}));
    WriteTable("CheckKN.dbf", LineTableBytes({{"Конец"_cp}}));
    // Plants error code 2, so that the check after the exception can show the code was left alone.
    ASSERT_EQ(Func(mFeedPaper), 0);
    ForgetTrace();
    host::VectorParamArray params({Variant::R8(1)});
    Variant result = Variant::I4(77);
    EXPECT_EQ(obj.CallAsFunc(mPrnCheck, result, params), host::HR_S_FALSE);
    EXPECT_EQ(result, Variant::I4(77));
    EXPECT_EQ(ErrorCode(), 2);
    // The exception breaks out in the middle of reading the body table, so closing it has to
    // happen on that path as well. A table left open would also stand in the way of the heading
    // table below.
    EXPECT_TRUE(TableClosed());
    const Lines trace = NewTraceLines();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "Ошибка вызова метода PrnCheck\r\nField 'PRICE' not found"_cp);

    // The next receipt reads its own tables: the header from "CheckZG.dbf", not "Check.dbf".
    EXPECT_EQ(Func(mPrnP), 1);
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_EQ(Printed()[0].header, Lines{Padded("Заголовок"_cp)});
    // And the host may rewrite the file at once.
    EXPECT_NO_THROW(platform::BinaryFile::OpenExclusive(tables / "Check.dbf"));
}

// The amount is text without a number in it. The conversion fails before anything is printed, and
// the body table must be closed whether or not it was reached.
TEST_F(Receipts, ACashAmountThatIsNoNumberTakesTheExceptionPath) {
    WriteSample();
    host::VectorParamArray params({Variant::Text(u"много")});
    Variant result;
    EXPECT_EQ(obj.CallAsFunc(mPrnCheck, result, params), host::HR_S_FALSE);
    EXPECT_TRUE(TableClosed());
    EXPECT_TRUE(Printed().empty());
}

// The host may pass the amount as a decimal or as a 64-bit integer with or without sign; each has
// to be converted, not refused.
TEST_F(Receipts, ACashAmountOfEveryNumberTypePrints) {
    WriteSample();
    for (const Variant& cash : {Variant::Dec({0, 5000, 2, 0}), Variant::I8(50), Variant::UI8(50)}) {
        host::VectorParamArray params({cash});
        EXPECT_EQ(Func(mPrnCheck, params), 1) << host::VarTypeName(cash.Type());
    }
    ASSERT_EQ(Printed().size(), 3u);
    for (const sim::Receipt& r : Printed())
        EXPECT_EQ(r.total, 2050);
}

TEST_F(Receipts, ACashAmountWithoutANumberInItTakesTheExceptionPath) {
    WriteSample();
    // Three kinds of variant that hold no number. None may pass as 0, which would be a valid
    // amount.
    const Variant values[] = {Variant::Null(), Variant::Error(host::HR_DISP_E_PARAMNOTFOUND),
                              Variant::Without(uint16_t(host::VarType::Unknown))};
    for (const Variant& cash : values) {
        NewTraceLines();
        host::VectorParamArray params({cash});
        Variant result = Variant::I4(7);
        EXPECT_EQ(obj.CallAsFunc(mPrnCheck, result, params), host::HR_S_FALSE);
        EXPECT_EQ(result, Variant::I4(7));
        const Lines trace = NewTraceLines();
        ASSERT_FALSE(trace.empty());
        // The trace names the type of the variant, so the expected text is built from the value of
        // the current case.
        EXPECT_EQ(trace.back(), "Ошибка вызова метода PrnCheck\r\nCould not convert variant of type ("_cp +
                                    host::VarTypeName(cash.Type()) + ") into type (Double)");
        EXPECT_TRUE(TableClosed());
    }
    EXPECT_TRUE(Printed().empty());
}

// The folder of the tables comes from the settings, which the failed Init never made. All three
// receipt methods must end with S_FALSE and leave the host's result at 77.
TEST_F(ObjectTest, WithoutSettingsTheReceiptMethodsEndThroughTheExceptionPath) {
    AnswerFolder("", platform::FolderResult::False);
    EXPECT_EQ(obj.Init(&connection), host::HR_S_FALSE);
    for (int32_t method : {mPrnCheck, mPrnVozv, mPrnP}) {
        Variant result = Variant::I4(77);
        host::VectorParamArray params({Variant::R8(1)});
        EXPECT_EQ(obj.CallAsFunc(method, result, params), host::HR_S_FALSE) << method;
        EXPECT_EQ(result, Variant::I4(77));
    }
}

} // namespace
} // namespace addintest
