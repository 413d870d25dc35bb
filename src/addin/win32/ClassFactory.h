#pragma once
// The class factory of one row of the class table: IUnknown, IClassFactory and IClassFactory2.
// Creation makes a new object every time; an outer object is refused (no aggregation); a row
// without a factory answers CLASS_E_CLASSNOTAVAILABLE. The class needs no licence: GetLicInfo says
// so, RequestLicKey has no key to give (E_NOTIMPL) and CreateInstanceLic creates as
// CreateInstance does, whatever key it is given.
#include "host/ClassEntry.h"
#include "host/win32/Zor1clib.h"

#include <atomic>

namespace comserver {

class ClassFactory : public IClassFactory2 {
public:
    // The row must outlive the factory (class tables live as long as the library).
    explicit ClassFactory(const host::ClassEntry& entry);
    virtual ~ClassFactory();
    ClassFactory(const ClassFactory&) = delete;
    ClassFactory& operator=(const ClassFactory&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

    HRESULT STDMETHODCALLTYPE GetLicInfo(LICINFO* info) override;
    HRESULT STDMETHODCALLTYPE RequestLicKey(DWORD reserved, BSTR* key) override;
    HRESULT STDMETHODCALLTYPE CreateInstanceLic(IUnknown* outer, IUnknown* reserved, REFIID iid, BSTR key,
                                                void** object) override;

private:
    const host::ClassEntry& entry_;
    std::atomic<ULONG> references_{0};
};

} // namespace comserver
