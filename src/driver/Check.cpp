/*
 * Holds one receipt in memory and tests each input before it is stored; a refused input goes
 * through Fail, which sets LastError, has the driver report it and returns false. Adding a sale or
 * setting a discount figures Total anew from the lines held. Total and the register's own sum come
 * from the same summing routine and differ only in when the discount counts and in the sign. The
 * driver object supplies the connection state, the sum limit and the discount permission, so it
 * must outlive the receipt.
 */
#include "driver/Check.h"

#include "driver/DecimalRounding.h"
#include "driver/DriverState.h"
#include "driver/ZOR100KClass.h"

#include <cmath>

namespace driver {

namespace {

constexpr int32_t MaxDiscount = 99;
// Sum limits of a line with a quantity: a third decimal lowers it.
constexpr int64_t LimitWholeQuantity = 400000;
constexpr int64_t LimitFineQuantity = 40000;

std::string FixedLine(const std::string& text) {
    std::string line = text.substr(0, TCheck::LineWidth);
    line.resize(TCheck::LineWidth, ' ');
    return line;
}

// Each line is rounded to two decimals by itself, so the receipt is a sum of rounded amounts.
Decimal LineAmount(const TSaleSlot& sale) {
    return RoundThroughText(2, sale.Price.ToDecimal() * sale.Quantity.ToDecimal());
}

} // namespace

bool TCheck::Fail(int32_t code) const {
    LastError = code;
    driver_->ReportError();
    return false;
}

// The discount stays and applies to the lines added next; ClearPrinted resets it too.
void TCheck::ClearSales() {
    Count = 0;
    Total = 0;
}

void TCheck::ClearPrinted() {
    ClearSales();
    Cash = 0;
    Discount = 0;
}

bool TCheck::AddTitleLine(const std::string& Text) {
    if (TitleCount >= MaxLines)
        return Fail(ErrTitleFull);
    Title[std::size_t(TitleCount++)] = FixedLine(Text);
    return true;
}

bool TCheck::AddBottomLine(const std::string& Text) {
    if (BottomCount >= MaxLines)
        return Fail(ErrBottomFull);
    Bottom[std::size_t(BottomCount++)] = FixedLine(Text);
    return true;
}

void TCheck::ClearTitle() {
    Title = {};
    TitleCount = 0;
}

void TCheck::ClearBottom() {
    Bottom = {};
    BottomCount = 0;
}

bool TCheck::AddSale(const TSaleSlot& Sale) {
    if (!driver_->Connected)
        return Fail(ErrNotConnected);
    TSaleSlot slot = Sale;
    // Rounding comes before the tests, so they judge the very values that are stored. A refusal
    // leaves lines and Total unchanged.
    slot.Price = Sale.Price.RoundedEven(2);
    slot.Quantity = Sale.Quantity.RoundedEven(3);
    if (Count + 1 > MaxSales)
        return Fail(ErrSalesFull);

    Decimal product = slot.Price.ToDecimal() * slot.Quantity.ToDecimal();
    Decimal sum = product.Rounded(2, RoundMode::HalfEven);
    // A quantity of exactly 1 is held to the driver's MaxSum, 2.5 to 400000 and 1.234, with its
    // third decimal, to 40000.
    int64_t limit = slot.Quantity == Money::FromUnits(Money::Scale) ? driver_->MaxSum
                    : slot.Quantity.DecimalDigit(3) != 0            ? LimitFineQuantity
                                                                    : LimitWholeQuantity;
    if (sum > Decimal::FromInteger(limit))
        return Fail(ErrBadSum);
    if (product.IsZero())
        return Fail(ErrBadSum);
    if (slot.Department < 1 || slot.Department > 8)
        return Fail(ErrBadDepartment);

    Sales[std::size_t(Count++)] = slot;
    RecomputeTotal();
    LastError = ErrOk;
    return true;
}

bool TCheck::GetSale(int32_t Index, TSaleSlot& Sale) const {
    // Sales are numbered from 1; on a refusal the caller's Sale is not touched.
    if (Index < 1 || Index > Count)
        return Fail(ErrNoSuchSale);
    Sale = Sales[std::size_t(Index - 1)];
    return true;
}

bool TCheck::SetDiscount(int32_t Percent) {
    // Without permission the call succeeds but the percent is dropped and Discount keeps its
    // former value.
    if (!driver_->DiscountsAllowed) {
        LastError = ErrOk;
        return true;
    }
    if (Percent < -MaxDiscount || Percent > MaxDiscount)
        return Fail(ErrBadDiscount);
    Discount = Percent;
    RecomputeTotal();
    LastError = ErrOk;
    return true;
}

bool TCheck::SetCash(double Amount) {
    // Written so that a NaN is refused as well.
    if (!(Amount >= 0 && Amount <= MaxCash))
        return Fail(ErrBadCash);
    Cash = Amount;
    LastError = ErrOk;
    return true;
}

void TCheck::SetReturn(bool Value) {
    // Zero is left alone, as negating it would give a negative zero.
    if (Total != 0)
        Total = Value ? -std::abs(Total) : std::abs(Total);
    IsReturn = Value;
}

void TCheck::RecomputeTotal() {
    Total = LinesAndDiscounts(driver_->DiscountsAllowed && !IsReturn).ToDouble();
}

// Line amounts and discount amounts are summed apart; each discount amount comes from its rounded
// line amount.
Decimal TCheck::LinesAndDiscounts(bool Discounted) const {
    // Three lines of 0.33 at -5 percent give -0.02 each, so -0.06 and a total of 0.93; taking 5
    // percent of 0.99 at once would give -0.05.
    Decimal lines, discounts;
    for (int32_t i = 0; i < Count; ++i) {
        Decimal line = LineAmount(Sales[std::size_t(i)]);
        lines = lines + line;
        if (Discounted)
            discounts = discounts + RoundThroughText(2, (line * Decimal::FromInteger(Discount)).Shifted(2));
    }
    return lines + discounts;
}

// The run sends the discount only for a sale whose register allows discounts; Total keeps the one
// figured when the discount was set, also for a receipt turned into a return afterwards.
Decimal TCheck::RegisterTotal() const {
    return LinesAndDiscounts(driver_->DiscountsAllowed && Discount != 0 && !IsReturn).Abs();
}

} // namespace driver
