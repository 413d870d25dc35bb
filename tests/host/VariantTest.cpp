#include "host/HostArray.h"
#include "host/VariantCases.h"
#include "host/VariantError.h"
#include "platform/FormatSettings.h"

#include <gtest/gtest.h>

namespace {

using namespace host;
using hosttest::Target;

Conversion ConvertCase(const hosttest::VariantCase& c, Variant& out) {
    switch (c.To) {
    case Target::Int32: {
        int32_t v = 0;
        auto r = ToInt32(c.From, v);
        out = Variant::I4(v);
        return r;
    }
    case Target::Double: {
        double v = 0;
        auto r = ToDouble(c.From, v);
        out = Variant::R8(v);
        return r;
    }
    case Target::Bool: {
        bool v = false;
        auto r = ToBool(c.From, v);
        out = Variant::Boolean(v);
        return r;
    }
    case Target::Text: {
        std::u16string v;
        auto r = ToText(c.From, v);
        out = Variant::Text(v);
        return r;
    }
    }
    return {};
}

class VariantConversion : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = platform::Formats();
        platform::Formats().DecimalSeparator = '.';
    }
    void TearDown() override { platform::Formats() = saved_; }
    platform::FormatSettings saved_;
};

TEST_F(VariantConversion, TableOfCases) {
    for (const auto& c : hosttest::VariantCases()) {
        Variant out;
        Conversion r = ConvertCase(c, out);
        EXPECT_EQ(r.Code, c.Code) << c.Name;
        if (c.Code == HR_S_OK) {
            EXPECT_EQ(out, c.Expected) << c.Name;
        }
    }
}

TEST_F(VariantConversion, DecimalSeparatorOfTheFormats) {
    platform::Formats().DecimalSeparator = ',';
    double d = 0;
    EXPECT_TRUE(ToDouble(Variant::Text(u"2,5"), d).Ok());
    EXPECT_EQ(d, 2.5);
    std::u16string text;
    ToText(Variant::R8(2.5), text);
    EXPECT_EQ(text, u"2,5");
}

TEST_F(VariantConversion, FailuresRaiseWithTheTypesNamed) {
    try {
        AsInt32(Variant::Text(u"abc"));
        FAIL() << "no exception";
    } catch (const EVariantError& e) {
        EXPECT_EQ(e.Code(), HR_DISP_E_TYPEMISMATCH);
        EXPECT_STREQ(e.what(), "Could not convert variant of type (String) into type (Integer)");
    }
    try {
        AsInt32(Variant::R8(1e10));
        FAIL() << "no exception";
    } catch (const EVariantError& e) {
        EXPECT_EQ(e.Code(), HR_DISP_E_OVERFLOW);
        EXPECT_STREQ(e.what(), "Overflow while converting variant of type (Double) into type (Integer)");
    }
}

struct NoArray : HostArray {
    Variant Count() override { return Variant::I4(0); }
    Variant Get(int32_t) override { return {}; }
    void Set(int32_t, const std::u16string&) override {}
};

TEST_F(VariantConversion, ObjectsOnlyFromObjectsOrEmpty) {
    auto array = std::make_shared<NoArray>();
    EXPECT_EQ(AsObject(Variant::Object(array)), array);
    EXPECT_EQ(AsObject(Variant()), nullptr);
    EXPECT_THROW(AsObject(Variant::I4(1)), EVariantError);
    EXPECT_EQ(Variant::Object(array).Type(), VarType::Dispatch);
}

TEST_F(VariantConversion, NotANumberAndInfinityDoNotBecomeIntegers) {
    int32_t v = 7;
    EXPECT_EQ(ToInt32(Variant::R8(std::numeric_limits<double>::quiet_NaN()), v).Code, HR_DISP_E_OVERFLOW);
    EXPECT_EQ(ToInt32(Variant::R8(std::numeric_limits<double>::infinity()), v).Code, HR_DISP_E_OVERFLOW);
    EXPECT_EQ(v, 7);
    std::u16string text = u"kept";
    EXPECT_EQ(ToText(Variant::FromDate({std::numeric_limits<double>::quiet_NaN()}), text).Code,
              HR_E_INVALIDARG);
    EXPECT_EQ(text, u"kept");
}

} // namespace
