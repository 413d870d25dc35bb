// Start-up, shut-down and the small host calls of the main object.
#include "ObjectFixture.h"
#include "addin/ClassIds.h"
#include "addin/Settings.h"
#include "common/ProductFile.h"
#include "driver/DriverState.h"
#include "driver/ZOR100KClass.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "tracelog/ComponentVersion.h"
#include "tracelog/TraceLog.h"

namespace addintest {
namespace {

using addin::Settings;
const char D = platform::PathDelim;

TEST_F(ObjectTest, InitSetsUpFoldersSettingsTraceAndTheFirstTraceLine) {
    Start();
    EXPECT_EQ(tracelog::DataFolder, DataFolder());
    EXPECT_EQ(tracelog::TraceFolder, DataFolder() + D + "TraceLog" + D);
    EXPECT_TRUE(platform::DirectoryExists(tracelog::TraceFolder));
    ASSERT_TRUE(Settings);
    EXPECT_EQ(Settings->FileName(), IniFile());
    EXPECT_TRUE(tracelog::TraceEnabled);
    EXPECT_NE(obj.Driver(), nullptr);
    EXPECT_NE(obj.TableObject(), nullptr);
    // The version is taken from the same variable Init fills, so the expectation holds whichever
    // library is registered on the machine. Comparing the whole list also proves that Init writes
    // this one line and nothing else.
    EXPECT_EQ(TraceLines(), Lines{"Создание объекта компоненты. Версия "_cp + tracelog::ComponentVersion});
    // The host interfaces in their order; the two it never calls are not asked for.
    EXPECT_EQ(connection.asked,
              (std::vector<host::Guid>{host::ErrorLogId, host::AsyncEventId, host::ExtWndsSupportId}));
}

// The expected path is built from the folder without the final separator, so a doubled one would
// make both comparisons fail.
TEST_F(ObjectTest, ARoamingFolderWithAFinalSeparatorGetsNoSecondOne) {
    AnswerFolder(appData.Path() + D);
    Start();
    EXPECT_EQ(tracelog::DataFolder, DataFolder());
    EXPECT_EQ(Settings->FileName(), IniFile());
}

TEST_F(ObjectTest, TheTraceKeySwitchesTheTrace) {
    struct Case {
        const char* lines;
        bool on;
    };
    // Of these values only 0 switches the trace off. Text that is no number, such as "abc", counts
    // as on.
    for (const Case& c : {Case{"", true}, Case{"Trace=0\r\n", false}, Case{"Trace=abc\r\n", true},
                          Case{"Trace=1\r\n", true}}) {
        // Init keeps settings that already exist, so without this reset the second case would
        // still read the settings object of the first and never see the edited file.
        addin::ResetSettings();
        HandEdit(c.lines);
        Start();
        EXPECT_EQ(tracelog::TraceEnabled, c.on) << c.lines;
    }
}

// The two pieces of process-wide state behave differently: the data folder follows the latest
// Init, while the settings stay bound to the file the first Init opened. Code that joins the data
// folder with a file name can therefore point elsewhere than the settings do.
TEST_F(ObjectTest, ASecondObjectKeepsTheFirstSettingsWhenTheDataFolderMoved) {
    Start();
    const std::string first = Settings->FileName();
    testsupport::TempFolder elsewhere;
    AnswerFolder(elsewhere.Path());
    addin::TDudo1zAdazObject second;
    ASSERT_EQ(second.Init(&connection), host::HR_S_OK);
    EXPECT_EQ(tracelog::DataFolder, elsewhere / "NQ" + D + "rovoru");
    EXPECT_EQ(Settings->FileName(), first);
    second.Done();
}

// The folder is asked for after the driver and the table object are made, so a failed Init leaves
// both behind and Done has to free them. The settings and the data folder come later and must
// still be unset.
TEST_F(ObjectTest, AFailedFolderQueryShowsTheBoxAndDoneFreesWhatWasMade) {
    struct Case {
        platform::FolderResult result;
        std::string message;
    };
    const Case cases[] = {
        {platform::FolderResult::False, "The CSIDL in nFolder is valid, but the folder does not exist. Note "
                                        "that the failure code is different "
                                        "for the ANSI and Unicode versions of this function."},
        {platform::FolderResult::Fail, "The CSIDL in nFolder is valid, but the folder does not exist. Note "
                                       "that the failure code is different "
                                       "for the ANSI and Unicode versions of this function."},
        {platform::FolderResult::InvalidArg, "The CSIDL in nFolder is not valid."},
        // Any other failure names its code; no folder at the root of a drive.
        {platform::FolderResult(int32_t(0x80070005)),
         "The application data folder cannot be found (0x80070005)."},
    };
    for (const Case& c : cases) {
        // Settings and folders are process-wide and their absence is checked below, so a case must
        // not inherit them. The object is local for the same reason: a fresh one shows that this
        // Init made the driver.
        addin::ResetSettings();
        tracelog::ResetTraceState();
        boxes.clear();
        AnswerFolder("", c.result);
        addin::TDudo1zAdazObject failing;
        EXPECT_EQ(failing.Init(&connection), host::HR_S_FALSE);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "dudo1zadaz.dll");
        EXPECT_EQ(boxes[0].text, "Ошибка загрузки компоненты\r\n"_cp + c.message);
        // The caption, the text and the flags are compared whole, since the box is the one place
        // where the user learns the reason; the host gets just S_FALSE.
        EXPECT_EQ(boxes[0].flags, uint32_t(platform::BoxStyle::Ok | platform::BoxStyle::IconError));
        EXPECT_NE(failing.Driver(), nullptr);
        EXPECT_NE(failing.TableObject(), nullptr);
        EXPECT_FALSE(Settings);
        EXPECT_TRUE(tracelog::DataFolder.empty());
        EXPECT_EQ(failing.Done(), host::HR_S_OK);
        EXPECT_EQ(failing.Driver(), nullptr);
        EXPECT_EQ(failing.TableObject(), nullptr);
    }
}

// The window interface is asked for before the driver is made, so here the driver is still null,
// unlike after a failed folder query. Moving that request behind the driver's creation would break
// this test.
TEST_F(ObjectTest, AConnectionWithoutTheWindowInterfaceFailsBeforeTheDriverIsMade) {
    connection.givesFrames = false;
    EXPECT_EQ(obj.Init(&connection), host::HR_S_FALSE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Ошибка загрузки компоненты\r\n"_cp +
                                 "The host connection does not give the interface IExtWndsSupport "
                                 "{EFE19EA0-09E4-11D2-A601-008048DA00DE}.");
    EXPECT_EQ(obj.Driver(), nullptr);
    EXPECT_FALSE(Settings);

    // The same object is tried again without a connection. Clearing the list first makes the count
    // of one belong to this second call.
    boxes.clear();
    EXPECT_EQ(obj.Init(nullptr), host::HR_S_FALSE);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(ObjectTest, AFirstTraceLineThatCannotBeWrittenFailsInit) {
    // A file where the trace folder would be.
    platform::ForceDirectories(DataFolder());
    // A plain file with the folder's name keeps the folder from being created, so the first trace
    // line has nowhere to go and Init must report it.
    platform::AppendToFile(DataFolder() + D + "TraceLog", "x");
    EXPECT_EQ(obj.Init(&connection), host::HR_S_FALSE);
    ASSERT_EQ(boxes.size(), 1u);
    // Searching backwards from position 0 is a test for the beginning of the text. What follows
    // the heading depends on the failure and is left open.
    EXPECT_EQ(boxes[0].text.rfind("Ошибка загрузки компоненты\r\n"_cp, 0), 0u);
    // Settings were made before the failure and stay.
    EXPECT_TRUE(Settings);
}

TEST_F(ObjectTest, ARepeatedInitReplacesDriverAndTableAndResetsDiscountAndCredit) {
    Start();
    // Kept for comparing addresses only. The second Init replaces the driver, so this pointer must
    // not be followed afterwards.
    const driver::TZOR100K* firstDriver = obj.Driver();
    host::VectorParamArray none;
    // Property 4 is the discount and property 5 the credit sign; both get values other than 0 so
    // that the reset by the second Init can be seen.
    ASSERT_EQ(obj.SetPropVal(4, host::Variant::I4(5)), host::HR_S_OK);
    ASSERT_EQ(obj.SetPropVal(5, host::Variant::I4(1)), host::HR_S_OK);
    Start();
    EXPECT_NE(obj.Driver(), firstDriver);
    host::Variant value;
    ASSERT_EQ(obj.GetPropVal(4, value), host::HR_S_OK);
    EXPECT_EQ(value, host::Variant::I4(0));
    ASSERT_EQ(obj.GetPropVal(5, value), host::HR_S_OK);
    EXPECT_EQ(value, host::Variant::I4(0));
    // One creation line for each Init: replacing the driver and the table does not write the
    // removal line, which belongs to Done.
    EXPECT_EQ(TraceLines().size(), 2u);
}

// The open port belongs to the driver's process-wide state, not to the object, so it survives Done
// though the driver pointer is gone. The second Done finds nothing left to free and must still
// answer S_OK.
TEST_F(ObjectTest, DoneLeavesThePortOpenAndFreesNothingTwice) {
    Attach(1);
    Start();
    ASSERT_EQ(Func(addin::mTakePort), 1);
    EXPECT_EQ(obj.Done(), host::HR_S_OK);
    EXPECT_TRUE(PortOpen());
    EXPECT_EQ(obj.Driver(), nullptr);
    EXPECT_EQ(obj.Done(), host::HR_S_OK);
    EXPECT_EQ(TraceLines().back(), "Удаление объекта компоненты"_cp);
}

// These calls are made without Init, so they must not need the driver, the settings or the trace.
// GetInfo writes into element 0 of the array it is given, which is why the array is passed with
// one empty element.
TEST_F(ObjectTest, SmallHostCalls) {
    std::u16string name;
    EXPECT_EQ(obj.RegisterExtensionAs(name), host::HR_S_OK);
    EXPECT_EQ(name, u"zor100");
    host::VectorParamArray info({host::Variant()});
    EXPECT_EQ(obj.GetInfo(info), host::HR_S_OK);
    EXPECT_EQ(info.Elements()[0], host::Variant::Text(u"1000"));
    std::vector<host::Guid> pages;
    EXPECT_EQ(obj.GetPages(pages), host::HR_S_OK);
    EXPECT_EQ(pages, std::vector<host::Guid>{addin::PropertyPageClassId});
}

#ifndef _WIN32
// Natively the classes root lives in the application-data folder, which is the test's own; under
// Wine it is the prefix's registry, shared by tests that run beside this one.
TEST_F(ObjectTest, TheVersionComesFromTheRegisteredLibrary) {
    Start();
    EXPECT_EQ(tracelog::ComponentVersion, "");
    EXPECT_EQ(TraceLines().back(), "Создание объекта компоненты. Версия "_cp);

    ASSERT_TRUE(platform::CreateClassesKey("CLSID\\{E16917B5-106F-42D9-9CB0-40BC11893676}\\InprocServer32",
                                           testsupport::ProductFile()));
    EXPECT_EQ(obj.GetMainComponentFileName(), testsupport::ProductFile());
    // The version is read during Init, so a second Init is needed before the trace line can show
    // the library registered above.
    Start();
    EXPECT_EQ(tracelog::ComponentVersion, testsupport::ProjectVersion());
    EXPECT_EQ(TraceLines().back(), "Создание объекта компоненты. Версия "_cp + testsupport::ProjectVersion());
}
#endif

} // namespace
} // namespace addintest
