// The four exports of the in-process COM server. Until the server's classes are built they answer
// that there is nothing to give, register or unregister.
#include <objbase.h>
#include <windows.h>

// No class can be handed out yet.
extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID, REFIID, LPVOID* object) {
    if (object)
        *object = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

// Not implemented yet: the library stays loaded.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
    return S_FALSE;
}

// Not implemented yet: there are no classes to enter into the registry.
extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    return E_NOTIMPL;
}

// Not implemented yet: there are no classes to remove from the registry.
extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    return E_NOTIMPL;
}
