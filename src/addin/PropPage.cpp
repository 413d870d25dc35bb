/*
 * Fills the property page's controls from the process-wide settings, writes them back, and tests
 * the connection to the register. UpdatePropertyPage and UpdateObject fetch the settings pointer
 * anew on each call, so a page made before the settings exist starts working once they do. The
 * control values live in the view; the page adds one flag for unapplied changes and one for the
 * not-started label. With settings present, both calls end by enabling the port controls only
 * while the check box is off.
 */
#include "addin/PropPage.h"

#include "addin/Settings.h"
#include "driver/Models.h"
#include "driver/ZOR100KClass.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "tracelog/ComponentVersion.h"
#include "tracelog/TraceLog.h"

#include <exception>
#include <memory>

namespace addin {

using namespace platform::literals;

namespace {

constexpr int32_t PortCount = 99;
const std::string InitialConnectLabel(15, ' ');

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    // Folds ASCII letters only, independent of the locale, so "com7" equals "COM7".
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// Zero-based place in the port list: "com3" gives 2. A name outside COM1..COM99, such as "COM100",
// gives -1, which the view takes as no selection.
int32_t PortIndexOf(const std::string& name) {
    const std::vector<std::string> names = TZork1cPropPage::PortNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (SameTextIgnoringCase(names[i], name))
            return int32_t(i);
    return -1;
}

bool EndsWithDelim(const std::string& path) {
    return !path.empty() && path.back() == platform::PathDelim;
}

} // namespace

TZork1cPropPage::TZork1cPropPage(IPropPageView& View) : view_(View) {
    view_.SetPortItems(PortNames());
    view_.SetPortIndex(0);
    view_.SetConnectLabel(InitialConnectLabel, clWindowText);
    view_.SetAppPath("Версия компоненты "_cp + tracelog::ComponentVersion);
    view_.SetCaption("Кассовая машина ЗОР-100(М)"_cp);
}

std::vector<std::string> TZork1cPropPage::PortNames() {
    std::vector<std::string> names;
    for (int32_t n = 1; n <= PortCount; ++n)
        names.push_back("COM" + std::to_string(n));
    return names;
}

host::HResult TZork1cPropPage::UpdatePropertyPage() {
    TSettingsFile* settings = Settings.get();
    if (!settings) {
        // No main object has started: show the defaults, but offer nothing to change.
        view_.SetChecked(false);
        view_.SetPortIndex(0);
        view_.SetDirText(tracelog::DataFolder);
        view_.SetCheckBoxEnabled(false);
        view_.SetPortControlsEnabled(false);
        view_.SetConnectLabel("Компонента не запущена"_cp, clRed);
        notStarted_ = true;
        view_.RepaintDirEdit();
        return host::HR_S_OK;
    }
    try {
        view_.SetChecked(settings->ReadInteger(SettingsKey::IsEnabled, 0) != 0);
        view_.SetPortIndex(PortIndexOf(settings->ReadString(SettingsKey::PortNumber, DefaultPortText)));
        view_.SetDirText(settings->ReadString(SettingsKey::PathToDBF, tracelog::DataFolder));
        view_.SetCheckBoxEnabled(true);
        // The label is blanked only if it still says that nothing has started, so refilling the
        // page does not wipe the result of a connection test.
        if (notStarted_)
            view_.SetConnectLabel(InitialConnectLabel, clWindowText);
        notStarted_ = false;
        ApplyEnabledRule();
        view_.RepaintDirEdit();
    } catch (const std::exception&) {
        return host::HR_E_FAIL;
    }
    return host::HR_S_OK;
}

host::HResult TZork1cPropPage::UpdateObject() {
    TSettingsFile* settings = Settings.get();
    if (!settings) {
        // Nothing to write to; the user's changes are taken as done with.
        dirty_ = false;
        return host::HR_S_OK;
    }
    try {
        // A value the file refuses writes none of the three.
        int32_t index = view_.PortIndex();
        // Index 4 is stored as "COM5" and no selection (-1) as an empty text; the range test also
        // keeps the subscript inside the list.
        settings->WriteStrings(
            {{SettingsKey::IsEnabled, view_.Checked() ? "1" : "0"},
             {SettingsKey::PortNumber, index >= 0 && index < PortCount ? PortNames()[index] : ""},
             {SettingsKey::PathToDBF, view_.DirText()}});
    } catch (const std::exception&) {
        // The page stays changed, so the user can apply again.
        return host::HR_E_FAIL;
    }
    ApplyEnabledRule();
    // Reached only when all three writes succeeded.
    dirty_ = false;
    return host::HR_S_OK;
}

void TZork1cPropPage::ApplyEnabledRule() {
    view_.SetPortControlsEnabled(!view_.Checked());
}

void TZork1cPropPage::FolderButtonClick() {
    std::string folder = view_.DirText();
    // The chooser gets the folder without its trailing delimiter; a confirmed folder gets one
    // again below.
    if (EndsWithDelim(folder))
        folder.pop_back();
    if (!view_.ChooseFolder(folder))
        return;
    // A chosen folder may already end in the delimiter, as a drive root does, so one is added only
    // where it is absent.
    if (!folder.empty() && !EndsWithDelim(folder))
        folder += platform::PathDelim;
    view_.SetDirText(folder);
    // Switched and switched back as two clicks would, so the host offers Apply even for the same
    // folder.
    bool checked = view_.Checked();
    view_.SetChecked(!checked);
    Modified();
    view_.SetChecked(checked);
    Modified();
}

void TZork1cPropPage::Modified() {
    dirty_ = true;
    // Calling an empty std::function would throw, so a page without a listener only sets its flag.
    if (OnModified)
        OnModified();
}

void TZork1cPropPage::ConnectButtonClick() {
    // Clears the previous outcome first, so it is not on show while the new test runs.
    view_.SetConnectLabel("", clBtnFace);
    TestConnection();
}

void TZork1cPropPage::TestConnection() {
    // The test uses a driver of its own, freed on return, and the port selected on the page, which
    // need not have been applied yet.
    auto driver = std::make_unique<driver::TZOR100K>();
    std::string failure;
    bool connected = false;
    try {
        driver->Disconnect();
        // List indexes start at 0 and port numbers at 1: index 0 is COM1.
        driver->PortNumber = view_.PortIndex() + 1;
        connected = driver->Connect();
        // An unsupported model still counts as connected: it gets a red label but no message box.
        if (connected && driver::SupportedModels.contains(driver->ModelType))
            view_.SetConnectLabel("Связь установлена"_cp, clGreen);
        else if (connected)
            view_.SetConnectLabel(driver::ErrorTexts[3], clRed);
        else
            driver->GetLastErrorText(failure);
    } catch (const std::exception& e) {
        // The exception may come after Connect succeeded, so the flag is reset to make the failure
        // branch below run.
        connected = false;
        failure = e.what();
    }
    if (!connected) {
        platform::ShowMessageBox(view_.OwnerWindow(), failure, "Информация"_cp,
                                 platform::BoxStyle::Ok | platform::BoxStyle::IconInformation);
        view_.SetConnectLabel("Связь не установлена"_cp, clRed);
    }
    try {
        driver->Disconnect();
    } catch (const std::exception&) {
        // The port is closed as far as the system lets it be; the label already tells the outcome.
    }
}

} // namespace addin
