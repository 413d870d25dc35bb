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
class NumberOut {
public:
    template <class T> explicit NumberOut(T* out) : value(out ? int32_t(*out) : 0) {}
    template <class T> void Commit(T* out) const {
        if (out)
            *out = T(value);
    }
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
    return AddInCall([&] {
        TextOut out(name);
        HRESULT result = object_->RegisterExtensionAs(out.value);
        out.Commit();
        return result;
    });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::GetNProps(long* count) {
    return AddInCall([&] {
        NumberOut out(count);
        HRESULT result = object_->GetNProps(out.value);
        out.Commit(count);
        return result;
    });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::FindProp(BSTR name, long* number) {
    return AddInCall([&] {
        NumberOut out(number);
        HRESULT result = object_->FindProp(ToHostText(name), out.value);
        out.Commit(number);
        return result;
    });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::GetPropName(long number, long alias, BSTR* name) {
    return AddInCall([&] {
        TextOut out(name);
        HRESULT result = object_->GetPropName(number, alias, out.value);
        out.Commit();
        return result;
    });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::GetPropVal(long number, VARIANT* value) {
    return AddInCall([&] {
        ValueOut out(value);
        HRESULT result = object_->GetPropVal(number, out.value);
        out.Commit();
        return result;
    });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::SetPropVal(long number, VARIANT* value) {
    return AddInCall([&] { return object_->SetPropVal(number, value ? ToHost(*value) : host::Variant()); });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::IsPropReadable(long number, BOOL* flag) {
    return AddInCall([&] {
        NumberOut out(flag);
        HRESULT result = object_->IsPropReadable(number, out.value);
        out.Commit(flag);
        return result;
    });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::IsPropWritable(long number, BOOL* flag) {
    return AddInCall([&] {
        NumberOut out(flag);
        HRESULT result = object_->IsPropWritable(number, out.value);
        out.Commit(flag);
        return result;
    });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::GetNMethods(long* count) {
    return AddInCall([&] {
        NumberOut out(count);
        HRESULT result = object_->GetNMethods(out.value);
        out.Commit(count);
        return result;
    });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::FindMethod(BSTR name, long* number) {
    return AddInCall([&] {
        NumberOut out(number);
        HRESULT result = object_->FindMethod(ToHostText(name), out.value);
        out.Commit(number);
        return result;
    });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::GetMethodName(long number, long alias, BSTR* name) {
    return AddInCall([&] {
        TextOut out(name);
        HRESULT result = object_->GetMethodName(number, alias, out.value);
        out.Commit();
        return result;
    });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::GetNParams(long number, long* count) {
    return AddInCall([&] {
        NumberOut out(count);
        HRESULT result = object_->GetNParams(number, out.value);
        out.Commit(count);
        return result;
    });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::GetParamDefValue(long method, long param, VARIANT* value) {
    return AddInCall([&] {
        ValueOut out(value);
        HRESULT result = object_->GetParamDefValue(method, param, out.value);
        out.Commit();
        return result;
    });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::HasRetVal(long number, BOOL* flag) {
    return AddInCall([&] {
        NumberOut out(flag);
        HRESULT result = object_->HasRetVal(number, out.value);
        out.Commit(flag);
        return result;
    });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::CallAsProc(long number, SAFEARRAY** params) {
    return AddInCall([&] {
        ComParamArray array(params);
        return object_->CallAsProc(number, array);
    });
}

HRESULT STDMETHODCALLTYPE AddInAdapter::CallAsFunc(long number, VARIANT* result, SAFEARRAY** params) {
    return AddInCall([&] {
        ValueOut out(result);
        ComParamArray array(params);
        HRESULT answer = object_->CallAsFunc(number, out.value, array);
        out.Commit();
        return answer;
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
