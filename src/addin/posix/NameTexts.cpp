#include "addin/NameTexts.h"

#include <array>

namespace addin {

namespace {

// The same texts as win32/NameTexts.rc.
constexpr std::array<const char16_t*, PropertyCount> PropertyNames = {
    u"IsEnabled,Включен",         u"NomerPort,НомерПорта",
    u"PathDBF,ПутьБазыФР",        u"LinesCount,КоличествоСтрок",
    u"Discount,Скидка",           u"Credit,БезНал",
    u"KkmNumber,НомерККМ",        u"StrForPrint,СтрокаДляПечати",
    u"KkmNetNum,СетевойНомерККМ", u"KLNum,НомерКЛ",
    u"CheckNum,НомерЧека",
};

constexpr std::array<const char16_t*, MethodCount> MethodNames = {
    u"Enable,Включить",
    u"Disable,Выключить",
    u"TakePort,ВыделитьПорт",
    u"FreePort,ОсвободитьПорт",
    u"PrnCheck,ПечатьЧека",
    u"PrnVozv,ПечатьЧекаВозврата",
    u"PrnP,ПечатьПустогоЧека",
    u"LockKKM,БлокироватьККМ",
    u"UnlockKKM,СнятьБлокировкуККМ",
    u"FeedPaper,ПрогонБумаги",
    u"GetFrErr,ПолучитьНомерОшибки",
    u"GetFrErrMsg,ПолучитьТекстОшибки",
    u"GetKkmNumber,ПолучитьНомерККМ",
    u"PrintStr,ПечатьСтроки",
    u"GetSlotEJ,ПолучитьСлотЭЖ",
    u"GetTimeKKM,ПолучитьВремяККМ",
};

template <std::size_t N> std::u16string Pick(const std::array<const char16_t*, N>& table, int32_t number) {
    return number >= 0 && std::size_t(number) < N ? std::u16string(table[std::size_t(number)])
                                                  : std::u16string();
}

} // namespace

std::u16string PropertyNameText(int32_t number) {
    return Pick(PropertyNames, number);
}

std::u16string MethodNameText(int32_t number) {
    return Pick(MethodNames, number);
}

} // namespace addin
