// The outcome codes and their descriptions.
#include "SecondObjectFixture.h"
#include "addin2/MethodErrorTexts.h"

#include <functional>

namespace addin2test {
namespace {

using ErrorModel = SecondObjectTest;

// Checks which text goes with an outcome code. Codes of the object itself take theirs from
// MethodErrorText, while for a failure of the driver the object also keeps a copy of the driver's
// text, which LastErrorText returns. GetLastError picks between the two by the current code and
// puts the code in brackets in front. The copy outlives later successes, so the code and not the
// copy has to decide what is shown.
TEST_F(ErrorModel, NoErrorAfterStart) {
    EXPECT_EQ(LastError(), std::make_pair(0, std::string("(0) Нет ошибок")));
}

TEST_F(ErrorModel, TextsOfTheObjectsOwnCodes) {
    struct Case {
        int32_t code;
        const char* text;
    };
    // A code without a text gives an empty one and no failure. 331 has no fixed text: it shows
    // what SetPrintFailureText stored last.
    const Case cases[] = {
        {301, "Не удалось создать объект драйвера РИЛКО"},
        {304, "Недостаточное количество параметров"},
        {305, "Параметр \"Порт\" не числовой"},
        {306, "Параметр \"Скорость\" не числовой или вне диапазона"},
        {307, ""},
        {310, "Параметр \"Пароль пользователя\" не строка из цифр"},
        {313, "Ошибка подключения устройства"},
        {314, "Неверный идентификатор устройства"},
        {319, "Для данной кассы не возможен безналичный возврат"},
        {327, "Операция не поддерживается устройством"},
        {328, "Параметр \"Модель\" не строковый"},
        {330, ""},
        {331, ""}, // until a print fails
        {332, ""},
    };
    // The object's texts are in code page 1251 and the literals here in UTF-8, so they are
    // converted before the comparison.
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(addin2::MethodErrorText(c.code)), c.text) << c.code;
    addin2::SetPrintFailureText("ККМ не готова к проведению операции."_cp);
    EXPECT_EQ(Utf8(addin2::MethodErrorText(331)), "ККМ не готова к проведению операции.");
    // The stored text belongs to no object, so it would otherwise stay for whatever asks for 331
    // next.
    addin2::ResetMethodErrorTexts();
    EXPECT_EQ(addin2::MethodErrorText(331), "");
}

TEST_F(ErrorModel, DescriptionsOfDeviceCodesAndOwnCodes) {
    // After a failed connect the device codes 1 and 2 show the object's own texts (no full stop);
    // 3 and above show the driver's text that the failure copied.
    struct Case {
        const char* what;
        std::function<void(sim::Register&, sim::Line&)> set;
        int32_t port;
        int32_t code;
        const char* description;
    };
    // The missing full stop is what tells the sources apart: the object's own text for 2 has none,
    // while the driver's text for the same failure ends in one.
    const Case cases[] = {
        {"no such port", [](sim::Register&, sim::Line&) {}, 2, 1, "(1) Ошибка инициализации порта"},
        {"silent register",
         [](sim::Register& r, sim::Line&) {
             r.AddFault({sim::FaultKind::Silence, sim::Forever});
         },
         1, 2, "(2) Ошибка интерфейса с ККМ"},
    };
    for (const Case& c : cases) {
        // Faults last until they are cleared, and a silent register would decide the following
        // case as well.
        reg.ClearFaults();
        c.set(reg, line);
        auto array = PortOneArray();
        array->elements[0] = I(c.port);
        EXPECT_EQ(OpenDevice(array), "") << c.what;
        EXPECT_EQ(LastError(), std::make_pair(c.code, std::string(c.description))) << c.what;
    }
}

TEST_F(ErrorModel, UnsupportedModelShowsTheDriversText) {
    reg = sim::Register::OfModel(2);
    EXPECT_EQ(OpenDevice(), "");
    // The full stop shows that this is the driver's text. Unlike an open that fails on the
    // register number, this one closes the port.
    EXPECT_EQ(LastError(), std::make_pair(3, std::string("(3) Данная версия ПО ККМ не поддерживается.")));
    EXPECT_FALSE(PortOpen());
}

TEST_F(ErrorModel, AnOwnCodeHidesTheTextOfAnEarlierDriverFailure) {
    reg.AddFault({sim::FaultKind::Silence, sim::Forever});
    EXPECT_EQ(OpenDevice(), "");
    EXPECT_EQ(LastError().first, 2);
    reg.ClearFaults();
    std::string id = OpenDevice();
    ASSERT_EQ(id.size(), 38u);
    // Fails with a code of the object after a driver failure has left its text behind; showing
    // that older text beside 314 would mislead.
    EXPECT_EQ(Call(MClose, {T("{00000000-0000-0000-0000-000000000000}")}).result, B(false));
    EXPECT_EQ(LastError(), std::make_pair(314, std::string("(314) Неверный идентификатор устройства")));
    // A success puts the code back to 0 but leaves the copied text in place, as the last check
    // shows.
    EXPECT_EQ(Call(MCancelCheck, {T(Utf8(id))}).result, B(true));
    EXPECT_EQ(LastError(), std::make_pair(0, std::string("(0) Нет ошибок")));
    EXPECT_EQ(Utf8(obj->LastErrorText()), "Ошибка интерфейса с ККМ.") << "a success does not clear the text";
}

} // namespace
} // namespace addin2test
