// Init and Done: the host interfaces, the folders, the trace switched on, the version text, and
// the message box of a failed start.
#include "SecondObjectFixture.h"
#include "addin2/Chpmrilko0282.h"
#include "common/ConfigHome.h"
#include "common/ProductFile.h"
#include "driver/Check.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "tracelog/ComponentVersion.h"
#include "tracelog/TraceLog.h"

#include <cstdio>
#include <fstream>

namespace addin2test {
namespace {

using host::HR_S_FALSE;
using host::HR_S_OK;

const std::string FirstLine = "Создание объекта компоненты. Версия "_cp;
const std::string LastLine = "Удаление объекта компоненты"_cp;

class StartUp : public SecondObjectTest {
public:
    StartUp() {
        platform::InstallMessageBoxHook(
            [this](const std::string& text, const std::string& caption, uint32_t flags) {
                boxes.push_back({text, caption, flags});
                return int(platform::BoxAnswer::Ok);
            });
    }
    ~StartUp() override { platform::InstallMessageBoxHook(nullptr); }

    struct Box {
        std::string text, caption;
        uint32_t flags;
    };
    std::vector<Box> boxes;
};

TEST_F(StartUp, InitAsksForTheHostInterfacesAndSetsTheFolders) {
    EXPECT_EQ(connection.asked,
              (std::vector<host::Guid>{host::ErrorLogId, host::AsyncEventId, host::ExtWndsSupportId}));
    const char d = platform::PathDelim;
    EXPECT_EQ(tracelog::DataFolder, appData.Path() + d + "NQ" + d + "rovoru");
    EXPECT_EQ(tracelog::TraceFolder, tracelog::DataFolder + d + "TraceLog" + d);
    EXPECT_TRUE(platform::DirectoryExists(tracelog::TraceFolder));
    EXPECT_TRUE(tracelog::TraceEnabled);
    EXPECT_EQ(TraceLines(), std::vector<std::string>{FirstLine + tracelog::ComponentVersion});
    ASSERT_NE(obj->Driver(), nullptr);
    EXPECT_EQ(obj->Driver()->Check->TitleCount, 0);
    EXPECT_EQ(obj->Driver()->Check->BottomCount, 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(StartUp, InitSwitchesTheTraceOnForTheWholeProcess) {
    tracelog::TraceEnabled = false;
    addin2::Tchpmrilko0282 other;
    EXPECT_EQ(other.Init(&connection), HR_S_OK);
    EXPECT_TRUE(tracelog::TraceEnabled);
    EXPECT_EQ(TraceLines().size(), 2u);
}

TEST_F(StartUp, FailedStartShowsTheBoxAndAnswersOne) {
    struct Case {
        const char* what;
        bool extWnds;
        platform::FolderResult result;
        const char* reason; // the start of the box's second line
    };
    const Case cases[] = {
        {"no IExtWndsSupport", false, platform::FolderResult::Ok,
         "Подключение 1С:Предприятия не дало интерфейс"},
        {"E_FAIL", true, platform::FolderResult::Fail,
         "The CSIDL in nFolder is valid, but the folder does not exist. Note that the failure code is "
         "different "
         "for the ANSI and Unicode versions of this function."},
        {"S_FALSE", true, platform::FolderResult::False, "The CSIDL in nFolder is valid, but the folder"},
        {"E_INVALIDARG", true, platform::FolderResult::InvalidArg, "The CSIDL in nFolder is not valid."},
        {"another failure", true, platform::FolderResult(int32_t(0x80070005)),
         "Папка данных приложения не получена, код 0x80070005"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        connection.giveExtWnds = c.extWnds;
        platform::InstallAppDataFolderSeam([&c](std::string& folder, uintptr_t) {
            folder = "garbage";
            return c.result;
        });
        addin2::Tchpmrilko0282 other;
        EXPECT_EQ(other.Init(&connection), HR_S_FALSE) << c.what;
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].caption, "dudo1zadaz.dll");
        EXPECT_EQ(boxes[0].flags, platform::BoxStyle::Ok | platform::BoxStyle::IconError);
        const std::string head = "Ошибка загрузки компоненты"_cp + "\r\n";
        EXPECT_EQ(boxes[0].text.substr(0, head.size()), head) << c.what;
        EXPECT_EQ(Utf8(boxes[0].text.substr(head.size())).rfind(c.reason, 0), 0u)
            << c.what << ": " << Utf8(boxes[0].text);
        // The driver made before the failure stays until Done.
        EXPECT_EQ(other.Driver() != nullptr, c.extWnds) << c.what;
        EXPECT_EQ(other.Done(), HR_S_OK);
        EXPECT_EQ(other.Driver(), nullptr);
    }
    addin2::Tchpmrilko0282 unconnected;
    boxes.clear();
    EXPECT_EQ(unconnected.Init(nullptr), HR_S_FALSE);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(StartUp, RepeatedInitMakesANewDriver) {
    const driver::TZOR100K* first = obj->Driver();
    EXPECT_EQ(obj->Init(&connection), HR_S_OK);
    EXPECT_NE(obj->Driver(), nullptr);
    EXPECT_NE(obj->Driver(), first);
    EXPECT_EQ(TraceLines().size(), 2u);
}

TEST_F(StartUp, DoneTwiceAndTheDevicesThatStay) {
    const std::string id = OpenDevice();
    ASSERT_EQ(id.size(), 38u);
    EXPECT_EQ(obj->Done(), HR_S_OK);
    EXPECT_EQ(obj->Driver(), nullptr);
    EXPECT_TRUE(PortOpen()) << "Done does not close the port";
    EXPECT_EQ(obj->Done(), HR_S_OK);
    std::vector<std::string> trace = TraceLines();
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[trace.size() - 1], LastLine);
    EXPECT_EQ(trace[trace.size() - 2], LastLine);
    EXPECT_EQ(obj->Devices().size(), 1u);

    // Without a driver the methods fail as unexpected failures, and nothing crashes.
    CallOutcome open = Call(MOpen, {Obj(PortOneArray())});
    EXPECT_EQ(open.hr, HR_S_OK);
    EXPECT_EQ(open.result, B(false));
    EXPECT_EQ(obj->LastErrorCode(), 313);
    EXPECT_EQ(Call(MOpenCheck, {T(id), B(true), B(false), B(false)}).result, B(false));
    EXPECT_EQ(Call(MCloseCheck, {T(id), R(1), R(0), R(0)}).result, B(true)) << "nothing to print";
    EXPECT_EQ(Call(MClose, {T(id)}).result, B(false));

    // A new Init makes the object usable again.
    EXPECT_EQ(obj->Init(&connection), HR_S_OK);
    EXPECT_EQ(Call(MClose, {T(id)}).result, B(true));
}

#ifndef _WIN32
// The version comes from the library registered for the class, here in a registry of the test's
// own; under Wine the prefix's entries of the product belong to the end-to-end run, which reads
// the version through COM.
class Version : public SecondObjectTest {
public:
    static constexpr const char* Key = "CLSID\\{0975617A-74E7-456C-9A56-7DCACD86150A}\\InprocServer32";

    testsupport::TempFolder config;
    testsupport::ScopedConfigHome configHome{config.Path()};
};

// Natively a program may link the objects without registering them: then the program, which
// carries the version block with them, gives the version.
TEST_F(Version, TheRegisteredLibrarysVersionOrTheProgramsOwn) {
    EXPECT_EQ(addin2::GetSecondComponentFileName(), "");
    ASSERT_EQ(obj->Init(&connection), HR_S_OK);
    EXPECT_EQ(Call(MGetVersion, {}).result, T(testsupport::ProjectVersion()));
    EXPECT_EQ(TraceLines().back(), FirstLine + testsupport::ProjectVersion());

    ASSERT_TRUE(platform::CreateClassesKey(Key, testsupport::ProductFile()));
    EXPECT_EQ(addin2::GetSecondComponentFileName(), testsupport::ProductFile());
    ASSERT_EQ(obj->Init(&connection), HR_S_OK);
    EXPECT_EQ(Call(MGetVersion, {}).result, T(testsupport::ProjectVersion()));
    EXPECT_EQ(TraceLines().back(), FirstLine + testsupport::ProjectVersion());

    // A registered file without a version block has no version, whatever the program carries.
    const std::string plain = config.Path() + "/plain.so";
    std::ofstream(plain) << "no version here";
    ASSERT_TRUE(platform::CreateClassesKey(Key, plain));
    ASSERT_EQ(obj->Init(&connection), HR_S_OK);
    EXPECT_EQ(Call(MGetVersion, {}).result, T(""));
    EXPECT_EQ(TraceLines().back(), FirstLine);
}

// The case above run by this program started by a path relative to another folder: its fixture
// leaves that folder before Init, and the version must still come from the program's file.
TEST_F(Version, OfAProgramStartedByARelativePathFromAnotherFolder) {
    const std::string program = ZOR_TEST_PROGRAM;
    const std::string folder = program.substr(0, program.rfind('/', program.rfind('/') - 1));
    const std::string relative = program.substr(folder.size() + 1);
    ASSERT_NE(relative.find('/'), std::string::npos) << relative;
    const std::string command = "cd '" + folder + "' && " + relative +
                                " --gtest_filter=Version.TheRegisteredLibrarysVersionOrTheProgramsOwn 2>&1";
    FILE* run = popen(command.c_str(), "r");
    ASSERT_NE(run, nullptr);
    std::string output;
    char chunk[512];
    while (std::size_t got = std::fread(chunk, 1, sizeof chunk, run))
        output.append(chunk, got);
    EXPECT_EQ(pclose(run), 0) << command << "\n" << output;
}
#endif

} // namespace
} // namespace addin2test
