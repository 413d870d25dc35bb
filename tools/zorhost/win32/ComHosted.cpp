// On win32 the object is made by its ProgID through COM, as the host makes it, and called through
// its COM interfaces; the harness's own connection object records what the object asks it for.
#include "Hosted.h"
#include "host/win32/ComVariant.h"
#include "host/win32/HostArrayDispatch.h"
#include "zorhost/win32/HarnessConnection.h"
#include "zorhost/win32/HarnessUnknown.h"

#include <map>

namespace zorhost {

namespace {

template <class I> I* Ask(IUnknown* unknown, const host::Guid& iid) {
    void* out = nullptr;
    if (FAILED(unknown->QueryInterface(zor1c::ToIid(iid), &out)))
        return nullptr;
    return static_cast<I*>(out);
}

template <class I> void ReleaseOf(I*& pointer) {
    if (pointer)
        pointer->Release();
    pointer = nullptr;
}

// Values on their way to the object and back. An automation object that comes back as the one the
// harness passed in is turned into the harness's value again, so its array shows; an interface that
// is no automation object goes in as one of the harness's own.
class Marshal {
public:
    void In(const host::Variant& value, VARIANT& out) {
        if (value.Type() == host::VarType::Unknown) {
            VariantInit(&out);
            out.vt = VT_UNKNOWN;
            out.punkVal = NewHarnessUnknown();
            return;
        }
        zor1c::FromHost(value, out);
        if (out.vt == VT_DISPATCH && out.pdispVal)
            passed_[out.pdispVal] = value;
    }
    host::Variant Out(const VARIANT& value) const {
        if (value.vt == VT_DISPATCH && value.pdispVal) {
            auto own = passed_.find(value.pdispVal);
            if (own != passed_.end())
                return own->second;
        }
        return zor1c::ToHost(value);
    }

private:
    std::map<IDispatch*, host::Variant> passed_;
};

// A SAFEARRAY of the parameters, written back into them after the call.
class Params {
public:
    Params(host::ParamArray& params, Marshal& marshal)
        : params_(dynamic_cast<host::VectorParamArray*>(&params)) {
        ULONG count = params_ ? ULONG(params_->Elements().size()) : 0;
        array_ = SafeArrayCreateVector(VT_VARIANT, 0, count);
        for (LONG i = 0; i < LONG(count); ++i) {
            VARIANT v;
            marshal.In(params_->Elements()[std::size_t(i)], v);
            SafeArrayPutElement(array_, &i, &v);
            VariantClear(&v);
        }
    }
    ~Params() { SafeArrayDestroy(array_); }
    Params(const Params&) = delete;
    Params& operator=(const Params&) = delete;
    SAFEARRAY** Array() { return &array_; }
    void Back(const Marshal& marshal) {
        if (!params_)
            return;
        for (LONG i = 0; i < LONG(params_->Elements().size()); ++i) {
            VARIANT v;
            VariantInit(&v);
            SafeArrayGetElement(array_, &i, &v);
            params_->Elements()[std::size_t(i)] = marshal.Out(v);
            VariantClear(&v);
        }
    }

private:
    host::VectorParamArray* params_;
    SAFEARRAY* array_;
};

// The host-neutral face of the COM object: every call the COM call with the harness's values.
class ComObjectCalls : public host::AddInObject {
public:
    ComObjectCalls(zor1c::IInitDone* init, zor1c::ILanguageExtender* extender, IDispatch* connection)
        : init_(init), extender_(extender), connection_(connection) {}

    host::HResult Init(host::HostConnection*) override {
        return init_ ? init_->Init(connection_) : E_NOINTERFACE;
    }
    host::HResult Done() override { return init_ ? init_->Done() : E_NOINTERFACE; }
    host::HResult GetInfo(host::ParamArray& info) override {
        if (!init_)
            return E_NOINTERFACE;
        Marshal marshal;
        Params array(info, marshal);
        HRESULT hr = init_->GetInfo(array.Array());
        array.Back(marshal);
        return hr;
    }

