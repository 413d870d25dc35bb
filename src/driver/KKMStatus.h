#pragma once
// The decoded state of the register's status answer; owned by the caller of GetKKMStatus, which
// writes only State and the fields of the answered state.
#include <cstdint>
#include <string>

namespace driver {

struct TKKMStatus {
    std::string Code; // state 2: the article code, leading "0" characters removed (at most 12)
    int32_t State = 0;
    int32_t Number1 = 0;
    int32_t Number2 = 0;
    int32_t Byte1 = 0;
    int32_t Byte2 = 0;
    int32_t Byte3 = 0;
    int32_t Byte4 = 0;
    int32_t Byte5 = 0;
    int32_t Byte6 = 0;
    int32_t Byte7 = 0;
    int32_t Byte8 = 0;
    double Quantity = 0;
    double Value = 0;
    double Amount1 = 0;
    double Amount2 = 0;
    double Amount3 = 0;
};

} // namespace driver
