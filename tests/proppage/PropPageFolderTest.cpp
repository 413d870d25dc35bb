// The folder button: where the chooser starts, what the edit gets and how the change is reported.
#include "PageFixture.h"
#include "platform/FileSystem.h"

namespace proppagetest {
namespace {

// Puts a folder into the edit, lets the fake chooser give a prepared answer and checks where it
// started, what the edit then holds and what was reported. Folders are written with '|' and pass
// through P, so the cases hold for either system's separator. An empty chooserAnswer stands for a
// cancelled dialog.
class PropPageFolder : public PageTest {
protected:
    // The separator of the system the test runs on, in place of each '|'.
    static std::string P(std::string_view utf8) {
        // Converted first: the result has one byte per character, so replacing single bytes below
        // cannot hit part of another character.
        std::string path = platform::Utf8ToCp1251(utf8);
        for (char& c : path)
            if (c == '|')
                c = platform::PathDelim;
        return path;
    }
};

TEST_F(PropPageFolder, TheChooserStartsWithoutTheFinalSeparatorAndOneIsAppended) {
    struct Case {
        const char* edit;
        const char* startsOn;
        const char* chosen;
        const char* result;
    };
    // Just one final separator is dropped, so C:|base|| starts on C:|base|. One is appended only
    // to an answer that is not empty and does not end in one already.
    for (Case c : {Case{"C:|base|", "C:|base", "C:|other", "C:|other|"},
                   {"C:|base", "C:|base", "C:|other|", "C:|other|"},
                   {"C:|base||", "C:|base|", "D:|", "D:|"},
                   {"|", "", "|", "|"},
                   {"", "", "", ""},
                   {"", "", "E:|чеки", "E:|чеки|"}}) {
        SCOPED_TRACE(c.edit);
        // The same view serves all rounds and collects the starting folders, so it is emptied for
        // the comparison with a single entry.
        view.chooserStartedOn.clear();
        view.dirText = P(c.edit);
        view.chooserAnswer = P(c.chosen);
        Page().FolderButtonClick();
        EXPECT_EQ(view.chooserStartedOn, std::vector<std::string>{P(c.startsOn)});
        EXPECT_EQ(view.dirText, P(c.result));
    }
}

TEST_F(PropPageFolder, ConfirmingTheSameFolderStillMarksThePageChanged) {
    for (bool ticked : {false, true}) {
        SCOPED_TRACE(ticked);
        settings.Set("IsEnabled", std::to_string(int(ticked)));
        settings.Set("PathToDBF", P("C:|base|"));
        FilledPage();
        modifications = 0;
        // Given without the final separator, so the edit ends up with exactly the text it had.
        view.chooserAnswer = P("C:|base");
        page->FolderButtonClick();
        EXPECT_EQ(view.dirText, P("C:|base|"));
        EXPECT_TRUE(page->IsDirty());
        // The check box is switched twice, which leaves its state as it was but counts as two
        // modifications.
        EXPECT_EQ(modifications, 2) << "switched and switched back, each reported";
        EXPECT_EQ(view.checked, ticked);
        EXPECT_EQ(view.portControlsEnabled, !ticked) << "the enabled state waits for Apply";
        // Clears the dirty mark, so the next round starts clean.
        EXPECT_EQ(page->UpdateObject(), host::HR_S_OK);
    }
}

TEST_F(PropPageFolder, CancellingChangesNothing) {
    settings.Set("PathToDBF", P("C:|base|"));
    FilledPage();
    view.chooserAnswer.reset();
    page->FolderButtonClick();
    EXPECT_EQ(view.chooserStartedOn, std::vector<std::string>{P("C:|base")});
    EXPECT_EQ(view.dirText, P("C:|base|"));
    EXPECT_FALSE(page->IsDirty());
    EXPECT_EQ(modifications, 0);
}

} // namespace
} // namespace proppagetest
