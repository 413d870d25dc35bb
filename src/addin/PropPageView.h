#pragma once
// The controls of the property page as its logic sees them. The view keeps their state whether or
// not a window shows it: the host fills the page before it shows it.
#include <cstdint>
#include <string>
#include <vector>

namespace addin {

// Colours as the form holds them: 0x00BBGGRR, or a system colour with the high bit set.
using TColor = uint32_t;
constexpr TColor clSystemColor = 0x80000000;
constexpr TColor clBtnFace = clSystemColor | 15;   // the system's button face (COLOR_BTNFACE)
constexpr TColor clWindowText = clSystemColor | 8; // the system's window text (COLOR_WINDOWTEXT)
constexpr TColor clGreen = 0x008000;
constexpr TColor clRed = 0x0000FF;

class IPropPageView {
public:
    virtual ~IPropPageView() = default;

    virtual void SetCaption(const std::string& Text) = 0;
    virtual void SetAppPath(const std::string& Text) = 0;

    virtual void SetPortItems(const std::vector<std::string>& Items) = 0;
    // -1: no entry selected.
    virtual int32_t PortIndex() const = 0;
    virtual void SetPortIndex(int32_t Index) = 0;

    virtual bool Checked() const = 0;
    // Sets the check box as the program does, without reporting a change.
    virtual void SetChecked(bool Checked) = 0;
    virtual void SetCheckBoxEnabled(bool Enabled) = 0;

    virtual std::string DirText() const = 0;
    virtual void SetDirText(const std::string& Text) = 0;
    virtual void RepaintDirEdit() = 0;

    // PortCombo, DirEdit, FolderButton and ConnectButton together.
    virtual void SetPortControlsEnabled(bool Enabled) = 0;

    // Text and font colour of ConnectLabel, repainted at once.
    virtual void SetConnectLabel(const std::string& Text, TColor Color) = 0;

    // The modal folder chooser started on Folder; true with the chosen folder in Folder when the
    // user confirms, false (Folder untouched) when the user cancels.
    virtual bool ChooseFolder(std::string& Folder) = 0;

    // The window that owns the page's message boxes (0 without a window).
    virtual uintptr_t OwnerWindow() const = 0;
};

} // namespace addin
