#pragma once
// The host's array object: an automation object that the second object calls late-bound by name.
// A call that fails raises an exception in the caller.
#include "host/Variant.h"

#include <cstdint>
#include <string>

namespace host {

class HostArray {
public:
    virtual ~HostArray() = default;
    // "Count": the number of elements.
    virtual Variant Count() = 0;
    // "Get": the element's value.
    virtual Variant Get(int32_t index) = 0;
    // "Set": stores the text as the element.
    virtual void Set(int32_t index, const std::u16string& text) = 0;
};

} // namespace host
