#include "addin2/MethodErrorTexts.h"

#include "platform/Text.h"

#include <array>

namespace addin2 {

using namespace platform::literals;

namespace {

constexpr std::size_t TextCount = LastMethodError - FirstMethodError + 1;

std::array<std::string, TextCount> MakeTexts() {
    return {
        "Не удалось создать объект драйвера РИЛКО"_cp,             // 301
        "Недопустимый индекс ККМ"_cp,                              // 302
        "Недопустимый номер ККМ"_cp,                               // 303
        "Недостаточное количество параметров"_cp,                  // 304
        "Параметр \"Порт\" не числовой"_cp,                        // 305
        "Параметр \"Скорость\" не числовой или вне диапазона"_cp,  // 306
        "",                                                        // 307
        "",                                                        // 308
        "Параметр \"Таймаут\" не числовой"_cp,                     // 309
        "Параметр \"Пароль пользователя\" не строка из цифр"_cp,   // 310
        "Параметр \"Пароль администратора\" не строка из цифр"_cp, // 311
        "Ошибка при тесте устройства"_cp,                          // 312
        "Ошибка подключения устройства"_cp,                        // 313
        "Неверный идентификатор устройства"_cp,                    // 314
        "Отказ от заправки чековой ленты"_cp,                      // 315
        "Документ не напечатан"_cp,                                // 316
        "Чек не открыт"_cp,                                        // 317
        "Для данной кассы не возможен смешанный тип оплаты"_cp,    // 318
        "Для данной кассы не возможен безналичный возврат"_cp,     // 319
        "",                                                        // 320
        "",                                                        // 321
        "",                                                        // 322
        "Закрытая смена на кассе"_cp,                              // 323
        "",                                                        // 324
        "",                                                        // 325
        "Превышен интервал ожидания завершения операции"_cp,       // 326
        "Операция не поддерживается устройством"_cp,               // 327
        "Параметр \"Модель\" не строковый"_cp,                     // 328
        "",                                                        // 329
        "",                                                        // 330
        "",                                                        // 331: the last failed print
    };
}

std::array<std::string, TextCount>& Texts() {
    static std::array<std::string, TextCount> texts = MakeTexts();
    return texts;
}

} // namespace

const std::string& MethodErrorText(int32_t code) {
    static const std::string none;
    if (code < FirstMethodError || code > LastMethodError)
        return none;
    return Texts()[std::size_t(code - FirstMethodError)];
}

void SetPrintFailureText(const std::string& text) {
    Texts()[std::size_t(ErrPrintFailed - FirstMethodError)] = text;
}

void ResetMethodErrorTexts() {
    Texts() = MakeTexts();
}

} // namespace addin2
