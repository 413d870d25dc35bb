// Hosts the registered library's property page as a property frame would, on a real display, and
// checks what a user sees and does: a test page site and a parent window, a main object started
// with a connection of our own, the page's controls at their places, the connection test against
// the register on the given port and against a port without one (its box closed by a watcher),
// the folder browser confirmed by a watcher, the dirty mark after each kind of change, Apply
// writing the settings file; then the system's own property frame once. Prints one line per check;
// exit 0 when all held.
//
//   proppage_host.exe <marker-folder> <register-port> <missing-port>
//
// After the connection test it writes "<marker-folder>\shown" and waits (at most 60 s) for
// "<marker-folder>\shot", so a screenshot can be taken of the page as the user sees it then.
#include "addin/ClassIds.h"
#include "addin/win32/PropPageForm.h"
#include "host/Guid.h"
#include "host/win32/ComObject.h"
#include "host/win32/Zor1clib.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
// clang-format off
#include <olectl.h>
#include <shlobj.h>
// clang-format on

namespace {

using namespace addin::win32;

// Runs one session on a real desktop: wmain makes a frame window, starts the main object with it,
// hosts the page by hand and then opens it in the system's frame. Session carries the windows and
// COM pointers from step to step. Whether a main object exists decides between UseThePage and
// CheckNotStarted. Modal windows hold up the main thread, so a Watcher thread finds and closes
// them. Failed checks are counted here, and a count other than zero makes the exit code 1.
int failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
    // Flushed at once, so the lines so far are visible even if a later step hangs or crashes.
    std::fflush(stdout);
    if (!ok)
        ++failures;
}

