// Receipts built line by line and printed by the simulated register when they are closed.
#include "SecondObjectFixture.h"
#include "addin2/MethodErrorTexts.h"
#include "driver/Check.h"
#include "driver/DriverState.h"
#include "platform/FormatSettings.h"
#include "zorsim/Commands.h"

#include <functional>

namespace addin2test {
namespace {

using driver::Money;

// The text must be no longer than the width, because the subtraction is unsigned and would wrap
// for a longer one. With the default width "Milk" gets 14 spaces, and an empty text becomes 18
// spaces, which is how the nameless line of a mixed payment is compared.
std::string Padded(const std::string& text, std::size_t width = 18) {
    return text + std::string(width - text.size(), ' ');
}

// Each helper below makes one host call and answers true only for a Boolean True result, so a
// False, or a call that set no result, both read as a refusal. The reason for a refusal is then
// asked for through LastError() or obj->LastErrorCode().
class Receipts : public SecondObjectTest {
public:
    // Opening comes first because every other call names the device by this id. The length check
    // stops the test here when Open gave no text, as the placeholder "<no text>" has 9 characters.
    // The trace mark is taken last, so that NewTraceLines() leaves out what opening wrote.
    void SetUp() override {
        id = OpenDevice();
        ASSERT_EQ(id.size(), 38u);
        traceMark = TraceLines().size();
    }
    // The formats belong to the process, and one test changes the decimal separator. Restoring
    // them in the destructor also covers a test that an ASSERT ended early, so later tests still
    // see the point in their numbers.
    ~Receipts() override { platform::LoadSystemFormats(); }

    // The receipt number and the shift come back in parameters 4 and 5, which this helper drops.
    // Tests that need them use Call directly and read out.params.
    bool OpenCheck(bool print = true, bool isReturn = false) {
        return Call(MOpenCheck, {T(id), B(print), B(isReturn), B(false)}).result == B(true);
    }
    bool Sale(const char* name, double quantity, double price, double sum, int32_t department = 1) {
        return Call(MPrintFiscalString, {T(id), T(name), R(quantity), R(price), R(sum), I(department), R(0)})
                   .result == B(true);
    }
    // The first amount is the cash; the second and third together are the cashless part, so 50,
    // 20, 10 is a payment of 50 in cash and 30 cashless. An empty device stands for the one opened
    // in SetUp.
    bool CloseCheck(double a, double b, double c, const std::string& device = "") {
        return Call(MCloseCheck, {T(device.empty() ? id : device), R(a), R(b), R(c)}).result == B(true);
    }
    // This is the live buffer of the driver, not a copy, so it shows what the host calls before it
    // left behind.
    driver::TCheck& Buffer() { return *obj->Driver()->Check; }
    // Lines are numbered from 1. A missing line fails the test but does not end it, and the caller
    // then compares a slot that was never filled.
    driver::TSaleSlot Line(int32_t n) {
        driver::TSaleSlot s;
        EXPECT_TRUE(Buffer().GetSale(n, s));
        return s;
    }

