// The three receipt methods: the receipt tables read into the driver's receipt buffer, printed,
// and the register's numbers read back.
#include "addin/Settings.h"
#include "addin/Zor1cobj.h"
#include "dbf/TbDBF.h"
#include "driver/Check.h"
#include "driver/DriverState.h"
#include "driver/UnseenClose.h"
#include "driver/ZOR100KClass.h"
#include "host/VariantError.h"
#include "platform/Convert.h"
#include "platform/FileSystem.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

namespace addin {

using namespace platform::literals;

namespace {

const char* const CheckTable = "Check.dbf";
const char* const TitleTable = "CheckZG.dbf";
const char* const BottomTable = "CheckKN.dbf";

// The price as "0.00" formatting rounds it: to two decimals, halves away from zero.
driver::Money PriceOfRow(double price) {
    const int64_t units = driver::Money::FromDouble(price).Units();
    const int64_t magnitude = (units < 0 ? -units : units) + 50;
    const int64_t rounded = magnitude - magnitude % 100;
    return driver::Money::FromUnits(units < 0 ? -rounded : rounded);
}

driver::TSaleSlot SaleOfRow(const dbf::TTbDBF& table) {
    driver::TSaleSlot sale;
    sale.Name = table.FieldByName("NAME").AsString();
    sale.Price = PriceOfRow(table.FieldByName("PRICE").AsFloat());
    sale.Quantity = driver::Money::FromDouble(table.FieldByName("KOLVO").AsFloat());
    sale.Department = table.FieldByName("OTDEL").AsInteger();
    return sale;
}

std::string SaleTraceLine(const driver::TSaleSlot& sale) {
    const char point = platform::Formats().DecimalSeparator;
    return sale.Name + " " + std::to_string(sale.Department) + "  " +
           platform::FloatToFixed(sale.Quantity.ToDouble(), 3, point) + " x " +
           platform::FloatToFixed(sale.Price.ToDouble(), 2, point);
}

} // namespace

// Closes the table on the way out of a receipt method, the exception path included: a table left
// open would make the next opening do nothing and keep the file locked against the host.
class TDudo1zAdazObject::TableCloser {
public:
    explicit TableCloser(dbf::TTbDBF* table) : table_(table) {}
    ~TableCloser() {
        try {
            if (table_ && table_->Active())
                table_->Close();
        } catch (...) {
        }
    }
    TableCloser(const TableCloser&) = delete;
    TableCloser& operator=(const TableCloser&) = delete;

private:
    dbf::TTbDBF* table_;
};

dbf::TTbDBF& TDudo1zAdazObject::Table() {
    if (!FTable)
        throw platform::Exception("The component is not initialised: Init has not created its table.");
    return *FTable;
}

std::string TDudo1zAdazObject::ReceiptFolder() {
    FPathDBF = RequireSettings().ReadString(SettingsKey::PathToDBF, tracelog::DataFolder);
    if (!FPathDBF.empty() && FPathDBF.back() != platform::PathDelim)
        FPathDBF += platform::PathDelim;
    return FPathDBF;
}

bool TDudo1zAdazObject::OpenTable(const std::string& folder, const char* name, int32_t code,
                                  const std::string& text) {
    Table().SetTableName(folder + name);
    try {
        Table().Open();
    } catch (const std::exception&) {
        // Any error of the opening: no file, a file held by another program, no dBase table.
        OwnFailure(code, text);
        return false;
    }
    // A table cut short would print a receipt without its last lines as if it were whole.
    if (Table().HoldsFewerRecordsThanDeclared()) {
        Table().Close();
        OwnFailure(code, text);
        return false;
    }
    return true;
}

bool TDudo1zAdazObject::ReadSaleRows(const std::string& folder, bool withTrace) {
    if (!OpenTable(folder, CheckTable, ErrCheckTable, "Ошибка открытия файла тела чека (Check.dbf)"_cp))
        return false;
    dbf::TTbDBF& table = Table();
    driver::TCheck& check = *Kkm().Check;
    check.ClearSales();
    table.First();
    if (withTrace)
        tracelog::WriteTrace("Данные из Check.dbf"_cp);
    while (!table.EndOfTable()) {
        driver::TSaleSlot sale = SaleOfRow(table);
        if (withTrace)
            tracelog::WriteTrace(SaleTraceLine(sale));
        if (!check.AddSale(sale)) {
            table.Close();
            DriverFailure();
            return false;
        }
        table.Next();
    }
    table.Close();
    return true;
}

bool TDudo1zAdazObject::ReadLines(const std::string& folder, const char* name, int32_t code,
                                  const std::string& text, bool isTitle) {
    if (!OpenTable(folder, name, code, text))
        return false;
    dbf::TTbDBF& table = Table();
    driver::TCheck& check = *Kkm().Check;
    isTitle ? check.ClearTitle() : check.ClearBottom();
    // Beyond three lines the buffer refuses them; the receipt has the first three.
    for (table.First(); !table.EndOfTable(); table.Next()) {
        const std::string line = table.FieldByName("NAME").AsString();
        isTitle ? check.AddTitleLine(line) : check.AddBottomLine(line);
    }
    table.Close();
    return true;
}

bool TDudo1zAdazObject::ReadTitleAndBottom() {
    const std::string folder = ReceiptFolder();
    return ReadLines(folder, TitleTable, ErrTitleTable,
                     "Ошибка открытия файла заголовка чека (CheckZG.dbf)"_cp, true) &&
           ReadLines(folder, BottomTable, ErrBottomTable, "Ошибка открытия файла конца чека (CheckKN.dbf)"_cp,
                     false);
}

host::Variant TDudo1zAdazObject::PrintAndReadNumbers(bool inWorkMode) {
    if (std::optional<host::Variant> numbers = NumbersOfThePrintedReceipt())
        return *numbers;
    if (inWorkMode) {
        if (!UpToThreeCalls([&] { return Kkm().SetWorkMode(2); })) {
            OwnFailure(driver::ErrInterface, driver::ErrorTexts[driver::ErrInterface]);
            Kkm().Disconnect();
            return host::Variant::I4(0);
        }
        Kkm().UnlockKKM();
    }
    driver::TCheck& check = *Kkm().Check;
    driver::ReceiptIdentity receipt = driver::ReceiptIdentity::Of(check);
    FUnnumbered.Forget();
    if (!check.Print(true)) {
        DriverFailure();
        Kkm().Disconnect();
        return host::Variant::I4(0);
    }
    if (ReadNumbers())
        return host::Variant::I4(1);
    FUnnumbered.Remember(std::move(receipt));
    return host::Variant::I4(0);
}

// A 0 after the register printed the receipt, as only its numbers could not be read: the same
// receipt tried again is not printed a second time, its numbers are read.
std::optional<host::Variant> TDudo1zAdazObject::NumbersOfThePrintedReceipt() {
    driver::TCheck& check = *Kkm().Check;
    if (!FUnnumbered.Is(driver::ReceiptIdentity::Of(check)))
        return std::nullopt;
    tracelog::WriteTrace("Чек уже напечатан на кассе, повторно не печатается: считываются его номера"_cp);
    check.ClearPrinted();
    if (!ReadNumbers())
        return host::Variant::I4(0);
    FUnnumbered.Forget();
    return host::Variant::I4(1);
}

host::Variant TDudo1zAdazObject::PrnCheck(host::ParamArray& params) {
    TableCloser closer(FTable.get());
    tracelog::WriteTrace("Начало формирования чека"_cp);
    if (FDiscount < -99 || FDiscount > 99)
        return OwnFailure(ErrDiscountRange,
                          "Не верное значение скидки. Значение должно лежать в диапазоне -99..99"_cp);
    if (FDiscount != 0 && !Kkm().DiscountsAllowed)
        return OwnFailure(ErrNoDiscounts, "На кассе не включен параметр \"Разрешение скидки\""_cp);
    if (!ReadSaleRows(ReceiptFolder(), true) || !ReadTitleAndBottom())
        return host::Variant::I4(0);
    driver::TCheck& check = *Kkm().Check;
    check.SetCash(host::AsDouble(GetParam(params, 0)));
    check.SetDiscount(-FDiscount); // a positive Discount is a discount, the buffer's negative one
    check.Credit = FCredit != 0;
    check.SetReturn(false);
    return PrintAndReadNumbers(true);
}

host::Variant TDudo1zAdazObject::PrnVozv() {
    TableCloser closer(FTable.get());
    if (!ReadSaleRows(ReceiptFolder(), false) || !ReadTitleAndBottom())
        return host::Variant::I4(0);
    driver::TCheck& check = *Kkm().Check;
    check.SetCash(0);
    check.SetDiscount(0);
    check.Credit = false;
    check.SetReturn(true);
    return PrintAndReadNumbers(false);
}

host::Variant TDudo1zAdazObject::PrnP() {
    TableCloser closer(FTable.get());
    if (!ReadTitleAndBottom())
        return host::Variant::I4(0);
    driver::TCheck& check = *Kkm().Check;
    check.SetCash(0);
    check.SetDiscount(0);
    check.Credit = false;
    check.SetReturn(false);
    check.ClearSales();
    return PrintAndReadNumbers(false);
}

} // namespace addin