    host::HResult RegisterExtensionAs(std::u16string& name) override {
        return Text(name, [&](BSTR* out) { return extender_->RegisterExtensionAs(out); });
    }
    host::HResult GetNProps(int32_t& count) override {
        return Number(count, [&](long* out) { return extender_->GetNProps(out); });
    }
    host::HResult FindProp(const std::u16string& name, int32_t& number) override {
        BSTR text = zor1c::NewBstr(name);
        HRESULT hr = Number(number, [&](long* out) { return extender_->FindProp(text, out); });
        SysFreeString(text);
        return hr;
    }
    host::HResult GetPropName(int32_t number, int32_t alias, std::u16string& name) override {
        return Text(name, [&](BSTR* out) { return extender_->GetPropName(number, alias, out); });
    }
    host::HResult GetPropVal(int32_t number, host::Variant& value) override {
        return Value(value, [&](VARIANT* out) { return extender_->GetPropVal(number, out); });
    }
    host::HResult SetPropVal(int32_t number, const host::Variant& value) override {
        if (!extender_)
            return E_NOINTERFACE;
        Marshal marshal;
        VARIANT v;
        marshal.In(value, v);
        HRESULT hr = extender_->SetPropVal(number, &v);
        VariantClear(&v);
        return hr;
    }
    host::HResult IsPropReadable(int32_t number, int32_t& flag) override {
        return Flag(flag, [&](BOOL* out) { return extender_->IsPropReadable(number, out); });
    }
    host::HResult IsPropWritable(int32_t number, int32_t& flag) override {
        return Flag(flag, [&](BOOL* out) { return extender_->IsPropWritable(number, out); });
    }
    host::HResult GetNMethods(int32_t& count) override {
        return Number(count, [&](long* out) { return extender_->GetNMethods(out); });
    }
    host::HResult FindMethod(const std::u16string& name, int32_t& number) override {
        BSTR text = zor1c::NewBstr(name);
        HRESULT hr = Number(number, [&](long* out) { return extender_->FindMethod(text, out); });
        SysFreeString(text);
        return hr;
    }
    host::HResult GetMethodName(int32_t number, int32_t alias, std::u16string& name) override {
        return Text(name, [&](BSTR* out) { return extender_->GetMethodName(number, alias, out); });
    }
    host::HResult GetNParams(int32_t number, int32_t& count) override {
        return Number(count, [&](long* out) { return extender_->GetNParams(number, out); });
    }
    host::HResult GetParamDefValue(int32_t method, int32_t param, host::Variant& value) override {
        return Value(value, [&](VARIANT* out) { return extender_->GetParamDefValue(method, param, out); });
    }
    host::HResult HasRetVal(int32_t number, int32_t& flag) override {
        return Flag(flag, [&](BOOL* out) { return extender_->HasRetVal(number, out); });
    }
    host::HResult CallAsProc(int32_t number, host::ParamArray& params) override {
        if (!extender_)
            return E_NOINTERFACE;
        Marshal marshal;
        Params array(params, marshal);
        HRESULT hr = extender_->CallAsProc(number, array.Array());
        array.Back(marshal);
        return hr;
    }
    host::HResult CallAsFunc(int32_t number, host::Variant& result, host::ParamArray& params) override {
        if (!extender_)
            return E_NOINTERFACE;
        Marshal marshal;
        Params array(params, marshal);
        VARIANT v;
        marshal.In(result, v);
        HRESULT hr = extender_->CallAsFunc(number, &v, array.Array());
        result = marshal.Out(v);
        VariantClear(&v);
        array.Back(marshal);
        return hr;
    }

private:
    template <class Call> HRESULT Text(std::u16string& value, Call call) {
        if (!extender_)
            return E_NOINTERFACE;
        BSTR text = zor1c::NewBstr(value);
        HRESULT hr = call(&text);
        value = zor1c::ToHostText(text);
        SysFreeString(text);
        return hr;
    }
    template <class Call> HRESULT Number(int32_t& value, Call call) {
        if (!extender_)
            return E_NOINTERFACE;
        long v = value;
        HRESULT hr = call(&v);
        value = v;
        return hr;
    }
    template <class Call> HRESULT Flag(int32_t& value, Call call) {
        if (!extender_)
            return E_NOINTERFACE;
        BOOL v = value;
        HRESULT hr = call(&v);
        value = v;
        return hr;
    }
    template <class Call> HRESULT Value(host::Variant& value, Call call) {
        if (!extender_)
            return E_NOINTERFACE;
        Marshal marshal;
        VARIANT v;
        marshal.In(value, v);
        HRESULT hr = call(&v);
        value = marshal.Out(v);
        VariantClear(&v);
        return hr;
    }

