// The second object's receipts: built line by line in the driver's receipt buffer and printed when
// closed, a payment both in cash and cashless as two one-line receipts; the methods the register
// is not asked for.
#include "addin2/Chpmrilko0282.h"
#include "addin2/MethodErrorTexts.h"
#include "addin2/RoundHalfUp.h"
#include "driver/Check.h"
#include "driver/Decimal.h"
#include "driver/Money.h"
#include "driver/NumberFormat.h"
#include "driver/SaleSlot.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

#include <cstdio>

namespace addin2 {

using driver::Decimal;
using driver::Money;
using namespace platform::literals;

namespace {

constexpr int ReadCalls = 3;
const Money OneUnit = Money::FromUnits(Money::Scale);

// A register read called again after a failure, three calls at most.
template <class Read> bool UpToThreeCalls(Read read) {
    for (int i = 0; i < ReadCalls; ++i)
        if (read())
            return true;
    return false;
}

// The value of a number written with the pattern "0.00": two decimals, halves away from zero.
Money TwoDecimalsText(double value) {
    return Money::Parse(platform::FormatFloat("0.00", Decimal::FromDouble(value).Digits(), '.'));
}

// "%s %d  %1.3f x %1.2f" with the system's decimal separator.
std::string SaleTraceLine(const driver::TSaleSlot& line) {
    const char sep = driver::SystemDecimalSeparator();
    return line.Name + " " + std::to_string(line.Department) + "  " +
           driver::FormatFixed(line.Quantity.ToDecimal(), 3, sep) + " x " +
           driver::FormatFixed(line.Price.ToDecimal(), 2, sep);
}

} // namespace

driver::TZOR100K& Tchpmrilko0282::Drv() const {
    if (!FDriver)
        throw platform::Exception("The object has no driver: Init has not run");
    return *FDriver;
}

bool Tchpmrilko0282::OpenCheck(const std::string& deviceId, bool printFlag, bool returnFlag, bool,
                               int32_t& receiptNumber, int32_t& shiftNumber) {
    TRilkoItem* item = FindDevice(deviceId);
    FLastErrorCode = 0;
    if (!item || item->Model != RilkoModel) {
        FLastErrorCode = ErrBadDeviceId;
        return false;
    }
    try {
        driver::TZOR100K& k = Drv();
        k.Check->ClearSales();
        FCashHalf.Forget();
        int32_t shift = 0;
        if (!UpToThreeCalls([&] { return k.GetKLNumber(shift); }))
            return DriverFailure();
        item->PrintOnClose = printFlag;
        shiftNumber = shift;
        int32_t receipt = 0;
        if (!UpToThreeCalls([&] { return k.GetCheckNumber(receipt); }))
            return DriverFailure();
        receiptNumber = receipt + 1;
        item->IsReturn = returnFlag;
        return true;
    } catch (...) {
        return false;
    }
}

bool Tchpmrilko0282::PrintFiscalString(const std::string& deviceId, const std::string& name, double quantity,
                                       double price, double sum, int32_t department, double) {
    FLastErrorCode = 0;
    if (!CheckDevice(deviceId))
        return false;
    try {
        driver::TZOR100K& k = Drv();
        const Money priceText = TwoDecimalsText(price);
        driver::TSaleSlot line;
        line.Name = name;
        line.Department = department;
        // A line sum that differs from price x quantity by half a kopeck or more is entered as one
        // unit at the sum.
        if (RoundHalfUp(2, sum - price * quantity) != 0) {
            line.Price = TwoDecimalsText(sum);
            line.Quantity = OneUnit;
        } else {
            line.Price = priceText;
            line.Quantity = Money::FromDouble(quantity);
        }
        tracelog::WriteTrace(SaleTraceLine(line));
        if (k.Check->AddSale(line))
            FCashHalf.Forget();
        else
            DriverFailure();
        return FLastErrorCode == 0;
    } catch (...) {
        return false;
    }
}

bool Tchpmrilko0282::PrintPaymentReceipt(Money amount, bool credit) {
    driver::TCheck& check = *Drv().Check;
    driver::TSaleSlot first;
    const int32_t department = check.Count > 0 && check.GetSale(1, first) ? first.Department : 1;
    check.ClearSales();
    driver::TSaleSlot line;
    line.Price = amount;
    line.Quantity = OneUnit;
    line.Department = department;
    // A refused line would leave an empty receipt to run, which could answer True with the
    // payment never registered.
    if (!check.AddSale(line))
        return PrintFailure();
    check.Credit = credit;
    check.SetDiscount(0);
    if (!check.Print(true))
        return PrintFailure();
    return true;
}

// The cashier closes a payment again after its cashless receipt failed: the cash receipt that
// printed is not printed a second time.
void Tchpmrilko0282::PrintMixedPayment(Money cash, Money cashless) {
    if (FCashHalf.IsOf(cash, cashless)) {
        tracelog::WriteTrace("Чек наличной оплаты уже напечатан: печатается чек безналичной оплаты"_cp);
    } else {
        FCashHalf.Forget();
        if (!PrintPaymentReceipt(cash, false))
            return;
        FCashHalf.Remember(cash, cashless);
    }
    if (PrintPaymentReceipt(cashless, true))
        FCashHalf.Forget();
}

bool Tchpmrilko0282::CloseCheck(const std::string& deviceId, double cash, double cashlessB,
                                double cashlessC) {
    FLastErrorCode = 0;
    if (cash < 0 || cashlessB < 0 || cashlessC < 0) {
        FLastErrorCode = ErrNegativePayment;
        return false;
    }
    TRilkoItem* item = FindDevice(deviceId);
    if (!item) {
        FLastErrorCode = ErrBadDeviceId;
        return false;
    }
    try {
        const double cashless = cashlessB + cashlessC;
        // The register cannot print a cashless return.
        if (item->IsReturn && cashless > 0)
            return true;
        if (item->Model != RilkoModel) {
            FLastErrorCode = ErrBadDeviceId;
            return false;
        }
        if (!item->PrintOnClose)
            return true;
        driver::TCheck& check = *Drv().Check;
        check.SetReturn(false);
        if (item->IsReturn)
            check.SetReturn(true);
        if (cash != 0 && cashless != 0) {
            PrintMixedPayment(Money::FromDouble(cash), Money::FromDouble(cashless));
        } else {
            FCashHalf.Forget();
            check.Credit = cashless > 0;
            if (!check.Print(true))
                PrintFailure();
        }
        return FLastErrorCode == 0;
    } catch (...) {
        return false;
    }
}

bool Tchpmrilko0282::CancelCheck(const std::string& deviceId) {
    FLastErrorCode = 0;
    if (!CheckDevice(deviceId))
        return false;
    try {
        Drv().Check->ClearSales();
        FCashHalf.Forget();
        return true;
    } catch (...) {
        return false;
    }
}

bool Tchpmrilko0282::PrintNonFiscalString(const std::string& deviceId, const std::string& text) {
    FLastErrorCode = 0;
    if (!CheckDevice(deviceId))
        return false;
    try {
        if (!Drv().PrintString(text, 0))
            DriverFailure();
        return FLastErrorCode == 0;
    } catch (...) {
        return false;
    }
}

bool Tchpmrilko0282::KnownDeviceOnly(const std::string& deviceId) {
    if (!FindDevice(deviceId)) {
        FLastErrorCode = ErrBadDeviceId;
        return false;
    }
    FLastErrorCode = 0;
    return true;
}

bool Tchpmrilko0282::PrintXReport(const std::string& deviceId) {
    return KnownDeviceOnly(deviceId);
}

bool Tchpmrilko0282::PrintZReport(const std::string& deviceId) {
    return KnownDeviceOnly(deviceId);
}

bool Tchpmrilko0282::CashInOutcome(const std::string& deviceId, double) {
    return KnownDeviceOnly(deviceId);
}

bool Tchpmrilko0282::OpenMoneyBox(const std::string& deviceId) {
    FLastErrorCode = FindDevice(deviceId) ? ErrNotSupported : ErrBadDeviceId;
    return false;
}

} // namespace addin2
