#pragma once
// One sale line of a receipt.
#include "driver/Money.h"

#include <cstdint>
#include <string>

namespace driver {

struct TSaleSlot {
    std::string Name;       // CP1251, stored unchanged
    Money Price;            // roubles; the buffer keeps it rounded to 2 decimals
    Money Quantity;         // the buffer keeps it rounded to 3 decimals
    int32_t Department = 0; // 1..8

    bool operator==(const TSaleSlot&) const = default;
};

} // namespace driver
