#pragma once
// One register connected by the second object's Open, addressed by its device identifier.
#include <cstdint>
#include <string>

namespace addin2 {

struct TRilkoItem {
    std::string DeviceID; // "{8-4-4-4-12}", capital hexadecimal digits
    int32_t Port = 0;
    int32_t Speed = 0; // stored only: the driver works at 9600 baud
    int32_t KKMNumber = 0;
    std::string UserPassword; // form tested, stored, not used otherwise
    std::string AdminPassword;
    bool IsReturn = false;
    bool PrintOnClose = false;
    uint8_t Model = 3; // the only model the object accepts
};

// The one model value of a device record that the methods act on.
constexpr uint8_t RilkoModel = 3;

} // namespace addin2
