// The dispatcher's conversions: every listed argument converted before the body runs, the ignored
// ones too; a value without the form ends the call with 1 and nothing written.
#include "SecondObjectFixture.h"
#include "driver/Check.h"

namespace addin2test {
namespace {

using host::HR_S_FALSE;
using host::HR_S_OK;

class Dispatch : public SecondObjectTest {
protected:
    void SetUp() override {
        id = OpenDevice();
        ASSERT_EQ(id.size(), 38u);
        ASSERT_EQ(Call(MOpenCheck, {T(id), B(true), B(false), B(false)}).result, B(true));
    }
    std::string id;
};

TEST_F(Dispatch, AValueWithoutItsFormEndsTheCallUnwritten) {
    struct Case {
        const char* what;
        int32_t method;
        std::vector<Variant> args;
    };
    const Variant abc = T("abc");
    const Case cases[] = {
        {"price", MPrintFiscalString, {T(id), T("Milk"), R(1), abc, R(10), I(1), R(0)}},
        {"department", MPrintFiscalString, {T(id), T("Milk"), R(1), R(10), R(10), abc, R(0)}},
        {"ignored amount", MPrintFiscalString, {T(id), T("Milk"), R(1), R(10), R(10), I(1), abc}},
        {"ignored flag", MOpenCheck, {T(id), B(false), B(true), abc}},
        {"print flag", MOpenCheck, {T(id), abc, B(true), B(false)}},
        {"cashless C", MCloseCheck, {T(id), R(0), R(0), abc}},
        {"ignored cash-in amount", MCashInOutcome, {T(id), abc}},
        {"object as a text", MClose, {Obj(PortOneArray())}},
        {"number as the array", MOpen, {I(5)}},
        {"text as the array", MDeviceTest, {T("abc")}},
    };
    for (const Case& c : cases) {
        driver::TCheck& check = *obj->Driver()->Check;
        const int32_t lines = check.Count, code = obj->LastErrorCode();
        const TRilkoItem before = *obj->Devices().front();
        CallOutcome out = Call(c.method, c.args);
        EXPECT_EQ(out.hr, HR_S_FALSE) << c.what;
        EXPECT_TRUE(out.result.IsEmpty()) << c.what;
        EXPECT_EQ(out.params.Elements(),
                  [&] {
                      auto a = c.args;
                      a.resize(out.params.Elements().size());
                      return a;
                  }())
            << c.what << ": no out-parameter written";
        EXPECT_EQ(check.Count, lines) << c.what;
        EXPECT_EQ(obj->LastErrorCode(), code) << c.what;
        const TRilkoItem& after = *obj->Devices().front();
        EXPECT_EQ(after.PrintOnClose, before.PrintOnClose) << c.what;
        EXPECT_EQ(after.IsReturn, before.IsReturn) << c.what;
        EXPECT_EQ(obj->Devices().size(), 1u) << c.what;
    }
    EXPECT_TRUE(Printed().empty());
}

TEST_F(Dispatch, NumbersAndFlagsInOtherForms) {
    // The automation conversions: a number's text, a currency, a Boolean as a number.
    CallOutcome out = Call(MPrintFiscalString, {T(id), T("Milk"), T("2"), Variant::Cy({33300}),
                                                Variant::Cy({66600}), T("2"), B(true)});
    EXPECT_EQ(out.hr, HR_S_OK);
    EXPECT_EQ(out.result, B(true));
    driver::TSaleSlot sale;
    ASSERT_TRUE(obj->Driver()->Check->GetSale(1, sale));
    EXPECT_EQ(sale.Department, 2);
    EXPECT_EQ(sale.Price, driver::Money::Parse("3.33"));
    EXPECT_EQ(sale.Quantity, driver::Money::Parse("2"));
}

TEST_F(Dispatch, EmptyArrayFailsInsideTheMethod) {
    CallOutcome open = Call(MOpen, {Variant()});
    EXPECT_EQ(open.hr, HR_S_OK);
    EXPECT_EQ(open.result, B(false));
    EXPECT_EQ(open.params.Get(1), T("")) << "the DeviceID out is an empty text";
    EXPECT_EQ(LastError().first, 313);

    CallOutcome test = Call(MDeviceTest, {Variant()});
    EXPECT_EQ(test.hr, HR_S_OK);
    EXPECT_EQ(test.result, B(false));
    EXPECT_EQ(test.params.Get(1), T("(312) Ошибка при тесте устройства"));
}

TEST_F(Dispatch, ResultsAndOutParameters) {
    CallOutcome open = Call(MOpenCheck, {T(id), B(true), B(false), B(false), T("x"), T("y")});
    EXPECT_EQ(open.result, B(true));
    EXPECT_EQ(open.params.Get(4), I(42));
    EXPECT_EQ(open.params.Get(5), I(15));

    CallOutcome err = Call(MGetLastError, {T("host's")});
    EXPECT_EQ(err.result, I(0));
    EXPECT_EQ(err.params.Get(0), T("(0) Нет ошибок"));

    CallOutcome box = Call(MOpenMoneyBox, {T(id)});
    EXPECT_EQ(box.result, B(false));
}

} // namespace
} // namespace addin2test
