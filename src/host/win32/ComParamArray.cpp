#include "host/win32/ComParamArray.h"

#include "host/win32/ComVariant.h"

namespace zor1c {

namespace {

// Clears the VARIANT on every way out.
struct ScopedVariant {
    VARIANT Value;
    ScopedVariant() { VariantInit(&Value); }
    ~ScopedVariant() { VariantClear(&Value); }
    ScopedVariant(const ScopedVariant&) = delete;
    ScopedVariant& operator=(const ScopedVariant&) = delete;
};

} // namespace

host::Variant ComParamArray::Get(int32_t index) const {
    SAFEARRAY* array = Array();
    if (!array)
        return {};
    ScopedVariant element;
    LONG at = index;
    if (FAILED(SafeArrayGetElement(array, &at, &element.Value)))
        return {};
    return ToHost(element.Value);
}

host::HResult ComParamArray::Put(int32_t index, const host::Variant& value) {
    SAFEARRAY* array = Array();
    if (!array)
        return E_INVALIDARG;
    ScopedVariant element;
    FromHost(value, element.Value);
    LONG at = index;
    return SafeArrayPutElement(array, &at, &element.Value);
}

} // namespace zor1c
