#pragma once
// The host's parameter array of a call: one dimension, lower bound 0, parameter n at index n.
#include "host/HResult.h"
#include "host/Variant.h"

#include <cstdint>
#include <vector>

namespace host {

class ParamArray {
public:
    virtual ~ParamArray() = default;
    // A copy of element index; an empty value when it cannot be read.
    virtual Variant Get(int32_t index) const = 0;
    // Element index := a copy of value; the store's result.
    virtual HResult Put(int32_t index, const Variant& value) = 0;
};

// A parameter array of its own, for the host harness and tests.
class VectorParamArray : public ParamArray {
public:
    VectorParamArray() = default;
    explicit VectorParamArray(std::vector<Variant> elements) : elements_(std::move(elements)) {}

    Variant Get(int32_t index) const override;
    // HR_DISP_E_BADINDEX outside the array.
    HResult Put(int32_t index, const Variant& value) override;

    const std::vector<Variant>& Elements() const { return elements_; }
    std::vector<Variant>& Elements() { return elements_; }

private:
    std::vector<Variant> elements_;
};

} // namespace host
