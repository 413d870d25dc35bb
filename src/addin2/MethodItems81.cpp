/*
 * Supplies the second object's method names, each row pairing an English name with a Russian one,
 * for lookup by method number. A row's position is its number, so inserting or moving a row means
 * changing TMethodIndex81 and MethodCount81 with it.
 */
#include "addin2/MethodItems81.h"

namespace addin2 {

// In the order of TMethodIndex81.
const std::array<host::NameRow, MethodCount81> MethodItems81 = {{
    {u"GetVersion,ПолучитьНомерВерсии", 0, true},
    {u"GetLastError,ПолучитьОшибку", 1, true},
    {u"Open,Подключить", 2, true},
    {u"Close,Отключить", 1, true},
    {u"PrintXReport,НапечататьОтчетБезГашения", 1, true},
    {u"PrintZReport,НапечататьОтчетСГашением", 1, true},
    {u"CashInOutcome,НапечататьЧекВнесенияВыемки", 2, true},
    {u"OpenCheck,ОткрытьЧек", 6, true},
    {u"PrintFiscalString,НапечататьФискСтроку", 7, true},
    {u"CloseCheck,ЗакрытьЧек", 4, true},
    {u"CancelCheck,ОтменитьЧек", 1, true},
    {u"PrintNonFiscalString,НапечататьНефискСтроку", 2, true},
    {u"DeviceTest,ТестУстройства", 2, true},
    {u"OpenMoneyBox,ОткрытьДенежныйЯщик", 1, true},
}};

// The row is fetched by unchecked indexing, so number must be 0 to 13.
const host::NameTable Methods81{MethodCount81,
                                [](int32_t number) { return MethodItems81[std::size_t(number)]; }};

} // namespace addin2
