#include "DriverScenario.h"

#include "driver/Check.h"
#include "driver/DriverState.h"
#include "driver/KKMStatus.h"
#include "driver/ZOR100KClass.h"
#include "platform/Exceptions.h"

#include <string>

namespace fuzz {

namespace {

using driver::Money;
using driver::TSaleSlot;
using driver::TZOR100K;

// A call's answer, with the driver's last error set to a value no call leaves behind, so that a
// False without a code of its own shows.
constexpr int32_t NoCode = -1;

template <class F> void Call(ScenarioObserver& observer, const char* name, F call) {
    driver::LastError = NoCode;
    observer.Called(name, call());
}

// A read of packed decimals: a nibble above 9 raises the platform's conversion error, which the
// driver leaves to its caller.
template <class F> void CallConverting(ScenarioObserver& observer, const char* name, F call) {
    try {
        Call(observer, name, call);
    } catch (const platform::EConvertError& error) {
        observer.Raised(name, error.what());
    }
}

void ReadRegister(TZOR100K& k, ScenarioObserver& o) {
    int32_t number = 0, year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    double cash = 0;
    CallConverting(o, "GetKKMNumber", [&] { return k.GetKKMNumber(number); });
    Call(o, "GetKLNumber", [&] { return k.GetKLNumber(number); });
    Call(o, "GetCheckNumber", [&] { return k.GetCheckNumber(number); });
    Call(o, "CheckCashMode", [&] { return k.CheckCashMode(); });
    Call(o, "GetDrawerCash", [&] { return k.GetDrawerCash(cash); });
    CallConverting(o, "GetTimeKKM", [&] { return k.GetTimeKKM(year, month, day, hour, minute, second); });
    int32_t oper = 0, section = 0, cashier = 0, disc = 0, credit = 0;
    double sum = 0;
    bool flag = false;
    CallConverting(o, "GetSlotEJ", [&] {
        return k.GetSlotEJ(1, oper, section, cashier, disc, hour, minute, credit, sum, flag);
    });
    Call(o, "CountControlTapeRecords", [&] { return driver::CountControlTapeRecords(k, number); });
    // The status query sets no error code of its own; it only has to survive.
    driver::TKKMStatus status;
    k.GetKKMStatus(status);
}

void FillReceipt(driver::TCheck& check, uint8_t flags) {
    check.AddSale(TSaleSlot{"MILK", Money::Parse("12.34"), Money::Parse("1"), 1});
    if (flags & Scenario::TwoLines)
        check.AddSale(TSaleSlot{"CHEESE", Money::Parse("100.00"), Money::Parse("0.125"), 3});
    check.AddTitleLine("SHOP");
    check.AddBottomLine("THANK YOU");
    if (flags & Scenario::Discount)
        check.SetDiscount(-5);
    check.SetReturn(flags & Scenario::Return);
    check.Credit = flags & Scenario::Cashless;
}

} // namespace

void RunScenario(uint8_t flags, ScenarioObserver& o) {
    TZOR100K k;
    k.NetNumber = flags & Scenario::Search ? TZOR100K::NoNetNumber : Scenario::NetNumber;
    bool connected = false;
    Call(o, "Connect", [&] { return connected = k.Connect(); });
    if (!connected)
        return;
    if (flags & Scenario::Reads)
        ReadRegister(k, o);
    FillReceipt(*k.Check, flags);
    o.PrintBegins();
    Call(o, "Print", [&] { return k.Check->Print(flags & Scenario::CheckFirst); });
    o.PrintEnded();
    k.Disconnect();
}

} // namespace fuzz
