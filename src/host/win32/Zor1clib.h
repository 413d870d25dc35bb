#pragma once
// The host's add-in interfaces as the host calls them: every method STDMETHODCALLTYPE answering an
// HRESULT after the three IUnknown slots; names BSTR in and BSTR* out; numbers, counts and aliases
// long; flags BOOL*; values VARIANT*; parameter arrays SAFEARRAY**.
#include "host/Guid.h"

#include <algorithm>
#include <iterator>
// clang-format off
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <oleauto.h>
// clang-format on

namespace zor1c {

inline IID ToIid(const host::Guid& guid) {
    IID iid{guid.Data1, guid.Data2, guid.Data3, {}};
    std::copy(guid.Data4.begin(), guid.Data4.end(), iid.Data4);
    return iid;
}
inline host::Guid FromIid(const IID& iid) {
    host::Guid guid{uint32_t(iid.Data1), iid.Data2, iid.Data3, {}};
    std::copy(std::begin(iid.Data4), std::end(iid.Data4), guid.Data4.begin());
    return guid;
}

struct IInitDone : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Init(IDispatch* connection) = 0;
    virtual HRESULT STDMETHODCALLTYPE Done() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetInfo(SAFEARRAY** info) = 0;
};

struct ILanguageExtender : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE RegisterExtensionAs(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNProps(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindProp(BSTR name, long* number) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPropName(long number, long alias, BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPropVal(long number, VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPropVal(long number, VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsPropReadable(long number, BOOL* flag) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsPropWritable(long number, BOOL* flag) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNMethods(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindMethod(BSTR name, long* number) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMethodName(long number, long alias, BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNParams(long number, long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetParamDefValue(long method, long param, VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE HasRetVal(long number, BOOL* flag) = 0;
    virtual HRESULT STDMETHODCALLTYPE CallAsProc(long number, SAFEARRAY** params) = 0;
    virtual HRESULT STDMETHODCALLTYPE CallAsFunc(long number, VARIANT* result, SAFEARRAY** params) = 0;
};

// Marks an object as an add-in; no methods of its own.
struct IAddInMarker : IUnknown {};

struct IAsyncEvent : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetEventBufferDepth(long depth) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEventBufferDepth(long* depth) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExternalEvent(BSTR source, BSTR message, BSTR data) = 0;
    virtual HRESULT STDMETHODCALLTYPE CleanBuffer() = 0;
};

// Only the first slot is ever called; the host's later slots are not declared.
struct IExtWndsSupport : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetAppMainFrame(HWND* window) = 0;
};

// IErrorLog is the system's (ocidl.h). IPropertyProfile and IStatusLine are never asked for; only
// their identifiers are known (host/Guid.h).
using ::IErrorLog;

} // namespace zor1c
