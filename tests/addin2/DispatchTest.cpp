// The dispatcher's conversions: every listed argument converted before the body runs, the ignored
// ones too; a value without the form ends the call with 1 and nothing written.
#include "SecondObjectFixture.h"
#include "driver/Check.h"

namespace addin2test {
namespace {

using host::HR_S_FALSE;
using host::HR_S_OK;

// Checks how the dispatcher turns the host's values into the types of a method's parameters before
// the method runs. SetUp opens a device and a check, so the methods called here have a state they
// could change. A value that cannot be converted ends the call with HR_S_FALSE and leaves the
// check, the record, the error code and the parameters as they were. A value that converts but is
// of no use to the method, such as an empty array argument, gets HR_S_OK and a failure reported by
// the method itself.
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
    // Each call has one value that cannot take the form its parameter needs, also where the method
    // ignores that parameter. The department 4294967297 is 2^32 + 1: cut to 32 bits it would
    // become 1, so it must be refused and not truncated. The decimal with scale 29 is invalid
    // because a decimal's scale ends at 28.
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
        // Values that have no number, text, flag or object in them.
        {"null price", MPrintFiscalString, {T(id), T("Milk"), R(1), Variant::Null(), R(10), I(1), R(0)}},
        {"missing quantity",
         MPrintFiscalString,
         {T(id), T("Milk"), Variant::Error(host::HR_DISP_E_PARAMNOTFOUND), R(10), R(10), I(1), R(0)}},
        {"interface as the name",
         MPrintFiscalString,
         {T(id), Variant::Without(uint16_t(host::VarType::Unknown)), R(1), R(10), R(10), I(1), R(0)}},
        {"array as the device", MCancelCheck, {Variant::Without(0x200C)}},
        {"null flag", MOpenCheck, {T(id), Variant::Null(), B(true), B(false)}},
        {"decimal that is none as the cash", MCloseCheck, {T(id), Variant::Dec({0, 1, 29, 0}), R(0), R(0)}},
        {"null as the array", MOpen, {Variant::Null()}},
        {"interface as the array", MDeviceTest, {Variant::Without(uint16_t(host::VarType::Unknown))}},
        {"department beyond 32 bits",
         MPrintFiscalString,
         {T(id), T("Milk"), R(1), R(1), R(1), Variant::Dec({0, 4294967297ull, 0, 0}), R(0)}},
    };
    for (const Case& c : cases) {
        driver::TCheck& check = *obj->Driver()->Check;
        // Taken before the call, because a refused call must not even reset the last error code,
        // as a method that runs would.
        const int32_t lines = check.Count, code = obj->LastErrorCode();
        // A copy and not a reference; otherwise the record would be compared with itself after the
        // call.
        const TRilkoItem before = *obj->Devices().front();
        CallOutcome out = Call(c.method, c.args);
        EXPECT_EQ(out.hr, HR_S_FALSE) << c.what;
        EXPECT_TRUE(out.result.IsEmpty()) << c.what;
        EXPECT_EQ(out.params.Elements(),
                  [&] {
                      auto a = c.args;
                      // The call may hold more parameters than the case gives, so the expected
                      // list is filled up with empty values. A written out-parameter would show as
                      // a difference there.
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
    // The automation conversions: a number's text, a currency, a Boolean as a number; decimals and
    // 64-bit integers.
    const std::vector<Variant> forms[] = {
        {T("2"), Variant::Cy({33300}), Variant::Cy({66600}), T("2"), B(true)},
        {Variant::Dec({0, 2000, 3, 0}), Variant::Dec({0, 333, 2, 0}), Variant::Dec({0, 666, 2, 0}),
         Variant::I8(2), Variant::UI8(0)},
    };
    int32_t line = 0;
    for (const auto& form : forms) {
        std::vector<Variant> args = {T(id), T("Milk")};
        args.insert(args.end(), form.begin(), form.end());
        CallOutcome out = Call(MPrintFiscalString, args);
        EXPECT_EQ(out.hr, HR_S_OK) << line;
        EXPECT_EQ(out.result, B(true)) << line;
        driver::TSaleSlot sale;
        // Sales are numbered from 1, so the increment comes before the lookup: the first form is
        // sale 1 and the second sale 2 of the check SetUp opened.
        ASSERT_TRUE(obj->Driver()->Check->GetSale(++line, sale));
        EXPECT_EQ(sale.Department, 2) << line;
        EXPECT_EQ(sale.Price, driver::Money::Parse("3.33")) << line;
        EXPECT_EQ(sale.Quantity, driver::Money::Parse("2")) << line;
    }
}

TEST_F(Dispatch, EmptyArrayFailsInsideTheMethod) {
    // An empty value counts as an array that is not there and passes the conversion, unlike the
    // null value in the table above. The method then fails on it with its own code for an
    // unexpected failure, 313 here and 312 in DeviceTest.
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
    // The texts in the last two places are replaced by numbers: an out-parameter takes the
    // method's type, whatever the host had put there.
    CallOutcome open = Call(MOpenCheck, {T(id), B(true), B(false), B(false), T("x"), T("y")});
    EXPECT_EQ(open.result, B(true));
    EXPECT_EQ(open.params.Get(4), I(42));
    EXPECT_EQ(open.params.Get(5), I(15));

    // The code comes back as the result and the description through the parameter. It is 0 because
    // the OpenCheck before it succeeded.
    CallOutcome err = Call(MGetLastError, {T("host's")});
    EXPECT_EQ(err.result, I(0));
    EXPECT_EQ(err.params.Get(0), T("(0) Нет ошибок"));

    CallOutcome box = Call(MOpenMoneyBox, {T(id)});
    EXPECT_EQ(box.result, B(false));
}

} // namespace
} // namespace addin2test
