#include "host/win32/HostArrayDispatch.h"

#include "host/win32/ComGuard.h"
#include "host/win32/ComVariant.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"

#include <cwctype>
#include <exception>

namespace zor1c {

namespace {

enum : DISPID { CountId = 1, GetId = 2, SetId = 3 };

bool SameName(const OLECHAR* name, const wchar_t* own) {
    for (; *name && *own; ++name, ++own)
        if (std::towlower(*name) != std::towlower(*own))
            return false;
    return *name == *own;
}

DISPID IdOf(const OLECHAR* name) {
    if (SameName(name, L"Count"))
        return CountId;
    if (SameName(name, L"Get"))
        return GetId;
    if (SameName(name, L"Set"))
        return SetId;
    return DISPID_UNKNOWN;
}

// Argument n of the call, counted from the first; Invoke stores them last first.
host::Variant Argument(const DISPPARAMS& params, UINT n) {
    return ToHost(params.rgvarg[params.cArgs - 1 - n]);
}

void Describe(EXCEPINFO* exception, const std::string& message) {
    if (!exception)
        return;
    *exception = EXCEPINFO{};
    exception->bstrSource = SysAllocString(L"HostArray");
    exception->bstrDescription = NewBstr(platform::Cp1251ToUtf16(message));
    exception->scode = DISP_E_EXCEPTION;
}

} // namespace

HostArrayDispatch::HostArrayDispatch(std::shared_ptr<host::HostArray> array)
    : ComObject({host::DispatchId}), array_(std::move(array)) {}

void* HostArrayDispatch::InterfacePointer(const host::Guid&) {
    return static_cast<IDispatch*>(this);
}

HRESULT STDMETHODCALLTYPE HostArrayDispatch::GetTypeInfoCount(UINT* count) {
    if (count)
        *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostArrayDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info)
        *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT STDMETHODCALLTYPE HostArrayDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                                           DISPID* ids) {
    if (!names || !ids)
        return E_POINTER;
    HRESULT result = S_OK;
    for (UINT i = 0; i < count; ++i) {
        ids[i] = i == 0 && names[i] ? IdOf(names[i]) : DISPID_UNKNOWN;
        if (ids[i] == DISPID_UNKNOWN)
            result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

HRESULT STDMETHODCALLTYPE HostArrayDispatch::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params,
                                                    VARIANT* result, EXCEPINFO* exception, UINT*) {
    return Guarded(E_UNEXPECTED, [&]() -> HRESULT {
        const UINT count = params ? params->cArgs : 0;
        if (count > 0 && !params->rgvarg)
            return E_POINTER;
        if (params && params->cNamedArgs > 0)
            return DISP_E_NONAMEDARGS;
        host::Variant answer;
        try {
            switch (id) {
            case CountId:
                if (count != 0)
                    return DISP_E_BADPARAMCOUNT;
                answer = array_->Count();
                break;
            case GetId:
                if (count != 1)
                    return DISP_E_BADPARAMCOUNT;
                answer = array_->Get(host::AsInt32(Argument(*params, 0)));
                break;
            case SetId:
                if (count != 2)
                    return DISP_E_BADPARAMCOUNT;
                array_->Set(host::AsInt32(Argument(*params, 0)), host::AsText(Argument(*params, 1)));
                break;
            default:
                return DISP_E_MEMBERNOTFOUND;
            }
        } catch (const std::exception& e) {
            Describe(exception, e.what());
            return DISP_E_EXCEPTION;
        }
        if (result) {
            VariantClear(result);
            FromHost(answer, *result);
        }
        return S_OK;
    });
}

IDispatch* NewHostArrayDispatch(std::shared_ptr<host::HostArray> array) {
    auto* object = new HostArrayDispatch(std::move(array));
    object->AddRef();
    return object;
}

} // namespace zor1c
