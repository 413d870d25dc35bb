#include "zorhost/win32/HarnessUnknown.h"

namespace zorhost {

namespace {

class HarnessUnknown : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        if (!IsEqualIID(iid, IID_IUnknown)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

private:
    virtual ~HarnessUnknown() = default;
    ULONG references_ = 1;
};

} // namespace

IUnknown* NewHarnessUnknown() {
    return new HarnessUnknown;
}

} // namespace zorhost
