#pragma once
// The class table of the test server (zortestaddin.dll under Wine): "AddIn.ZorTest" (all five
// interfaces, with pages), "AddIn.ZorTestPlain" (ILanguageExtender, IInitDone, IDispatch),
// "AddIn.ZorTestEmpty" (no factory yet) and a class without ProgID, which the test server makes
// by a raw COM creator.
#include "host/ClassEntry.h"

namespace hosttest {

constexpr host::Guid TestClassId{
    0x5A0E7E51, 0x0001, 0x4C6B, {0x9E, 0x10, 0x2D, 0x7A, 0x11, 0x00, 0x00, 0x01}};
constexpr host::Guid PlainClassId{
    0x5A0E7E51, 0x0002, 0x4C6B, {0x9E, 0x10, 0x2D, 0x7A, 0x11, 0x00, 0x00, 0x02}};
constexpr host::Guid EmptyClassId{
    0x5A0E7E51, 0x0003, 0x4C6B, {0x9E, 0x10, 0x2D, 0x7A, 0x11, 0x00, 0x00, 0x03}};
constexpr host::Guid NoProgIdClassId{
    0x5A0E7E51, 0x0004, 0x4C6B, {0x9E, 0x10, 0x2D, 0x7A, 0x11, 0x00, 0x00, 0x04}};

host::ClassTable TestClasses();

} // namespace hosttest
