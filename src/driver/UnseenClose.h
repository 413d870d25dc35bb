#pragma once
// The evidence of a receipt close that went out while no state of the register decided whether it
// was taken (the line dead, a close slower than the waits): the journal's first free slot before
// the close and the receipt it closed. The journal decides later, in the same run or in the next
// one for the same receipt, so that a receipt the register closed unseen is not entered again.
#include "driver/Protocol.h"
#include "driver/SaleSlot.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace driver {

class TCheck;

// What makes a receipt the same sale to the journal: its lines, discount, total, payment and kind.
struct ReceiptIdentity {
    std::vector<TSaleSlot> Sales;
    int32_t Discount = 0;
    int64_t TotalKopecks = 0; // the total's magnitude, as the journal keeps it
    bool Credit = false;
    bool IsReturn = false;

    static ReceiptIdentity Of(const TCheck& Check);
    bool operator==(const ReceiptIdentity&) const = default;
};

using JournalSlotBytes = std::array<uint8_t, EJSlotBytes>;

class UnseenClose {
public:
    // The free slot of a close that went out while the journal could not be counted: its receipt
    // is looked for in the last slot used.
    static constexpr int32_t UnknownSlot = 0;
    // A close of Receipt goes out; FreeSlot is the journal's first free slot read before it.
    void Arm(int32_t FreeSlot, ReceiptIdentity Receipt);
    void Clear() { pending_.reset(); }
    bool Pending() const { return pending_.has_value(); }

    // The slot that the pending close filled if the register took it, when it is one of Receipt.
    std::optional<int32_t> SlotOf(const ReceiptIdentity& Receipt) const;
    // Whether a slot read whole holds the pending receipt: its operation, payment and sum.
    bool Holds(const JournalSlotBytes& Slot) const;

private:
    struct Close {
        int32_t slot;
        ReceiptIdentity receipt;
    };
    std::optional<Close> pending_;
};

} // namespace driver
