#pragma once
// The property page's form: the controls of the page as windows, kept as plain state while no
// window exists, so the host may fill the page before it shows it and after it hid it.
#include "addin/PropPageView.h"

#include <functional>
#include <string>
#include <vector>
// clang-format off
#include <windows.h>
// clang-format on

namespace addin::win32 {

// The form's client size in pixels.
constexpr int FormWidth = 399;
constexpr int FormHeight = 283;

// The controls' identifiers (WM_COMMAND, GetDlgItem on the form or, for the two inside Panel1, on
// the panel).
enum ControlId : int {
    IdEnabledCheckBox = 101,
    IdPanel1,
    IdImage3,
    IdPanel2,
    IdStaticText1,
    IdPortCombo,
    IdDirEdit,
    IdConnectButton,
    IdLabel1,
    IdConnectLabel,
    IdLabel2,
    IdFolderButton,
    IdAppPath,
    IdBevel1,
};

// How one of the form's panels and its bevel frame are painted.
struct PanelLook {
    TColor Background;
    TColor Text;
    HFONT Font;
    UINT Edge; // DrawEdge's edge, 0 for none
    std::wstring Caption;
};

class TPropPageForm : public IPropPageView {
public:
    TPropPageForm();
    ~TPropPageForm() override;
    TPropPageForm(const TPropPageForm&) = delete;
    TPropPageForm& operator=(const TPropPageForm&) = delete;

    // A user's change of a control (check box click, port choice, folder text edit).
    std::function<void()> OnUserChange;
    std::function<void()> OnFolderButton;
    std::function<void()> OnConnectButton;

    // Makes the borderless form as a hidden child of parent at rect, its controls from the state.
    bool CreateWindows(HWND parent, const RECT& rect);
    // Keeps the state and destroys the windows.
    void DestroyWindows();
    HWND Window() const { return form_; }
    const std::string& Caption() const { return caption_; }

    void SetCaption(const std::string& Text) override;
    void SetAppPath(const std::string& Text) override;
    void SetPortItems(const std::vector<std::string>& Items) override;
    int32_t PortIndex() const override { return portIndex_; }
    void SetPortIndex(int32_t Index) override;
    bool Checked() const override { return checked_; }
    void SetChecked(bool Checked) override;
    void SetCheckBoxEnabled(bool Enabled) override;
    std::string DirText() const override { return dirText_; }
    void SetDirText(const std::string& Text) override;
    void RepaintDirEdit() override;
    void SetPortControlsEnabled(bool Enabled) override;
    void SetConnectLabel(const std::string& Text, TColor Color) override;
    bool ChooseFolder(std::string& Folder) override;
    uintptr_t OwnerWindow() const override;

    // The colour a form colour stands for on this system.
    static COLORREF ToColorRef(TColor color);
    TColor ConnectLabelColor() const { return labelColor_; }

private:
    static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void HandleCommand(int id, int code, HWND control);
    LRESULT ControlColor(HDC dc, HWND control);

    void CreateControls();
    HWND Control(int id) const;
    void AutoSizeLabel(HWND label);
    void PushPortItems();
    void PushEnabledStates();

    // State of the controls, whether or not windows show it.
    std::string caption_, appPath_, dirText_, labelText_;
    std::vector<std::string> portItems_;
    int32_t portIndex_ = -1;
    bool checked_ = false;
    bool checkBoxEnabled_ = true;
    bool portControlsEnabled_ = false; // as the form is designed
    TColor labelColor_ = clWindowText;

    HWND parent_ = nullptr;
    HWND form_ = nullptr;
    HWND panel1_ = nullptr;
    // Set while the program itself changes a control, whose notifications are then no user's.
    bool updating_ = false;

    PanelLook panel1Look_, panel2Look_, bevelLook_;
    HFONT formFont_ = nullptr, titleFont_ = nullptr, boldFont_ = nullptr, labelFont_ = nullptr;
    HBRUSH grayBrush_ = nullptr;
    HBITMAP registersPicture_ = nullptr, folderPicture_ = nullptr;
};

} // namespace addin::win32
