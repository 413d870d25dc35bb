#pragma once
// A host::HostArray of our own as an automation object, for a host harness that hands an array
// to an add-in object: the late-bound names "Count", "Get" and "Set" (any case), arguments as
// Invoke gives them (last first), a by-reference argument read through. An exception of the array
// answers DISP_E_EXCEPTION with its message.
#include "host/HostArray.h"
#include "host/win32/ComObject.h"

#include <memory>

namespace zor1c {

class HostArrayDispatch : public ComObject, public IDispatch {
public:
    explicit HostArrayDispatch(std::shared_ptr<host::HostArray> array);

    ZOR1C_COM_OBJECT_IUNKNOWN

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override;

    const std::shared_ptr<host::HostArray>& Array() const { return array_; }

protected:
    void* InterfacePointer(const host::Guid& iid) override;

private:
    std::shared_ptr<host::HostArray> array_;
};

// A new object over array, with one reference for the caller.
IDispatch* NewHostArrayDispatch(std::shared_ptr<host::HostArray> array);

} // namespace zor1c
