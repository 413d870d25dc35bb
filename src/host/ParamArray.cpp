#include "host/ParamArray.h"

namespace host {

Variant VectorParamArray::Get(int32_t index) const {
    if (index < 0 || std::size_t(index) >= elements_.size())
        return {};
    return elements_[std::size_t(index)];
}

HResult VectorParamArray::Put(int32_t index, const Variant& value) {
    if (index < 0 || std::size_t(index) >= elements_.size())
        return HR_DISP_E_BADINDEX;
    elements_[std::size_t(index)] = value;
    return HR_S_OK;
}

} // namespace host