    std::string id;
};

// The fixture sets the register's last receipt number to 41 and its shift to 15, hence 42 and 15.
// The texts "x" and "y" go in as arguments so that a parameter left unwritten would show.
TEST_F(Receipts, OpenCheckGivesTheNextReceiptNumberAndTheShift) {
    CallOutcome out = Call(MOpenCheck, {T(id), B(true), B(true), B(false), T("x"), T("y")});
    EXPECT_EQ(out.result, B(true));
    EXPECT_EQ(out.params.Get(4), I(42));
    EXPECT_EQ(out.params.Get(5), I(15));
    EXPECT_EQ(obj->LastErrorCode(), 0);
    EXPECT_TRUE(obj->Devices()[0]->PrintOnClose);
    EXPECT_TRUE(obj->Devices()[0]->IsReturn);
}

// The number is read afresh at each OpenCheck: 42 is printed, so 43 is offered. The close that
// fails on the untaken line uses up no number; its repetition prints as 43, and the next receipt
// is 44.
TEST_F(Receipts, TheNextReceiptNumberAfterAPrint) {
    ASSERT_TRUE(OpenCheck());
    ASSERT_TRUE(Sale("Milk", 1, 10, 10));
    ASSERT_TRUE(CloseCheck(10, 0, 0));
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_EQ(Printed()[0].number, 42);
    CallOutcome out = Call(MOpenCheck, {T(id), B(true), B(false), B(false)});
    EXPECT_EQ(out.params.Get(4), I(43));
    ASSERT_TRUE(Sale("Milk", 1, 10, 10));
    reg.receipt.faults.linesNotTaken = 1;
    EXPECT_FALSE(CloseCheck(10, 0, 0));
    EXPECT_TRUE(CloseCheck(10, 0, 0));
    ASSERT_EQ(Printed().size(), 2u);
    EXPECT_EQ(Printed()[1].number, 43);
    out = Call(MOpenCheck, {T(id), B(true), B(false), B(false)});
    EXPECT_EQ(out.params.Get(4), I(44));
}

// The second OpenCheck comes without a close or a cancel in between, so the line of the abandoned
// receipt must not reach the new one.
TEST_F(Receipts, OpenCheckEmptiesTheBuffer) {
    ASSERT_TRUE(OpenCheck());
    ASSERT_TRUE(Sale("Milk", 1, 10, 10));
    ASSERT_TRUE(OpenCheck());
    EXPECT_EQ(Buffer().Count, 0);
}

// Only reads of the cell with the receipt number are silenced; other reads still get their
// answers. The counter therefore shows how often this one read was tried, and the untouched "x"
// and "y" show that a failed call writes neither output parameter.
TEST_F(Receipts, OpenCheckWhoseReceiptNumberCannotBeRead) {
    auto reads = SilenceReadsOf(reg.CellsInUse().checkNumber);
    CallOutcome out = Call(MOpenCheck, {T(id), B(true), B(true), B(false), T("x"), T("y")});
    EXPECT_EQ(out.result, B(false));
    EXPECT_EQ(out.params.Get(4), T("x"));
    EXPECT_EQ(out.params.Get(5), T("y"));
    EXPECT_EQ(*reads, 3 * driver::RetryCount) << "three calls of the read";
    EXPECT_EQ(LastError(), std::make_pair(2, std::string("(2) Ошибка интерфейса с ККМ")));
    EXPECT_TRUE(obj->Devices()[0]->PrintOnClose) << "set between the two reads";
    EXPECT_FALSE(obj->Devices()[0]->IsReturn) << "set only on success";
}

// One call of the read makes RetryCount attempts, so this fault uses up exactly the first of the
// three calls, and the second finds the register answering again.
TEST_F(Receipts, OpenCheckReadsAgainAfterAFailure) {
    reg.AddFault({sim::FaultKind::Silence, driver::RetryCount});
    EXPECT_TRUE(OpenCheck());
}

// A line keeps its price and quantity while price times quantity agrees with the sum to within
// half a kopeck; otherwise it becomes one unit at the price of the sum. So 3 x 3.33 with a sum of
// 10.00 differs by 0.01 and is entered as 1 x 10.00.
TEST_F(Receipts, FiscalLinesAtPriceTimesQuantityOrAtTheirSum) {
    struct Case {
        const char* what;
        double quantity, price, sum;
        const char* linePrice;
        const char* lineQuantity;
        const char* trace;
    };
    // In the third case 2 x 1.005 equals the sum 2.01, so the quantity stays 2 although the
    // rounded price would give 2.02: the comparison uses the price as it was passed, and rounding
    // comes after it.
    const Case cases[] = {
        {"3 x 3.33 = 9.99", 3, 3.33, 9.99, "3.33", "3", "Milk 1  3.000 x 3.33"},
        {"3 x 3.33 for 10.00", 3, 3.33, 10.00, "10", "1", "Milk 1  1.000 x 10.00"},
        {"price rounded to two decimals", 2, 1.005, 2.01, "1.01", "2", "Milk 1  2.000 x 1.01"},
        {"within half a kopeck", 1, 1.00, 1.004, "1", "1", "Milk 1  1.000 x 1.00"},
        {"1.6 kopecks above", 1, 1.00, 1.016, "1.02", "1", "Milk 1  1.000 x 1.02"},
        // A negative difference of more than half a kopeck counts as a difference as well.
        {"1.6 kopecks below", 1, 1.00, 0.984, "0.98", "1", "Milk 1  1.000 x 0.98"},
        {"half a kopeck below", 1, 1.00, 0.995, "1", "1", "Milk 1  1.000 x 1.00"},
        {"quantity with three decimals", 0.125, 100, 12.5, "100", "0.125", "Milk 1  0.125 x 100.00"},
    };
    // OpenCheck empties the buffer, so each case finds its line at number 1. Reading the trace
    // right after it moves the mark, and what is compared below is the trace of the sale alone.
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenCheck()) << c.what;
        NewTraceLines();
        EXPECT_TRUE(Sale("Milk", c.quantity, c.price, c.sum)) << c.what;
        ASSERT_EQ(Buffer().Count, 1) << c.what;
        EXPECT_EQ(Line(1).Price, Money::Parse(c.linePrice)) << c.what;
        EXPECT_EQ(Line(1).Quantity, Money::Parse(c.lineQuantity)) << c.what;
        EXPECT_EQ(Line(1).Name, "Milk");
        EXPECT_EQ(NewTraceLines(), std::vector<std::string>{c.trace}) << c.what;
    }
}

