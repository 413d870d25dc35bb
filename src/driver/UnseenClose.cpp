#include "driver/UnseenClose.h"

#include "driver/Check.h"

namespace driver {

ReceiptIdentity ReceiptIdentity::Of(const TCheck& Check) {
    ReceiptIdentity r;
    r.Sales.assign(Check.Sales.begin(), Check.Sales.begin() + Check.Count);
    r.Discount = Check.Discount;
    r.TotalKopecks = Money::FromDecimal(Check.RegisterTotal()).Units() / (Money::Scale / 100);
    r.Credit = Check.Credit;
    r.IsReturn = Check.IsReturn;
    return r;
}

void UnseenClose::Arm(int32_t FreeSlot, ReceiptIdentity Receipt) {
    pending_ = Close{FreeSlot, std::move(Receipt)};
}

std::optional<int32_t> UnseenClose::SlotOf(const ReceiptIdentity& Receipt) const {
    if (!pending_ || !(pending_->receipt == Receipt))
        return std::nullopt;
    return pending_->slot;
}

bool UnseenClose::Holds(const JournalSlotBytes& Slot) const {
    if (!pending_)
        return false;
    const ReceiptIdentity& r = pending_->receipt;
    const uint8_t status = Slot[EJSlot::Status];
    const uint8_t operation = r.IsReturn ? EJSlot::OperationReturn : EJSlot::OperationSale;
    const int64_t sum = EJSlot::SumOf(Slot.data());
    return (status & EJSlot::OperationMask) == operation &&
           ((status & EJSlot::CashlessBit) != 0) == r.Credit && sum == r.TotalKopecks;
}

} // namespace driver
