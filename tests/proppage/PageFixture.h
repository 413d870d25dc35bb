#pragma once
// A property page over a fake view and settings in memory, with the driver's process-wide state as
// at load, a virtual clock and the message boxes the page shows.
#include "FakeView.h"
#include "MemorySettings.h"
#include "addin/PropPage.h"
#include "addin/PropPageSettings.h"
#include "driver/DriverState.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "tracelog/ComponentVersion.h"
#include "tracelog/TraceLog.h"

#include <gtest/gtest.h>
#include <memory>

namespace proppagetest {

using namespace platform::literals;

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
        addin::InstallPageSettingsSource([this] { return haveSettings ? &settings : nullptr; });
        platform::InstallMessageBoxHook(
            [this](const std::string& text, const std::string& caption, uint32_t flags) {
                boxes.push_back({text, caption, flags});
                return int(platform::IDOK);
            });
    }
    ~PageTest() override {
        addin::InstallPageSettingsSource(nullptr);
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
    MemorySettings settings;
    bool haveSettings = true;
    std::vector<Box> boxes;
    int modifications = 0;
    std::unique_ptr<addin::TZork1cPropPage> page;
};

} // namespace proppagetest
