#pragma once
// An add-in object that exists only in the tests: it proves the COM adapter, the object base and
// the server on both targets without the component's own objects. Every value type travels
// through it unchanged, and it has members that leave their out-parameters alone, that raise,
// and that call a host array.
//
// Properties (English, Russian):
//   0 "Value", "Значение"        read and write, holds any value
//   1 "ReadOnly", "ТолькоЧтение"  read only, the integer 7
//   2 "Silent", "Молчание"        GetPropVal and IsPropWritable answer S_OK writing nothing
//   3 "Connection", "Связь"      read only: the host interfaces Init got, as text
//                                ("ErrorLog,AsyncEvent,ExtWndsSupport:<main window>")
// Methods (English, Russian; parameters; result):
//   0 "Echo", "Эхо"             (value) -> the value; default of its parameter: "default"
//   1 "Swap", "Обмен"           (a, b) procedure: a := b, b := a
//   2 "Raise", "Исключение"     () -> raises
//   3 "TypeName", "ИмяТипа"     (value) -> the name of its type ("Integer", "String", ...)
//   4 "Silent", "Молчание"      () -> S_OK writing no result
//   5 "ArrayCount", "РазмерМассива" (array) -> its Count
//   6 "ArrayGet", "ПолучитьИзМассива" (array, index) -> its element
//   7 "ArraySet", "УстановитьВМассив" (array, index, text) procedure
// Numbers and names that it does not have answer S_FALSE.
#include "host/AddIn.h"

#include <memory>
#include <string>

namespace hosttest {

class TestAddIn : public host::AddInObject {
public:
    host::HResult Init(host::HostConnection* connection) override;
    host::HResult Done() override;
    host::HResult GetInfo(host::ParamArray& info) override;

    host::HResult RegisterExtensionAs(std::u16string& name) override;
    host::HResult GetNProps(int32_t& count) override;
    host::HResult FindProp(const std::u16string& name, int32_t& number) override;
    host::HResult GetPropName(int32_t number, int32_t alias, std::u16string& name) override;
    host::HResult GetPropVal(int32_t number, host::Variant& value) override;
    host::HResult SetPropVal(int32_t number, const host::Variant& value) override;
    host::HResult IsPropReadable(int32_t number, int32_t& flag) override;
    host::HResult IsPropWritable(int32_t number, int32_t& flag) override;
    host::HResult GetNMethods(int32_t& count) override;
    host::HResult FindMethod(const std::u16string& name, int32_t& number) override;
    host::HResult GetMethodName(int32_t number, int32_t alias, std::u16string& name) override;
    host::HResult GetNParams(int32_t number, int32_t& count) override;
    host::HResult GetParamDefValue(int32_t method, int32_t param, host::Variant& value) override;
    host::HResult HasRetVal(int32_t number, int32_t& flag) override;
    host::HResult CallAsProc(int32_t number, host::ParamArray& params) override;
    host::HResult CallAsFunc(int32_t number, host::Variant& result, host::ParamArray& params) override;

private:
    host::Variant value_;
    std::u16string connection_;
    std::shared_ptr<host::HostInterface> errorLog_, asyncEvent_, extWnds_;
};

// The page TestAddInWithPages names: the product's page, so that a host shown the test object
// finds a page that is registered.
constexpr host::Guid TestPageClassId{
    0x77343A2C, 0x7321, 0x4CB5, {0x91, 0x82, 0xB5, 0xD3, 0x3D, 0x86, 0x47, 0x6A}};

// The same object, also naming that page as its one page.
class TestAddInWithPages : public TestAddIn, public host::ISpecifyPropertyPages {
public:
    host::HResult GetPages(std::vector<host::Guid>& pages) override;
};

std::unique_ptr<host::AddInObject> MakeTestAddIn();
std::unique_ptr<host::AddInObject> MakeTestAddInWithPages();

} // namespace hosttest
