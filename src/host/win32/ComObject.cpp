#include "host/win32/ComObject.h"

#include "host/ServerUsage.h"
#include "host/win32/ComGuard.h"

#include <algorithm>

namespace zor1c {

namespace {
const host::Guid UnknownId{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const host::Guid SupportErrorInfoId{
    0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
} // namespace

ComObject::ComObject(std::vector<host::Guid> interfaces) : interfaces_(std::move(interfaces)) {
    host::ServerUsage::ObjectMade();
}

ComObject::~ComObject() {
    host::ServerUsage::ObjectGone();
}

HRESULT STDMETHODCALLTYPE ComObject::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return Guarded(E_NOINTERFACE, [&]() -> HRESULT {
        const host::Guid id = FromIid(iid);
        void* answer = nullptr;
        if (id == UnknownId || id == SupportErrorInfoId)
            answer = static_cast<ISupportErrorInfo*>(this);
        else if (std::ranges::find(interfaces_, id) != interfaces_.end())
            answer = InterfacePointer(id);
        if (!answer)
            return E_NOINTERFACE;
        AddRef();
        *object = answer;
        return S_OK;
    });
}

ULONG STDMETHODCALLTYPE ComObject::AddRef() {
    return ++references_;
}

ULONG STDMETHODCALLTYPE ComObject::Release() {
    ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT STDMETHODCALLTYPE ComObject::InterfaceSupportsErrorInfo(REFIID iid) {
    return std::ranges::find(interfaces_, FromIid(iid)) != interfaces_.end() ? S_OK : S_FALSE;
}

HRESULT AnswerNewObject(ComObject* object, REFIID iid, void** out) {
    object->AddRef();
    HRESULT result = object->QueryInterface(iid, out);
    object->Release();
    return result;
}

} // namespace zor1c