// The separator is set after the device is opened and takes effect at once. It changes the text of
// the trace only; the fixture's destructor puts the system's own formats back.
TEST_F(Receipts, FiscalLineTraceUsesTheSystemsSeparator) {
    platform::Formats().DecimalSeparator = ',';
    ASSERT_TRUE(OpenCheck());
    NewTraceLines();
    ASSERT_TRUE(Sale("Хлеб", 3, 3.33, 9.99));
    EXPECT_EQ(NewTraceLines(), std::vector<std::string>{"Хлеб 1  3,000 x 3,33"_cp});
    EXPECT_EQ(Line(1).Name, "Хлеб"_cp);
}

// Department 8 is the last one accepted and 9 the first refused. A refused line leaves the buffer
// as it was, and a later good line clears the error, so that LastError() reports 0 again.
TEST_F(Receipts, RefusedFiscalLines) {
    ASSERT_TRUE(OpenCheck());
    EXPECT_FALSE(Sale("Milk", 1, 10, 10, 9));
    EXPECT_EQ(LastError(), std::make_pair(12, std::string("(12) Недопустимый номер отдела.")));
    EXPECT_EQ(Buffer().Count, 0);
    EXPECT_TRUE(Sale("Milk", 1, 10, 10, 8));
    EXPECT_EQ(LastError().first, 0);

    // Closing removes the device's id from those the object knows, so the sale fails with 314, the
    // same code as for an id that never existed.
    ASSERT_EQ(Call(MClose, {T(id)}).result, B(true));
    EXPECT_FALSE(Sale("Milk", 1, 10, 10));
    EXPECT_EQ(LastError().first, 314);
}

// Any cash with no cashless part gives a cash receipt, and 60 + 40 in the two other amounts gives
// one cashless receipt. A payment of three zeros is accepted and printed as cash.
TEST_F(Receipts, SinglePaymentInCashOrCashless) {
    struct Case {
        double a, b, c;
        bool cashless;
    };
    // The amounts paid need not equal the total of the lines: 100 and 0 are both taken for goods
    // worth 55.00. The register counts in kopecks and thousandths, so 2 x 12.50 is price 1250 and
    // quantity 2000, and with 30.00 more the total is 5500.
    for (const Case& c : {Case{100, 0, 0, false}, Case{0, 60, 40, true}, Case{0, 0, 0, false}}) {
        reg.receipt.receipts.clear();
        ASSERT_TRUE(OpenCheck());
        ASSERT_TRUE(Sale("Milk", 2, 12.5, 25, 3));
        ASSERT_TRUE(Sale("Bread", 1, 30, 30, 1));
        EXPECT_TRUE(CloseCheck(c.a, c.b, c.c)) << c.a << " " << c.b;
        EXPECT_EQ(LastError().first, 0);
        ASSERT_EQ(Printed().size(), 1u);
        const sim::Receipt& r = Printed()[0];
        EXPECT_EQ(r.cashless, c.cashless);
        EXPECT_FALSE(r.isReturn);
        EXPECT_TRUE(r.header.empty());
        EXPECT_TRUE(r.footer.empty());
        ASSERT_EQ(r.lines.size(), 2u);
        EXPECT_EQ(r.lines[0].name, Padded("Milk"));
        EXPECT_EQ(r.lines[0].price, 1250);
        EXPECT_EQ(r.lines[0].quantity, 2000);
        EXPECT_EQ(r.lines[0].department, 3);
        EXPECT_EQ(r.total, 5500);
        EXPECT_EQ(Buffer().Count, 0) << "a print that ran to its end empties the buffer";
    }
}

// A mixed payment does not print the goods. Each part becomes a receipt of its own with one
// nameless line at the amount of that part, cash first: 5000 kopecks, then 3000. The two sales
// serve only to show which department the line takes.
TEST_F(Receipts, MixedPaymentAsTwoOneLineReceipts) {
    ASSERT_TRUE(OpenCheck());
    ASSERT_TRUE(Sale("Milk", 1, 40, 40, 2));
    ASSERT_TRUE(Sale("Bread", 1, 40, 40, 1));
    EXPECT_TRUE(CloseCheck(50, 30, 0));
    ASSERT_EQ(Printed().size(), 2u);
    const sim::Receipt& cash = Printed()[0];
    EXPECT_FALSE(cash.cashless);
    ASSERT_EQ(cash.lines.size(), 1u);
    EXPECT_EQ(cash.lines[0].name, Padded(""));
    EXPECT_EQ(cash.lines[0].price, 5000);
    EXPECT_EQ(cash.lines[0].department, 2) << "the department of the buffer's first line";
    const sim::Receipt& cashless = Printed()[1];
    EXPECT_TRUE(cashless.cashless);
    ASSERT_EQ(cashless.lines.size(), 1u);
    EXPECT_EQ(cashless.lines[0].price, 3000);
    EXPECT_EQ(cashless.lines[0].department, 1) << "the first print emptied the buffer";
    EXPECT_EQ(LastError().first, 0);
}

