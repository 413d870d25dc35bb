#pragma once
// host::Variant <-> VARIANT. An automation object travels as itself: the host's IDispatch becomes a
// host array that calls it late-bound, and a host array of our own becomes an IDispatch over it.
#include "host/Variant.h"
#include "host/win32/Zor1clib.h"

#include <string>

namespace zor1c {

// A copy of the value; a by-reference value is read through. Types without a host form are empty.
host::Variant ToHost(const VARIANT& value);
// Writes a new value into out, which must hold nothing that needs freeing (VariantInit or cleared).
void FromHost(const host::Variant& value, VARIANT& out);

std::u16string ToHostText(BSTR text);
// A new BSTR that the receiver frees.
BSTR NewBstr(const std::u16string& text);

} // namespace zor1c
