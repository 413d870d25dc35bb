#pragma once
// The harness's connection object, handed to Init as the host's one: an automation object that
// also answers IErrorLog, IAsyncEvent and IExtWndsSupport, records every interface it is asked for
// in order, and gives a main window handle of the harness's choice.
#include "host/win32/ComObject.h"

#include <vector>

namespace zorhost {

class HarnessConnection : public zor1c::ComObject,
                          public IDispatch,
                          public IErrorLog,
                          public zor1c::IAsyncEvent,
                          public zor1c::IExtWndsSupport {
public:
    explicit HarnessConnection(uintptr_t mainWindow);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ComObject::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return ComObject::Release(); }

    // IDispatch: no late-bound names.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IErrorLog
    HRESULT STDMETHODCALLTYPE AddError(LPCOLESTR property, EXCEPINFO* info) override;
    // IAsyncEvent
    HRESULT STDMETHODCALLTYPE SetEventBufferDepth(long depth) override;
    HRESULT STDMETHODCALLTYPE GetEventBufferDepth(long* depth) override;
    HRESULT STDMETHODCALLTYPE ExternalEvent(BSTR source, BSTR message, BSTR data) override;
    HRESULT STDMETHODCALLTYPE CleanBuffer() override;
    // IExtWndsSupport
    HRESULT STDMETHODCALLTYPE GetAppMainFrame(HWND* window) override;

    // Every interface asked for, in order, whether answered or not.
    const std::vector<host::Guid>& Asked() const { return asked_; }

protected:
    void* InterfacePointer(const host::Guid& iid) override;

private:
    uintptr_t mainWindow_;
    long depth_ = 1;
    std::vector<host::Guid> asked_;
};

// The readable name of an interface the host side knows ("IErrorLog", ...), else its registry
// form.
std::string InterfaceName(const host::Guid& iid);

} // namespace zorhost
