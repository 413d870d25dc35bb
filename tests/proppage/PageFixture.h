#pragma once
// A property page over a fake view and a settings file of its own, with the driver's process-wide
// state as at load, a virtual clock and the message boxes the page shows.
#include "FakeView.h"
#include "addin/PropPage.h"
#include "addin/Settings.h"
#include "common/TempFolder.h"
#include "driver/DriverState.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/ProfileFile.h"
#include "platform/Text.h"
#include "tracelog/ComponentVersion.h"
#include "tracelog/TraceLog.h"

#include <gtest/gtest.h>
#include <memory>

namespace proppagetest {

using namespace platform::literals;

// The process-wide settings on "rovoru.ini" in a folder of the test's own.
class PageSettingsFile {
public:
    PageSettingsFile() { Install(); }
    ~PageSettingsFile() { addin::ResetSettings(); }

    void Install() { addin::Settings = std::make_unique<addin::TSettingsFile>(path); }
    // Settings on a file whose folder is missing: every write is refused.
    void Refuse() {
        addin::Settings = std::make_unique<addin::TSettingsFile>(
            temp / ("missing" + std::string(1, platform::PathDelim) + "rovoru.ini"));
    }

    void Set(const std::string& key, const std::string& value) {
        ASSERT_TRUE(platform::WriteProfileValue(path, Section(), key, value));
    }
    // "<missing>" for a key that the file does not hold.
    std::string Get(const std::string& key) const {
        return platform::ReadProfileValue(path, Section(), key, "<missing>");
    }
    bool Exists() const { return platform::FileExists(path); }

    testsupport::TempFolder temp;
    const std::string path = temp / "rovoru.ini";

private:
    static std::string Section() { return "Общие"_cp; }
};

struct Box {
    std::string text, caption;
    uint32_t flags;
};

class PageTest : public ::testing::Test {
protected:
    PageTest() {
        driver::ResetDriverState();
        tracelog::ResetTraceState();
        tracelog::DataFolder = "/data/NQ/rovoru";
        platform::InstallMessageBoxHook(
            [this](const std::string& text, const std::string& caption, uint32_t flags) {
                boxes.push_back({text, caption, flags});
                return int(platform::BoxAnswer::Ok);
            });
    }
    ~PageTest() override {
        tracelog::ResetTraceState();
        driver::ResetDriverState();
    }

    // The page as the host makes it and fills it.
    addin::TZork1cPropPage& Page() {
        if (!page) {
            page = std::make_unique<addin::TZork1cPropPage>(view);
            page->OnModified = [this] { ++modifications; };
        }
        return *page;
    }
    addin::TZork1cPropPage& FilledPage() {
        EXPECT_EQ(Page().UpdatePropertyPage(), host::HR_S_OK);
        return *page;
    }
    // A click on the check box as the user makes it.
    void ClickCheckBox() {
        view.checked = !view.checked;
        Page().Modified();
    }

    platform::VirtualClock clock;
    platform::ScopedClock scopedClock{clock};
    FakeView view;
    PageSettingsFile settings;
    std::vector<Box> boxes;
    int modifications = 0;
    std::unique_ptr<addin::TZork1cPropPage> page;
};

} // namespace proppagetest
