/*
 * Gives a test of the main object a world of its own: process-wide state reset, the
 * application-data folder answered by a seam, message boxes recorded, and a simulated register on
 * the line. The constructor sets this up before the test body, Start then runs Init, and Attach
 * has to come before TakePort, or no register answers. Func and Proc drive the object through the
 * host's numbered calls, and the trace helpers read back what it wrote to disk. Driver, trace and
 * settings state outlives an object, so it is reset at both ends of a test.
 */
#include "ObjectFixture.h"

#include "ReceiptTables.h"
#include "addin/Settings.h"
#include "driver/DriverState.h"
#include "platform/MessageBox.h"
#include "tracelog/TraceLog.h"

#include <filesystem>

namespace addintest {

namespace {

constexpr std::size_t StampLength = 13; // "hh:nn:ss.zzz "

// The length test comes first, so the indexes up to 12 stay inside the string. "09:05:07.123 text"
// passes; the second line of an exception text does not.
bool HasStamp(const std::string& line) {
    return line.size() >= StampLength && line[2] == ':' && line[5] == ':' && line[8] == '.' &&
           line[12] == ' ';
}

void ResetProcess() {
    driver::ResetDriverState();
    tracelog::ResetTraceState();
    addin::ResetSettings();
}

} // namespace

host::HResult HostConnection::QueryInterface(const host::Guid& iid,
                                             std::shared_ptr<host::HostInterface>& out) {
    asked.push_back(iid);
    // The answer below is derived from this pointer, so a value the caller left in it must not
    // look like a found interface.
    out.reset();
    if (iid == host::ExtWndsSupportId && givesFrames)
        out = std::make_shared<HostFrames>();
    else if (iid == host::ErrorLogId || iid == host::AsyncEventId)
        out = std::make_shared<host::HostInterface>();
    return out ? host::HR_S_OK : host::HR_E_NOINTERFACE;
}

// The members, the main object among them, are already built when this body runs, so the seams are
// in place for Init but not for the object's constructor.
ObjectTest::ObjectTest() {
    ResetProcess();
    AnswerFolder(appData.Path());
    platform::InstallMessageBoxHook(
        [this](const std::string& text, const std::string& caption, uint32_t flags) {
            boxes.push_back({text, caption, flags});
            return int(platform::BoxAnswer::Ok);
        });
}

ObjectTest::~ObjectTest() {
    // The object goes while the driver, trace and settings state still stands; left to the member
    // order it would outlive the resets below.
    object.reset();
    ResetProcess();
    platform::InstallAppDataFolderSeam(nullptr);
}

void ObjectTest::AnswerFolder(const std::string& folder, platform::FolderResult result) {
    platform::InstallAppDataFolderSeam([folder, result](std::string& out, uintptr_t) {
        out = result == platform::FolderResult::Ok ? folder : std::string();
        return result;
    });
}

// A fatal assertion leaves this helper, not the calling test.
void ObjectTest::Start() {
    ASSERT_EQ(obj.Init(&connection), host::HR_S_OK);
    ASSERT_TRUE(boxes.empty()) << platform::Cp1251ToUtf8(boxes[0].text);
}

sim::Register& ObjectTest::Attach(int model) {
    if (reg) {
        *reg = sim::Register::OfModel(model); // the line keeps the one it has
    } else {
        reg = std::make_unique<sim::Register>(sim::Register::OfModel(model));
        simLine.Attach(*reg);
    }
    return *reg;
}

std::string ObjectTest::IniBytes() const {
    std::string bytes;
    platform::ReadWholeFile(IniFile(), bytes);
    return bytes;
}

// The file is written by appending, so the old one is removed first. The lines bring their own
// line ends, as in "Trace=0\r\n".
void ObjectTest::HandEdit(const std::string& lines) {
    platform::ForceDirectories(DataFolder());
    std::filesystem::remove(std::filesystem::path(IniFile()));
    platform::AppendToFile(IniFile(), "[Общие]\r\n"_cp + lines);
}

Lines ObjectTest::TraceLines() const {
    Lines lines;
    std::error_code ec;
    std::string folder = tracelog::TraceFolder;
    if (folder.empty())
        return lines;
    // With the error code a missing folder gives an empty walk, not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string bytes;
        platform::ReadWholeFile(entry.path().string(), bytes);
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            std::size_t end = bytes.find("\r\n", pos);
            if (end == std::string::npos)
                end = bytes.size();
            std::string line = bytes.substr(pos, end - pos);
            if (HasStamp(line))
                lines.push_back(line.substr(StampLength));
            else if (!lines.empty())
                lines.back() += "\r\n" + line;
            // For a last line without a line end this steps past the size, which ends the loop.
            pos = end + 2;
        }
    }
    return lines;
}

// A mark of 3 with five lines gives the last two; the minimum keeps a mark beyond the end from
// running past it.
Lines ObjectTest::NewTraceLines() const {
    Lines all = TraceLines();
    return Lines(all.begin() + std::ptrdiff_t(std::min(traceMark, all.size())), all.end());
}

int32_t ObjectTest::Func(int32_t method, host::VectorParamArray& params) {
    host::Variant result;
    EXPECT_EQ(obj.CallAsFunc(method, result, params), host::HR_S_OK) << "method " << method;
    const int32_t* value = result.Get<int32_t>();
    EXPECT_NE(value, nullptr) << "method " << method;
    // Stands for a result that is no integer, so that the caller's comparison fails too.
    return value ? *value : -1000;
}

void ObjectTest::Proc(int32_t method) {
    host::VectorParamArray none;
    EXPECT_EQ(obj.CallAsProc(method, none), host::HR_S_OK) << "method " << method;
}

int32_t ObjectTest::ErrorCode() {
    return Func(addin::mGetFrErr);
}

std::string ObjectTest::ErrorText() {
    host::VectorParamArray none;
    host::Variant result;
    EXPECT_EQ(obj.CallAsFunc(addin::mGetFrErrMsg, result, none), host::HR_S_OK);
    const std::u16string* text = result.Get<std::u16string>();
    return text ? platform::Utf16ToCp1251(*text) : "<not a text>";
}

// Settings exist only after Init, so the folder is written after Start; the trace mark comes last
// to leave TakePort's lines out.
void ReceiptTest::SetUp() {
    Attach(1);
    Start();
    addin::Settings->WriteString(addin::SettingsKey::PathToDBF, tables.Path());
    ASSERT_EQ(Func(addin::mTakePort), 1);
    ForgetTrace();
}

void ReceiptTest::WriteTable(const std::string& name, const std::string& bytes) {
    std::filesystem::remove(std::filesystem::path(tables / name));
    platform::AppendToFile(tables / name, bytes);
}

void ReceiptTest::WriteSample() {
    WriteCheck(CheckTableBytes({{"Молоко"_cp, "12.5", "1", "1"}, {"Хлеб"_cp, "3.2", "2.5", "2"}}));
    WriteTable("CheckZG.dbf", LineTableBytes({{"Магазин"_cp}}));
    WriteTable("CheckKN.dbf", LineTableBytes({{"Спасибо"_cp}}));
}

std::string Padded(const std::string& text, std::size_t width) {
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

} // namespace addintest