std::string Utf8(const std::wstring& text) {
    // The first call only measures, the second converts. The length is passed explicitly, so no
    // terminating zero is counted; for an empty text the size is 0 and the result is empty.
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring TextOf(HWND window) {
    // One character more than the length, for the terminating zero. The text is then cut to the
    // number of characters really copied, since the length reported beforehand may be larger.
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

void Pump() {
    MSG message;
    // Handles what is waiting and returns as soon as the queue is empty, so it can be called from
    // a loop that has its own time limit.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The connection a host hands to Init: an automation object that also gives the host's main window.
class Connection : public zor1c::ComObject, public IDispatch, public zor1c::IExtWndsSupport {
public:
    // The two identifiers name the interfaces the object offers, and InterfacePointer has to know
    // a pointer for both.
    explicit Connection(HWND main) : ComObject({host::DispatchId, host::ExtWndsSupportId}), main_(main) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        // Each base brings its own IUnknown methods; these overrides lead all of them to the one
        // implementation and the one reference count in ComObject.
        return ComObject::QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ComObject::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return ComObject::Release(); }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        // No type information and no callable names: the host side needs an IDispatch to hand
        // over, and calls through it are answered with E_NOTIMPL.
        if (count)
            *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetAppMainFrame(HWND* window) override {
        if (!window)
            return E_POINTER;
        *window = main_;
        return S_OK;
    }

protected:
    void* InterfacePointer(const host::Guid& iid) override {
        // The result is a void pointer, so the cast to the exact base must happen here: the two
        // interfaces lie at different addresses within the object. Any identifier other than
        // DispatchId gets the window interface.
        if (iid == host::DispatchId)
            return static_cast<IDispatch*>(this);
        return static_cast<zor1c::IExtWndsSupport*>(this);
    }

private:
    HWND main_;
};

// The page's site: counts the page's status changes.
class PageSite : public IPropertyPageSite {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPropertyPageSite)) {
            *object = static_cast<IPropertyPageSite*>(this);
            // A pointer handed out by QueryInterface carries a reference that the caller releases.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Only counts and never deletes, because the site is a member of Session. The page must have
    // let go of it before the Session ends.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD flags) override {
        // The flags are bits, so the dirty bit is tested on its own; a change without it is not
        // counted.
        if (flags & PROPPAGESTATUS_DIRTY)
            ++dirtyReports;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetLocaleID(LCID* locale) override {
        if (!locale)
            return E_POINTER;
        *locale = MAKELCID(MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), SORT_DEFAULT);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPageContainer(IUnknown** container) override {
        if (container)
            *container = nullptr;
        return E_NOTIMPL;
    }
    // S_FALSE tells the page that the site did not handle the key, so the page goes on with it.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*) override { return S_FALSE; }

    ULONG references = 1;
    int dirtyReports = 0;
};

// Closes the first window that the test finds, from a thread of its own, within a time-out.
class Watcher {
public:
    // Looks every 50 ms for at most 30000 ms of sleeping, which is 600 tries. Both callbacks run
    // on the watcher's thread, so anything they share with the main thread is either atomic or
    // read only after the destructor has joined.
    Watcher(std::function<HWND()> find, std::function<void(HWND)> close) {
        thread_ = std::thread([this, find = std::move(find), close = std::move(close)] {
            for (int waited = 0; waited < 30000 && !stop_; waited += 50) {
                if (HWND window = find()) {
                    // Set before the window is closed. The main thread goes on only once its modal
                    // window is gone, so it then finds the flag already set.
                    seen = true;
                    close(window);
                    return;
                }
                Sleep(50);
            }
        });
    }
    ~Watcher() {
        // Ends the search when no window came, and the join then takes about one sleep at most. If
        // a window is being closed, the join waits for that callback to finish.
        stop_ = true;
        thread_.join();
    }
    std::atomic<bool> seen{false};

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct Search {
    const wchar_t* windowClass;
    HWND found;
};

BOOL CALLBACK MatchClass(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    // TRUE lets the enumeration go on and FALSE ends it, so the first window of the class is the
    // one found.
    if (std::wstring(name) != search->windowClass)
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND FindDescendant(HWND parent, const wchar_t* windowClass) {
    Search search{windowClass, nullptr};
    // Visits children at every depth, so the form is found even when a frame puts windows of its
    // own in between.
    EnumChildWindows(parent, MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A top-level window that holds the page's form.
BOOL CALLBACK MatchPageFrame(HWND window, LPARAM data) {
    if (!FindDescendant(window, L"ZorPropPageForm"))
        return TRUE;
    *reinterpret_cast<HWND*>(data) = window;
    return FALSE;
}

// Stands for the main object when the library has none to make yet.
class StandIn : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = IsEqualIID(iid, IID_IUnknown) ? this : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    // Fixed answers instead of a count: the object is a member of Session and is never deleted by
    // a Release.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

struct Session {
    std::wstring markers;
    // Used when the command line leaves the ports out.
    int registerPort = 5, missingPort = 3;
    HWND frame = nullptr;
    IUnknown* mainObject = nullptr;
    IPropertyPage* page = nullptr;
    PageSite site;
    StandIn standIn;
    HWND form = nullptr;

    HWND Item(int id) const {
        // GetDlgItem looks only among direct children. These two controls lie inside IdPanel1, so
        // the panel is fetched first and then searched.
        if (id == IdImage3 || id == IdPanel2)
            return GetDlgItem(GetDlgItem(form, IdPanel1), id);
        return GetDlgItem(form, id);
    }
};

void WaitForScreenshot(const Session& s) {
    // The file's existence is the signal, so it is created empty and closed at once.
    HANDLE marker = CreateFileW((s.markers + L"\\shown").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    CloseHandle(marker);
    for (int waited = 0; waited < 60000; waited += 50) {
        if (GetFileAttributesW((s.markers + L"\\shot").c_str()) != INVALID_FILE_ATTRIBUTES)
            return;
        // Messages are handled between the sleeps, so the page keeps painting while the picture is
        // taken. 60000 ms in steps of 50 makes 1200 rounds, and running out of them counts as a
        // failed check.
        Pump();
        Sleep(50);
    }
    Check(false, "the screenshot was taken within 60 s");
}

bool StartMainObject(Session& s) {
    HRESULT made = CoCreateInstance(zor1c::ToIid(addin::MainObjectClassId), nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IUnknown, reinterpret_cast<void**>(&s.mainObject));
    if (FAILED(made)) {
        // Noted but not counted as a failure: s.mainObject stays null, and the later steps then
        // check the page of a component that has not started.
        std::printf("note: no main object (0x%08lX): the page shows that the component has not started\n",
                    static_cast<unsigned long>(made));
        return false;
    }
    zor1c::IInitDone* init = nullptr;
    if (FAILED(s.mainObject->QueryInterface(zor1c::ToIid(host::InitDoneId), reinterpret_cast<void**>(&init))))
        return false;
    auto* connection = new Connection(s.frame);
    IDispatch* dispatch = nullptr;
    // Turns the new object into the IDispatch pointer that Init takes.
    zor1c::AnswerNewObject(connection, IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    HRESULT started = init->Init(dispatch);
    // Gives up this function's own reference; from here on the connection lives on the references
    // that others took.
    dispatch->Release();
    init->Release();
    Check(started == S_OK, "the main object's Init answers 0");
    return started == S_OK;
}

std::wstring SettingsFile() {
    wchar_t folder[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, folder);
    return std::wstring(folder) + L"\\NQ\\rovoru\\rovoru.ini";
}

std::wstring IniValue(const wchar_t* key) {
    wchar_t value[512] = {};
    // The default is a text no setting would hold, so a key that is absent can be told from one
    // that is present but empty.
    GetPrivateProfileStringW(L"Общие", key, L"<missing>", value, 512, SettingsFile().c_str());
    return value;
}

// The text colour the form gives a control to paint with.
COLORREF TextColor(const Session& s, int id) {
    HDC dc = CreateCompatibleDC(nullptr);
    // Asks the form as a control does before it paints: the form sets the text colour in the
    // device context it is given. A memory context is enough, since the colour is only read back
    // and nothing is drawn.
    SendMessageW(s.form, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(s.Item(id)));
    COLORREF color = GetTextColor(dc);
    DeleteDC(dc);
    return color;
}

void CheckLook(const Session& s) {
    Check(TextColor(s, IdStaticText1) == RGB(255, 255, 255), "the title is white");
    LOGFONTW font{};
    // The handle comes from the control itself, so this is the font it really paints with. A
    // negative height is the character height in pixels: at 96 dots per inch 9 points are 9 * 96 /
    // 72 = 12, and 8 points come to 10.67, rounded to 11.
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(s.Item(IdConnectLabel), WM_GETFONT, 0, 0)), sizeof font,
               &font);
    Check(std::wstring(font.lfFaceName) == L"Times New Roman" && font.lfHeight == -12,
          "the test's label is in Times New Roman of height -12");
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(s.Item(IdLabel1), WM_GETFONT, 0, 0)), sizeof font, &font);
    Check(std::wstring(font.lfFaceName) == L"MS Sans Serif" && font.lfHeight == -11,
          "the labels are in MS Sans Serif of height -11");
}

void CheckPlaces(const Session& s) {
    struct Case {
        int id;
        RECT at; // right 0: the label sizes itself
    };
    // Left, top, right and bottom in the coordinates of the control's parent. IdImage3 at 8,8 lies
    // within the panel at 4,48 and so appears at 12,56 on the form. A zero bottom is not compared
    // either, as with the combo box.
    for (Case c : {Case{IdStaticText1, {4, 16, 393, 36}},
                   {IdPanel1, {4, 48, 149, 201}},
                   {IdImage3, {8, 8, 137, 121}},
                   {IdPanel2, {8, 128, 137, 145}},
                   {IdBevel1, {152, 48, 393, 201}},
                   {IdLabel1, {168, 56, 0, 0}},
                   {IdPortCombo, {168, 72, 376, 0}},
                   {IdConnectLabel, {168, 103, 0, 0}},
                   {IdConnectButton, {168, 120, 377, 141}},
                   {IdLabel2, {168, 151, 0, 0}},
                   {IdDirEdit, {168, 168, 353, 189}},
                   {IdFolderButton, {353, 168, 376, 190}},
                   {IdEnabledCheckBox, {6, 200, 151, 225}},
                   {IdAppPath, {8, 248, 393, 261}}}) {
        HWND control = s.Item(c.id);
        RECT at{};
        GetWindowRect(control, &at);
        // GetWindowRect gives screen coordinates. A RECT is two points in memory, hence the count
        // of 2, and both corners are moved into the parent's client area.
        MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&at), 2);
        // A control that was not found leaves the rectangle at zero; the test of the handle makes
        // that a failure in any case.
        bool ok = control && at.left == c.at.left && at.top == c.at.top &&
                  (!c.at.right || at.right == c.at.right) && (!c.at.bottom || at.bottom == c.at.bottom);
        std::ostringstream what;
        what << "control " << c.id << " at " << at.left << "," << at.top << "-" << at.right << ","
             << at.bottom;
        Check(ok, what.str());
    }
}

// Clicks the test button on a port and answers the label's text; a box that comes up is closed.
std::wstring TestConnection(Session& s, int port, bool& boxSeen, std::wstring& boxText) {
    SendMessageW(s.Item(IdPortCombo), CB_SETCURSEL, WPARAM(port - 1), 0);
    // CB_SETCURSEL does not notify the parent. The message a user's choice would cause is sent by
    // hand, or the page would not learn of the change. Port 5 is entry 4, as the list starts with
    // COM1.
    SendMessageW(s.form, WM_COMMAND, MAKEWPARAM(IdPortCombo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(s.Item(IdPortCombo)));
    std::wstring text;
    {
        // Found by the system's dialog class together with the caption, so other dialogs on the
        // desktop are left alone. The watcher must be running before the click, because the click
        // does not return while the box is up.
        Watcher watcher([] { return FindWindowW(L"#32770", L"Информация"); },
                        [&text](HWND box) {
                            // 0xFFFF is the identifier of the text in a system message box. It is
                            // read before OK is posted, since afterwards the box is gone.
                            HWND label = GetDlgItem(box, 0xFFFF);
                            text = label ? TextOf(label) : L"";
                            PostMessageW(box, WM_COMMAND, IDOK, 0);
                        });
        SendMessageW(s.Item(IdConnectButton), BM_CLICK, 0, 0);
        boxSeen = watcher.seen;
    }
    // Copied only after the block has ended: the watcher's destructor has then joined the thread
    // that writes text.
    boxText = text;
    return TextOf(s.Item(IdConnectLabel));
}

// What a user does on the page of a started component.
void UseThePage(Session& s) {
    bool box = false;
    std::wstring boxText;
    // The port without a register goes first, so the page is left with the green outcome and the
    // register's port selected, which the screenshot and the later Apply rely on.
    std::wstring label = TestConnection(s, s.missingPort, box, boxText);
    Check(box, "a port without a register brings up the box \"Информация\"");
    Check(!boxText.empty(), "the box holds the driver's text: " + Utf8(boxText));
    Check(label == L"Связь не установлена", "the label then reads: " + Utf8(label));
    Check(TextColor(s, IdConnectLabel) == RGB(255, 0, 0), "in red");

    label = TestConnection(s, s.registerPort, box, boxText);
    Check(!box, "the register's port brings up no box");
    Check(label == L"Связь установлена", "the label then reads: " + Utf8(label));
    Check(TextColor(s, IdConnectLabel) == RGB(0, 128, 0), "in green");
    WaitForScreenshot(s);
    Check(s.page->IsPageDirty() == S_OK, "a port choice marks the page dirty");
    // Two tests have run, and each of them sent one selection change.
    Check(s.site.dirtyReports >= 2, "each port choice was reported to the site");

    // The folder browser, confirmed on the folder it starts on: the folder comes back with its "\".
    SetWindowTextW(s.Item(IdDirEdit), L"C:\\windows");
    // Taken after the edit was set from here, so the report which that causes does not count
    // towards the browser's two.
    int reports = s.site.dirtyReports;
    bool chooserSeen = false;
    {
        // No caption is given, so the first window of the dialog class is taken.
        Watcher watcher([] { return FindWindowW(L"#32770", nullptr); },
                        [](HWND browser) {
                            // Gives the browser half a second to settle on its starting folder
                            // before OK confirms the selection.
                            Sleep(500);
                            PostMessageW(browser, WM_COMMAND, IDOK, 0);
                        });
        SendMessageW(s.Item(IdFolderButton), BM_CLICK, 0, 0);
        chooserSeen = watcher.seen;
    }
    Check(chooserSeen, "the folder button opens the folder browser");
    std::wstring folder = TextOf(s.Item(IdDirEdit));
    Check(folder == L"C:\\windows\\",
          "it starts on the folder, which comes back with a \\ appended: " + Utf8(folder));
    Check(s.site.dirtyReports == reports + 2, "the choice is reported as two changes");
    Check(SendMessageW(s.Item(IdEnabledCheckBox), BM_GETCHECK, 0, 0) == BST_UNCHECKED,
          "the check box keeps its state");

    reports = s.site.dirtyReports;
    SendMessageW(s.Item(IdEnabledCheckBox), BM_CLICK, 0, 0);
    Check(s.site.dirtyReports == reports + 1, "a click on the check box is reported");
    Check(IsWindowEnabled(s.Item(IdPortCombo)), "the port list stays enabled until Apply");
    SetWindowTextW(s.Item(IdDirEdit), L"C:\\Чеки\\");
    // Counted from the same starting value as the click above: one report for the check box and
    // one for the text make two.
    Check(s.site.dirtyReports == reports + 2, "an edit of the folder is reported");

    HRESULT applied = s.page->Apply();
    Check(applied == S_OK, "Apply");
    Check(s.page->IsPageDirty() == S_FALSE, "Apply clears the dirty mark");
    // Ticking the box disabled nothing by itself; the page brings the controls in line only once
    // Apply has stored the settings.
    Check(!IsWindowEnabled(s.Item(IdPortCombo)) && !IsWindowEnabled(s.Item(IdDirEdit)),
          "after Apply with the box ticked the port controls are disabled");
    {
        wchar_t port[16];
        std::swprintf(port, 16, L"COM%d", s.registerPort);
        Check(IniValue(L"IsEnabled") == L"1", "rovoru.ini: IsEnabled=" + Utf8(IniValue(L"IsEnabled")));
        Check(IniValue(L"PortNumber") == port, "rovoru.ini: PortNumber=" + Utf8(IniValue(L"PortNumber")));
        Check(IniValue(L"PathToDBF") == L"C:\\Чеки\\",
              "rovoru.ini: PathToDBF=" + Utf8(IniValue(L"PathToDBF")));
    }
}

// Without a started main object the page offers nothing to change.
void CheckNotStarted(Session& s) {
    WaitForScreenshot(s);
    Check(TextOf(s.Item(IdConnectLabel)) == L"Компонента не запущена",
          "the label says the component has not started");
    for (int id : {IdEnabledCheckBox, IdPortCombo, IdDirEdit, IdFolderButton, IdConnectButton})
        Check(!IsWindowEnabled(s.Item(id)), "control " + std::to_string(id) + " is disabled");
    // Applying without settings succeeds and does nothing; the check for the file then shows that
    // none was created on the way.
    Check(s.page->Apply() == S_OK, "Apply answers S_OK");
    Check(GetFileAttributesW(SettingsFile().c_str()) == INVALID_FILE_ATTRIBUTES,
          "Apply wrote no settings file");
}

void HostThePage(Session& s) {
    HRESULT made = CoCreateInstance(zor1c::ToIid(addin::PropertyPageClassId), nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IPropertyPage, reinterpret_cast<void**>(&s.page));
    Check(made == S_OK, "the page is made from its class identifier");
    if (FAILED(made))
        return;
    // Site and objects are given before Activate, so the page already knows both when it fills the
    // form.
    Check(s.page->SetPageSite(&s.site) == S_OK, "SetPageSite");
    IUnknown* objects[] = {s.mainObject ? s.mainObject : &s.standIn};
    Check(s.page->SetObjects(1, objects) == S_OK, "SetObjects before Activate");

    PROPPAGEINFO info{};
    Check(s.page->GetPageInfo(&info) == S_OK, "GetPageInfo");
    Check(info.pszTitle && std::wstring(info.pszTitle) == L"Кассовая машина ЗОР-100(М)",
          "the title is the caption");
    Check(info.size.cx == FormWidth && info.size.cy == FormHeight, "the page is 399 x 283");
    // The title was allocated for the caller, who has to free it. info starts zeroed and
    // CoTaskMemFree accepts null, so this also holds when GetPageInfo gave no title.
    CoTaskMemFree(info.pszTitle);

    RECT rect{8, 8, 8 + FormWidth, 8 + FormHeight};
    Check(s.page->Activate(s.frame, &rect, TRUE) == S_OK, "Activate");
    Check(s.page->Show(SW_SHOW) == S_OK, "Show");
    s.form = FindDescendant(s.frame, L"ZorPropPageForm");
    // IsWindowVisible also asks about the parents, so the frame has to be visible for this to
    // hold.
    Check(s.form && IsWindowVisible(s.form), "the form is a visible child of the frame");
    Check(s.form && !(GetWindowLongW(s.form, GWL_STYLE) & (WS_CAPTION | WS_BORDER)),
          "the form has no border");
    if (!s.form)
        return;
    UpdateWindow(s.frame);
    Pump();
    CheckPlaces(s);
    CheckLook(s);
    Check(s.page->IsPageDirty() == S_FALSE, "a page just filled is not dirty");

    if (s.mainObject)
        UseThePage(s);
    else
        CheckNotStarted(s);

    Check(s.page->Deactivate() == S_OK, "Deactivate");
    Check(!IsWindow(s.form), "Deactivate destroys the form");
    // Objects and site are withdrawn before the last Release, so the page keeps no pointer to
    // members of Session.
    s.page->SetObjects(0, nullptr);
    s.page->SetPageSite(nullptr);
    s.page->Release();
    s.page = nullptr;
}

void OpenInTheSystemsFrame(Session& s) {
    CLSID pageClass = zor1c::ToIid(addin::PropertyPageClassId);
    IUnknown* objects[] = {s.mainObject ? s.mainObject : &s.standIn};
    std::atomic<bool> pageSeen{false};
    {
        Watcher watcher(
            [&pageSeen]() -> HWND {
                HWND found = nullptr;
                // Searches the top-level windows for one that holds the form. The host's own frame
                // cannot match, because Deactivate destroyed its form before this function runs.
                EnumWindows(MatchPageFrame, reinterpret_cast<LPARAM>(&found));
                if (found)
                    pageSeen = true;
                return found;
            },
            [](HWND frame) {
                Sleep(300);
                // Cancel closes the frame without applying. It is posted and not sent, so the
                // watcher does not wait for the frame to go.
                PostMessageW(frame, WM_COMMAND, IDCANCEL, 0);
            });
        // Modal: it makes the page itself from the class identifier and returns only after the
        // watcher has dismissed the frame.
        HRESULT shown = OleCreatePropertyFrame(s.frame, 20, 20, L"zor100", 1, objects, 1, &pageClass,
                                               LOCALE_USER_DEFAULT, 0, nullptr);
        Check(shown == S_OK, "OleCreatePropertyFrame");
    }
    Check(pageSeen, "the system's property frame shows the page");
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    Session s;
    if (argc > 1)
        s.markers = argv[1];
    if (argc > 2)
        s.registerPort = _wtoi(argv[2]);
    if (argc > 3)
        s.missingPort = _wtoi(argv[3]);
    // The thread needs COM before the first CoCreateInstance; OleUninitialize at the end pairs
    // with this call, after the objects have been released.
    OleInitialize(nullptr);
    // The system's STATIC class saves registering one. The frame comes before the main object,
    // whose connection hands out its handle, and its extra 40 and 60 pixels leave room for the
    // page's offset of 8, the borders and the caption.
    s.frame = CreateWindowExW(0, L"STATIC", L"Property page host",
                              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, FormWidth + 40,
                              FormHeight + 60, nullptr, nullptr, nullptr, nullptr);
    StartMainObject(s);
    HostThePage(s);
    OpenInTheSystemsFrame(s);
    if (s.mainObject) {
        zor1c::IInitDone* init = nullptr;
        if (SUCCEEDED(s.mainObject->QueryInterface(zor1c::ToIid(host::InitDoneId),
                                                   reinterpret_cast<void**>(&init)))) {
            // Done ends what Init began, and it has to come while the object is still held; the
            // Release after it gives up the session's reference.
            init->Done();
            init->Release();
        }
        s.mainObject->Release();
    }
    DestroyWindow(s.frame);
    OleUninitialize();
    std::printf("%s\n", failures ? "some checks FAILED" : "all checks passed");
    return failures ? 1 : 0;
}
