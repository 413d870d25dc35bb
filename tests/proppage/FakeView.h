#pragma once
// A view of the property page without a window: the controls' state, what the page did to them and
// a folder chooser that answers as the test says.
#include "addin/PropPageView.h"

#include <optional>
#include <string>
#include <vector>

namespace proppagetest {

struct Label {
    std::string text;
    addin::TColor color;
    bool operator==(const Label&) const = default;
};

class FakeView : public addin::IPropPageView {
public:
    void SetCaption(const std::string& Text) override { caption = Text; }
    void SetAppPath(const std::string& Text) override { appPath = Text; }
    void SetPortItems(const std::vector<std::string>& Items) override { ports = Items; }
    int32_t PortIndex() const override { return portIndex; }
    void SetPortIndex(int32_t Index) override { portIndex = Index; }
    bool Checked() const override { return checked; }
    void SetChecked(bool Checked) override { checked = Checked; }
    void SetCheckBoxEnabled(bool Enabled) override { checkBoxEnabled = Enabled; }
    std::string DirText() const override { return dirText; }
    void SetDirText(const std::string& Text) override { dirText = Text; }
    void RepaintDirEdit() override { ++dirRepaints; }
    void SetPortControlsEnabled(bool Enabled) override { portControlsEnabled = Enabled; }
    void SetConnectLabel(const std::string& Text, addin::TColor Color) override {
        labels.push_back({Text, Color});
    }
    bool ChooseFolder(std::string& Folder) override {
        chooserStartedOn.push_back(Folder);
        if (!chooserAnswer)
            return false;
        Folder = *chooserAnswer;
        return true;
    }
    uintptr_t OwnerWindow() const override { return 0; }

    Label LastLabel() const { return labels.empty() ? Label{} : labels.back(); }

    std::string caption, appPath, dirText;
    std::vector<std::string> ports;
    int32_t portIndex = -2; // neither an entry nor "none" until the page sets it
    bool checked = false;
    bool checkBoxEnabled = true;
    bool portControlsEnabled = false; // disabled in the form's initial state
    int dirRepaints = 0;
    std::vector<Label> labels;
    std::optional<std::string> chooserAnswer; // empty: the user cancels
    std::vector<std::string> chooserStartedOn;
};

} // namespace proppagetest
