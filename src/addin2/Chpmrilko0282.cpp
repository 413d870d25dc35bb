// Lifecycle and dictionary of the second object.
#include "addin2/Chpmrilko0282.h"

#include "addin2/ClassId.h"
#include "addin2/MethodItems81.h"
#include "driver/Check.h"
#include "host/ServerRegistration.h"
#include "platform/Text.h"
#include "tracelog/ComponentVersion.h"
#include "tracelog/TraceLog.h"

namespace addin2 {

using namespace platform::literals;
using host::HR_S_FALSE;
using host::HR_S_OK;
using host::HResult;

namespace {

// Built once, on the first call, and then shared by later Init calls.
const host::StartUpTexts& StartUpTexts() {
    static const host::StartUpTexts texts{"dudo1zadaz.dll",
                                          "Подключение 1С:Предприятия не дало интерфейс IExtWndsSupport"_cp,
                                          "Папка данных приложения не получена, код "_cp, ""};
    return texts;
}

} // namespace

// No driver is made here; FDriver stays empty until Init.
Tchpmrilko0282::Tchpmrilko0282() {
    Initialize();
}

Tchpmrilko0282::~Tchpmrilko0282() = default;

// Resets only the error text and the device list. Init does not call it, so a repeated Init
// replaces the driver but leaves these two as they were.
void Tchpmrilko0282::Initialize() {
    FLastErrorText.clear();
    FDevices.clear();
}

// The start-up object runs the lambda as its own step, with FHost as the place for the host's
// interfaces. Inside, the driver is created first because the next lines reach through it to its
// Check.
HResult Tchpmrilko0282::Init(host::HostConnection* connection) {
    host::ObjectStartUp start(StartUpTexts());
    return start.Run(connection, FHost, [&] {
        // A repeated Init frees the earlier driver: nothing else refers to it.
        FDriver = std::make_unique<driver::TZOR100K>();
        FDriver->Check->ClearTitle();
        FDriver->Check->ClearBottom();
        FCashHalf.Forget(); // its receipt was the earlier driver's

        start.SetupDataFolder();
        // This flag belongs to the tracelog namespace, not to this object, so setting it affects
        // other users of the trace too. It is set before StartTrace.
        tracelog::TraceEnabled = true;
        start.StartTrace(GetSecondComponentFileName());
    });
}

// Drops the driver, then the host interfaces, and reports success whatever happens in the trace. A
// later Init can build a new driver.
HResult Tchpmrilko0282::Done() {
    try {
        FDriver.reset();
        tracelog::WriteTrace("Удаление объекта компоненты"_cp);
    } catch (...) {
        // Done never fails: the host is letting the object go.
    }
    // This object lets go of its host interfaces here, keeping the window's; the main object at its end.
    FReserved = host::Variant();
    // These releases stand after the try block, so an exception from writing the trace cannot skip
    // them.
    FHost.ErrorLog.reset();
    FHost.AsyncEvent.reset();
    FHost.PropertyProfile.reset();
    FStatusLine.reset();
    return HR_S_OK;
}

// Fills only element 0 of the host's array, with the version as text rather than as a number.
HResult Tchpmrilko0282::GetInfo(host::ParamArray& info) {
    info.Put(0, host::Variant::Text(u"1000"));
    return HR_S_OK;
}

HResult Tchpmrilko0282::RegisterExtensionAs(std::u16string& name) {
    name = u"VEZUR1O1V";
    return HR_S_OK;
}

HResult Tchpmrilko0282::GetNProps(int32_t& count) {
    count = 0;
    return HR_S_OK;
}

// With a property count of 0 no name can match, so the answer is S_FALSE and the number is left
// unwritten. The other property calls below refuse the same way, except IsPropWritable.
HResult Tchpmrilko0282::FindProp(const std::u16string&, int32_t&) {
    return HR_S_FALSE;
}

HResult Tchpmrilko0282::GetPropName(int32_t, int32_t, std::u16string&) {
    return HR_S_FALSE;
}

HResult Tchpmrilko0282::GetPropVal(int32_t, host::Variant&) {
    return HR_S_FALSE;
}

HResult Tchpmrilko0282::SetPropVal(int32_t, const host::Variant&) {
    return HR_S_FALSE;
}

HResult Tchpmrilko0282::IsPropReadable(int32_t, int32_t&) {
    return HR_S_FALSE;
}

// There is no property to ask about; the flag is left as the host passed it.
HResult Tchpmrilko0282::IsPropWritable(int32_t, int32_t&) {
    return HR_S_OK;
}

HResult Tchpmrilko0282::GetNMethods(int32_t& count) {
    count = MethodCount81;
    return HR_S_OK;
}

// Names and numbers both resolve through the Methods81 table, so the number found here is the one
// that GetMethodName, GetNParams and HasRetVal look up.
HResult Tchpmrilko0282::FindMethod(const std::u16string& name, int32_t& number) {
    return Methods81.AnswerFind(name, number);
}

HResult Tchpmrilko0282::GetMethodName(int32_t number, int32_t alias, std::u16string& name) {
    return Methods81.AnswerName(number, alias, name);
}

HResult Tchpmrilko0282::GetNParams(int32_t number, int32_t& count) {
    // Holds is asked before Row, so a number outside the table never reaches the row lookup, and
    // count keeps the caller's value.
    if (!Methods81.Holds(number))
        return HR_S_FALSE;
    count = Methods81.Row(number).ParamCount;
    return HR_S_OK;
}

// Answers an empty value with success for whatever method and parameter number is passed, without
// consulting the table.
HResult Tchpmrilko0282::GetParamDefValue(int32_t, int32_t, host::Variant& value) {
    value = host::Variant();
    return HR_S_OK;
}

HResult Tchpmrilko0282::HasRetVal(int32_t number, int32_t& flag) {
    if (!Methods81.Holds(number))
        return HR_S_FALSE;
    flag = Methods81.Row(number).HasResult ? 1 : 0;
    return HR_S_OK;
}

// The object has no procedures.
HResult Tchpmrilko0282::CallAsProc(int32_t, host::ParamArray&) {
    return HR_S_FALSE;
}

std::string Tchpmrilko0282::GetVersion() const {
    return tracelog::ComponentVersion;
}

std::unique_ptr<host::AddInObject> CreateSecondObject() {
    return std::make_unique<Tchpmrilko0282>();
}

// The path is looked up by the second object's class identifier, so it depends on that class's
// registration. Init hands it to StartTrace.
std::string GetSecondComponentFileName() {
    return host::RegisteredLibraryPath(SecondObjectClassId);
}

} // namespace addin2
