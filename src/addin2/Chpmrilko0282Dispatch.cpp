// The second object's dispatcher: the method's arguments read from the host's array and converted,
// the body called, the result and the out-parameters written back; the trace folder is the current
// directory while the method runs.
#include "addin2/Chpmrilko0282.h"
#include "addin2/MethodItems81.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

namespace addin2 {

using host::HR_S_FALSE;
using host::HR_S_OK;
using host::HResult;
using host::Variant;

namespace {

// The trace folder as the current directory for the guard's lifetime; the earlier one comes back
// on every way out. Failures of the system calls are not examined.
class TraceFolderAsCurrentDir {
public:
    TraceFolderAsCurrentDir() : saved_(platform::GetCurrentDir()) {
        platform::SetCurrentDir(tracelog::TraceFolder);
    }
    ~TraceFolderAsCurrentDir() { platform::SetCurrentDir(saved_); }
    TraceFolderAsCurrentDir(const TraceFolderAsCurrentDir&) = delete;
    TraceFolderAsCurrentDir& operator=(const TraceFolderAsCurrentDir&) = delete;

private:
    std::string saved_;
};

// The conversions of the arguments; each raises where the value has no such form.
class Args {
public:
    explicit Args(const host::ParamArray& params) : params_(params) {}
    std::string Text(int32_t i) const { return platform::Utf16ToCp1251(host::AsText(params_.Get(i))); }
    bool Flag(int32_t i) const { return host::AsBool(params_.Get(i)); }
    double Amount(int32_t i) const { return host::AsDouble(params_.Get(i)); }
    int32_t Integer(int32_t i) const { return host::AsInt32(params_.Get(i)); }
    std::shared_ptr<host::HostArray> Object(int32_t i) const { return host::AsObject(params_.Get(i)); }

private:
    const host::ParamArray& params_;
};

Variant OleText(const std::string& text) {
    return Variant::Text(platform::Cp1251ToUtf16(text));
}

} // namespace

HResult Tchpmrilko0282::CallAsFunc(int32_t number, Variant& result, host::ParamArray& params) {
    TraceFolderAsCurrentDir currentDir;
    const auto method = uint8_t(number);
    if (method >= MethodCount81)
        return HR_S_FALSE;
    try {
        const Args a(params);
        using enum TMethodIndex81;
        // Every listed argument is converted before the body runs, the ignored ones as well, so a
        // value without the form fails the call before the body touches anything.
        switch (TMethodIndex81(method)) {
        case GetVersion:
            result = OleText(this->GetVersion());
            break;
        case GetLastError: {
            std::string description;
            result = Variant::I4(this->GetLastError(description));
            params.Put(0, OleText(description));
            break;
        }
        case Open: {
            auto hostArray = a.Object(0);
            std::string deviceId;
            result = Variant::Boolean(this->Open(hostArray.get(), deviceId));
            params.Put(1, OleText(deviceId));
            break;
        }
        case Close:
            result = Variant::Boolean(this->Close(a.Text(0)));
            break;
        case PrintXReport:
            result = Variant::Boolean(this->PrintXReport(a.Text(0)));
            break;
        case PrintZReport:
            result = Variant::Boolean(this->PrintZReport(a.Text(0)));
            break;
        case CashInOutcome: {
            std::string id = a.Text(0);
            double amount = a.Amount(1);
            result = Variant::Boolean(this->CashInOutcome(id, amount));
            break;
        }
        case OpenCheck: {
            std::string id = a.Text(0);
            bool print = a.Flag(1), isReturn = a.Flag(2), spare = a.Flag(3);
            int32_t receiptNumber = 0, shiftNumber = 0;
            bool done = this->OpenCheck(id, print, isReturn, spare, receiptNumber, shiftNumber);
            result = Variant::Boolean(done);
            if (done) {
                params.Put(4, Variant::I4(receiptNumber));
                params.Put(5, Variant::I4(shiftNumber));
            }
            break;
        }
        case PrintFiscalString: {
            std::string id = a.Text(0), name = a.Text(1);
            double quantity = a.Amount(2), price = a.Amount(3), sum = a.Amount(4);
            int32_t department = a.Integer(5);
            double spare = a.Amount(6);
            result =
                Variant::Boolean(this->PrintFiscalString(id, name, quantity, price, sum, department, spare));
            break;
        }
        case CloseCheck: {
            std::string id = a.Text(0);
            double cash = a.Amount(1), b = a.Amount(2), c = a.Amount(3);
            result = Variant::Boolean(this->CloseCheck(id, cash, b, c));
            break;
        }
        case CancelCheck:
            result = Variant::Boolean(this->CancelCheck(a.Text(0)));
            break;
        case PrintNonFiscalString: {
            std::string id = a.Text(0), text = a.Text(1);
            result = Variant::Boolean(this->PrintNonFiscalString(id, text));
            break;
        }
        case DeviceTest: {
            auto hostArray = a.Object(0);
            std::string description;
            result = Variant::Boolean(this->DeviceTest(hostArray.get(), description));
            params.Put(1, OleText(description));
            break;
        }
        case OpenMoneyBox:
            result = Variant::Boolean(this->OpenMoneyBox(a.Text(0)));
            break;
        }
        return HR_S_OK;
    } catch (...) {
        // A value that could not be converted, or a failure a body does not handle itself: the
        // host learns that the call did not run; Result and the out-parameters stay unwritten.
        return HR_S_FALSE;
    }
}

} // namespace addin2