// Both a single and a mixed payment go through the same failure. In the mixed case the cash
// receipt is the one that fails, and the cashless one must not be started after it.
TEST_F(Receipts, FailedPrintIsCodeThreeThirtyOneWithTheDriversText) {
    reg.receipt.faults.neverCloses = true;
    struct Case {
        double a, b;
    };
    for (const Case& c : {Case{100, 0}, Case{50, 30}}) {
        // The driver's text for 331 outlives a call, so without this reset the second case could
        // pass on the text left by the first.
        addin2::ResetMethodErrorTexts();
        reg.receipt.receipts.clear();
        ASSERT_TRUE(OpenCheck());
        ASSERT_TRUE(Sale("Milk", 1, 80, 80, 2));
        EXPECT_FALSE(CloseCheck(c.a, c.b, 0));
        EXPECT_TRUE(Printed().empty()) << "no second receipt after a failed first";
        EXPECT_EQ(LastError(), std::make_pair(331, std::string("(331) Ошибка вывода чека.")));
        EXPECT_EQ(obj->LastErrorText(), "") << "the object's own text is not touched";
        EXPECT_EQ(Buffer().Count, 1) << "a failed print leaves its line";
    }
    // The text of 331 is the process's: another object shows it too.
    addin2::Tchpmrilko0282 other;
    std::string description;
    EXPECT_EQ(other.GetLastError(description), 0);
    EXPECT_EQ(Utf8(addin2::MethodErrorText(331)), "Ошибка вывода чека.");

    // A second CloseCheck prints the lines left in the buffer.
    reg.receipt.faults.neverCloses = false;
    // This payment is plain cash, unlike the 50 and 30 that failed last, so it takes the ordinary
    // path and prints the one line still in the buffer.
    EXPECT_TRUE(CloseCheck(100, 0, 0));
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_EQ(Printed()[0].lines.size(), 1u);
}

// A cashless CloseCheck whose close the register refuses, on both registers the protocol allows
// (work mode 0 keeps the receipt at its total, or drops it): True only when the register closed
// this receipt; a False keeps the lines, and the next CloseCheck prints them once.
TEST_F(Receipts, ARefusedCashlessCloseAnswersWhatTheRegisterDid) {
    struct Case {
        const char* what;
        int refusals;
        bool takenButAnsweredAsRefused;
        bool answer;
    };
    const Case cases[] = {
        {"refused once", 1, false, true},
        {"refused on every attempt", 3, false, false},
        {"taken, its answer turned into a refusal", 0, true, true},
    };
    // Every case runs on both kinds of register because the run has to find out what became of the
    // receipt, and the evidence differs: after work mode 0 the receipt is either still open at its
    // total or gone.
    for (bool drops : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (drops ? ", work mode 0 drops" : ", work mode 0 keeps"));
            reg.receipt.receipts.clear();
            // Faults left from the previous case would be spent on this one, so they are cleared
            // before the new ones are set.
            reg.ClearFaults();
            reg.receipt.dropsOnWorkModeZero = drops;
            // One CloseCheck tries the close three times. One refusal is therefore absorbed by the
            // next attempt, while three use up the whole call and leave none for the CloseCheck
            // that follows it.
            reg.receipt.faults.closesRefused = c.refusals;
            if (c.takenButAnsweredAsRefused)
                reg.AddFault({sim::FaultKind::CorruptAnswer, 1, sim::Command::CashlessClose});
            ASSERT_TRUE(OpenCheck());
            ASSERT_TRUE(Sale("Milk", 1, 80, 80, 2));
            ASSERT_TRUE(Sale("Bread", 2, 10, 20, 1));
            // In the third case the register did close the receipt and only its answer was
            // spoiled. The answer must still be True, and a repeated print would show as a second
            // receipt.
            EXPECT_EQ(CloseCheck(0, 100, 0), c.answer);
            EXPECT_EQ(Printed().size(), c.answer ? 1u : 0u);
            if (!c.answer) {
                EXPECT_EQ(LastError().first, 331);
                EXPECT_EQ(Buffer().Count, 2) << "a failed print leaves its lines";
                EXPECT_TRUE(CloseCheck(0, 100, 0));
            }
            // Both paths meet here. Whether the first or the second CloseCheck succeeded, there
            // must be exactly one receipt with both lines, neither lost nor printed twice.
            ASSERT_EQ(Printed().size(), 1u);
            EXPECT_TRUE(Printed()[0].cashless);
            EXPECT_TRUE(Printed()[0].printed);
            EXPECT_EQ(Printed()[0].lines.size(), 2u);
            EXPECT_EQ(Buffer().Count, 0);
        }
    }
}

