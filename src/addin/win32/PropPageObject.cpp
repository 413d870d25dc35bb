/*
 * Adapts an OLE property page to a form that holds the controls and a page object that holds the
 * logic. Calls from the property frame arrive through IPropertyPage: window calls go to the form,
 * while object and apply calls go to the page. User changes travel the other way, from the form's
 * callbacks into the page, whose OnModified reports a dirty status to the site if one is set.
 * Activate must succeed before Show or Move, which answer E_UNEXPECTED while the form has no
 * window. Deactivate destroys only the windows, so the form's state survives until the next
 * Activate.
 */
#include "addin/win32/PropPageObject.h"

#include "addin/PropPage.h"
#include "addin/win32/PropPageForm.h"
#include "host/win32/ComGuard.h"
#include "host/win32/ComObject.h"
#include "platform/Text.h"

#include <cwchar>
#include <vector>

namespace addin::win32 {

namespace {

using zor1c::Guarded;

class TPropPageObject final : public zor1c::ComObject, public IPropertyPage {
public:
    // The callbacks capture this, which stays valid because the form and page that store them are
    // members of this same object.
    TPropPageObject() : ComObject({PropertyPageInterfaceId}), page_(form_) {
        form_.OnUserChange = [this] { page_.Modified(); };
        form_.OnFolderButton = [this] { page_.FolderButtonClick(); };
        form_.OnConnectButton = [this] { page_.ConnectButtonClick(); };
        page_.OnModified = [this] {
            if (site_)
                site_->OnStatusChange(PROPPAGESTATUS_DIRTY);
        };
    }
    // The windows go first, while page_ still exists for the form's callbacks to reach; members
    // are destroyed only after this body.
    ~TPropPageObject() override {
        form_.DestroyWindows();
        ReleaseObjects();
        if (site_)
            site_->Release();
    }

    ZOR1C_COM_OBJECT_IUNKNOWN

    HRESULT STDMETHODCALLTYPE SetPageSite(IPropertyPageSite* site) override {
        return Guarded(E_FAIL, [&] {
            // AddRef comes before the old site's Release, so passing the same site again cannot
            // drop its last reference. A null site just clears the stored one.
            if (site)
                site->AddRef();
            if (site_)
                site_->Release();
            site_ = site;
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE Activate(HWND parent, LPCRECT rect, BOOL) override {
        return Guarded(E_FAIL, [&] {
            if (!rect)
                return E_POINTER;
            return form_.CreateWindows(parent, *rect) ? S_OK : E_FAIL;
        });
    }

    HRESULT STDMETHODCALLTYPE Deactivate() override {
        return Guarded(E_FAIL, [&] {
            form_.DestroyWindows();
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE GetPageInfo(PROPPAGEINFO* info) override {
        return Guarded(E_FAIL, [&] {
            if (!info)
                return E_POINTER;
            // The title is converted and allocated before info is written, so running out of
            // memory leaves the caller's structure untouched. The caller frees the text with
            // CoTaskMemFree. A 5-unit title takes 6 wchar_t, the last for the terminator.
            std::u16string title = platform::Cp1251ToUtf16(form_.Caption());
            auto* text = static_cast<wchar_t*>(CoTaskMemAlloc((title.size() + 1) * sizeof(wchar_t)));
            if (!text)
                return E_OUTOFMEMORY;
            std::copy(title.begin(), title.end(), text);
            text[title.size()] = L'\0';
            *info = PROPPAGEINFO{};
            info->cb = sizeof *info;
            info->pszTitle = text;
            info->size = SIZE{FormWidth, FormHeight};
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE SetObjects(ULONG count, IUnknown** objects) override {
        return Guarded(E_FAIL, [&]() -> HRESULT {
            if (count && !objects)
                return E_POINTER;
            // A new list replaces the old one rather than adding to it; a count of 0 just empties
            // it and leaves the page unfilled.
            ReleaseObjects();
            for (ULONG i = 0; i < count; ++i)
                if (objects[i]) {
                    objects[i]->AddRef();
                    objects_.push_back(objects[i]);
                }
            // The page works on the process's settings, not on the objects: they only say when to fill.
            if (objects_.empty())
                return S_OK;
            return page_.UpdatePropertyPage();
        });
    }

    HRESULT STDMETHODCALLTYPE Show(UINT command) override {
        return Guarded(E_FAIL, [&] {
            if (!form_.Window())
                return E_UNEXPECTED;
            ShowWindow(form_.Window(), int(command));
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE Move(LPCRECT rect) override {
        return Guarded(E_FAIL, [&] {
            if (!rect)
                return E_POINTER;
            if (!form_.Window())
                return E_UNEXPECTED;
            // MoveWindow wants a width and height, not corners: left 10 and right 409 give a width
            // of 399.
            MoveWindow(form_.Window(), rect->left, rect->top, rect->right - rect->left,
                       rect->bottom - rect->top, TRUE);
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE IsPageDirty() override { return page_.IsDirty() ? S_OK : S_FALSE; }

    HRESULT STDMETHODCALLTYPE Apply() override {
        return Guarded(E_FAIL, [&] { return HRESULT(page_.UpdateObject()); });
    }

    // The page has no help file.
    HRESULT STDMETHODCALLTYPE Help(LPCOLESTR) override { return E_NOTIMPL; }

    // The frame's keyboard messages: Tab and the arrows move between the page's controls.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* message) override {
        return Guarded(E_FAIL, [&] {
            if (!message)
                return E_POINTER;
            // S_FALSE tells the frame that the message was not used here, which is also the answer
            // while no window exists.
            return form_.Window() && IsDialogMessageW(form_.Window(), message) ? S_OK : S_FALSE;
        });
    }

protected:
    // The cast matters: with two base classes, the IPropertyPage part need not start at the
    // object's own address.
    void* InterfacePointer(const host::Guid&) override { return static_cast<IPropertyPage*>(this); }

private:
    void ReleaseObjects() {
        for (IUnknown* object : objects_)
            object->Release();
        objects_.clear();
    }

    // Declared before page_, which is constructed on a reference to it and destroyed ahead of it.
    TPropPageForm form_;
    TZork1cPropPage page_;
    IPropertyPageSite* site_ = nullptr;
    std::vector<IUnknown*> objects_;
};

} // namespace

host::HResult CreatePropertyPage(const host::Guid& iid, void** object) {
    return zor1c::GuardedServer(
        E_FAIL, [&] { return zor1c::AnswerNewObject(new TPropPageObject, zor1c::ToIid(iid), object); });
}

} // namespace addin::win32
