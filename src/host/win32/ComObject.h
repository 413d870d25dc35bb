#pragma once
// The base of the library's COM objects: reference counting, IUnknown and ISupportErrorInfo over
// an interface table of the class, and the library's count of live objects (DllCanUnloadNow).
// A class adds its interfaces as further bases, answers InterfacePointer for each entry of its
// table, and forwards its IUnknown methods here (ZOR1C_COM_OBJECT_IUNKNOWN).
#include "host/Guid.h"
#include "host/win32/Zor1clib.h"

#include <atomic>
#include <vector>

namespace zor1c {

class ComObject : public ISupportErrorInfo {
public:
    // The reference count starts at 0: the creator takes the first one by QueryInterface.
    explicit ComObject(std::vector<host::Guid> interfaces);
    virtual ~ComObject();
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // S_OK for an interface of the table, S_FALSE for any other.
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override;

    const std::vector<host::Guid>& Interfaces() const { return interfaces_; }

protected:
    // The object's pointer for an interface of its table (already known to be there).
    virtual void* InterfacePointer(const host::Guid& iid) = 0;

private:
    std::vector<host::Guid> interfaces_;
    std::atomic<ULONG> references_{0};
};

// Makes a new object, answers its interface iid, and drops it again when it has no such
// interface: the pattern of IClassFactory::CreateInstance.
HRESULT AnswerNewObject(ComObject* object, REFIID iid, void** out);

} // namespace zor1c

// The IUnknown methods of a class with more COM bases than ComObject's: each base's slots lead to
// the one reference count.
#define ZOR1C_COM_OBJECT_IUNKNOWN                                                                            \
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {                           \
        return ::zor1c::ComObject::QueryInterface(iid, object);                                              \
    }                                                                                                        \
    ULONG STDMETHODCALLTYPE AddRef() override {                                                              \
        return ::zor1c::ComObject::AddRef();                                                                 \
    }                                                                                                        \
    ULONG STDMETHODCALLTYPE Release() override {                                                             \
        return ::zor1c::ComObject::Release();                                                                \
    }