// The register takes the close and then answers nothing for longer than the run waits: False with
// 331, the lines kept, and a CloseCheck while the line is still dead fails again. Once the register
// answers, the next CloseCheck finds the receipt closed in the journal: True, one receipt.
TEST_F(Receipts, AReceiptClosedBehindADeadLineIsFoundByTheNextClose) {
    // Milliseconds on the virtual clock, so the waits cost no real time. The value has to exceed
    // all that one CloseCheck waits, or the call would see the answer and return True.
    constexpr uint32_t Silence = 40000;
    for (bool drops : {false, true}) {
        for (double cashless : {0.0, 19.99}) {
            SCOPED_TRACE(std::string(cashless > 0 ? "cashless" : "cash") +
                         (drops ? ", work mode 0 drops" : ""));
            reg.receipt.receipts.clear();
            reg.receipt.dropsOnWorkModeZero = drops;
            reg.receipt.silenceAfterClose = Silence;
            ASSERT_TRUE(OpenCheck());
            ASSERT_TRUE(Sale("Milk", 3, 3.33, 9.99, 1));
            ASSERT_TRUE(Sale("Bread", 1, 10, 10, 2));
            // The whole total, 9.99 + 10.00 = 19.99, goes either to cash or to the cashless part,
            // so each round is a single payment and prints the goods themselves.
            const double cash = cashless > 0 ? 0 : 19.99;
            EXPECT_FALSE(CloseCheck(cash, cashless, 0));
            EXPECT_EQ(LastError(), std::make_pair(331, std::string("(331) Ошибка вывода чека.")));
            // The receipt already exists in the register although the host was told False. That is
            // why the lines must stay: the next CloseCheck compares them with what the register
            // closed.
            ASSERT_EQ(Printed().size(), 1u);
            EXPECT_EQ(Buffer().Count, 2);
            EXPECT_FALSE(CloseCheck(cash, cashless, 0)) << "the line is still dead";
            EXPECT_EQ(LastError().first, 331);
            // The setting is cleared before the clock moves, so that no later close starts a new
            // silence. The sleep then takes the clock past the end of the present one.
            reg.receipt.silenceAfterClose = 0;
            platform::Sleep(Silence);
            EXPECT_TRUE(CloseCheck(cash, cashless, 0));
            EXPECT_EQ(LastError().first, 0);
            ASSERT_EQ(Printed().size(), 1u);
            EXPECT_EQ(Printed()[0].cashless, cashless > 0);
            EXPECT_EQ(Printed()[0].lines.size(), 2u);
            EXPECT_TRUE(Printed()[0].printed);
            EXPECT_EQ(Buffer().Count, 0);
        }
    }
}

// From the next cashless close on, the register falls silent for a while once it has closed the
// receipt.
void SilentAfterTheCashlessClose(sim::Register& r, uint32_t milliseconds) {
    // The plain handler is copied into the lambda before it is replaced, so the new one can pass
    // the request on. It stays installed until the register is replaced, and each further cashless
    // close starts the silence again.
    r.SetHandler(sim::Command::CashlessClose, [base = *r.Handler(sim::Command::CashlessClose),
                                               milliseconds](sim::Register& reg, const sim::Request& q) {
        reg.receipt.silenceAfterClose = milliseconds;
        return base(reg, q);
    });
}

