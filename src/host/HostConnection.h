#pragma once
// The host's connection object handed to Init, and the host interfaces an add-in object asks it
// for. A reference the object keeps is a shared pointer; releasing it releases the host's one.
#include "host/Guid.h"
#include "host/HResult.h"

#include <cstdint>
#include <memory>

namespace host {

// Any host interface the object keeps without calling it (IErrorLog, IAsyncEvent, ...).
class HostInterface {
public:
    virtual ~HostInterface() = default;
};

// IExtWndsSupport: only its first method is used.
class ExtWndsSupport : public HostInterface {
public:
    // The host's main window handle, 0 when none.
    virtual HResult GetAppMainFrame(uintptr_t& window) = 0;
};

class HostConnection {
public:
    virtual ~HostConnection() = default;
    // Like QueryInterface: S_OK with the interface, or E_NOINTERFACE with out reset. The object
    // behind ExtWndsSupportId is an ExtWndsSupport.
    virtual HResult QueryInterface(const Guid& iid, std::shared_ptr<HostInterface>& out) = 0;
};

} // namespace host
