#include "testaddin/TestAddIn.h"

#include "host/HostArray.h"
#include "platform/Exceptions.h"

#include <array>

namespace hosttest {

namespace {

using host::HR_S_FALSE;
using host::HR_S_OK;
using host::HResult;
using host::Variant;

struct Names {
    const char16_t* English;
    const char16_t* Russian;
};

constexpr std::array<Names, 4> Props{{
    {u"Value", u"Значение"},
    {u"ReadOnly", u"ТолькоЧтение"},
    {u"Silent", u"Молчание"},
    {u"Connection", u"Связь"},
}};

enum Method { Echo, Swap, Raise, TypeName, SilentMethod, ArrayCount, ArrayGet, ArraySet, MethodCount };

struct MethodRow {
    Names Name;
    int32_t Params;
    bool Function;
};

constexpr std::array<MethodRow, MethodCount> Methods{{
    {{u"Echo", u"Эхо"}, 1, true},
    {{u"Swap", u"Обмен"}, 2, false},
    {{u"Raise", u"Исключение"}, 0, true},
    {{u"TypeName", u"ИмяТипа"}, 1, true},
    {{u"Silent", u"Молчание"}, 0, true},
    {{u"ArrayCount", u"РазмерМассива"}, 1, true},
    {{u"ArrayGet", u"ПолучитьИзМассива"}, 2, true},
    {{u"ArraySet", u"УстановитьВМассив"}, 3, false},
}};

template <std::size_t N, class Row, class NameOf>
HResult Find(const std::array<Row, N>& rows, const std::u16string& name, int32_t& number, NameOf nameOf) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == nameOf(rows[i]).English || name == nameOf(rows[i]).Russian) {
            number = int32_t(i);
            return HR_S_OK;
        }
    return HR_S_FALSE;
}

bool InRange(int32_t number, std::size_t count) {
    return number >= 0 && std::size_t(number) < count;
}

std::u16string Ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::shared_ptr<host::HostArray> ArrayOf(const Variant& value) {
    auto array = host::AsObject(value);
    if (!array)
        throw platform::Exception("no host array");
    return array;
}

} // namespace

HResult TestAddIn::Init(host::HostConnection* connection) {
    connection_.clear();
    if (!connection)
        return HR_S_OK;
    struct Wanted {
        host::Guid Id;
        const char16_t* Name;
        std::shared_ptr<host::HostInterface>* Kept;
    };
    const Wanted wanted[] = {{host::ErrorLogId, u"ErrorLog", &errorLog_},
                             {host::AsyncEventId, u"AsyncEvent", &asyncEvent_},
                             {host::ExtWndsSupportId, u"ExtWndsSupport", &extWnds_}};
    for (const auto& w : wanted)
        if (connection->QueryInterface(w.Id, *w.Kept) == HR_S_OK && *w.Kept)
            connection_ += (connection_.empty() ? u"" : u",") + std::u16string(w.Name);
    uintptr_t window = 0;
    if (auto* wnds = dynamic_cast<host::ExtWndsSupport*>(extWnds_.get()))
        wnds->GetAppMainFrame(window);
    connection_ += u":" + Ascii(std::to_string(window));
    return HR_S_OK;
}

HResult TestAddIn::Done() {
    errorLog_.reset();
    asyncEvent_.reset();
    extWnds_.reset();
    return HR_S_OK;
}

HResult TestAddIn::GetInfo(host::ParamArray& info) {
    return info.Put(0, Variant::Text(u"2000"));
}

HResult TestAddIn::RegisterExtensionAs(std::u16string& name) {
    name = u"ZorTest";
    return HR_S_OK;
}

HResult TestAddIn::GetNProps(int32_t& count) {
    count = int32_t(Props.size());
    return HR_S_OK;
}

HResult TestAddIn::FindProp(const std::u16string& name, int32_t& number) {
    return Find(Props, name, number, [](const Names& n) { return n; });
}

HResult TestAddIn::GetPropName(int32_t number, int32_t alias, std::u16string& name) {
    if (!InRange(number, Props.size()))
        return HR_S_FALSE;
    name = alias == 0 ? Props[number].English : Props[number].Russian;
    return HR_S_OK;
}

