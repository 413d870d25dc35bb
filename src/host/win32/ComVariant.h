#pragma once
// host::Variant <-> VARIANT. An automation object travels as itself: the host's IDispatch becomes a
// host array that calls it late-bound, and a host array of our own becomes an IDispatch over it.
#include "host/Variant.h"
#include "host/win32/Zor1clib.h"

#include <string>

namespace zor1c {

// A copy of the value; a by-reference value is read through. An interface that is no automation
// object, null, error values, arrays, records and types no variant may hold come as values
// without a form; only VT_EMPTY is empty.
host::Variant ToHost(const VARIANT& value);
// Writes a new value into out, which must hold nothing that needs freeing (VariantInit or cleared).
// A value without a form goes out as itself when it is null or an error value, else as empty.
void FromHost(const host::Variant& value, VARIANT& out);

std::u16string ToHostText(BSTR text);
// A new BSTR that the receiver frees.
BSTR NewBstr(const std::u16string& text);

} // namespace zor1c
