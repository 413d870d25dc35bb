#pragma once
// The results of host calls. The values are the system's; the names carry a prefix so that the
// system's own macros of the same meaning never collide with them where both are visible.
#include <cstdint>

namespace host {

using HResult = int32_t;

constexpr HResult HR_S_OK = 0;
constexpr HResult HR_S_FALSE = 1;
constexpr HResult HR_E_NOTIMPL = int32_t(0x80004001);
constexpr HResult HR_E_NOINTERFACE = int32_t(0x80004002);
constexpr HResult HR_E_POINTER = int32_t(0x80004003);
constexpr HResult HR_E_FAIL = int32_t(0x80004005);
constexpr HResult HR_E_UNEXPECTED = int32_t(0x8000FFFF);
constexpr HResult HR_E_OUTOFMEMORY = int32_t(0x8007000E);
constexpr HResult HR_E_INVALIDARG = int32_t(0x80070057);
constexpr HResult HR_DISP_E_PARAMNOTFOUND = int32_t(0x80020004);
constexpr HResult HR_DISP_E_TYPEMISMATCH = int32_t(0x80020005);
constexpr HResult HR_DISP_E_BADVARTYPE = int32_t(0x80020008);
constexpr HResult HR_DISP_E_OVERFLOW = int32_t(0x8002000A);
constexpr HResult HR_DISP_E_BADINDEX = int32_t(0x8002000B);
constexpr HResult HR_CLASS_E_NOAGGREGATION = int32_t(0x80040110);
constexpr HResult HR_CLASS_E_CLASSNOTAVAILABLE = int32_t(0x80040111);

} // namespace host
