#pragma once
// A mixed payment whose cash receipt printed while its cashless receipt did not: the close of the
// same payment that comes next owes the cashless receipt only.
#include "driver/Money.h"

#include <optional>

namespace addin2 {

class PrintedCashHalf {
public:
    // The cash receipt of this payment printed; its cashless receipt is still owed.
    void Remember(driver::Money cash, driver::Money cashless) { payment_ = Payment{cash, cashless}; }
    void Forget() { payment_.reset(); }
    // Whether this is the payment whose cash receipt printed.
    bool IsOf(driver::Money cash, driver::Money cashless) const {
        return payment_ == Payment{cash, cashless};
    }

private:
    struct Payment {
        driver::Money cash, cashless;
        bool operator==(const Payment&) const = default;
    };
    std::optional<Payment> payment_;
};

} // namespace addin2