    zor1c::IInitDone* init_;
    zor1c::ILanguageExtender* extender_;
    IDispatch* connection_;
};

class ComHosted : public Hosted {
public:
    ComHosted(IUnknown* unknown, uintptr_t window)
        : unknown_(unknown), init_(Ask<zor1c::IInitDone>(unknown, host::InitDoneId)),
          extender_(Ask<zor1c::ILanguageExtender>(unknown, host::LanguageExtenderId)),
          connection_(new HarnessConnection(window)), calls_(init_, extender_, connection_) {
        connection_->AddRef();
        // The object's library, held loaded so that it can still be asked after the release.
        void* code = *reinterpret_cast<void**>(unknown);
        if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, static_cast<LPCSTR>(code), &library_))
            library_ = nullptr;
    }
    ~ComHosted() override {
        Release();
        connection_->Release();
        if (library_)
            FreeLibrary(library_);
    }
    ComHosted(const ComHosted&) = delete;
    ComHosted& operator=(const ComHosted&) = delete;

    host::AddInObject& Object() override { return calls_; }
    host::HResult Init() override { return calls_.Init(nullptr); }
    std::vector<host::Guid> AskedInterfaces() const override { return connection_->Asked(); }
    host::HResult Query(const host::Guid& iid) override {
        void* out = nullptr;
        HRESULT hr = unknown_->QueryInterface(zor1c::ToIid(iid), &out);
        if (out)
            static_cast<IUnknown*>(out)->Release();
        return hr;
    }
    host::HResult TypeInfoCount(uint32_t& count) override {
        IDispatch* dispatch = Ask<IDispatch>(unknown_, host::DispatchId);
        if (!dispatch)
            return E_NOINTERFACE;
        UINT n = count;
        HRESULT hr = dispatch->GetTypeInfoCount(&n);
        count = n;
        dispatch->Release();
        return hr;
    }
    host::HResult GetPages(std::vector<host::Guid>& pages) override {
        auto* specify = Ask<ISpecifyPropertyPages>(unknown_, host::SpecifyPropertyPagesId);
        if (!specify)
            return E_NOINTERFACE;
        CAUUID ids{0, nullptr};
        HRESULT hr = specify->GetPages(&ids);
        for (ULONG i = 0; i < ids.cElems && ids.pElems; ++i)
            pages.push_back(zor1c::FromIid(ids.pElems[i]));
        CoTaskMemFree(ids.pElems);
        specify->Release();
        return hr;
    }
    void Release() override {
        ReleaseOf(init_);
        ReleaseOf(extender_);
        ReleaseOf(unknown_);
    }
    std::optional<host::HResult> CanUnloadNow() override {
        if (!library_)
            return std::nullopt;
        auto entry = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
            reinterpret_cast<void*>(GetProcAddress(library_, "DllCanUnloadNow")));
        if (!entry)
            return std::nullopt;
        return entry();
    }

private:
    IUnknown* unknown_;
    zor1c::IInitDone* init_;
    zor1c::ILanguageExtender* extender_;
    HarnessConnection* connection_;
    ComObjectCalls calls_;
    HMODULE library_ = nullptr;
};

std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

} // namespace

std::unique_ptr<Hosted> CreateHosted(const std::string& progId, uintptr_t window, host::HResult& failure) {
    CLSID classId;
    failure = CLSIDFromProgID(Wide(progId).c_str(), &classId);
    if (FAILED(failure))
        return nullptr;
    IUnknown* unknown = nullptr;
    failure = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&unknown));
    if (FAILED(failure) || !unknown)
        return nullptr;
    return std::make_unique<ComHosted>(unknown, window);
}

} // namespace zorhost
