// The table of every host value type through every conversion the objects use, on the value the
// component reads.
#include "host/HostArray.h"
#include "host/HostValueCheck.h"
#include "platform/FormatSettings.h"

#include <gtest/gtest.h>

namespace {

using namespace hosttest;

struct NoArray : host::HostArray {
    host::Variant Count() override { return host::Variant::I4(0); }
    host::Variant Get(int32_t) override { return {}; }
    void Set(int32_t, const std::u16string&) override {}
};

TEST(HostValueTable, EveryTypeThroughEveryConversion) {
    FormatsOfTheTable formats;
    const auto object = std::make_shared<NoArray>();
    for (const auto& row : HostValueRows(object))
        CheckConversions(row, row.Value, row.Name);
}

} // namespace