HResult TestAddIn::GetPropVal(int32_t number, Variant& value) {
    switch (number) {
    case 0:
        value = value_;
        return HR_S_OK;
    case 1:
        value = Variant::I4(7);
        return HR_S_OK;
    case 2:
        return HR_S_OK;
    case 3:
        value = Variant::Text(connection_);
        return HR_S_OK;
    default:
        return HR_S_FALSE;
    }
}

HResult TestAddIn::SetPropVal(int32_t number, const Variant& value) {
    if (number != 0)
        return HR_S_FALSE;
    value_ = value;
    return HR_S_OK;
}

HResult TestAddIn::IsPropReadable(int32_t number, int32_t& flag) {
    if (!InRange(number, Props.size()))
        return HR_S_FALSE;
    flag = 1;
    return HR_S_OK;
}

HResult TestAddIn::IsPropWritable(int32_t number, int32_t& flag) {
    if (!InRange(number, Props.size()))
        return HR_S_FALSE;
    if (number != 2)
        flag = number == 0 ? 1 : 0;
    return HR_S_OK;
}

HResult TestAddIn::GetNMethods(int32_t& count) {
    count = int32_t(Methods.size());
    return HR_S_OK;
}

HResult TestAddIn::FindMethod(const std::u16string& name, int32_t& number) {
    return Find(Methods, name, number, [](const MethodRow& m) { return m.Name; });
}

HResult TestAddIn::GetMethodName(int32_t number, int32_t alias, std::u16string& name) {
    if (!InRange(number, Methods.size()))
        return HR_S_FALSE;
    name = alias == 0 ? Methods[number].Name.English : Methods[number].Name.Russian;
    return HR_S_OK;
}

HResult TestAddIn::GetNParams(int32_t number, int32_t& count) {
    if (!InRange(number, Methods.size()))
        return HR_S_FALSE;
    count = Methods[number].Params;
    return HR_S_OK;
}

HResult TestAddIn::GetParamDefValue(int32_t method, int32_t param, Variant& value) {
    if (method != Echo || param != 0)
        return HR_S_FALSE;
    value = Variant::Text(u"default");
    return HR_S_OK;
}

HResult TestAddIn::HasRetVal(int32_t number, int32_t& flag) {
    if (!InRange(number, Methods.size()))
        return HR_S_FALSE;
    flag = Methods[number].Function ? 1 : 0;
    return HR_S_OK;
}

HResult TestAddIn::CallAsProc(int32_t number, host::ParamArray& params) {
    switch (number) {
    case Swap: {
        Variant a = params.Get(0), b = params.Get(1);
        HResult first = params.Put(0, b);
        HResult second = params.Put(1, a);
        return first != HR_S_OK ? first : second;
    }
    case ArraySet:
        ArrayOf(params.Get(0))->Set(host::AsInt32(params.Get(1)), host::AsText(params.Get(2)));
        return HR_S_OK;
    default:
        return HR_S_FALSE;
    }
}

HResult TestAddIn::CallAsFunc(int32_t number, Variant& result, host::ParamArray& params) {
    switch (number) {
    case Echo:
        result = params.Get(0);
        return HR_S_OK;
    case Raise:
        throw platform::Exception("raised on purpose");
    case TypeName:
        result = Variant::Text(Ascii(host::VarTypeName(params.Get(0).Type())));
        return HR_S_OK;
    case SilentMethod:
        return HR_S_OK;
    case ArrayCount:
        result = ArrayOf(params.Get(0))->Count();
        return HR_S_OK;
    case ArrayGet:
        result = ArrayOf(params.Get(0))->Get(host::AsInt32(params.Get(1)));
        return HR_S_OK;
    default:
        return HR_S_FALSE;
    }
}

HResult TestAddInWithPages::GetPages(std::vector<host::Guid>& pages) {
    pages = {TestPageClassId};
    return HR_S_OK;
}

std::unique_ptr<host::AddInObject> MakeTestAddIn() {
    return std::make_unique<TestAddIn>();
}

std::unique_ptr<host::AddInObject> MakeTestAddInWithPages() {
    return std::make_unique<TestAddInWithPages>();
}

} // namespace hosttest
