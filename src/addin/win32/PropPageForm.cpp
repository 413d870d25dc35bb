#include "addin/win32/PropPageForm.h"

#include "addin/win32/PropPageResources.h"
#include "platform/Module.h"
#include "platform/Text.h"

// clang-format off
#include <shlobj.h>
// clang-format on

namespace addin::win32 {

namespace {

constexpr wchar_t FormClass[] = L"ZorPropPageForm";
constexpr wchar_t PanelClass[] = L"ZorPropPagePanel";

constexpr TColor clGray = 0x808080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBlack = 0x000000;
constexpr TColor clActiveBorder = clSystemColor | COLOR_ACTIVEBORDER;
constexpr COLORREF PictureKey = RGB(255, 0, 255);

// One control of the form as designed: position in its parent's client area, in pixels.
struct Placement {
    int Left, Top, Width, Height;
};
// A height or width of 0: the label sizes itself to its text.
constexpr Placement AutoSized(int left, int top) {
    return {left, top, 0, 0};
}

std::wstring Wide(const std::string& cp1251) {
    std::u16string text = platform::Cp1251ToUtf16(cp1251);
    return std::wstring(text.begin(), text.end());
}

std::string Narrow(const wchar_t* text) {
    std::u16string wide;
    for (; *text; ++text)
        wide.push_back(char16_t(*text));
    return platform::Utf16ToCp1251(wide);
}

HINSTANCE Module() {
    return reinterpret_cast<HINSTANCE>(platform::ThisModule());
}

// The window classes live while a form does: a library unloaded and loaded again at another
// address must not find its old window procedures registered.
int classUsers = 0;

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterClasses(WNDPROC formProc) {
    if (classUsers++ > 0)
        return;
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = formProc;
    form.hInstance = Module();
    form.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.lpszClassName = FormClass;
    RegisterClassExW(&form);
    WNDCLASSEXW panel = form;
    panel.lpfnWndProc = PanelProc;
    panel.hbrBackground = nullptr;
    panel.lpszClassName = PanelClass;
    RegisterClassExW(&panel);
}

void UnregisterClasses() {
    if (--classUsers > 0)
        return;
    UnregisterClassW(FormClass, Module());
    UnregisterClassW(PanelClass, Module());
}

void PaintPanel(HWND window, HDC dc) {
    const auto* look = reinterpret_cast<const PanelLook*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    RECT rect;
    GetClientRect(window, &rect);
    if (!look) {
        FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    HBRUSH background = CreateSolidBrush(TPropPageForm::ToColorRef(look->Background));
    FillRect(dc, &rect, background);
    DeleteObject(background);
    if (look->Edge)
        DrawEdge(dc, &rect, look->Edge, BF_RECT);
    if (!look->Caption.empty()) {
        HGDIOBJ oldFont = SelectObject(dc, look->Font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, TPropPageForm::ToColorRef(look->Text));
        DrawTextW(dc, look->Caption.c_str(), int(look->Caption.size()), &rect,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, oldFont);
    }
}

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        break;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        PaintPanel(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        PaintPanel(window, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
        // The panel's own controls are the form's.
        return SendMessageW(GetParent(window), message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HFONT MakeFont(int height, int weight, BYTE charSet, const wchar_t* face) {
    return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, charSet, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

// The folder picture with its key colour turned into the button face.
HBITMAP LoadFolderPicture() {
    auto picture = static_cast<HBITMAP>(
        LoadImageW(Module(), MAKEINTRESOURCEW(IDB_FOLDEROPEN), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    DIBSECTION dib{};
    if (!picture || GetObjectW(picture, sizeof dib, &dib) != sizeof dib || dib.dsBm.bmBitsPixel != 24)
        return picture;
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    GdiFlush();
    for (int y = 0; y < dib.dsBm.bmHeight; ++y) {
        auto* row = static_cast<BYTE*>(dib.dsBm.bmBits) + y * dib.dsBm.bmWidthBytes;
        for (int x = 0; x < dib.dsBm.bmWidth; ++x) {
            BYTE* pixel = row + x * 3; // blue, green, red
            if (RGB(pixel[2], pixel[1], pixel[0]) == PictureKey) {
                pixel[0] = GetBValue(face);
                pixel[1] = GetGValue(face);
                pixel[2] = GetRValue(face);
            }
        }
    }
    return picture;
}

// Folder chooser: starts on the folder once the browser is up.
int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED && data)
        SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

} // namespace

TPropPageForm::TPropPageForm() {
    formFont_ = MakeFont(-11, FW_NORMAL, DEFAULT_CHARSET, L"MS Sans Serif");
    titleFont_ = MakeFont(-13, FW_BOLD, DEFAULT_CHARSET, L"MS Sans Serif");
    boldFont_ = MakeFont(-11, FW_BOLD, DEFAULT_CHARSET, L"MS Sans Serif");
    labelFont_ = MakeFont(-12, FW_NORMAL, RUSSIAN_CHARSET, L"Times New Roman");
    grayBrush_ = CreateSolidBrush(ToColorRef(clGray));
    panel1Look_ = {clActiveBorder, clWindowText, formFont_, EDGE_BUMP, {}};
    panel2Look_ = {clNavy, clWhite, boldFont_, BDR_RAISEDINNER, L"ЗОР-100"};
    bevelLook_ = {clBtnFace, clWindowText, formFont_, EDGE_BUMP, {}};
}

TPropPageForm::~TPropPageForm() {
    DestroyWindows();
    for (HGDIOBJ object : {HGDIOBJ(formFont_), HGDIOBJ(titleFont_), HGDIOBJ(boldFont_), HGDIOBJ(labelFont_),
                           HGDIOBJ(grayBrush_), HGDIOBJ(registersPicture_), HGDIOBJ(folderPicture_)})
        if (object)
            DeleteObject(object);
}

COLORREF TPropPageForm::ToColorRef(TColor color) {
    if (color & clSystemColor)
        return GetSysColor(int(color & 0xFF));
    return COLORREF(color & 0xFFFFFF);
}

bool TPropPageForm::CreateWindows(HWND parent, const RECT& rect) {
    DestroyWindows();
    RegisterClasses(FormProc);
    parent_ = parent;
    form_ = CreateWindowExW(WS_EX_CONTROLPARENT, FormClass, Wide(caption_).c_str(),
                            WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rect.left, rect.top,
                            rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, Module(), this);
    if (!form_) {
        UnregisterClasses();
        return false;
    }
    CreateControls();
    return true;
}

void TPropPageForm::DestroyWindows() {
    if (!form_)
        return;
    HWND form = form_;
    form_ = panel1_ = nullptr;
    DestroyWindow(form);
    UnregisterClasses();
}

void TPropPageForm::CreateControls() {
    if (!registersPicture_)
        registersPicture_ = static_cast<HBITMAP>(
            LoadImageW(Module(), MAKEINTRESOURCEW(IDB_REGISTERS), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (!folderPicture_)
        folderPicture_ = LoadFolderPicture();

    auto make = [this](HWND parent, int id, const wchar_t* windowClass, const std::wstring& text, DWORD style,
                       DWORD exStyle, Placement at, HFONT font, void* param = nullptr) {
        HWND control = CreateWindowExW(exStyle, windowClass, text.c_str(),
                                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, at.Left, at.Top,
                                       at.Width, at.Height, parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Module(), param);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return control;
    };
    updating_ = true;
    // Made in the tab order; the controls outside it follow.
    make(form_, IdEnabledCheckBox, L"BUTTON", L"Компонента включена", BS_AUTOCHECKBOX | WS_TABSTOP, 0,
         {6, 200, 145, 25}, formFont_);
    panel1_ = make(form_, IdPanel1, PanelClass, L"", WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, {4, 48, 145, 153},
                   formFont_, &panel1Look_);
    HWND image = make(panel1_, IdImage3, L"STATIC", L"", SS_BITMAP, 0, {8, 8, 129, 113}, formFont_);
    SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(registersPicture_));
    make(panel1_, IdPanel2, PanelClass, L"", 0, 0, {8, 128, 129, 17}, boldFont_, &panel2Look_);
    make(form_, IdStaticText1, L"STATIC", L"Страница свойств компоненты", SS_CENTER | WS_BORDER, 0,
         {4, 16, 389, 20}, titleFont_);
    make(form_, IdPortCombo, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0,
         {168, 72, 208, 200}, formFont_);
    make(form_, IdDirEdit, L"EDIT", Wide(dirText_), ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE,
         {168, 168, 185, 21}, formFont_);
    make(form_, IdConnectButton, L"BUTTON", L"Проверить связь", BS_PUSHBUTTON | WS_TABSTOP, 0,
         {168, 120, 209, 21}, formFont_);
    for (auto [id, text, at] : {std::tuple{IdLabel1, L"COM-порт:", AutoSized(168, 56)},
                                {IdConnectLabel, L"", AutoSized(168, 103)},
                                {IdLabel2, L"Путь к базам данных для чека:", AutoSized(168, 151)}}) {
        HWND label = make(form_, id, L"STATIC", text, SS_LEFT | SS_NOPREFIX, 0, at,
                          id == IdConnectLabel ? labelFont_ : formFont_);
        if (id == IdConnectLabel)
            SetWindowTextW(label, Wide(labelText_).c_str());
        AutoSizeLabel(label);
    }
    HWND folder = make(form_, IdFolderButton, L"BUTTON", L"", BS_PUSHBUTTON | BS_BITMAP | BS_FLAT, 0,
                       {353, 168, 23, 22}, formFont_);
    SendMessageW(folder, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(folderPicture_));
    make(form_, IdAppPath, L"STATIC", Wide(appPath_), SS_CENTER | SS_NOPREFIX, 0, {8, 248, 385, 13},
         boldFont_);
    // Last, so it lies beneath the controls it frames.
    make(form_, IdBevel1, PanelClass, L"", 0, 0, {152, 48, 241, 153}, formFont_, &bevelLook_);

    PushPortItems();
    SendMessageW(Control(IdEnabledCheckBox), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
    PushEnabledStates();
    updating_ = false;
}

HWND TPropPageForm::Control(int id) const {
    if (!form_)
        return nullptr;
    if (id == IdImage3 || id == IdPanel2)
        return GetDlgItem(panel1_, id);
    return GetDlgItem(form_, id);
}

void TPropPageForm::AutoSizeLabel(HWND label) {
    std::wstring text(std::size_t(GetWindowTextLengthW(label)) + 1, L'\0');
    int length = GetWindowTextW(label, text.data(), int(text.size()));
    HDC dc = GetDC(label);
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), length, &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, oldFont);
    ReleaseDC(label, dc);
    SetWindowPos(label, nullptr, 0, 0, size.cx, metrics.tmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TPropPageForm::PushPortItems() {
    HWND combo = Control(IdPortCombo);
    if (!combo)
        return;
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : portItems_)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    SendMessageW(combo, CB_SETCURSEL, WPARAM(portIndex_), 0);
}

void TPropPageForm::PushEnabledStates() {
    if (!form_)
        return;
    EnableWindow(Control(IdEnabledCheckBox), checkBoxEnabled_);
    for (int id : {IdPortCombo, IdDirEdit, IdFolderButton, IdConnectButton})
        EnableWindow(Control(id), portControlsEnabled_);
}

void TPropPageForm::SetCaption(const std::string& Text) {
    caption_ = Text;
    if (form_)
        SetWindowTextW(form_, Wide(Text).c_str());
}

void TPropPageForm::SetAppPath(const std::string& Text) {
    appPath_ = Text;
    if (form_)
        SetWindowTextW(Control(IdAppPath), Wide(Text).c_str());
}

void TPropPageForm::SetPortItems(const std::vector<std::string>& Items) {
    portItems_ = Items;
    portIndex_ = -1;
    PushPortItems();
}

void TPropPageForm::SetPortIndex(int32_t Index) {
    portIndex_ = Index >= 0 && std::size_t(Index) < portItems_.size() ? Index : -1;
    if (form_)
        SendMessageW(Control(IdPortCombo), CB_SETCURSEL, WPARAM(portIndex_), 0);
}

void TPropPageForm::SetChecked(bool Checked) {
    checked_ = Checked;
    if (form_)
        SendMessageW(Control(IdEnabledCheckBox), BM_SETCHECK, Checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TPropPageForm::SetCheckBoxEnabled(bool Enabled) {
    checkBoxEnabled_ = Enabled;
    PushEnabledStates();
}

void TPropPageForm::SetDirText(const std::string& Text) {
    dirText_ = Text;
    if (!form_)
        return;
    updating_ = true;
    SetWindowTextW(Control(IdDirEdit), Wide(Text).c_str());
    updating_ = false;
}

void TPropPageForm::RepaintDirEdit() {
    if (!form_)
        return;
    InvalidateRect(Control(IdDirEdit), nullptr, TRUE);
    UpdateWindow(Control(IdDirEdit));
}

void TPropPageForm::SetPortControlsEnabled(bool Enabled) {
    portControlsEnabled_ = Enabled;
    PushEnabledStates();
}

void TPropPageForm::SetConnectLabel(const std::string& Text, TColor Color) {
    labelText_ = Text;
    labelColor_ = Color;
    if (!form_)
        return;
    HWND label = Control(IdConnectLabel);
    SetWindowTextW(label, Wide(Text).c_str());
    AutoSizeLabel(label);
    InvalidateRect(label, nullptr, TRUE);
    UpdateWindow(label);
}

bool TPropPageForm::ChooseFolder(std::string& Folder) {
    std::wstring start = Wide(Folder);
    // A drive alone ("C:") names the drive's current folder; the chooser is meant to start on its root.
    if (start.size() == 2 && start[1] == L':')
        start += L'\\';
    BROWSEINFOW browse{};
    browse.hwndOwner = reinterpret_cast<HWND>(OwnerWindow());
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;
    browse.lpfn = BrowseCallback;
    browse.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
    LPITEMIDLIST chosen = SHBrowseForFolderW(&browse);
    if (!chosen)
        return false;
    wchar_t path[MAX_PATH] = {};
    bool isFolder = SHGetPathFromIDListW(chosen, path);
    CoTaskMemFree(chosen);
    // A place without a file-system path (a printer, the network) is no folder for the tables.
    if (!isFolder)
        return false;
    Folder = Narrow(path);
    return true;
}

uintptr_t TPropPageForm::OwnerWindow() const {
    return reinterpret_cast<uintptr_t>(form_ ? form_ : parent_);
}

LRESULT CALLBACK TPropPageForm::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* form = reinterpret_cast<TPropPageForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form || form->form_ != window)
        return DefWindowProcW(window, message, wParam, lParam);
    return form->HandleMessage(message, wParam, lParam);
}

LRESULT TPropPageForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        HandleCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return ControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_PRINTCLIENT: {
        RECT rect;
        GetClientRect(form_, &rect);
        FillRect(reinterpret_cast<HDC>(wParam), &rect, GetSysColorBrush(COLOR_BTNFACE));
        return 0;
    }
    }
    return DefWindowProcW(form_, message, wParam, lParam);
}

LRESULT TPropPageForm::ControlColor(HDC dc, HWND control) {
    int id = GetDlgCtrlID(control);
    COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    HBRUSH background = GetSysColorBrush(COLOR_BTNFACE);
    COLORREF backColor = GetSysColor(COLOR_BTNFACE);
    if (id == IdStaticText1) {
        text = ToColorRef(clWhite);
        background = grayBrush_;
        backColor = ToColorRef(clGray);
    } else if (id == IdConnectLabel) {
        text = ToColorRef(labelColor_);
    } else if (id == IdEnabledCheckBox) {
        text = ToColorRef(clBlack);
    }
    SetTextColor(dc, text);
    SetBkColor(dc, backColor);
    return reinterpret_cast<LRESULT>(background);
}

void TPropPageForm::HandleCommand(int id, int code, HWND control) {
    if (updating_)
        return;
    // An exception must not unwind through the system's message dispatch into the host; the page's
    // own handlers report their failures on the page, so what could still come is out of memory.
    auto notify = [](const std::function<void()>& handler) {
        try {
            if (handler)
                handler();
        } catch (...) {
            MessageBeep(MB_ICONERROR);
        }
    };
    if (id == IdEnabledCheckBox && code == BN_CLICKED) {
        checked_ = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
        notify(OnUserChange);
    } else if (id == IdPortCombo && code == CBN_SELCHANGE) {
        portIndex_ = int32_t(SendMessageW(control, CB_GETCURSEL, 0, 0));
        notify(OnUserChange);
    } else if (id == IdDirEdit && code == EN_CHANGE) {
        std::wstring text(std::size_t(GetWindowTextLengthW(control)) + 1, L'\0');
        GetWindowTextW(control, text.data(), int(text.size()));
        dirText_ = Narrow(text.c_str());
        notify(OnUserChange);
    } else if (id == IdFolderButton && code == BN_CLICKED) {
        notify(OnFolderButton);
    } else if (id == IdConnectButton && code == BN_CLICKED) {
        notify(OnConnectButton);
    }
}

} // namespace addin::win32
