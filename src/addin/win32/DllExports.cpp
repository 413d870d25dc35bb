// The four exports of an in-process COM server library, over its class table.
#include "addin/win32/ComServer.h"

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID iid, LPVOID* object) {
    try {
        return comserver::GetClassObject(comserver::ServedClasses(), classId, iid, object);
    } catch (...) {
        return E_UNEXPECTED;
    }
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
    return comserver::CanUnloadNow();
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    try {
        return comserver::RegisterServer(comserver::ServedClasses());
    } catch (...) {
        return E_FAIL;
    }
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    try {
        return comserver::UnregisterServer(comserver::ServedClasses());
    } catch (...) {
        return E_FAIL;
    }
}
