#pragma once
// The COM face of a host-neutral add-in object: the host's interfaces with their binary layout,
// each call turned into the object's own method.
//
// - Texts and values the host receives are new BSTRs and VARIANTs that the host frees; what the
//   host passes in is copied, so nothing keeps a pointer into the host's memory.
// - An out-parameter reaches the object holding the host's value; when the object leaves it
//   alone it stays exactly as the host set it. A changed BSTR or VARIANT replaces the host's
//   one, which is freed, as for an in-out parameter.
// - Any exception the object lets out answers S_FALSE, out-parameters untouched.
// - ISpecifyPropertyPages::GetPages answers for an object that implements
//   host::ISpecifyPropertyPages, E_NOTIMPL for any other; IDispatch answers E_NOTIMPL to all
//   four of its methods and writes no out-parameter.
// Which of these interfaces the object shows is its class's interface table.
#include "host/AddIn.h"
#include "host/win32/ComObject.h"

#include <memory>

namespace zor1c {

class AddInAdapter : public ComObject,
                     public IAddInMarker,
                     public ILanguageExtender,
                     public ISpecifyPropertyPages,
                     public IInitDone,
                     public IDispatch {
public:
    AddInAdapter(std::unique_ptr<host::AddInObject> object, std::vector<host::Guid> interfaces);
    ~AddInAdapter() override;

    ZOR1C_COM_OBJECT_IUNKNOWN

    // IInitDone
    HRESULT STDMETHODCALLTYPE Init(IDispatch* connection) override;
    HRESULT STDMETHODCALLTYPE Done() override;
    HRESULT STDMETHODCALLTYPE GetInfo(SAFEARRAY** info) override;

    // ILanguageExtender
    HRESULT STDMETHODCALLTYPE RegisterExtensionAs(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetNProps(long* count) override;
    HRESULT STDMETHODCALLTYPE FindProp(BSTR name, long* number) override;
    HRESULT STDMETHODCALLTYPE GetPropName(long number, long alias, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetPropVal(long number, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE SetPropVal(long number, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE IsPropReadable(long number, BOOL* flag) override;
    HRESULT STDMETHODCALLTYPE IsPropWritable(long number, BOOL* flag) override;
    HRESULT STDMETHODCALLTYPE GetNMethods(long* count) override;
    HRESULT STDMETHODCALLTYPE FindMethod(BSTR name, long* number) override;
    HRESULT STDMETHODCALLTYPE GetMethodName(long number, long alias, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetNParams(long number, long* count) override;
    HRESULT STDMETHODCALLTYPE GetParamDefValue(long method, long param, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE HasRetVal(long number, BOOL* flag) override;
    HRESULT STDMETHODCALLTYPE CallAsProc(long number, SAFEARRAY** params) override;
    HRESULT STDMETHODCALLTYPE CallAsFunc(long number, VARIANT* result, SAFEARRAY** params) override;

    // ISpecifyPropertyPages
    HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) override;

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override;

    host::AddInObject& Object() { return *object_; }

protected:
    void* InterfacePointer(const host::Guid& iid) override;

private:
    std::unique_ptr<host::AddInObject> object_;
};

} // namespace zor1c
