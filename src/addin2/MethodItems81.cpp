#include "addin2/MethodItems81.h"

namespace addin2 {

using enum TMethodIndex81;

const std::array<TMethodItem81, MethodCount81> MethodItems81 = {{
    {GetVersion, u"GetVersion,ПолучитьНомерВерсии", 0},
    {GetLastError, u"GetLastError,ПолучитьОшибку", 1},
    {Open, u"Open,Подключить", 2},
    {Close, u"Close,Отключить", 1},
    {PrintXReport, u"PrintXReport,НапечататьОтчетБезГашения", 1},
    {PrintZReport, u"PrintZReport,НапечататьОтчетСГашением", 1},
    {CashInOutcome, u"CashInOutcome,НапечататьЧекВнесенияВыемки", 2},
    {OpenCheck, u"OpenCheck,ОткрытьЧек", 6},
    {PrintFiscalString, u"PrintFiscalString,НапечататьФискСтроку", 7},
    {CloseCheck, u"CloseCheck,ЗакрытьЧек", 4},
    {CancelCheck, u"CancelCheck,ОтменитьЧек", 1},
    {PrintNonFiscalString, u"PrintNonFiscalString,НапечататьНефискСтроку", 2},
    {DeviceTest, u"DeviceTest,ТестУстройства", 2},
    {OpenMoneyBox, u"OpenMoneyBox,ОткрытьДенежныйЯщик", 1},
}};

std::u16string_view PickAliasName(std::u16string_view names, int32_t alias) {
    std::size_t comma = names.find(u',');
    if (alias == 0)
        return names.substr(0, comma);
    return comma == std::u16string_view::npos ? std::u16string_view() : names.substr(comma + 1);
}

} // namespace addin2
