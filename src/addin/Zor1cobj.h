#pragma once
// TDudo1zAdazObject: the main add-in object "AddIn.zor100". The host sees it through the mirrored
// host interfaces; on Windows the COM adapter puts the real ones around it.
//
// Zor1cobj.cpp: start-up, shut-down and the small host calls; Zor1cobjDictionary.cpp: names,
// properties and the parameter helpers; Zor1cobjMethods.cpp: the dispatchers, the error model and
// the register methods; Zor1cobjReceipts.cpp: the three receipt methods.
#include "addin/UnnumberedReceipt.h"
#include "host/AddIn.h"
#include "host/ObjectStartUp.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dbf {
class TTbDBF;
}
namespace driver {
class TZOR100K;
}

namespace addin {

class TSettingsFile;

// The object's own error codes.
enum ObjectError : int32_t {
    ErrNotSupported = 2,
    ErrCheckTable = 100,
    ErrDiscountRange = 103,
    ErrTitleTable = 104,
    ErrBottomTable = 105,
    ErrNoDiscounts = 106,
};

// The method numbers.
enum Method : int32_t {
    mEnable,
    mDisable,
    mTakePort,
    mFreePort,
    mPrnCheck,
    mPrnVozv,
    mPrnP,
    mLockKKM,
    mUnlockKKM,
    mFeedPaper,
    mGetFrErr,
    mGetFrErrMsg,
    mGetKkmNumber,
    mPrintStr,
    mGetSlotEJ,
    mGetTimeKKM,
};

class TDudo1zAdazObject : public host::AddInObject, public host::ISpecifyPropertyPages {
public:
    TDudo1zAdazObject();
    ~TDudo1zAdazObject() override;
    TDudo1zAdazObject(const TDudo1zAdazObject&) = delete;
    TDudo1zAdazObject& operator=(const TDudo1zAdazObject&) = delete;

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

    // ISpecifyPropertyPages
    host::HResult GetPages(std::vector<host::Guid>& pages) override;

    // The library file registered for this class; empty when there is none.
    std::string GetMainComponentFileName() const;

    static host::Variant GetParam(const host::ParamArray& params, int32_t index);
    static host::HResult SetParam(host::ParamArray& params, int32_t index, const host::Variant& value);

    // What tests look at.
    driver::TZOR100K* Driver() const { return FDriver.get(); }
    dbf::TTbDBF* TableObject() const { return FTable.get(); }
    int32_t LastErrorCode() const { return FLastErrorCode; }
    const std::string& LastErrorText() const { return FLastErrorText; }

private:
    class TableCloser;

    void ReadMirroredSettings();
    // The settings write of a property or switch: S_FALSE when it did not reach the file.
    static host::HResult WriteSetting(const std::string& key, const std::string& value);
    host::HResult SwitchEnabled(int32_t value);

    // Methods of CallAsFunc; each answers its result or raises.
    host::Variant RunMethod(int32_t method, host::ParamArray& params);
    void TraceMethodException(int32_t method, const char* message) noexcept;
    host::Variant TakePort();
    host::Variant LockKKM();
    host::Variant UnlockKKM();
    host::Variant FeedPaper();
    host::Variant GetKkmNumber();
    host::Variant PrintStr();
    host::Variant GetSlotEJ(host::ParamArray& params);
    host::Variant GetTimeKKM(host::ParamArray& params);
    host::Variant PrnCheck(host::ParamArray& params);
    host::Variant PrnVozv();
    host::Variant PrnP();

    // The error model: a driver operation's failure, or one of the object's own codes; both
    // answer 0.
    host::Variant DriverFailure();
    host::Variant OwnFailure(int32_t code, const std::string& text);
    // Up to three calls while the operation fails; false after the third failure.
    template <class Operation> static bool UpToThreeCalls(Operation operation) {
        for (int call = 0; call < 3; ++call)
            if (operation())
                return true;
        return false;
    }
    // The control-tape and receipt numbers into KLNum and CheckNum; a failure disconnects.
    bool ReadNumbers();
    // The driver, the table and the settings; each raises when start-up did not make it.
    driver::TZOR100K& Kkm();
    dbf::TTbDBF& Table();
    static TSettingsFile& RequireSettings();

    // Receipt tables (Zor1cobjReceipts.cpp).
    std::string ReceiptFolder();
    bool OpenTable(const std::string& folder, const char* name, int32_t code, const std::string& text);
    bool ReadSaleRows(const std::string& folder, bool withTrace);
    bool ReadLines(const std::string& folder, const char* name, int32_t code, const std::string& text,
                   bool isTitle);
    bool ReadTitleAndBottom();
    // The receipt in the buffer printed (PrnCheck first asks for work mode 2 and unlocks), then the
    // numbers read; a receipt printed before whose numbers could not be read is not printed again.
    host::Variant PrintAndReadNumbers(bool inWorkMode);
    // The numbers of the receipt in the buffer when it is the one printed before whose numbers
    // could not be read; nothing otherwise.
    std::optional<host::Variant> NumbersOfThePrintedReceipt();

    int32_t FEnabled = 0;
    int32_t FPortNumber = 0;
    std::string FPathDBF;
    int32_t FLastErrorCode = 0;
    std::string FLastErrorText;
    int32_t FDiscount = 0;
    int32_t FCredit = 0;
    int32_t FKkmNumber = 0;
    int32_t FLinesCount = 0;
    std::string FStrForPrint;
    int32_t FKkmNetNum = 0;
    int32_t FKLNum = 0;
    int32_t FCheckNum = 0;
    UnnumberedReceipt FUnnumbered;
    std::unique_ptr<dbf::TTbDBF> FTable;
    std::unique_ptr<driver::TZOR100K> FDriver;
    host::HostInterfaces FHost;
};

} // namespace addin