// The cash receipt of a mixed payment printed and the cashless one failed: False with 331, and the
// next CloseCheck of the same payment prints the cashless receipt only, or nothing when the
// register closed it where the run could not see.
TEST_F(Receipts, AMixedPaymentClosedAgainOwesOnlyItsCashlessReceipt) {
    constexpr uint32_t Silence = 40000;
    const std::string notReady = "(331) ККМ не готова к проведению операции.";
    struct Case {
        const char* what;
        std::function<void(sim::Register&)> fault;
        std::vector<std::string> failures; // of each CloseCheck before the one that answers True
        std::size_t printedAfterFirst;
    };
    // The refusals count cashless closes only: the cash receipt prints even with three of them
    // waiting. At three attempts a CloseCheck, 3 refusals fail the first call and 6 fail the first
    // two, hence one and two entries in the list of failures.
    const Case cases[] = {
        {"cashless close refused on every attempt",
         [](sim::Register& r) { r.receipt.faults.closesRefused = 3; },
         {notReady},
         1},
        {"refused on the retry as well",
         [](sim::Register& r) { r.receipt.faults.closesRefused = 6; },
         {notReady, notReady},
         1},
        {"cashless receipt closed, then the line dead past the waits",
         [Silence](sim::Register& r) { SilentAfterTheCashlessClose(r, Silence); },
         {"(331) Ошибка вывода чека."},
         2},
    };
    for (bool drops : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (drops ? ", work mode 0 drops" : ""));
            // A new register drops the receipts, the faults and the handler of the previous case
            // in one step. It also drops the numbers the fixture had set, so this test looks at no
            // receipt number.
            reg = sim::Register::OfModel(8);
            reg.receipt.dropsOnWorkModeZero = drops;
            c.fault(reg);
            ASSERT_TRUE(OpenCheck());
            ASSERT_TRUE(Sale("Milk", 1, 80, 80, 2));
            for (const std::string& failure : c.failures) {
                // The second and third amounts reach the register as one cashless line, 20 + 10 =
                // 30. The same three amounts are repeated below, since the cash receipt counts as
                // done only for an equal payment.
                EXPECT_FALSE(CloseCheck(50, 20, 10));
                EXPECT_EQ(LastError(), std::make_pair(331, failure));
                EXPECT_EQ(Printed().size(), c.printedAfterFirst);
                reg.receipt.silenceAfterClose = 0;
                // Needed for the case with the dead line; after a refusal the sleep changes
                // nothing that is checked.
                platform::Sleep(Silence);
            }
            EXPECT_TRUE(CloseCheck(50, 20, 10));
            EXPECT_EQ(LastError().first, 0);
            // Two receipts in every case: a third would mean that the cash was printed again, or
            // that the cashless receipt closed unseen was printed a second time.
            ASSERT_EQ(Printed().size(), 2u);
            EXPECT_FALSE(Printed()[0].cashless);
            EXPECT_EQ(Printed()[0].lines[0].price, 5000);
            EXPECT_TRUE(Printed()[1].cashless);
            EXPECT_EQ(Printed()[1].lines[0].price, 3000);
            EXPECT_TRUE(Printed()[1].printed);
            EXPECT_EQ(Buffer().Count, 0);
        }
    }
}

