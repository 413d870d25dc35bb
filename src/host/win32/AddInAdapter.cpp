#include "host/win32/AddInAdapter.h"

#include "host/win32/ComConnection.h"
#include "host/win32/ComGuard.h"
#include "host/win32/ComParamArray.h"
#include "host/win32/ComVariant.h"

#include <cstring>

namespace zor1c {

namespace {

// An add-in method: S_FALSE for an exception that the object let out.
template <class Body> HRESULT AddInCall(Body&& body) noexcept {
    return Guarded(S_FALSE, std::forward<Body>(body));
}

// A number or flag out-parameter: the object sees the host's value; a null pointer is a value of
// the adapter's own.
template <class T> class NumberOut {
public:
    explicit NumberOut(T* out) : out_(out), value(out ? int32_t(*out) : 0) {}
    void Commit() const {
        if (out_)
            *out_ = T(value);
    }

private:
    T* out_;

public:
    int32_t value;
};

// A text out-parameter: written back only when the object changed it.
class TextOut {
public:
    explicit TextOut(BSTR* out)
        : out_(out), before_(out ? ToHostText(*out) : std::u16string()), value(before_) {}
    void Commit() const {
        if (!out_ || value == before_)
            return;
        BSTR fresh = NewBstr(value);
        SysFreeString(*out_);
        *out_ = fresh;
    }

private:
    BSTR* out_;
    std::u16string before_;

public:
    std::u16string value;
};

// A value out-parameter: written back only when the object changed it.
class ValueOut {
public:
    explicit ValueOut(VARIANT* out)
        : out_(out), before_(out ? ToHost(*out) : host::Variant()), value(before_) {}
    void Commit() const {
        if (!out_ || value == before_)
            return;
        VARIANT fresh;
        FromHost(value, fresh);
        VariantClear(out_);
        std::memcpy(out_, &fresh, sizeof fresh);
    }

private:
    VARIANT* out_;
    host::Variant before_;

public:
    host::Variant value;
};

NumberOut<long> OutOf(long* out) {
    return NumberOut<long>(out);
}
NumberOut<BOOL> OutOf(BOOL* out) {
    return NumberOut<BOOL>(out);
}
TextOut OutOf(BSTR* out) {
    return TextOut(out);
}
ValueOut OutOf(VARIANT* out) {
    return ValueOut(out);
}

// An add-in method with one out-parameter: call gets the host-side value, which goes back to the
// host as the out-parameter's rules say.
template <class P, class Call> HRESULT WithOut(P* out, Call&& call) noexcept {
    return AddInCall([&] {
        auto o = OutOf(out);
        HRESULT result = call(o.value);
        o.Commit();
        return result;
    });
}

} // namespace

AddInAdapter::AddInAdapter(std::unique_ptr<host::AddInObject> object, std::vector<host::Guid> interfaces)
    : ComObject(std::move(interfaces)), object_(std::move(object)) {}

AddInAdapter::~AddInAdapter() {
    // The object's own destructor must not end the host's process either.
    try {
        object_.reset();
    } catch (...) {
    }
}

void* AddInAdapter::InterfacePointer(const host::Guid& iid) {
    if (iid == host::AddInMarkerId)
        return static_cast<IAddInMarker*>(this);
    if (iid == host::LanguageExtenderId)
        return static_cast<ILanguageExtender*>(this);
    if (iid == host::SpecifyPropertyPagesId)
        return static_cast<ISpecifyPropertyPages*>(this);
    if (iid == host::InitDoneId)
        return static_cast<IInitDone*>(this);
    if (iid == host::DispatchId)
        return static_cast<IDispatch*>(this);
    return nullptr;
}

// IInitDone

HRESULT STDMETHODCALLTYPE AddInAdapter::Init(IDispatch* connection) {
    return AddInCall([&] {
        ComConnection host(connection);
        return object_->Init(connection ? &host : nullptr);
    });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::Done() {
    return AddInCall([&] { return object_->Done(); });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::GetInfo(SAFEARRAY** info) {
    return AddInCall([&] {
        ComParamArray array(info);
        return object_->GetInfo(array);
    });
}

// ILanguageExtender

HRESULT STDMETHODCALLTYPE AddInAdapter::RegisterExtensionAs(BSTR* name) {
    return WithOut(name, [&](auto& out) { return object_->RegisterExtensionAs(out); });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::GetNProps(long* count) {
    return WithOut(count, [&](auto& out) { return object_->GetNProps(out); });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::FindProp(BSTR name, long* number) {
    return WithOut(number, [&](auto& out) { return object_->FindProp(ToHostText(name), out); });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::GetPropName(long number, long alias, BSTR* name) {
    return WithOut(name, [&](auto& out) { return object_->GetPropName(number, alias, out); });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::GetPropVal(long number, VARIANT* value) {
    return WithOut(value, [&](auto& out) { return object_->GetPropVal(number, out); });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::SetPropVal(long number, VARIANT* value) {
    return AddInCall([&] { return object_->SetPropVal(number, value ? ToHost(*value) : host::Variant()); });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::IsPropReadable(long number, BOOL* flag) {
    return WithOut(flag, [&](auto& out) { return object_->IsPropReadable(number, out); });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::IsPropWritable(long number, BOOL* flag) {
    return WithOut(flag, [&](auto& out) { return object_->IsPropWritable(number, out); });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::GetNMethods(long* count) {
    return WithOut(count, [&](auto& out) { return object_->GetNMethods(out); });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::FindMethod(BSTR name, long* number) {
    return WithOut(number, [&](auto& out) { return object_->FindMethod(ToHostText(name), out); });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::GetMethodName(long number, long alias, BSTR* name) {
    return WithOut(name, [&](auto& out) { return object_->GetMethodName(number, alias, out); });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::GetNParams(long number, long* count) {
    return WithOut(count, [&](auto& out) { return object_->GetNParams(number, out); });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::GetParamDefValue(long method, long param, VARIANT* value) {
    return WithOut(value, [&](auto& out) { return object_->GetParamDefValue(method, param, out); });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::HasRetVal(long number, BOOL* flag) {
    return WithOut(flag, [&](auto& out) { return object_->HasRetVal(number, out); });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::CallAsProc(long number, SAFEARRAY** params) {
    return AddInCall([&] {
        ComParamArray array(params);
        return object_->CallAsProc(number, array);
    });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::CallAsFunc(long number, VARIANT* result, SAFEARRAY** params) {
    return WithOut(result, [&](auto& out) {
        ComParamArray array(params);
        return object_->CallAsFunc(number, out, array);
    });
}

// ISpecifyPropertyPages

HRESULT STDMETHODCALLTYPE AddInAdapter::GetPages(CAUUID* pages) {
    return Guarded(E_UNEXPECTED, [&]() -> HRESULT {
        auto* specify = dynamic_cast<host::ISpecifyPropertyPages*>(object_.get());
        if (!specify)
            return E_NOTIMPL;
        if (!pages)
            return E_POINTER;
        std::vector<host::Guid> ids;
        HRESULT result;
        try {
            result = specify->GetPages(ids);
        } catch (...) {
            return S_FALSE;
        }
        if (FAILED(result))
            return result;
        GUID* elements = nullptr;
        if (!ids.empty()) {
            elements = static_cast<GUID*>(CoTaskMemAlloc(ids.size() * sizeof(GUID)));
            if (!elements)
                return E_OUTOFMEMORY;
            for (std::size_t i = 0; i < ids.size(); ++i)
                elements[i] = ToIid(ids[i]);
        }
        pages->cElems = ULONG(ids.size());
        pages->pElems = elements;
        return result;
    });
}

// IDispatch: no type information and no late-bound names.

HRESULT STDMETHODCALLTYPE AddInAdapter::GetTypeInfoCount(UINT*) {
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE AddInAdapter::GetTypeInfo(UINT, LCID, ITypeInfo**) {
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE AddInAdapter::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE AddInAdapter::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                               UINT*) {
    return E_NOTIMPL;
}

} // namespace zor1c
