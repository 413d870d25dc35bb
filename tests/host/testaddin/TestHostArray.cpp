/*
 * Serves a list of texts held in memory as a host array; reads and writes share one bounds check,
 * which raises before an element is touched.
 */
#include "testaddin/TestHostArray.h"

#include "platform/Exceptions.h"

namespace hosttest {

host::Variant TestHostArray::Count() {
    return host::Variant::I4(int32_t(elements_.size()));
}

host::Variant TestHostArray::Get(int32_t index) {
    return host::Variant::Text(At(index));
}

void TestHostArray::Set(int32_t index, const std::u16string& text) {
    At(index) = text;
}

std::u16string& TestHostArray::At(int32_t index) {
    // With 3 elements 0 to 2 pass, while -1 and 3 raise.
    if (index < 0 || std::size_t(index) >= elements_.size())
        throw platform::Exception("index " + std::to_string(index) + " outside the array");
    return elements_[std::size_t(index)];
}

} // namespace hosttest
