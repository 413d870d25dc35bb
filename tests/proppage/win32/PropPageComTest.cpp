// The OLE property page: made by the product's class factory, driven as a property frame drives
// it (site, objects, activation, the dirty mark reported to the site, Apply), and no exception or
// refused write leaving it other than as an HRESULT.
// The fixture before the system's header, whose macros would rename its constants.
#include "../PageFixture.h"
#include "addin/ClassIds.h"
// clang-format off
#include "addin/win32/PropPageForm.h"
#include "addin/win32/PropPageObject.h"
#include "host/win32/Zor1clib.h"
// clang-format on

namespace proppagetest {
namespace {

using namespace addin::win32;

class TestSite : public IPropertyPageSite {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPropertyPageSite)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD flags) override {
        statusChanges.push_back(flags);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetLocaleID(LCID* locale) override {
        *locale = LOCALE_USER_DEFAULT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPageContainer(IUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*) override { return S_FALSE; }

    ULONG references = 1;
    std::vector<DWORD> statusChanges;
};

// Stands for the main object the frame hands over; the page only holds it.
class AnyObject : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    ULONG references = 1;
};

class PropPageCom : public PageTest {
protected:
    PropPageCom() {
        parent = CreateWindowExW(0, L"STATIC", L"frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 500,
                                 400, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(CreatePropertyPage(PropertyPageInterfaceId, reinterpret_cast<void**>(&com)), S_OK);
    }
    ~PropPageCom() override {
        if (com) {
            com->SetObjects(0, nullptr);
            com->SetPageSite(nullptr);
            com->Release();
        }
        DestroyWindow(parent);
    }
    // Site, objects, activation: what a frame does before it shows the page.
    void Open() {
        ASSERT_EQ(com->SetPageSite(&site), S_OK);
        IUnknown* objects[] = {&object};
        ASSERT_EQ(com->SetObjects(1, objects), S_OK);
        RECT rect{0, 0, FormWidth, FormHeight};
        ASSERT_EQ(com->Activate(parent, &rect, TRUE), S_OK);
        ASSERT_EQ(com->Show(SW_SHOW), S_OK);
        form = FindWindowExW(parent, nullptr, L"ZorPropPageForm", nullptr);
        ASSERT_TRUE(form);
    }
    HWND Item(int id) const { return GetDlgItem(form, id); }
    int DirtyReports() const {
        return int(
            std::count(site.statusChanges.begin(), site.statusChanges.end(), DWORD(PROPPAGESTATUS_DIRTY)));
    }

    HWND parent = nullptr;
    HWND form = nullptr;
    IPropertyPage* com = nullptr;
    TestSite site;
    AnyObject object;
};

TEST_F(PropPageCom, ThePageInfoGivesTheCaptionAndTheFormsSize) {
    PROPPAGEINFO info{};
    ASSERT_EQ(com->GetPageInfo(&info), S_OK);
    EXPECT_EQ(info.cb, sizeof info);
    EXPECT_EQ(std::wstring(info.pszTitle), L"Кассовая машина ЗОР-100(М)");
    EXPECT_EQ(info.size.cx, 399);
    EXPECT_EQ(info.size.cy, 283);
    EXPECT_EQ(info.pszDocString, nullptr);
    EXPECT_EQ(info.pszHelpFile, nullptr);
    CoTaskMemFree(info.pszTitle);
    EXPECT_EQ(com->GetPageInfo(nullptr), E_POINTER);
    EXPECT_EQ(com->Help(L"x"), E_NOTIMPL);
}

TEST_F(PropPageCom, SetObjectsFillsThePageAndWithoutObjectsFillsNothing) {
    settings.Set("IsEnabled", "1");
    ASSERT_EQ(com->SetObjects(0, nullptr), S_OK);
    RECT rect{0, 0, FormWidth, FormHeight};
    ASSERT_EQ(com->Activate(parent, &rect, TRUE), S_OK);
    form = FindWindowExW(parent, nullptr, L"ZorPropPageForm", nullptr);
    EXPECT_EQ(SendMessageW(Item(IdEnabledCheckBox), BM_GETCHECK, 0, 0), BST_UNCHECKED) << "not filled";
    IUnknown* objects[] = {&object};
    ASSERT_EQ(com->SetObjects(1, objects), S_OK);
    EXPECT_EQ(SendMessageW(Item(IdEnabledCheckBox), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(object.references, 2u) << "the page holds the object";
    ASSERT_EQ(com->SetObjects(0, nullptr), S_OK);
    EXPECT_EQ(object.references, 1u);
    EXPECT_EQ(com->SetObjects(1, nullptr), E_POINTER);
}

TEST_F(PropPageCom, ActivateMakesABorderlessChildThatShowMoveAndDeactivateHandle) {
    EXPECT_EQ(com->Show(SW_SHOW), E_UNEXPECTED) << "nothing to show before Activate";
    Open();
    EXPECT_EQ(GetParent(form), parent);
    LONG style = GetWindowLongW(form, GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_FALSE(style & (WS_BORDER | WS_CAPTION | WS_THICKFRAME));
    EXPECT_TRUE(GetWindowLongW(form, GWL_STYLE) & WS_VISIBLE);
    RECT moved{5, 6, 5 + FormWidth, 6 + FormHeight};
    ASSERT_EQ(com->Move(&moved), S_OK);
    RECT at;
    GetWindowRect(form, &at);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&at), 2);
    EXPECT_EQ(at.left, 5);
    EXPECT_EQ(at.top, 6);
    ASSERT_EQ(com->Show(SW_HIDE), S_OK);
    EXPECT_FALSE(GetWindowLongW(form, GWL_STYLE) & WS_VISIBLE);
    ASSERT_EQ(com->Deactivate(), S_OK);
    EXPECT_FALSE(IsWindow(form));
}

TEST_F(PropPageCom, EveryUserChangeIsReportedToTheSiteAndApplyClearsTheMark) {
    Open();
    EXPECT_EQ(com->IsPageDirty(), S_FALSE);
    EXPECT_EQ(DirtyReports(), 0) << "filling is no change";

    SendMessageW(Item(IdEnabledCheckBox), BM_CLICK, 0, 0);
    EXPECT_EQ(DirtyReports(), 1);
    EXPECT_EQ(com->IsPageDirty(), S_OK);
    SendMessageW(Item(IdPortCombo), CB_SETCURSEL, 6, 0);
    SendMessageW(form, WM_COMMAND, MAKEWPARAM(IdPortCombo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Item(IdPortCombo)));
    EXPECT_EQ(DirtyReports(), 2);
    SetWindowTextW(Item(IdDirEdit), L"D:\\чеки\\");
    EXPECT_EQ(DirtyReports(), 3);

    ASSERT_EQ(com->Apply(), S_OK);
    EXPECT_EQ(com->IsPageDirty(), S_FALSE);
    EXPECT_EQ(settings.Get("IsEnabled"), "1");
    EXPECT_EQ(settings.Get("PortNumber"), "COM7");
    EXPECT_EQ(settings.Get("PathToDBF"), "D:\\чеки\\"_cp);
    EXPECT_FALSE(IsWindowEnabled(Item(IdPortCombo))) << "Apply applies the enabled-state rule";
}

TEST_F(PropPageCom, ARefusedWriteAnswersEFailToTheFrameAndThePageStaysDirty) {
    Open();
    SendMessageW(Item(IdEnabledCheckBox), BM_CLICK, 0, 0);
    settings.Refuse();
    EXPECT_EQ(com->Apply(), E_FAIL);
    EXPECT_EQ(com->IsPageDirty(), S_OK);
}

TEST_F(PropPageCom, WithoutSettingsApplyAnswersSOkAndChangesNothing) {
    addin::ResetSettings();
    Open();
    EXPECT_FALSE(IsWindowEnabled(Item(IdEnabledCheckBox)));
    EXPECT_EQ(com->Apply(), S_OK);
    EXPECT_FALSE(settings.Exists());
}

TEST_F(PropPageCom, TheFramesKeyboardMessagesMoveBetweenThePagesControls) {
    Open();
    SetFocus(Item(IdEnabledCheckBox));
    MSG tab{Item(IdEnabledCheckBox), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_EQ(com->TranslateAccelerator(&tab), S_OK);
    MSG outside{parent, WM_KEYDOWN, 'A', 0, 0, {}};
    EXPECT_EQ(com->TranslateAccelerator(&outside), S_FALSE);
    EXPECT_EQ(com->TranslateAccelerator(nullptr), E_POINTER);
}

TEST_F(PropPageCom, TheProductsFactoryMakesThePage) {
    HMODULE product = LoadLibraryW(L"" ZOR_PRODUCT_FILE);
    ASSERT_TRUE(product);
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    auto get = reinterpret_cast<GetClassObject>(
        reinterpret_cast<void*>(GetProcAddress(product, "DllGetClassObject")));
    ASSERT_TRUE(get);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(
        get(zor1c::ToIid(addin::PropertyPageClassId), IID_IClassFactory, reinterpret_cast<void**>(&factory)),
        S_OK);
    IPropertyPage* page = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPropertyPage, reinterpret_cast<void**>(&page)), S_OK);
    factory->Release();
    PROPPAGEINFO info{};
    EXPECT_EQ(page->GetPageInfo(&info), S_OK);
    EXPECT_EQ(std::wstring(info.pszTitle), L"Кассовая машина ЗОР-100(М)");
    CoTaskMemFree(info.pszTitle);
    // The library's own settings are not made until a main object starts there.
    IUnknown* objects[] = {&object};
    EXPECT_EQ(page->SetObjects(1, objects), S_OK);
    EXPECT_EQ(page->Apply(), S_OK);
    page->SetObjects(0, nullptr);
    page->Release();
    FreeLibrary(product);
}

} // namespace
} // namespace proppagetest
