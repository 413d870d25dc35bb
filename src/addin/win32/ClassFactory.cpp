#include "addin/win32/ClassFactory.h"

#include "host/ServerUsage.h"
#include "host/win32/AddInAdapter.h"
#include "host/win32/ComGuard.h"

namespace comserver {

namespace {
const host::Guid UnknownId{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const host::Guid ClassFactoryId{0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const host::Guid ClassFactory2Id{
    0xB196B28F, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
} // namespace

ClassFactory::ClassFactory(const host::ClassEntry& entry) : entry_(entry) {
    host::ServerUsage::FactoryReferenced();
}

ClassFactory::~ClassFactory() {
    host::ServerUsage::FactoryReleased();
}

HRESULT STDMETHODCALLTYPE ClassFactory::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    const host::Guid id = zor1c::FromIid(iid);
    if (id != UnknownId && id != ClassFactoryId && id != ClassFactory2Id)
        return E_NOINTERFACE;
    *object = static_cast<IClassFactory2*>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE ClassFactory::AddRef() {
    return ++references_;
}

ULONG STDMETHODCALLTYPE ClassFactory::Release() {
    ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT STDMETHODCALLTYPE ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    return zor1c::GuardedServer(E_FAIL, [&]() -> HRESULT {
        if (entry_.Creator)
            return entry_.Creator(zor1c::FromIid(iid), object);
        if (!entry_.Factory)
            return CLASS_E_CLASSNOTAVAILABLE;
        std::unique_ptr<host::AddInObject> made = entry_.Factory();
        if (!made)
            return E_OUTOFMEMORY;
        return zor1c::AnswerNewObject(new zor1c::AddInAdapter(std::move(made), entry_.Interfaces), iid,
                                      object);
    });
}

HRESULT STDMETHODCALLTYPE ClassFactory::LockServer(BOOL lock) {
    if (lock)
        host::ServerUsage::Lock();
    else
        host::ServerUsage::Unlock();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ClassFactory::GetLicInfo(LICINFO* info) {
    if (!info)
        return E_POINTER;
    info->cbLicInfo = sizeof(LICINFO);
    // No key to hand out, and none needed: the machine counts as licensed.
    info->fRuntimeKeyAvail = FALSE;
    info->fLicVerified = TRUE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ClassFactory::RequestLicKey(DWORD, BSTR* key) {
    if (key)
        *key = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE ClassFactory::CreateInstanceLic(IUnknown* outer, IUnknown*, REFIID iid, BSTR,
                                                          void** object) {
    return CreateInstance(outer, iid, object);
}

} // namespace comserver
