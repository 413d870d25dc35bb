#pragma once
// A receipt the register printed whose numbers could not be read afterwards: the method answered
// 0, and the cashier's retry of the same receipt reads the numbers instead of printing it again.
#include "driver/UnseenClose.h"

#include <optional>

namespace addin {

class UnnumberedReceipt {
public:
    void Remember(driver::ReceiptIdentity Receipt) { receipt_ = std::move(Receipt); }
    void Forget() { receipt_.reset(); }
    bool Is(const driver::ReceiptIdentity& Receipt) const { return receipt_ && *receipt_ == Receipt; }

private:
    std::optional<driver::ReceiptIdentity> receipt_;
};

} // namespace addin
