#include "zorhost/win32/HarnessConnection.h"

#include "host/win32/ComGuard.h"

namespace zorhost {

HarnessConnection::HarnessConnection(uintptr_t mainWindow)
    : ComObject({host::DispatchId, host::ErrorLogId, host::AsyncEventId, host::ExtWndsSupportId}),
      mainWindow_(mainWindow) {}

HRESULT STDMETHODCALLTYPE HarnessConnection::QueryInterface(REFIID iid, void** object) {
    zor1c::Guarded(S_OK, [&] {
        asked_.push_back(zor1c::FromIid(iid));
        return S_OK;
    });
    return ComObject::QueryInterface(iid, object);
}

void* HarnessConnection::InterfacePointer(const host::Guid& iid) {
    if (iid == host::DispatchId)
        return static_cast<IDispatch*>(this);
    if (iid == host::ErrorLogId)
        return static_cast<IErrorLog*>(this);
    if (iid == host::AsyncEventId)
        return static_cast<zor1c::IAsyncEvent*>(this);
    if (iid == host::ExtWndsSupportId)
        return static_cast<zor1c::IExtWndsSupport*>(this);
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HarnessConnection::GetTypeInfoCount(UINT* count) {
    if (count)
        *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HarnessConnection::AddError(LPCOLESTR, EXCEPINFO*) {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HarnessConnection::SetEventBufferDepth(long depth) {
    depth_ = depth;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HarnessConnection::GetEventBufferDepth(long* depth) {
    if (!depth)
        return E_POINTER;
    *depth = depth_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HarnessConnection::ExternalEvent(BSTR, BSTR, BSTR) {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HarnessConnection::CleanBuffer() {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HarnessConnection::GetAppMainFrame(HWND* window) {
    if (!window)
        return E_POINTER;
    *window = reinterpret_cast<HWND>(mainWindow_);
    return S_OK;
}

std::string InterfaceName(const host::Guid& iid) {
    struct Known {
        host::Guid Id;
        const char* Name;
    };
    static const Known known[] = {
        {host::ErrorLogId, "IErrorLog"},
        {host::AsyncEventId, "IAsyncEvent"},
        {host::ExtWndsSupportId, "IExtWndsSupport"},
        {host::PropertyProfileId, "IPropertyProfile"},
        {host::StatusLineId, "IStatusLine"},
        {host::DispatchId, "IDispatch"},
        {host::InitDoneId, "IInitDone"},
        {host::LanguageExtenderId, "ILanguageExtender"},
    };
    for (const auto& k : known)
        if (k.Id == iid)
            return k.Name;
    return host::GuidToString(iid);
}

} // namespace zorhost
