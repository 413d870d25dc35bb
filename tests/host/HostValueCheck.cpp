#include "HostValueCheck.h"

#include <gtest/gtest.h>

namespace hosttest {

using host::Conversion;
using host::Variant;

FormatsOfTheTable::FormatsOfTheTable() : saved_(platform::Formats()) {
    platform::Formats().DecimalSeparator = '.';
    platform::Formats().TimeSeparator = ':';
}

FormatsOfTheTable::~FormatsOfTheTable() {
    platform::Formats() = saved_;
}

namespace {

template <class T, class Make>
void Check(const Outcome& want, Conversion got, const T& value, Make make, const std::string& what) {
    EXPECT_EQ(got.Code, want.Code) << what;
    if (got.Ok() && want.Code == host::HR_S_OK) {
        EXPECT_EQ(make(value), want.Value) << what;
    }
}

} // namespace

void CheckConversions(const HostValueRow& row, const Variant& value, const std::string& what,
                      bool sameObject) {
    int32_t integer = 0;
    Check(row.Integer, host::ToInt32(value, integer), integer, Variant::I4, what + " to integer");
    double amount = 0;
    Check(row.Amount, host::ToDouble(value, amount), amount, Variant::R8, what + " to amount");
    host::Currency money;
    Check(row.Money, host::ToCurrency(value, money), money, Variant::Cy, what + " to currency");
    std::u16string text;
    Check(row.Text, host::ToText(value, text), text, Variant::Text, what + " to text");
    bool flag = false;
    Check(row.Flag, host::ToBool(value, flag), flag, Variant::Boolean, what + " to flag");
    std::shared_ptr<host::HostArray> object;
    const Conversion c = host::ToObject(value, object);
    EXPECT_EQ(c.Code, row.Object.Code) << what << " to object";
    if (c.Ok() && row.Object.Code == host::HR_S_OK) {
        const auto* wanted = row.Object.Value.Get<std::shared_ptr<host::HostArray>>();
        EXPECT_EQ(object != nullptr, wanted != nullptr) << what << " to object";
        if (sameObject && wanted) {
            EXPECT_EQ(object, *wanted) << what << " to object";
        }
    }
}

} // namespace hosttest
