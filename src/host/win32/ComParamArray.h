#pragma once
// The host's parameter array (a one-dimensional SAFEARRAY of VARIANTs, lower bound 0) as a
// host::ParamArray. Each read copies the element out and each write copies it in, so nothing
// keeps a pointer into the host's array.
#include "host/ParamArray.h"
#include "host/win32/Zor1clib.h"

namespace zor1c {

class ComParamArray : public host::ParamArray {
public:
    // array may be null, or point to null: every read is then empty and every write fails.
    explicit ComParamArray(SAFEARRAY** array) : array_(array) {}

    // SafeArrayGetElement into an emptied VARIANT; a failed read is an empty value.
    host::Variant Get(int32_t index) const override;
    // SafeArrayPutElement of the value; its result.
    host::HResult Put(int32_t index, const host::Variant& value) override;

private:
    SAFEARRAY* Array() const { return array_ ? *array_ : nullptr; }
    SAFEARRAY** array_;
};

} // namespace zor1c
