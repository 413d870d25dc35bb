#pragma once
// A host array of texts for the tests: "Count" the number of elements, "Get" and "Set" one of
// them; an index outside the array raises.
#include "host/HostArray.h"

#include <string>
#include <vector>

namespace hosttest {

class TestHostArray : public host::HostArray {
public:
    explicit TestHostArray(std::vector<std::u16string> elements) : elements_(std::move(elements)) {}
    host::Variant Count() override;
    host::Variant Get(int32_t index) override;
    void Set(int32_t index, const std::u16string& text) override;
    const std::vector<std::u16string>& Elements() const { return elements_; }

private:
    std::u16string& At(int32_t index);
    std::vector<std::u16string> elements_;
};

} // namespace hosttest
