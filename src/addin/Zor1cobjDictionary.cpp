// What the host sees of the main object: the names of its properties and methods, the properties
// with their settings mirrors, and the parameter-array helpers.
#include "addin/NameTexts.h"
#include "addin/Settings.h"
#include "addin/Zor1cobj.h"
#include "host/NameTable.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

#include <array>

namespace addin {

namespace {

// The host's numbers count by their low 8 bits: 256 is 0, -1 is 255.
int32_t Entry(int32_t number) {
    // The result is 0..255 and so never negative, which lets callers test the upper bound alone:
    // 267 becomes 11, one past the last property.
    return number & 0xFF;
}

// The order fixes the numbers the host uses. The name texts and the array in GetPropVal follow the
// same order, so a new property has to be placed alike in all of them and counted in
// PropertyCount.
enum Property : int32_t {
    pIsEnabled,
    pNomerPort,
    pPathDBF,
    pLinesCount,
    pDiscount,
    pCredit,
    pKkmNumber,
    pStrForPrint,
    pKkmNetNum,
    pKLNum,
    pCheckNum,
};

// Indexed by method number: mPrnCheck (4) and mFeedPaper (9) take one parameter, mGetSlotEJ (14)
// eight and mGetTimeKKM (15) six.
constexpr std::array<int32_t, MethodCount> ParameterCounts = {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 8, 6};

// These two are handled apart from the others, which pass through the host as 32-bit integers.
bool IsTextProperty(int32_t property) {
    return property == pPathDBF || property == pStrForPrint;
}

// The rows are made from the name texts at each use.
host::NameRow PropertyRow(int32_t number) {
    return {PropertyNameText(number)};
}

// The subscript is unchecked, so number must be 0..15; GetNParams and HasRetVal ask Holds before
// they fetch a row. Methods other than the three named here return a result.
host::NameRow MethodRow(int32_t number) {
    const bool procedure = number == mEnable || number == mDisable || number == mFreePort;
    return {MethodNameText(number), ParameterCounts[std::size_t(number)], !procedure};
}

constexpr host::NameTable Properties{PropertyCount, PropertyRow};
constexpr host::NameTable Methods{MethodCount, MethodRow};

} // namespace

host::Variant TDudo1zAdazObject::GetParam(const host::ParamArray& params, int32_t index) {
    return params.Get(index);
}

host::HResult TDudo1zAdazObject::SetParam(host::ParamArray& params, int32_t index,
                                          const host::Variant& value) {
    return params.Put(index, value);
}

host::HResult TDudo1zAdazObject::GetNProps(int32_t& count) {
    count = PropertyCount;
    return host::HR_S_OK;
}

host::HResult TDudo1zAdazObject::FindProp(const std::u16string& name, int32_t& number) {
    return Properties.AnswerFind(name, number);
}

host::HResult TDudo1zAdazObject::GetPropName(int32_t number, int32_t alias, std::u16string& name) {
    return Properties.AnswerName(Entry(number), alias, name);
}

// Overwrites the five fields that have a key in the file and leaves the rest alone. It
// dereferences Settings without a test, so the caller must have made sure that it exists.
void TDudo1zAdazObject::ReadMirroredSettings() {
    FEnabled = Settings->ReadInteger(SettingsKey::IsEnabled, 0);
    FPortNumber = PortNumberFromText(Settings->ReadString(SettingsKey::PortNumber, DefaultPortText));
    FPathDBF = Settings->ReadString(SettingsKey::PathToDBF, tracelog::DataFolder);
    FLinesCount = Settings->ReadInteger(SettingsKey::LinesCount, 0);
    FKkmNetNum = Settings->ReadInteger(SettingsKey::NetNum, 0);
}

host::HResult TDudo1zAdazObject::GetPropVal(int32_t number, host::Variant& value) {
    // Without settings value stays as the caller passed it; an unknown number, rejected further
    // down, leaves it empty.
    if (!Settings)
        return host::HR_S_FALSE;
    value = host::Variant();
    // Read again at every access, so a change applied on the property page shows at once. A field
    // whose write was refused also falls back here to what the file holds.
    ReadMirroredSettings();
    const int32_t property = Entry(number);
    if (property >= PropertyCount)
        return host::HR_S_FALSE;
    if (IsTextProperty(property)) {
        const std::string& text = property == pPathDBF ? FPathDBF : FStrForPrint;
        // Texts are kept in code page 1251, while the host works in UTF-16.
        value = host::Variant::Text(platform::Cp1251ToUtf16(text));
        return host::HR_S_OK;
    }
    // In the order of the Property enum. The zeros at 2 and 7 hold the places of the two text
    // properties, which have returned above.
    const std::array<int32_t, PropertyCount> fields = {FEnabled,   FPortNumber, 0,          FLinesCount,
                                                       FDiscount,  FCredit,     FKkmNumber, 0,
                                                       FKkmNetNum, FKLNum,      FCheckNum};
    value = host::Variant::I4(fields[std::size_t(property)]);
    return host::HR_S_OK;
}

host::HResult TDudo1zAdazObject::SetPropVal(int32_t number, const host::Variant& value) {
    const int32_t property = Entry(number);
    // Settings are required even for properties that are never stored, such as the discount.
    if (property >= PropertyCount || !Settings)
        return host::HR_S_FALSE;
    if (IsTextProperty(property)) {
        std::u16string text;
        // Converted into a local first, so a value that is no text leaves the field unchanged.
        if (!host::ToText(value, text).Ok())
            return host::HR_S_FALSE;
        // The settings file would hold "?" in its place, and the tables would never be found.
        if (property == pPathDBF && !platform::HasCp1251Form(text))
            return host::HR_S_FALSE;
        std::string& field = property == pPathDBF ? FPathDBF : FStrForPrint;
        field = platform::Utf16ToCp1251(text);
        // The folder is also written to the file; the text to print lives only in memory.
        return property == pPathDBF ? WriteSetting(SettingsKey::PathToDBF, field) : host::HR_S_OK;
    }
    int32_t integer = 0;
    if (!host::ToInt32(value, integer).Ok())
        return host::HR_S_FALSE;
    switch (property) {
    case pIsEnabled:
        FEnabled = integer;
        return WriteSetting(SettingsKey::IsEnabled, std::to_string(integer));
    case pNomerPort:
        FPortNumber = integer;
        // Stored as a port name, the form the property page uses too: 5 becomes "COM5", and
        // PortNumberFromText reads it back as 5.
        return WriteSetting(SettingsKey::PortNumber, "COM" + std::to_string(integer));
    case pLinesCount:
        FLinesCount = integer;
        return WriteSetting(SettingsKey::LinesCount, std::to_string(integer));
    case pKkmNetNum:
        FKkmNetNum = integer;
        return WriteSetting(SettingsKey::NetNum, std::to_string(integer));
    // From here on the values are kept only in the object, with no key in the file.
    case pDiscount:
        FDiscount = integer;
        break;
    case pCredit:
        FCredit = integer;
        break;
    case pKkmNumber:
        FKkmNumber = integer;
        break;
    case pKLNum:
        FKLNum = integer;
        break;
    case pCheckNum:
        FCheckNum = integer;
        break;
    }
    return host::HR_S_OK;
}

host::HResult TDudo1zAdazObject::WriteSetting(const std::string& key, const std::string& value) {
    try {
        // The exception is turned into a result code here, so a refused write does not throw into
        // the host's call. Settings must exist; SetPropVal checks this before it calls.
        Settings->WriteString(key, value);
        return host::HR_S_OK;
    } catch (const std::exception&) {
        // The field keeps its new value, the file its old one.
        return host::HR_S_FALSE;
    }
}

host::HResult TDudo1zAdazObject::IsPropReadable(int32_t number, int32_t& flag) {
    if (Entry(number) >= PropertyCount)
        return host::HR_S_FALSE;
    flag = 1;
    return host::HR_S_OK;
}

host::HResult TDudo1zAdazObject::IsPropWritable(int32_t number, int32_t& flag) {
    // Every property can be both read and written, so one answer serves both questions.
    return IsPropReadable(number, flag);
}

host::HResult TDudo1zAdazObject::GetNMethods(int32_t& count) {
    count = MethodCount;
    return host::HR_S_OK;
}

host::HResult TDudo1zAdazObject::FindMethod(const std::u16string& name, int32_t& number) {
    return Methods.AnswerFind(name, number);
}

host::HResult TDudo1zAdazObject::GetMethodName(int32_t number, int32_t alias, std::u16string& name) {
    return Methods.AnswerName(Entry(number), alias, name);
}

host::HResult TDudo1zAdazObject::GetNParams(int32_t number, int32_t& count) {
    // Set before the check, so an unknown method number also leaves a defined count of 0.
    count = 0;
    if (!Methods.Holds(Entry(number)))
        return host::HR_S_FALSE;
    count = Methods.Row(Entry(number)).ParamCount;
    return host::HR_S_OK;
}

host::HResult TDudo1zAdazObject::GetParamDefValue(int32_t, int32_t, host::Variant& value) {
    // An empty value for whatever numbers are passed: no parameter has a default, and the numbers
    // are not checked.
    value = host::Variant();
    return host::HR_S_OK;
}

host::HResult TDudo1zAdazObject::HasRetVal(int32_t number, int32_t& flag) {
    const int32_t method = Entry(number);
    // Unlike GetNParams, an unknown number is answered with S_OK and flag 0. Holds comes first, so
    // Row is not reached with a number outside the table.
    flag = Methods.Holds(method) && Methods.Row(method).HasResult ? 1 : 0;
    return host::HR_S_OK;
}

} // namespace addin
