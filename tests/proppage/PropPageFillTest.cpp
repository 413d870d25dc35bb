// Making, filling and applying the page: the port list, the labels, the enabled-state rule and the
// settings it reads and writes.
#include "PageFixture.h"

namespace proppagetest {
namespace {

// Drives the page against a fake view and a settings file: Page() gives the page, FilledPage()
// also loads the settings into the view, and UpdateObject writes the view back. Stored values
// therefore have to be set before the fill. A case that changes the view's fields directly calls
// Modified itself, while ClickCheckBox goes through the page's own reporting. The checks then
// compare the view, the dirty mark, the count of reported modifications and the file.
class PropPageFill : public PageTest {};

TEST_F(PropPageFill, CreateListsNinetyNinePortsSelectsTheFirstAndSetsTheTexts) {
    // Set before the first Page(), because the version text is composed when the page is made.
    tracelog::ComponentVersion = "1.0.3.25";
    Page();
    ASSERT_EQ(view.ports.size(), 99u);
    EXPECT_EQ(view.ports.front(), "COM1");
    // Entry i is COM followed by i + 1, without leading zeros, so index 9 is the first name with
    // two digits.
    EXPECT_EQ(view.ports[9], "COM10");
    EXPECT_EQ(view.ports.back(), "COM99");
    EXPECT_EQ(view.portIndex, 0);
    EXPECT_EQ(view.caption, "Кассовая машина ЗОР-100(М)"_cp);
    EXPECT_EQ(view.appPath, "Версия компоненты 1.0.3.25"_cp);
    EXPECT_EQ(view.LastLabel(), (Label{std::string(15, ' '), addin::clWindowText}));
    EXPECT_FALSE(Page().IsDirty());
    EXPECT_FALSE(settings.Exists()) << "making the page writes nothing";
}

TEST_F(PropPageFill, WithoutAVersionOnlyTheLabelsWordsRemain) {
    Page();
    EXPECT_EQ(view.appPath, "Версия компоненты "_cp);
}

TEST_F(PropPageFill, NoSettingsFileShowsTheDefaultsWithThePortControlsEnabled) {
    FilledPage();
    EXPECT_FALSE(view.checked);
    EXPECT_EQ(view.portIndex, 0);
    EXPECT_EQ(view.dirText, "/data/NQ/rovoru");
    EXPECT_TRUE(view.portControlsEnabled);
    EXPECT_TRUE(view.checkBoxEnabled);
    EXPECT_EQ(view.dirRepaints, 1);
    // Filling sets the check box, the list and the edit, yet none of that may reach the dirty mark
    // or the modification count, or an untouched page would offer to apply.
    EXPECT_FALSE(page->IsDirty()) << "filling is no change of the user's";
    EXPECT_EQ(modifications, 0);
}

TEST_F(PropPageFill, PortEntriesMatchWithoutRegardToCase) {
    struct Case {
        const char* stored;
        int32_t index;
    };
    // Only the first element names its type; the element type of the list is deduced from it.
    // Index -1 means that no entry is selected. Entries are compared as text and not as numbers,
    // so COM05 and 5 miss although they hold the number of COM5.
    for (Case c : {Case{"COM5", 4},
                   {"com5", 4},
                   {"Com99", 98},
                   {"COM1", 0},
                   {"COM100", -1},
                   {"COM05", -1},
                   {"", -1},
                   {" COM5 ", 4}, // the file drops the blanks around a value
                   {"5", -1}}) {
        SCOPED_TRACE(c.stored);
        settings.Set("PortNumber", c.stored);
        // The same page is filled again in every round, so a miss must also clear the selection
        // that the round before left.
        EXPECT_EQ(Page().UpdatePropertyPage(), host::HR_S_OK);
        EXPECT_EQ(view.portIndex, c.index);
    }
}

TEST_F(PropPageFill, ApplyWritesTheSelectedEntryInTheListsSpelling) {
    settings.Set("PortNumber", "com5");
    FilledPage();
    // Applies without any change by the user: all three values are written all the same, the
    // defaults included, and com5 becomes the entry's own COM5.
    EXPECT_EQ(page->UpdateObject(), host::HR_S_OK);
    EXPECT_EQ(settings.Get("PortNumber"), "COM5");
    EXPECT_EQ(settings.Get("IsEnabled"), "0");
    EXPECT_EQ(settings.Get("PathToDBF"), "/data/NQ/rovoru");
}

TEST_F(PropPageFill, APortOutsideTheListIsAppliedAsAnEmptyText) {
    settings.Set("PortNumber", "COM100");
    FilledPage();
    EXPECT_EQ(page->UpdateObject(), host::HR_S_OK);
    // With no entry selected there is no text to write, so the stored COM100 is replaced by an
    // empty value.
    EXPECT_EQ(settings.Get("PortNumber"), "");
}

TEST_F(PropPageFill, TheFolderTextIsShownAsTheFileReadsItAndWrittenUnchanged) {
    // Reading drops the outer blanks and the quotes around the folder. Writing goes the other way
    // without edits, so the final backslash of the second folder has to survive.
    settings.Set("PathToDBF", "  \"D:\\Чеки\" "_cp);
    FilledPage();
    EXPECT_EQ(view.dirText, "D:\\Чеки"_cp);
    view.dirText = "E:\\другие\\"_cp;
    page->Modified();
    EXPECT_EQ(page->UpdateObject(), host::HR_S_OK);
    EXPECT_EQ(settings.Get("PathToDBF"), "E:\\другие\\"_cp);
}

TEST_F(PropPageFill, TheEnabledStateFollowsTheCheckBoxOnlyWhenFilledOrApplied) {
    settings.Set("IsEnabled", "1");
    FilledPage();
    EXPECT_TRUE(view.checked);
    EXPECT_FALSE(view.portControlsEnabled);
    // The check box stays usable while the port controls are disabled; otherwise nobody could
    // untick it again.
    EXPECT_TRUE(view.checkBoxEnabled);

    ClickCheckBox();
    EXPECT_FALSE(view.checked);
    EXPECT_FALSE(view.portControlsEnabled) << "a click alone does not enable them";
    EXPECT_TRUE(page->IsDirty());
    EXPECT_EQ(modifications, 1);

    EXPECT_EQ(page->UpdateObject(), host::HR_S_OK);
    EXPECT_TRUE(view.portControlsEnabled);
    EXPECT_EQ(settings.Get("IsEnabled"), "0");
    EXPECT_FALSE(page->IsDirty()) << "applying clears the mark";

    // The same rule in the other direction: ticking leaves the controls enabled until the apply
    // succeeds.
    ClickCheckBox();
    EXPECT_TRUE(view.portControlsEnabled);
    EXPECT_EQ(page->UpdateObject(), host::HR_S_OK);
    EXPECT_FALSE(view.portControlsEnabled);
    EXPECT_EQ(settings.Get("IsEnabled"), "1");
}

TEST_F(PropPageFill, AnyNonZeroIsEnabledTicksTheBoxAndANonNumberReadsAsClear) {
    // The value is read as a number and compared with zero: -3 ticks the box, while abc yields no
    // number and counts as 0.
    for (auto [stored, ticked] : {std::pair{"1", true}, {"-3", true}, {"0", false}, {"abc", false}}) {
        SCOPED_TRACE(stored);
        settings.Set("IsEnabled", stored);
        Page().UpdatePropertyPage();
        EXPECT_EQ(view.checked, ticked);
        EXPECT_EQ(view.portControlsEnabled, !ticked);
    }
}

TEST_F(PropPageFill, ARefusedWriteAnswersEFailAndKeepsThePageChanged) {
    FilledPage();
    ClickCheckBox();
    // From here on writes to the settings fail, until Install below brings them back.
    settings.Refuse();
    EXPECT_EQ(page->UpdateObject(), host::HR_E_FAIL);
    EXPECT_TRUE(page->IsDirty());
    EXPECT_TRUE(view.portControlsEnabled) << "the rule waits for an apply that worked";
    settings.Install();
    // No second click is needed: the refused apply kept both the tick and the dirty mark, so the
    // same page can simply be applied again.
    EXPECT_EQ(page->UpdateObject(), host::HR_S_OK);
    EXPECT_FALSE(page->IsDirty());
    EXPECT_EQ(settings.Get("IsEnabled"), "1");
}

// Every value is checked before the first is written: a folder text that the settings file refuses
// writes none of the three, though the switch and the port come first.
TEST_F(PropPageFill, AValueTheFileRefusesWritesNothingAndKeepsThePageChanged) {
    settings.Set("PortNumber", "COM2");
    FilledPage();
    std::string before;
    // The file's bytes are kept as a whole, so a partial write to any of the three values would
    // show.
    ASSERT_TRUE(platform::ReadWholeFile(settings.path, before));
    // A line feed, a carriage return and a zero byte. The last string needs its length: D, colon,
    // backslash, a, zero byte and b make 6 characters, and without the 6 it would end before the
    // zero.
    for (const std::string& folder :
         {std::string("D:\\a\nb"), std::string("D:\\a\rb"), std::string("D:\\a\0b", 6)}) {
        // The switch and the port are valid here and differ from the stored ones, so if either
        // were written before the folder is refused, the file would change.
        view.checked = true;
        view.portIndex = 4;
        view.dirText = folder;
        page->Modified();
        EXPECT_EQ(page->UpdateObject(), host::HR_E_FAIL);
        EXPECT_TRUE(page->IsDirty());
        std::string after;
        ASSERT_TRUE(platform::ReadWholeFile(settings.path, after));
        EXPECT_EQ(after, before) << "nothing written";
    }
    // Only the folder is replaced; the tick and COM5 are still in the view and now go through with
    // it.
    view.dirText = "D:\\b";
    EXPECT_EQ(page->UpdateObject(), host::HR_S_OK);
    EXPECT_EQ(settings.Get("IsEnabled"), "1");
    EXPECT_EQ(settings.Get("PortNumber"), "COM5");
    EXPECT_EQ(settings.Get("PathToDBF"), "D:\\b");
}

TEST_F(PropPageFill, WithoutSettingsThePageShowsDefaultsDisabledAndApplyChangesNothing) {
    // Takes the settings away before the page is filled, as when no main object is running.
    addin::ResetSettings();
    FilledPage();
    EXPECT_FALSE(view.checked);
    EXPECT_EQ(view.portIndex, 0);
    EXPECT_EQ(view.dirText, "/data/NQ/rovoru");
    EXPECT_FALSE(view.portControlsEnabled);
    EXPECT_FALSE(view.checkBoxEnabled);
    EXPECT_EQ(view.LastLabel(), (Label{"Компонента не запущена"_cp, addin::clRed}));
    page->Modified();
    // Success although nothing is written: without settings there is nowhere to write to, and the
    // dirty mark is cleared all the same.
    EXPECT_EQ(page->UpdateObject(), host::HR_S_OK);
    EXPECT_FALSE(settings.Exists());
    EXPECT_FALSE(page->IsDirty()) << "nothing is left to apply";
    EXPECT_FALSE(view.portControlsEnabled);

    // A main object starts later: the next fill sees its settings.
    settings.Install();
    settings.Set("IsEnabled", "1");
    // The same page is filled again; it has to look for the settings at each fill and not keep the
    // earlier answer.
    FilledPage();
    EXPECT_TRUE(view.checked);
    EXPECT_TRUE(view.checkBoxEnabled);
}

} // namespace
} // namespace proppagetest
