#pragma once
// The class identifiers of this room's classes, the keys of their rows in the class table (the
// second object's stands in addin2/ClassId.h).
#include "host/Guid.h"

namespace addin {

constexpr host::Guid MainObjectClassId{
    0xE16917B5, 0x106F, 0x42D9, {0x9C, 0xB0, 0x40, 0xBC, 0x11, 0x89, 0x36, 0x76}};
constexpr host::Guid PropertyPageClassId{
    0x77343A2C, 0x7321, 0x4CB5, {0x91, 0x82, 0xB5, 0xD3, 0x3D, 0x86, 0x47, 0x6A}};

} // namespace addin
