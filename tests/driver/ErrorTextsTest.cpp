/*
 * Pins down the driver's error texts and the way errors and progress reach the outside. The table
 * is compared entry by entry with a UTF-8 copy, since the driver holds CP1251 bytes. The
 * ErrorReport tests then set the process-wide LastError by hand and call ReportError, which writes
 * a trace line and afterwards fires OnError. LastError belongs to no single object, so the order
 * of constructing drivers and setting it matters in these tests.
 */
#include "DriverFixture.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

namespace drivertest {
namespace {

using namespace platform::literals;

// The texts as UTF-8, checked against the driver's CP1251 bytes through the code-page table.
const char* const ExpectedTexts[] = {
    "Операция успешно завершена.",
    "Ошибка инициализации порта.",
    "Ошибка интерфейса с ККМ.",
    "Данная версия ПО ККМ не поддерживается.",
    "Недопустимое число строк прогона.",
    "Отсутствует бумага в ТПУ.",
    "ККМ не в исходном состоянии режима \"Касса\".",
    "Необходимо произвести подключение к ККМ.",
    "Необходимо вывести контрольную ленту.",
    "Контрольная память оплат не содержит покупок.",
    "ККМ не готова к проведению операции.",
    "Покупки с таким номером в базе описателей товаров нет.",
    "Недопустимый номер отдела.",
    "Недопустимое значение оплачиваемых наличных.",
    "Недопустимое значение стоимости покупки.",
    "Недопустимое значение количества товара.",
    "База описателей товаров переполнена.",
    "База описателей товаров не пуста.\r\nПроведение операции невозможно.",
    "Недопустимое значение скидки/надбавки.",
    "Недостаточно наличных в кассе.",
    "Недостаточно наличных для оплаты покупок.",
    "Получена покупка с нулевой стоимостью.",
    "Заголовок чека не может содержать более 3 строк.",
    "Окончание чека не может содержать более 3 строк.",
    "Строка с таким номером отсутствует в заголовке чека.",
    "Строка с таким номером отсутствует в окончании чека.",
    "На ККМ не включен режим \"Есть сеть\".",
    "Вывод чека был отменен.",
    "Чек был аннулирован.",
    "Недопустимое значение вносимой суммы наличных.",
    "Недопустимо повторное внесение суммы.",
    "Есть покупки в контрольной памяти оплат.",
    "Недопустимое значение суммы снимаемой выручки.",
    "Недопустимое значение цены товара.",
    "Неверный код клавиши",
    "На ККМ не включен режим \"Есть отделы\".",
    "Ошибка при добавлении покупки в ККМ.",
    "Ошибка вывода чека.",
};
// The index is the error code, so a text added on one side only stops the build here instead of
// reading past the shorter array.
static_assert(std::size(ExpectedTexts) == driver::ErrorCount);

TEST(ErrorTexts, EveryEntryByteForByte) {
    for (std::size_t code = 0; code < driver::ErrorCount; ++code) {
        const std::string& text = driver::ErrorTexts[code];
        // The conversion runs from the driver's bytes to UTF-8, so a failure prints readable text.
        EXPECT_EQ(platform::Cp1251ToUtf8(text), ExpectedTexts[code]) << "code " << code;
        // One byte per character: the Russian letters are single CP1251 bytes, not UTF-8.
        EXPECT_EQ(platform::Cp1251ToUtf16(text).size(), text.size()) << "code " << code;
    }
    // A few raw bytes: "О" of text 0 is 0xCE, "К" 0xCA, "ф" 0xF4, the quote of text 6 is 0x22.
    EXPECT_EQ(uint8_t(driver::ErrorTexts[0][0]), 0xCE);
    // Position 20 is the Cyrillic letter; the Latin K that looks the same would be 0x4B.
    EXPECT_EQ(uint8_t(driver::ErrorTexts[2][20]), 0xCA);
    EXPECT_EQ(driver::ErrorTexts[6].substr(35, 1), "\"");
    // Both sides are plain char, so they agree whether char is signed or not; the checks against
    // 0xCE and 0xCA need the cast to uint8_t.
    EXPECT_EQ(driver::ErrorTexts[34].back(), '\xE8'); // no final full stop
}

class ErrorReport : public DriverTest {};

TEST_F(ErrorReport, WritesCodeAndTextAndFiresTheEventAfterTheLine) {
    driver::TZOR100K k;
    std::vector<std::string> seenAtEvent;
    driver::TZOR100K* sender = nullptr;
    k.OnError = [&](driver::TZOR100K* s) {
        sender = s;
        // Reading the file inside the handler is what proves the order: the line must already be
        // on disk when the event fires.
        seenAtEvent = TraceLines();
    };
    driver::LastError = 2;
    k.ReportError();
    EXPECT_EQ(driver::LastError, 2);
    EXPECT_EQ(sender, &k);
    ASSERT_EQ(TraceLines(), std::vector<std::string>{"ERROR (2) Ошибка интерфейса с ККМ."_cp});
    EXPECT_EQ(seenAtEvent, TraceLines());
}

// Text 17 holds a line break, which the trace writes as it is. Only the first half has a time
// stamp and the ERROR prefix.
TEST_F(ErrorReport, Text17ContinuesOnASecondFileLine) {
    driver::TZOR100K k;
    driver::LastError = 17;
    k.ReportError();
    EXPECT_EQ(TraceLines(), (std::vector<std::string>{"ERROR (17) База описателей товаров не пуста."_cp,
                                                      "Проведение операции невозможно."_cp}));
}

TEST_F(ErrorReport, AFailingTraceLineLeavesBeforeTheEvent) {
    driver::TZOR100K k;
    bool fired = false;
    k.OnError = [&](driver::TZOR100K*) { fired = true; };
    // This folder was never created, so writing the trace line throws and ReportError ends before
    // it reaches OnError. Clean-up is not affected, because the destructor removes the folder
    // named by the fixture's own traceFolder.
    tracelog::TraceFolder = traceFolder + platform::PathDelim + "missing" + platform::PathDelim;
    driver::LastError = 2;
    EXPECT_THROW(k.ReportError(), platform::EInOutError);
    EXPECT_FALSE(fired);
}

TEST_F(ErrorReport, CodeAndTextAreThoseOfTheWholeProcess) {
    driver::TZOR100K a, b;
    // Must follow the construction of a and b, because creating a driver sets LastError back to 0,
    // as c shows below.
    driver::LastError = 26;
    std::string text;
    b.GetLastErrorText(text);
    EXPECT_EQ(a.GetLastErrorCode(), 26);
    EXPECT_EQ(text, driver::ErrorTexts[26]);
    // A new driver object starts the process's error afresh.
    driver::TZOR100K c;
    EXPECT_EQ(a.GetLastErrorCode(), 0);
    a.GetLastErrorText(text);
    EXPECT_EQ(text, "Операция успешно завершена."_cp);
}

TEST_F(ErrorReport, ProgressGoesToItsHandlerOnly) {
    driver::TZOR100K k;
    // The trace is enabled, so the missing file afterwards shows that progress writes no line.
    k.DoProgress(50); // no handler: nothing at all
    EXPECT_FALSE(TraceFileExists());
    std::vector<int32_t> values;
    k.OnProgress = [&](driver::TZOR100K* s, int32_t v) {
        EXPECT_EQ(s, &k);
        values.push_back(v);
    };
    k.DoProgress(25);
    k.DoProgress(100);
    EXPECT_EQ(values, (std::vector<int32_t>{25, 100}));
}

} // namespace
} // namespace drivertest
