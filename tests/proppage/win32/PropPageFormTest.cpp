// The page's form as windows: every control at its place with its font and colours, the tab order,
// the pictures, the state kept while no window exists, and which changes count as the user's.
// The fixture before the system's header, whose macros would rename its constants.
#include "../PageFixture.h"
// clang-format off
#include "addin/win32/PropPageForm.h"
// clang-format on

#include <tuple>

namespace proppagetest {
namespace {

using namespace addin::win32;

class PropPageForm : public PageTest {
protected:
    PropPageForm() {
        parent = CreateWindowExW(0, L"STATIC", L"frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 500,
                                 400, nullptr, nullptr, nullptr, nullptr);
        page = std::make_unique<addin::TZork1cPropPage>(form);
        page->OnModified = [this] { ++modifications; };
        form.OnUserChange = [this] { page->Modified(); };
    }
    ~PropPageForm() override {
        form.DestroyWindows();
        DestroyWindow(parent);
    }

    void Show() {
        RECT rect{10, 20, 10 + FormWidth, 20 + FormHeight};
        ASSERT_TRUE(form.CreateWindows(parent, rect));
    }
    HWND Item(int id) const {
        if (id == IdImage3 || id == IdPanel2)
            return GetDlgItem(GetDlgItem(form.Window(), IdPanel1), id);
        return GetDlgItem(form.Window(), id);
    }
    // A control's rectangle in its parent's client area.
    RECT Place(int id) const {
        HWND control = Item(id);
        RECT rect;
        GetWindowRect(control, &rect);
        MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    LOGFONTW Font(int id) const {
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Item(id), WM_GETFONT, 0, 0)), sizeof font, &font);
        return font;
    }
    // Text and background colours the form gives a control to paint with.
    std::pair<COLORREF, COLORREF> Colors(int id) const {
        HDC dc = CreateCompatibleDC(nullptr);
        SendMessageW(form.Window(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(Item(id)));
        std::pair colors{GetTextColor(dc), GetBkColor(dc)};
        DeleteDC(dc);
        return colors;
    }
    // A pixel of a panel as it paints itself.
    COLORREF PanelPixel(int id, int x, int y) const {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        RECT rect;
        GetClientRect(Item(id), &rect);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, rect.right, rect.bottom);
        HGDIOBJ old = SelectObject(dc, bitmap);
        SendMessageW(Item(id), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        COLORREF pixel = GetPixel(dc, x, y);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        return pixel;
    }
    std::wstring Text(int id) const {
        wchar_t text[256] = {};
        GetWindowTextW(Item(id), text, 256);
        return text;
    }

    HWND parent = nullptr;
    TPropPageForm form;
};

TEST_F(PropPageForm, EveryControlStandsWhereTheFormPutsIt) {
    FilledPage();
    Show();
    RECT client;
    GetClientRect(form.Window(), &client);
    EXPECT_EQ(client.right, 399);
    EXPECT_EQ(client.bottom, 283);
    EXPECT_FALSE(GetWindowLongW(form.Window(), GWL_STYLE) & (WS_BORDER | WS_CAPTION | WS_THICKFRAME));
    struct Case {
        int id;
        RECT at; // right and bottom 0: the label sizes itself
    };
    for (Case c : {Case{IdStaticText1, {4, 16, 393, 36}},
                   {IdPanel1, {4, 48, 149, 201}},
                   {IdImage3, {8, 8, 137, 121}},
                   {IdPanel2, {8, 128, 137, 145}},
                   {IdBevel1, {152, 48, 393, 201}},
                   {IdLabel1, {168, 56, 0, 0}},
                   {IdConnectLabel, {168, 103, 0, 0}},
                   {IdConnectButton, {168, 120, 377, 141}},
                   {IdLabel2, {168, 151, 0, 0}},
                   {IdDirEdit, {168, 168, 353, 189}},
                   {IdFolderButton, {353, 168, 376, 190}},
                   {IdEnabledCheckBox, {6, 200, 151, 225}},
                   {IdAppPath, {8, 248, 393, 261}}}) {
        SCOPED_TRACE(c.id);
        RECT at = Place(c.id);
        EXPECT_EQ(at.left, c.at.left);
        EXPECT_EQ(at.top, c.at.top);
        if (c.at.right) {
            EXPECT_EQ(at.right, c.at.right);
            EXPECT_EQ(at.bottom, c.at.bottom);
        }
    }
    RECT combo = Place(IdPortCombo);
    EXPECT_EQ(std::tuple(combo.left, combo.top, combo.right - combo.left), std::tuple(168, 72, 208));
    EXPECT_TRUE(GetWindowLongW(Item(IdPortCombo), GWL_STYLE) & CBS_DROPDOWNLIST) << "no free text";
}

TEST_F(PropPageForm, TheTextsFontsAndColoursOfTheControls) {
    tracelog::ComponentVersion = "1.0.0.1";
    page = std::make_unique<addin::TZork1cPropPage>(form);
    FilledPage();
    Show();
    EXPECT_EQ(Text(IdStaticText1), L"Страница свойств компоненты");
    EXPECT_EQ(Text(IdLabel1), L"COM-порт:");
    EXPECT_EQ(Text(IdConnectButton), L"Проверить связь");
    EXPECT_EQ(Text(IdLabel2), L"Путь к базам данных для чека:");
    EXPECT_EQ(Text(IdEnabledCheckBox), L"Компонента включена");
    EXPECT_EQ(Text(IdAppPath), L"Версия компоненты 1.0.0.1");
    EXPECT_EQ(Text(IdConnectLabel), std::wstring(15, L' '));
    wchar_t caption[64] = {};
    GetWindowTextW(form.Window(), caption, 64);
    EXPECT_EQ(std::wstring(caption), L"Кассовая машина ЗОР-100(М)");

    struct FontCase {
        int id;
        const wchar_t* face;
        LONG height;
        LONG weight;
    };
    for (FontCase c : {FontCase{IdLabel1, L"MS Sans Serif", -11, FW_NORMAL},
                       {IdPortCombo, L"MS Sans Serif", -11, FW_NORMAL},
                       {IdEnabledCheckBox, L"MS Sans Serif", -11, FW_NORMAL},
                       {IdStaticText1, L"MS Sans Serif", -13, FW_BOLD},
                       {IdAppPath, L"MS Sans Serif", -11, FW_BOLD},
                       {IdConnectLabel, L"Times New Roman", -12, FW_NORMAL}}) {
        SCOPED_TRACE(c.id);
        LOGFONTW font = Font(c.id);
        EXPECT_EQ(std::wstring(font.lfFaceName), c.face);
        EXPECT_EQ(font.lfHeight, c.height);
        EXPECT_EQ(font.lfWeight, c.weight);
    }
    EXPECT_EQ(Font(IdConnectLabel).lfCharSet, RUSSIAN_CHARSET);

    COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(Colors(IdStaticText1), std::pair(RGB(255, 255, 255), RGB(128, 128, 128)));
    EXPECT_EQ(Colors(IdEnabledCheckBox), std::pair(RGB(0, 0, 0), face));
    EXPECT_EQ(Colors(IdConnectLabel), std::pair(GetSysColor(COLOR_WINDOWTEXT), face));
    EXPECT_EQ(PanelPixel(IdPanel2, 3, 3), RGB(0, 0, 128));
    EXPECT_EQ(PanelPixel(IdPanel1, 4, 124), GetSysColor(COLOR_ACTIVEBORDER));
    EXPECT_EQ(PanelPixel(IdBevel1, 100, 100), face);
}

TEST_F(PropPageForm, TheConnectionLabelTakesTheTestsColour) {
    FilledPage();
    Show();
    struct Case {
        addin::TColor color;
        COLORREF expected;
    };
    for (Case c : {Case{addin::clGreen, RGB(0, 128, 0)},
                   {addin::clRed, RGB(255, 0, 0)},
                   {addin::clBtnFace, GetSysColor(COLOR_BTNFACE)}}) {
        form.SetConnectLabel("Связь установлена"_cp, c.color);
        EXPECT_EQ(Colors(IdConnectLabel).first, c.expected);
    }
    RECT label = Place(IdConnectLabel);
    EXPECT_GT(label.right - label.left, 40) << "the label grows with its text";
}

TEST_F(PropPageForm, TabOrderRunsFromTheCheckBoxToTheTestButton) {
    FilledPage();
    Show();
    std::vector<int> children;
    for (HWND child = GetWindow(form.Window(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(GetDlgCtrlID(child));
    ASSERT_GE(children.size(), 6u);
    EXPECT_EQ(std::vector<int>(children.begin(), children.begin() + 6),
              (std::vector<int>{IdEnabledCheckBox, IdPanel1, IdStaticText1, IdPortCombo, IdDirEdit,
                                IdConnectButton}));
    std::vector<int> stops;
    HWND stop = Item(IdEnabledCheckBox);
    for (int i = 0; i < 5; ++i, stop = GetNextDlgTabItem(form.Window(), stop, FALSE))
        stops.push_back(GetDlgCtrlID(stop));
    EXPECT_EQ(stops, (std::vector<int>{IdEnabledCheckBox, IdPortCombo, IdDirEdit, IdConnectButton,
                                       IdEnabledCheckBox}));
}

TEST_F(PropPageForm, ThePicturesAreTheLibrarysOwn) {
    FilledPage();
    Show();
    BITMAP picture{};
    auto registers = reinterpret_cast<HBITMAP>(SendMessageW(Item(IdImage3), STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_TRUE(registers);
    GetObjectW(registers, sizeof picture, &picture);
    EXPECT_EQ(std::tuple(picture.bmWidth, picture.bmHeight), std::tuple(129L, 113L));
    auto folder = reinterpret_cast<HBITMAP>(SendMessageW(Item(IdFolderButton), BM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_TRUE(folder);
    GetObjectW(folder, sizeof picture, &picture);
    EXPECT_EQ(std::tuple(picture.bmWidth, picture.bmHeight), std::tuple(16L, 16L));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, folder);
    EXPECT_EQ(GetPixel(dc, 0, 15), GetSysColor(COLOR_BTNFACE)) << "the background takes the button's face";
    SelectObject(dc, old);
    DeleteDC(dc);
}

TEST_F(PropPageForm, AFillBeforeTheWindowsExistIsShownByThem) {
    settings.Set("IsEnabled", "1");
    settings.Set("PortNumber", "COM7");
    settings.Set("PathToDBF", "C:\\Чеки\\"_cp);
    FilledPage();
    Show();
    EXPECT_EQ(SendMessageW(Item(IdEnabledCheckBox), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(Item(IdPortCombo), CB_GETCOUNT, 0, 0), 99);
    EXPECT_EQ(SendMessageW(Item(IdPortCombo), CB_GETCURSEL, 0, 0), 6);
    EXPECT_EQ(Text(IdDirEdit), L"C:\\Чеки\\");
    for (int id : {IdPortCombo, IdDirEdit, IdFolderButton, IdConnectButton})
        EXPECT_FALSE(IsWindowEnabled(Item(id))) << id;
    EXPECT_TRUE(IsWindowEnabled(Item(IdEnabledCheckBox)));
    EXPECT_EQ(modifications, 0) << "showing is no change";

    // Hidden and shown again, the windows come back with what the user had changed.
    SendMessageW(Item(IdEnabledCheckBox), BM_CLICK, 0, 0);
    form.DestroyWindows();
    EXPECT_FALSE(form.Checked());
    Show();
    EXPECT_EQ(SendMessageW(Item(IdEnabledCheckBox), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(PropPageForm, EachKindOfUserChangeMarksThePageAndTheProgramsOwnDoNot) {
    FilledPage();
    Show();
    EXPECT_EQ(modifications, 0);

    SendMessageW(Item(IdEnabledCheckBox), BM_CLICK, 0, 0);
    EXPECT_EQ(modifications, 1);
    EXPECT_TRUE(form.Checked());

    SendMessageW(Item(IdPortCombo), CB_SETCURSEL, 4, 0);
    SendMessageW(form.Window(), WM_COMMAND, MAKEWPARAM(IdPortCombo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Item(IdPortCombo)));
    EXPECT_EQ(modifications, 2);
    EXPECT_EQ(form.PortIndex(), 4);

    SetWindowTextW(Item(IdDirEdit), L"D:\\чеки");
    EXPECT_EQ(modifications, 3);
    EXPECT_EQ(form.DirText(), "D:\\чеки"_cp);

    ASSERT_EQ(page->UpdateObject(), host::HR_S_OK);
    EXPECT_EQ(settings.Get("IsEnabled"), "1");
    EXPECT_EQ(settings.Get("PortNumber"), "COM5");
    EXPECT_EQ(settings.Get("PathToDBF"), "D:\\чеки"_cp);

    int before = modifications;
    page->UpdatePropertyPage();
    form.SetDirText("E:\\"_cp);
    EXPECT_EQ(modifications, before) << "filling and the program's own edits report nothing";
}

} // namespace
} // namespace proppagetest
