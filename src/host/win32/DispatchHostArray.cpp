#include "host/win32/DispatchHostArray.h"

#include "host/HostArrayError.h"
#include "host/win32/ComVariant.h"

#include <string>

namespace zor1c {

namespace {

std::string NarrowName(const wchar_t* name) {
    std::string out;
    for (; *name; ++name)
        out += char(*name);
    return out;
}

// The VARIANTs of one Invoke, cleared whatever happens.
class Arguments {
public:
    explicit Arguments(std::size_t count) : values_(count) {
        for (auto& v : values_)
            VariantInit(&v);
    }
    ~Arguments() {
        for (auto& v : values_)
            VariantClear(&v);
    }
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    VARIANT* Data() { return values_.empty() ? nullptr : values_.data(); }
    VARIANT& operator[](std::size_t i) { return values_[i]; }

private:
    std::vector<VARIANT> values_;
};

} // namespace

DispatchHostArray::DispatchHostArray(IDispatch* dispatch) : dispatch_(dispatch) {
    dispatch_->AddRef();
}

DispatchHostArray::~DispatchHostArray() {
    dispatch_->Release();
}

host::Variant DispatchHostArray::Call(const wchar_t* name, WORD flags, std::vector<host::Variant> arguments) {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    HRESULT result = dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(result))
        throw host::EHostArrayError(NarrowName(name), result);
    Arguments args(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i)
        FromHost(arguments[i], args[arguments.size() - 1 - i]);
    DISPPARAMS params{args.Data(), nullptr, UINT(arguments.size()), 0};
    VARIANT answer;
    VariantInit(&answer);
    EXCEPINFO exception{};
    UINT badArgument = 0;
    result = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &answer, &exception,
                               &badArgument);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    if (FAILED(result)) {
        VariantClear(&answer);
        throw host::EHostArrayError(NarrowName(name), result);
    }
    host::Variant value;
    try {
        value = ToHost(answer);
    } catch (...) {
        VariantClear(&answer);
        throw;
    }
    VariantClear(&answer);
    return value;
}

host::Variant DispatchHostArray::Count() {
    return Call(L"Count", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {});
}

host::Variant DispatchHostArray::Get(int32_t index) {
    return Call(L"Get", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {host::Variant::I4(index)});
}

void DispatchHostArray::Set(int32_t index, const std::u16string& text) {
    Call(L"Set", DISPATCH_METHOD, {host::Variant::I4(index), host::Variant::Text(text)});
}

} // namespace zor1c
