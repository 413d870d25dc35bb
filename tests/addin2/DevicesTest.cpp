// Connecting, testing and letting go of registers through the host's array of parameters.
#include "SecondObjectFixture.h"

#include <algorithm>
#include <functional>
#include <regex>

namespace addin2test {
namespace {

using host::HR_S_OK;

// Drives Open, DeviceTest and Close of the second object against a simulated register and compares
// the result, the out-parameter, the last error code, the records and the state of the port. A
// test takes a valid array from PortOneArray, changes what it needs and passes it as the first
// argument. Open adds a record to Devices and hands out its identifier, DeviceTest keeps the
// records but closes the port, and Close removes the record it is given. A failure inside these
// methods still returns HR_S_OK, so the outcome has to be read from the result and the error code.
const std::string StartLine = "Начало установки связи с ККМ"_cp;

class Devices : public SecondObjectTest {
protected:
    // Compares whole lines, so trace text that merely contains the start line does not count. The
    // tests use it to tell a call refused for its parameters from one that went on to connect.
    bool Connected() const {
        for (const std::string& l : TraceLines())
            if (l == StartLine)
                return true;
        return false;
    }
};

// The parameter check of Open and DeviceTest, in its order, with the second read of the speed.
struct CheckCase {
    const char* what;
    // Applied to a fresh valid array, so a case states only how it differs from a good call.
    std::function<void(TestHostArray&)> change;
    // The code that Open leaves. DeviceTest leaves the same one, except where Open gives 313.
    int32_t code;
};
// The first failing test sets the code: a text time-out (309) together with the password x (310)
// gives 310, so the password is tested before the time-out. The speed is then read again for its
// value, and that outcome replaces an earlier code: 4800 as a real number passes the type test,
// the text time-out gives 309, and the second read turns it into 306. Elements 0, 1 and 2 are
// port, speed and model, 4 is the time-out, 5 and 6 are the passwords.
const CheckCase CheckCases[] = {
    {"7 elements, speed 9600", [](TestHostArray& a) { a.elements.resize(7); }, 304},
    {"7 elements, speed 4800", [](TestHostArray& a) { a.elements.resize(7), a.elements[1] = I(4800); }, 306},
    {"Count as a text below 8", [](TestHostArray& a) { a.count = T("7"); }, 304},
    {"port as a text", [](TestHostArray& a) { a.elements[0] = T("1"); }, 305},
    {"speed as the text 9600", [](TestHostArray& a) { a.elements[1] = T("9600"); }, 306},
    {"speed 4800", [](TestHostArray& a) { a.elements[1] = I(4800); }, 306},
    {"model as a text", [](TestHostArray& a) { a.elements[2] = T("3"); }, 328},
    {"user password 12a", [](TestHostArray& a) { a.elements[5] = T("12a"); }, 310},
    {"user password as the number 1234", [](TestHostArray& a) { a.elements[5] = I(1234); }, 310},
    {"user password empty", [](TestHostArray& a) { a.elements[5] = T(""); }, 310},
    {"user password beyond 32 bits", [](TestHostArray& a) { a.elements[5] = T("2147483648"); }, 310},
    {"user password with a blank", [](TestHostArray& a) { a.elements[5] = T(" 12"); }, 310},
    {"admin password x", [](TestHostArray& a) { a.elements[6] = T("x"); }, 311},
    {"admin password as the number 1234", [](TestHostArray& a) { a.elements[6] = I(1234); }, 311},
    {"time-out as the text 30", [](TestHostArray& a) { a.elements[4] = T("30"); }, 309},
    {"time-out empty", [](TestHostArray& a) { a.elements[4] = Variant(); }, 309},
    {"earliest failing test wins", [](TestHostArray& a) { a.elements[4] = T("30"), a.elements[5] = T("x"); },
     310},
    {"speed read again replaces 309",
     [](TestHostArray& a) { a.elements[4] = T("30"), a.elements[1] = R(4800); }, 306},
    // An element that the second reads cannot convert ends the method as an unexpected failure.
    {"port abc", [](TestHostArray& a) { a.elements[0] = T("abc"); }, 313},
    {"speed abc", [](TestHostArray& a) { a.elements[1] = T("abc"); }, 313},
    {"only 1 element", [](TestHostArray& a) { a.elements.resize(1); }, 313},
    // Values without a number in them are not numbers; the port's second read fails on them.
    {"port null", [](TestHostArray& a) { a.elements[0] = Variant::Null(); }, 313},
    {"model an error value",
     [](TestHostArray& a) { a.elements[2] = Variant::Error(host::HR_DISP_E_PARAMNOTFOUND); }, 313},
    {"time-out null", [](TestHostArray& a) { a.elements[4] = Variant::Null(); }, 309},
    {"user password null", [](TestHostArray& a) { a.elements[5] = Variant::Null(); }, 310},
    // Model 2 fails with no code at all.
    {"model 2", [](TestHostArray& a) { a.elements[2] = I(2); }, 0},
};

TEST_F(Devices, OpenChecksItsParametersBeforeConnecting) {
    // The cases share one object. The last one follows a case that left 310 and must read 0, so
    // the call itself has to clear the old code.
    for (const CheckCase& c : CheckCases) {
        auto array = PortOneArray();
        c.change(*array);
        // Only the array is passed. Get(1) reads the second parameter, the identifier, which a
        // refused call sets to an empty text instead of leaving it unset.
        CallOutcome out = Call(MOpen, {Obj(array)});
        EXPECT_EQ(out.hr, HR_S_OK) << c.what;
        EXPECT_EQ(out.result, B(false)) << c.what;
        EXPECT_EQ(out.params.Get(1), T("")) << c.what;
        EXPECT_EQ(obj->LastErrorCode(), c.code) << c.what;
        EXPECT_FALSE(Connected()) << c.what << ": no trace line and no connection attempt";
        EXPECT_TRUE(line.Calls().empty()) << c.what;
        EXPECT_TRUE(obj->Devices().empty()) << c.what;
    }
}

TEST_F(Devices, DeviceTestChecksTheSameAndDescribesTheFailure) {
    for (const CheckCase& c : CheckCases) {
        auto array = PortOneArray();
        c.change(*array);
        CallOutcome out = Call(MDeviceTest, {Obj(array)});
        EXPECT_EQ(out.hr, HR_S_OK) << c.what;
        EXPECT_EQ(out.result, B(false)) << c.what;
        // An unexpected failure has a code of its own in each method: 313 in Open, 312 in
        // DeviceTest.
        const int32_t code = c.code == 313 ? 312 : c.code;
        EXPECT_EQ(obj->LastErrorCode(), code) << c.what;
        // With code 0 the description is an empty text, although GetLastError would answer "(0)
        // Нет ошибок" for it; the two must not be compared in that case.
        std::string description = code == 0 ? "" : LastError().second;
        EXPECT_EQ(out.params.Get(1), T(description)) << c.what;
        EXPECT_FALSE(Connected()) << c.what;
    }
    // The loop compares the object's description with the object's own GetLastError, so one
    // literal text is needed to pin the wording and the "(code) text" form.
    auto seven = PortOneArray();
    seven->elements.resize(7);
    EXPECT_EQ(Call(MDeviceTest, {Obj(seven)}).params.Get(1), T("(304) Недостаточное количество параметров"));
}

TEST_F(Devices, OtherNumberTypesPass) {
    // Pairs of element index and value. A currency counts ten-thousandths, so 96000000 is 9600;
    // the decimals are a number and a scale, so 100 with scale 2 is 1 and 305 with scale 1 is
    // 30.5. The time-out accepts fractions and a Boolean, and a password may carry a sign.
    const std::vector<std::pair<int32_t, Variant>> numbers = {
        {0, R(1.0)},
        {1, Variant::Cy({96000000})},
        {2, Variant::I2(3)},
        {4, B(true)},
        {4, R(2.5)},
        {5, T("-17")},
        {6, T("+0")},
        {0, Variant::Dec({0, 100, 2, 0})},
        {1, Variant::I8(9600)},
        {2, Variant::UI8(3)},
        {4, Variant::Dec({0, 305, 1, 0})},
    };
    for (const auto& [element, value] : numbers) {
        auto array = PortOneArray();
        array->elements[std::size_t(element)] = value;
        // 38 characters are 32 hexadecimal digits, four hyphens and two braces; a failed open
        // gives an empty text.
        EXPECT_EQ(OpenDevice(array).size(), 38u) << element;
        EXPECT_EQ(obj->LastErrorCode(), 0) << element;
    }
}

TEST_F(Devices, OpenConnectsAndGivesANewDeviceId) {
    auto array = PortOneArray();
    CallOutcome out = Call(MOpen, {Obj(array)});
    EXPECT_EQ(out.result, B(true));
    const Variant idValue = out.params.Get(1);
    // Get gives a null pointer when the value is not a text, so this must stop the test before the
    // dereference below.
    ASSERT_NE(idValue.Get<std::u16string>(), nullptr);
    const std::string id = platform::Utf16ToCp1251(*idValue.Get<std::u16string>());
    // Upper-case digits are part of the contract, because Close compares identifiers by exact
    // case.
    EXPECT_TRUE(std::regex_match(
        id, std::regex(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})")))
        << id;
    // Open also writes into the caller's array: elements 7 and 8 receive texts, the latter the
    // register number 57 that the record keeps as a number.
    EXPECT_EQ(array->elements[7], T("НЕ УКАЗАН"));
    EXPECT_EQ(array->elements[8], T("57"));
    EXPECT_EQ(LastError().first, 0);
    EXPECT_TRUE(PortOpen());
    const std::vector<std::string> trace = NewTraceLines();
    EXPECT_NE(std::find(trace.begin(), trace.end(), StartLine), trace.end());

    ASSERT_EQ(obj->Devices().size(), 1u);
    const TRilkoItem& item = *obj->Devices()[0];
    EXPECT_EQ(item.DeviceID, id);
    EXPECT_EQ(item.Port, 1);
    EXPECT_EQ(item.Speed, 9600);
    EXPECT_EQ(item.KKMNumber, 57);
    EXPECT_EQ(item.UserPassword, "1234");
    EXPECT_EQ(item.AdminPassword, "30");
    EXPECT_FALSE(item.IsReturn);
    EXPECT_FALSE(item.PrintOnClose);
    EXPECT_EQ(item.Model, 3);

    // The same register again: another identifier, and the first stays usable.
    const std::string second = OpenDevice();
    EXPECT_EQ(second.size(), 38u);
    EXPECT_NE(second, id);
    EXPECT_EQ(Call(MCancelCheck, {T(id)}).result, B(true));
    EXPECT_EQ(Call(MCancelCheck, {T(second)}).result, B(true));
}

TEST_F(Devices, OpenWhoseRegisterNumberCannotBeReadLeavesThePortOpen) {
    // The connection itself works and only this read goes unanswered, so Open fails with 2 after
    // the port has been opened, and nothing closes it again.
    SilenceReadsOf(reg.CellsInUse().kkmNumber);
    EXPECT_EQ(OpenDevice(), "");
    EXPECT_EQ(obj->LastErrorCode(), 2);
    EXPECT_TRUE(PortOpen());
    EXPECT_TRUE(obj->Devices().empty());
}

TEST_F(Devices, OpenWhoseSetFailsHasConnectedButAddsNoRecord) {
    auto array = PortOneArray();
    // The write into the host's array comes after the connect but before the record is added,
    // which is why the port is open and Devices is empty below.
    array->failSet = 8;
    CallOutcome out = Call(MOpen, {Obj(array)});
    EXPECT_EQ(out.hr, HR_S_OK);
    EXPECT_EQ(out.result, B(false));
    EXPECT_EQ(out.params.Get(1), T(""));
    EXPECT_EQ(LastError(), std::make_pair(313, std::string("(313) Ошибка подключения устройства")));
    EXPECT_TRUE(PortOpen());
    EXPECT_TRUE(obj->Devices().empty());
}

TEST_F(Devices, DeviceTestDescribesTheRegisterAndClosesThePort) {
    // An open device first, to show that DeviceTest closes a port it did not open itself while the
    // record of that device remains.
    ASSERT_EQ(OpenDevice().size(), 38u);
    ASSERT_TRUE(PortOpen());
    auto array = PortOneArray();
    CallOutcome out = Call(MDeviceTest, {Obj(array)});
    EXPECT_EQ(out.result, B(true));
    // The description is built from values read from the register: its number 57 and its shift
    // number 15.
    EXPECT_EQ(out.params.Get(1), T("КМ ЗОР-МИНИ-100М (НМ 57). Номер смены 15."));
    EXPECT_EQ(array->elements[7], T("НЕ УКАЗАН"));
    EXPECT_EQ(array->elements[8], T("57"));
    EXPECT_FALSE(PortOpen());
    EXPECT_EQ(obj->LastErrorCode(), 0);
    EXPECT_EQ(obj->Devices().size(), 1u) << "the records stay";
}

TEST_F(Devices, DeviceTestFailuresCloseThePort) {
    struct Case {
        const char* what;
        std::function<void(SecondObjectTest&)> set;
        int32_t code;
        const char* description;
    };
    const Case cases[] = {
        {"model type 2", [](SecondObjectTest& t) { t.reg = sim::Register::OfModel(2); }, 3,
         "(3) Данная версия ПО ККМ не поддерживается."},
        {"register number", [](SecondObjectTest& t) { t.SilenceReadsOf(t.reg.CellsInUse().kkmNumber); }, 2,
         "(2) Ошибка интерфейса с ККМ"},
        {"shift number", [](SecondObjectTest& t) { t.SilenceReadsOf(t.reg.CellsInUse().klNumber); }, 2,
         "(2) Ошибка интерфейса с ККМ"},
    };
    for (const Case& c : cases) {
        // A case changes the register for good, so each starts from a new one; otherwise the
        // silence of one case would decide the next.
        reg = sim::Register::OfModel(8);
        c.set(*this);
        auto array = PortOneArray();
        CallOutcome out = Call(MDeviceTest, {Obj(array)});
        EXPECT_EQ(out.result, B(false)) << c.what;
        EXPECT_EQ(obj->LastErrorCode(), c.code) << c.what;
        EXPECT_EQ(out.params.Get(1), T(c.description)) << c.what;
        EXPECT_FALSE(PortOpen()) << c.what;
        // The array is written only after the reads have succeeded, so a failed test leaves
        // element 7 empty.
        EXPECT_TRUE(array->elements[7].IsEmpty()) << c.what;
    }
}

TEST_F(Devices, DeviceTestWhoseSetFailsIsAnUnexpectedFailure) {
    auto array = PortOneArray();
    // The same kind of failure as in the Open test above, but here the second parameter carries
    // the description instead of an empty text.
    array->failSet = 7;
    CallOutcome out = Call(MDeviceTest, {Obj(array)});
    EXPECT_EQ(out.result, B(false));
    EXPECT_EQ(out.params.Get(1), T("(312) Ошибка при тесте устройства"));
}

TEST_F(Devices, CloseIsExactAndDisconnects) {
    const std::string id = OpenDevice();
    ASSERT_EQ(id.size(), 38u);
    std::string lower = id;
    for (char& ch : lower)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    // An identifier made of decimal digits alone would be unchanged by lower-casing, and the next
    // call would then close the device.
    ASSERT_NE(lower, id);
    EXPECT_EQ(Call(MClose, {T(lower)}).result, B(false));
    EXPECT_EQ(obj->LastErrorCode(), 314);
    // An unknown identifier must not disturb the connection of the devices that are open.
    EXPECT_TRUE(PortOpen());

    EXPECT_EQ(Call(MClose, {T(id)}).result, B(true));
    EXPECT_EQ(obj->LastErrorCode(), 0);
    EXPECT_FALSE(PortOpen());
    EXPECT_TRUE(obj->Devices().empty());

    // The record went with the first Close, so the same identifier is now unknown and gives 314.
    EXPECT_EQ(Call(MClose, {T(id)}).result, B(false));
    EXPECT_EQ(obj->LastErrorCode(), 314);
}

TEST_F(Devices, ARecordOfAnotherModelIsUnknownButCloseStillForgetsIt) {
    const std::string id = OpenDevice();
    ASSERT_EQ(id.size(), 38u);
    // Changed directly in the object's record, since Open refuses other models. OpenCheck then
    // treats the record as unknown, while the report and Close find it by its identifier alone.
    obj->Devices()[0]->Model = 4;
    EXPECT_EQ(Call(MOpenCheck, {T(id), B(true), B(false), B(false)}).result, B(false));
    EXPECT_EQ(obj->LastErrorCode(), 314);
    EXPECT_EQ(Call(MPrintXReport, {T(id)}).result, B(true)) << "the reports look only for the record";
    EXPECT_EQ(Call(MClose, {T(id)}).result, B(true));
    EXPECT_TRUE(PortOpen()) << "only a record of model 3 disconnects";
    EXPECT_TRUE(obj->Devices().empty());
}

} // namespace
} // namespace addin2test
