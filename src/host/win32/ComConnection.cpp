#include "host/win32/ComConnection.h"

namespace zor1c {

namespace {

// A host interface that the object keeps and never calls.
class KeptInterface : public host::HostInterface {
public:
    explicit KeptInterface(IUnknown* unknown) : unknown_(unknown) {}
    ~KeptInterface() override { unknown_->Release(); }
    KeptInterface(const KeptInterface&) = delete;
    KeptInterface& operator=(const KeptInterface&) = delete;

private:
    IUnknown* unknown_;
};

class KeptExtWndsSupport : public host::ExtWndsSupport {
public:
    explicit KeptExtWndsSupport(IExtWndsSupport* support) : support_(support) {}
    ~KeptExtWndsSupport() override { support_->Release(); }
    KeptExtWndsSupport(const KeptExtWndsSupport&) = delete;
    KeptExtWndsSupport& operator=(const KeptExtWndsSupport&) = delete;

    // The handle arrives holding the caller's value, which stays when the host writes none.
    host::HResult GetAppMainFrame(uintptr_t& window) override {
        HWND handle = reinterpret_cast<HWND>(window);
        HRESULT result = support_->GetAppMainFrame(&handle);
        window = reinterpret_cast<uintptr_t>(handle);
        return result;
    }

private:
    IExtWndsSupport* support_;
};

} // namespace

host::HResult ComConnection::QueryInterface(const host::Guid& iid,
                                            std::shared_ptr<host::HostInterface>& out) {
    out.reset();
    if (!connection_)
        return E_NOINTERFACE;
    void* pointer = nullptr;
    HRESULT result = connection_->QueryInterface(ToIid(iid), &pointer);
    if (FAILED(result) || !pointer)
        return FAILED(result) ? result : E_NOINTERFACE;
    try {
        if (iid == host::ExtWndsSupportId)
            out = std::make_shared<KeptExtWndsSupport>(static_cast<IExtWndsSupport*>(pointer));
        else
            out = std::make_shared<KeptInterface>(static_cast<IUnknown*>(pointer));
    } catch (...) {
        static_cast<IUnknown*>(pointer)->Release();
        throw;
    }
    return S_OK;
}

} // namespace zor1c
