#pragma once
// The second add-in object "AddIn.VEZUR1O1V": 14 methods and no properties. A register is connected
// with the host's array of parameters and addressed afterwards by a device identifier; a receipt is
// built line by line and printed when it is closed; every method leaves the code of its outcome,
// which GetLastError reads.
#include "addin2/PrintedCashHalf.h"
#include "addin2/RilkoItem.h"
#include "driver/ZOR100KClass.h"
#include "host/AddIn.h"
#include "host/HostArray.h"
#include "host/ObjectStartUp.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace addin2 {

class Tchpmrilko0282 : public host::AddInObject {
public:
    Tchpmrilko0282();
    ~Tchpmrilko0282() override;
    Tchpmrilko0282(const Tchpmrilko0282&) = delete;
    Tchpmrilko0282& operator=(const Tchpmrilko0282&) = delete;

    // IInitDone
    host::HResult Init(host::HostConnection* connection) override;
    host::HResult Done() override;
    host::HResult GetInfo(host::ParamArray& info) override;

    // ILanguageExtender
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

    // The method bodies, on converted arguments (texts CP1251). Each answers True when done and
    // leaves the code of its outcome in LastErrorCode().
    std::string GetVersion() const;
    int32_t GetLastError(std::string& description) const;
    virtual bool Open(host::HostArray* hostArray, std::string& deviceId);
    virtual bool DeviceTest(host::HostArray* hostArray, std::string& description);
    bool Close(const std::string& deviceId);
    bool PrintXReport(const std::string& deviceId);
    bool PrintZReport(const std::string& deviceId);
    bool CashInOutcome(const std::string& deviceId, double amount);
    // shiftNumber may be set before a later failure; the dispatcher hands both numbers to the host
    // only when it answers True.
    bool OpenCheck(const std::string& deviceId, bool printFlag, bool returnFlag, bool spareFlag,
                   int32_t& receiptNumber, int32_t& shiftNumber);
    bool PrintFiscalString(const std::string& deviceId, const std::string& name, double quantity,
                           double price, double sum, int32_t department, double spareAmount);
    bool CloseCheck(const std::string& deviceId, double cash, double cashlessB, double cashlessC);
    bool CancelCheck(const std::string& deviceId);
    bool PrintNonFiscalString(const std::string& deviceId, const std::string& text);
    bool OpenMoneyBox(const std::string& deviceId);

    // The first record with exactly this identifier, or nullptr.
    TRilkoItem* FindDevice(const std::string& deviceId);

    int32_t LastErrorCode() const { return FLastErrorCode; }
    const std::string& LastErrorText() const { return FLastErrorText; }
    const std::vector<std::unique_ptr<TRilkoItem>>& Devices() const { return FDevices; }
    driver::TZOR100K* Driver() const { return FDriver.get(); }

private:
    // Initialize: what the object holds right after its construction.
    void Initialize();

    // The parameter check of Open and DeviceTest; the port and model it read.
    struct CheckedParams {
        int32_t Port = 0;
        int32_t Speed = 0;
        int32_t Model = 0;
    };
    CheckedParams CheckParams(host::HostArray& hostArray);
    // Connect, model test and register number, the shared steps of Open and DeviceTest: false
    // with the outcome recorded. A failed register number read disconnects when asked to.
    bool ConnectRegister(int32_t port, int32_t& kkmNumber, bool disconnectOnNumberFailure);
    // The device check of the receipt methods: the record, or nullptr with 314.
    TRilkoItem* CheckDevice(const std::string& deviceId);
    // Driver failure: the driver's code and text copied.
    bool DriverFailure();
    // Print failure: 331, with the driver's text as the text of 331.
    bool PrintFailure();
    // The one-line receipt of a mixed payment; false with 331 when it was not printed.
    bool PrintPaymentReceipt(driver::Money amount, bool credit);
    // Both receipts of a mixed payment, or the cashless one alone when the cash one of the same
    // payment printed before.
    void PrintMixedPayment(driver::Money cash, driver::Money cashless);
    bool KnownDeviceOnly(const std::string& deviceId);
    // The object's driver; raises when Init has not made one, so a method called without it ends
    // as an unexpected failure.
    driver::TZOR100K& Drv() const;

    host::Variant FReserved;
    host::HostInterfaces FHost;
    std::shared_ptr<host::HostInterface> FStatusLine;
    int32_t FLastErrorCode = 0;
    std::string FLastErrorText;
    std::unique_ptr<driver::TZOR100K> FDriver;
    std::vector<std::unique_ptr<TRilkoItem>> FDevices;
    // Kept from a CloseCheck to the next one; a new receipt in the buffer ends it.
    PrintedCashHalf FCashHalf;
};

// The object as the class table creates it.
std::unique_ptr<host::AddInObject> CreateSecondObject();

// The library file registered for the object's class, whose version its first trace line names;
// empty when the class is not registered. Never fails.
std::string GetSecondComponentFileName();

} // namespace addin2
