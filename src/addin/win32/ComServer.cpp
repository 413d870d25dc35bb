#include "addin/win32/ComServer.h"

#include "addin/win32/ClassFactory.h"
#include "host/ServerRegistration.h"
#include "host/ServerUsage.h"
#include "host/win32/ComGuard.h"
#include "platform/Module.h"

namespace comserver {

HRESULT GetClassObject(const host::ClassTable& classes, REFCLSID classId, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return zor1c::GuardedServer(E_UNEXPECTED, [&]() -> HRESULT {
        const host::ClassEntry* entry = host::FindClass(classes, zor1c::FromIid(classId));
        if (!entry)
            return CLASS_E_CLASSNOTAVAILABLE;
        auto* factory = new ClassFactory(*entry);
        factory->AddRef();
        HRESULT result = factory->QueryInterface(iid, object);
        factory->Release();
        return result;
    });
}

HRESULT CanUnloadNow() {
    return host::ServerUsage::InUse() ? S_FALSE : S_OK;
}

HRESULT RegisterServer(const host::ClassTable& classes) {
    return zor1c::GuardedServer(E_FAIL, [&]() -> HRESULT {
        std::string path = platform::ThisModuleFileName();
        if (path.empty())
            return E_FAIL;
        return host::RegisterClasses(classes, host::LibraryPathToRegister(path, platform::ShortPathName));
    });
}

HRESULT UnregisterServer(const host::ClassTable& classes) {
    return zor1c::GuardedServer(E_FAIL, [&] { return host::UnregisterClasses(classes); });
}

} // namespace comserver
