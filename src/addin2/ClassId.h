#pragma once
// The second object's class identifier, the key of its row in the class table and of its
// registration.
#include "host/Guid.h"

namespace addin2 {

constexpr host::Guid SecondObjectClassId{
    0x0975617A, 0x74E7, 0x456C, {0x9A, 0x56, 0x7D, 0xCA, 0xCD, 0x86, 0x15, 0x0A}};

} // namespace addin2