// What comes between a mixed payment whose cashless receipt failed and the next CloseCheck: a new
// receipt or another payment prints both receipts again; a call refused for its arguments changes
// nothing.
TEST_F(Receipts, ANewReceiptEndsTheOwedCashlessReceipt) {
    struct Case {
        const char* what;
        std::function<void(Receipts&)> between;
        double cash; // of the next CloseCheck
        bool cashAgain;
    };
    // The first four cases end with the debt still standing, the last four end it. OpenCheck and
    // CancelCheck leave an empty buffer, yet both receipts print, as their lines are made from the
    // amounts and not from the goods.
    const Case cases[] = {
        {"nothing", [](Receipts&) {}, 50, false},
        {"a line refused for its department", [](Receipts& t) { EXPECT_FALSE(t.Sale("Milk", 1, 80, 80, 9)); },
         50, false},
        {"a CloseCheck refused for a negative amount",
         [](Receipts& t) { EXPECT_FALSE(t.CloseCheck(-1, 30, 0)); }, 50, false},
        {"an OpenCheck of an unknown device",
         [](Receipts& t) {
             EXPECT_NE(t.Call(MOpenCheck, {T("x"), B(true), B(false), B(false)}).result, B(true));
         },
         50, false},
        {"OpenCheck", [](Receipts& t) { EXPECT_TRUE(t.OpenCheck()); }, 50, true},
        {"a line added", [](Receipts& t) { EXPECT_TRUE(t.Sale("Milk", 1, 80, 80, 2)); }, 50, true},
        {"CancelCheck", [](Receipts& t) { EXPECT_EQ(t.Call(MCancelCheck, {T(t.id)}).result, B(true)); }, 50,
         true},
        {"nothing, but another cash amount", [](Receipts&) {}, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reg.receipt.receipts.clear();
        // All three refusals are used up by the first CloseCheck, so the one after the step in
        // between meets a register that closes normally.
        reg.receipt.faults.closesRefused = 3;
        ASSERT_TRUE(OpenCheck());
        ASSERT_TRUE(Sale("Milk", 1, 80, 80, 2));
        EXPECT_FALSE(CloseCheck(50, 30, 0));
        ASSERT_EQ(Printed().size(), 1u);
        c.between(*this);
        EXPECT_TRUE(CloseCheck(c.cash, 30, 0));
        // One cash receipt is there already. The owed cashless one makes two; a fresh payment adds
        // both its receipts and makes three, and then the second in the list is cash.
        ASSERT_EQ(Printed().size(), c.cashAgain ? 3u : 2u);
        EXPECT_EQ(Printed()[1].cashless, !c.cashAgain);
        EXPECT_TRUE(Printed().back().cashless);
    }
}

TEST_F(Receipts, RefusedLineOfAMixedPaymentRunsNoReceipt) {
    // Above the register's largest one-unit sale: the buffer refuses the line.
    ASSERT_TRUE(OpenCheck());
    ASSERT_TRUE(Sale("Milk", 1, 80, 80, 2));
    // Counted after OpenCheck, which does talk to the register, so an equal count below proves
    // that the refusal came from the buffer alone.
    const auto frames = line.Frames().size();
    EXPECT_FALSE(CloseCheck(99999999, 30, 0));
    EXPECT_EQ(LastError(),
              std::make_pair(331, std::string("(331) Недопустимое значение стоимости покупки.")));
    EXPECT_TRUE(Printed().empty());
    EXPECT_EQ(line.Frames().size(), frames) << "nothing reached the register";

    // The cashless line refused after the cash receipt printed: the first stays printed.
    ASSERT_TRUE(OpenCheck());
    ASSERT_TRUE(Sale("Milk", 1, 80, 80, 2));
    // The cashless line is built only once the cash receipt has printed, so its refusal comes too
    // late to stop the first receipt. Swapping the two amounts gives the case above, where nothing
    // prints.
    EXPECT_FALSE(CloseCheck(50, 99999999, 0));
    EXPECT_EQ(LastError().first, 331);
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_FALSE(Printed()[0].cashless);
}

// Each of the three amounts is negative in turn, down to one kopeck, and the device is unknown as
// well. Getting 319 and not 314 shows which test runs first; with good amounts the same device
// gives 314.
TEST_F(Receipts, CloseCheckTestsInItsOrder) {
    ASSERT_TRUE(OpenCheck());
    ASSERT_TRUE(Sale("Milk", 1, 80, 80));
    for (auto [a, b, c] : {std::tuple{-1.0, 0.0, 0.0}, {0.0, -0.01, 0.0}, {0.0, 0.0, -5.0}}) {
        EXPECT_FALSE(CloseCheck(a, b, c, "no such device"));
        EXPECT_EQ(obj->LastErrorCode(), 319) << "before the device is looked up";
    }
    EXPECT_FALSE(CloseCheck(100, 0, 0, "no such device"));
    EXPECT_EQ(obj->LastErrorCode(), 314);
    EXPECT_TRUE(Printed().empty());
}

TEST_F(Receipts, ReturnsAndTheNoPrintFlag) {
    // A cashless return cannot be printed: it is accepted with nothing printed.
    ASSERT_TRUE(OpenCheck(true, true));
    // The accepted cashless return leaves its line in the buffer, which lets the cash close below
    // print it without a new OpenCheck or sale.
    ASSERT_TRUE(Sale("Milk", 1, 10, 10));
    EXPECT_TRUE(CloseCheck(0, 10, 0));
    EXPECT_TRUE(Printed().empty());
    EXPECT_EQ(Buffer().Count, 1);
    // The same return in cash prints.
    EXPECT_TRUE(CloseCheck(10, 0, 0));
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_TRUE(Printed()[0].isReturn);
    EXPECT_FALSE(Printed()[0].cashless);

    // The cashless return is accepted before the model is looked at.
    ASSERT_TRUE(OpenCheck(true, true));
    // With this model a cash close is refused with 314, while the cashless return still gets True.
    // The model is set back afterwards because the rest of the test prints on the same device.
    obj->Devices()[0]->Model = 4;
    EXPECT_TRUE(CloseCheck(0, 10, 0));
    EXPECT_FALSE(CloseCheck(10, 0, 0));
    EXPECT_EQ(obj->LastErrorCode(), 314);
    obj->Devices()[0]->Model = 3;

    // A receipt opened not to be printed: accepted, nothing printed, the lines stay.
    ASSERT_TRUE(OpenCheck(false));
    ASSERT_TRUE(Sale("Milk", 1, 10, 10));
    EXPECT_TRUE(CloseCheck(10, 0, 0));
    // Still the one receipt from the cash return above; the list is not cleared within this test,
    // so the counts run on to 2 at the end.
    EXPECT_EQ(Printed().size(), 1u);
    EXPECT_EQ(Buffer().Count, 1);
    // A sale after a return prints as a sale.
    ASSERT_TRUE(OpenCheck(true, false));
    ASSERT_TRUE(Sale("Milk", 1, 10, 10));
    EXPECT_TRUE(CloseCheck(10, 0, 0));
    ASSERT_EQ(Printed().size(), 2u);
    EXPECT_FALSE(Printed()[1].isReturn);
}

// Cancelling needs a known device, though the buffer it empties is shared by all of them.
TEST_F(Receipts, CancelDropsTheLines) {
    ASSERT_TRUE(OpenCheck());
    ASSERT_TRUE(Sale("Milk", 1, 10, 10));
    EXPECT_EQ(Call(MCancelCheck, {T(id)}).result, B(true));
    EXPECT_EQ(Buffer().Count, 0);
    EXPECT_EQ(Call(MCancelCheck, {T("x")}).result, B(false));
    EXPECT_EQ(obj->LastErrorCode(), 314);
}

TEST_F(Receipts, NonFiscalLine) {
    EXPECT_EQ(Call(MPrintNonFiscalString, {T(id), T("Спасибо")}).result, B(true));
    ASSERT_FALSE(reg.printed.empty());
    // Only the first 7 bytes are compared, one for each letter in CP1251, so the test says nothing
    // about what follows the text on the printed line.
    EXPECT_EQ(reg.printed.back().substr(0, 7), "Спасибо"_cp);
    EXPECT_EQ(obj->LastErrorCode(), 0);

    reg.AddFault({sim::FaultKind::Silence, sim::Forever});
    EXPECT_EQ(Call(MPrintNonFiscalString, {T(id), T("x")}).result, B(false));
    EXPECT_EQ(obj->LastErrorCode(), 2);
    // The line is still silent here, so 314 in place of 2 shows that the device is looked up
    // before the register is called.
    EXPECT_EQ(Call(MPrintNonFiscalString, {T("y"), T("x")}).result, B(false));
    EXPECT_EQ(obj->LastErrorCode(), 314);
}

TEST_F(Receipts, MethodsThatDoNotReachTheRegister) {
    const auto frames = line.Frames().size();
    // The number of arguments picks the method: the id alone goes to the X report, the id with an
    // amount to the cash movement. Both answer True with no error, although nothing is sent.
    for (std::vector<Variant> args : {std::vector<Variant>{T(id)}, {T(id), R(500)}}) {
        const int32_t method = args.size() == 1 ? MPrintXReport : MCashInOutcome;
        EXPECT_EQ(Call(method, args).result, B(true));
        EXPECT_EQ(LastError().first, 0);
    }
    EXPECT_EQ(Call(MPrintZReport, {T(id)}).result, B(true));
    EXPECT_EQ(Call(MPrintZReport, {T("x")}).result, B(false));
    EXPECT_EQ(obj->LastErrorCode(), 314);
    EXPECT_EQ(Call(MCashInOutcome, {T("x"), R(1)}).result, B(false));
    EXPECT_EQ(obj->LastErrorCode(), 314);

    EXPECT_EQ(Call(MOpenMoneyBox, {T(id)}).result, B(false));
    EXPECT_EQ(LastError(), std::make_pair(327, std::string("(327) Операция не поддерживается устройством")));
    EXPECT_EQ(Call(MOpenMoneyBox, {T("x")}).result, B(false));
    EXPECT_EQ(obj->LastErrorCode(), 314);
    // Covers every call above, the refused ones included: the count of frames has not moved since
    // the start.
    EXPECT_EQ(line.Frames().size(), frames);
}

// The bread is entered through the first device and closed through the second. It works because
// the lines sit in the one shared buffer, and the id given to CloseCheck decides only which device
// prints.
TEST_F(Receipts, LinesOfOneDeviceArePrintedByAnother) {
    const std::string second = OpenDevice();
    ASSERT_TRUE(OpenCheck());
    ASSERT_TRUE(Sale("Milk", 1, 10, 10));
    ASSERT_EQ(Call(MOpenCheck, {T(second), B(true), B(false), B(false)}).result, B(true));
    EXPECT_EQ(Buffer().Count, 0) << "one buffer for every device";
    ASSERT_TRUE(Sale("Bread", 1, 20, 20));
    EXPECT_TRUE(CloseCheck(20, 0, 0, second));
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_EQ(Printed()[0].lines[0].name, Padded("Bread"));
}

// Both devices stand on port 1, and closing one closes the port for both. The first is still known
// to the object, so its error is 2 from the failed read and not 314.
TEST_F(Receipts, AfterACloseTheOtherDevicesFailAtTheirFirstRegisterCall) {
    const std::string second = OpenDevice();
    ASSERT_EQ(Call(MClose, {T(second)}).result, B(true));
    EXPECT_FALSE(OpenCheck());
    EXPECT_EQ(obj->LastErrorCode(), 2) << "the port is closed";
}

} // namespace
} // namespace addin2test
