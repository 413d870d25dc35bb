/*
 * Builds the surroundings in which the object under test runs and turns its host calls into plain
 * values for the tests. The constructor resets the process-wide state, moves to a fresh current
 * directory, readies the simulated register and only then starts the object; the destructor undoes
 * this in reverse where order matters. Calls go through Call(), which pads the arguments and
 * checks that the current directory came back. The fake host objects record what was asked of
 * them, and the trace readers turn the files in the trace folder into lines without stamps.
 */
#include "SecondObjectFixture.h"

#include "addin2/MethodErrorTexts.h"
#include "addin2/MethodItems81.h"
#include "driver/DriverState.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "tracelog/TraceLog.h"
#include "zorsim/Commands.h"

#include <filesystem>

namespace addin2test {

namespace {
constexpr std::size_t StampLength = 13; // "hh:nn:ss.zzz "

// Answers success with a null window, so the object gets the interface but no main frame to work
// with.
class TestExtWnds : public host::ExtWndsSupport {
public:
    host::HResult GetAppMainFrame(uintptr_t& window) override {
        window = 0;
        return host::HR_S_OK;
    }
};
} // namespace

// The text passes through CP1251 on its way, so literals should keep to characters of that code
// page.
std::u16string U(const std::string& utf8) {
    return platform::Cp1251ToUtf16(platform::Utf8ToCp1251(utf8));
}

std::string Utf8(const std::string& cp1251) {
    return platform::Cp1251ToUtf8(cp1251);
}

// A set count lets the array claim a size other than its real one, or answer with something that
// is no number at all.
Variant TestHostArray::Count() {
    currentDirs.push_back(platform::GetCurrentDir());
    return count ? *count : Variant::I4(int32_t(elements.size()));
}

Variant TestHostArray::Get(int32_t index) {
    currentDirs.push_back(platform::GetCurrentDir());
    if (index < 0 || std::size_t(index) >= elements.size())
        throw platform::Exception("Get: index out of range");
    return elements[std::size_t(index)];
}

// An empty failSet equals no index, so by default only the range is checked. The throw comes
// before the assignment, and a refused element keeps its old value.
void TestHostArray::Set(int32_t index, const std::u16string& text) {
    currentDirs.push_back(platform::GetCurrentDir());
    if (failSet == index || index < 0 || std::size_t(index) >= elements.size())
        throw platform::Exception("Set: refused");
    elements[std::size_t(index)] = Variant::Text(text);
}

std::vector<Variant> PortOneElements() {
    return {I(1), I(9600), I(3), Variant(), I(30), T("1234"), T("30"), Variant(), Variant()};
}

std::shared_ptr<TestHostArray> PortOneArray() {
    return std::make_shared<TestHostArray>(PortOneElements());
}

// Every request is recorded, refused ones too. The output is cleared first, so a refusal never
// leaves an older interface in the caller's hands.
host::HResult TestConnection::QueryInterface(const host::Guid& iid,
                                             std::shared_ptr<host::HostInterface>& out) {
    asked.push_back(iid);
    out.reset();
    if (iid == host::ExtWndsSupportId) {
        if (!giveExtWnds)
            return host::HR_E_NOINTERFACE;
        out = std::make_shared<TestExtWnds>();
        return host::HR_S_OK;
    }
    if (iid == host::ErrorLogId || iid == host::AsyncEventId) {
        out = std::make_shared<host::HostInterface>();
        return host::HR_S_OK;
    }
    return host::HR_E_NOINTERFACE;
}

// The order matters: state and folder must be in place, and the register attached, before Init
// runs. The tests count on the numbers set here, for instance 41 as the last receipt, which makes
// the next one 42. A failed Init is reported with EXPECT, as the fatal ASSERT cannot be used in a
// constructor.
SecondObjectTest::SecondObjectTest() : savedDir(platform::GetCurrentDir()) {
    driver::ResetDriverState();
    tracelog::ResetTraceState();
    addin2::ResetMethodErrorTexts();
    platform::SetCurrentDir(startDir.Path());
    platform::InstallAppDataFolderSeam([this](std::string& folder, uintptr_t) {
        folder = appData.Path();
        return platform::FolderResult::Ok;
    });
    reg.SetKKMNumber(57);
    reg.SetKLNumber(15);
    reg.SetCheckNumber(41);
    line.Attach(reg);
    obj = std::make_unique<addin2::Tchpmrilko0282>();
    EXPECT_EQ(obj->Init(&connection), host::HR_S_OK);
}

// The object goes first, while the state it uses still exists. The folder seam holds a pointer to
// this fixture and must be removed before the fixture is gone, and the directory is left before
// the temporary folders are destroyed.
SecondObjectTest::~SecondObjectTest() {
    obj.reset();
    platform::InstallAppDataFolderSeam(nullptr);
    driver::ResetDriverState();
    tracelog::ResetTraceState();
    addin2::ResetMethodErrorTexts();
    platform::SetCurrentDir(savedDir);
}

CallOutcome SecondObjectTest::Call(int32_t number, std::vector<Variant> args) {
    CallOutcome out;
    const auto method = uint8_t(number);
    std::size_t size =
        method < addin2::MethodCount81 ? std::size_t(addin2::MethodItems81[method].ParamCount) : 0;
    // Grows the list to the method's parameter count with empty values, so that output parameters
    // have a place to be written; it never drops surplus arguments. A number beyond the table gets
    // no padding.
    args.resize(std::max(size, args.size()));
    out.params = host::VectorParamArray(std::move(args));
    const std::string before = platform::GetCurrentDir();
    out.hr = obj->CallAsFunc(number, out.result, out.params);
    EXPECT_EQ(platform::GetCurrentDir(), before) << "method " << number;
    return out;
}

std::string SecondObjectTest::OpenDevice(std::shared_ptr<TestHostArray> array) {
    CallOutcome c = Call(MOpen, {Obj(std::move(array))});
    EXPECT_EQ(c.hr, host::HR_S_OK);
    const Variant out = c.params.Get(1);
    const std::u16string* id = out.Get<std::u16string>();
    return id ? platform::Utf16ToCp1251(*id) : std::string("<no text>");
}

std::pair<int32_t, std::string> SecondObjectTest::LastError() {
    CallOutcome c = Call(MGetLastError, {});
    EXPECT_EQ(c.hr, host::HR_S_OK);
    const int32_t* code = c.result.Get<int32_t>();
    const Variant description = c.params.Get(0);
    const std::u16string* text = description.Get<std::u16string>();
    return {code ? *code : -1, text ? Utf8(platform::Utf16ToCp1251(*text)) : "<no text>"};
}

std::vector<std::string> SecondObjectTest::TraceLines() const {
    std::vector<std::string> lines;
    std::error_code ec;
    if (tracelog::TraceFolder.empty() || !std::filesystem::is_directory(tracelog::TraceFolder, ec))
        return lines;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(tracelog::TraceFolder, ec))
        files.push_back(entry.path());
    // Directory iteration has no set order, so the files are sorted by path to keep the lines, and
    // with them the trace mark, stable between calls.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string bytes;
        platform::ReadWholeFile(file.string(), bytes);
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            std::size_t end = bytes.find("\r\n", pos);
            if (end == std::string::npos)
                end = bytes.size();
            std::string text = bytes.substr(pos, end - pos);
            // A line shorter than a stamp is kept whole. The position then moves past the two
            // bytes of the line end, and for a last line without one it passes the size and ends
            // the loop.
            lines.push_back(text.size() >= StampLength ? text.substr(StampLength) : text);
            pos = end + 2;
        }
    }
    return lines;
}

std::vector<std::string> SecondObjectTest::NewTraceLines() {
    std::vector<std::string> all = TraceLines();
    // The mark is held to the number of lines, so a trace that became shorter gives an empty list
    // and not an iterator past the end.
    std::vector<std::string> out(all.begin() + std::ptrdiff_t(std::min(traceMark, all.size())), all.end());
    traceMark = all.size();
    return out;
}

std::shared_ptr<int> SecondObjectTest::SilenceReadsOf(uint16_t address) {
    auto reads = std::make_shared<int>(0);
    sim::CommandHandler plain = *reg.Handler(sim::Command::ReadRam);
    reg.SetHandler(sim::Command::ReadRam, [plain, address, reads](sim::Register& r, const sim::Request& q) {
        // The address comes low byte first: 0x34, 0x12 means 0x1234. Requests of another length or
        // address go to the handler copied above, and the counter is shared, so it stays valid for
        // both the handler and the test.
        if (q.data.size() == 3 && uint16_t(q.data[0] | q.data[1] << 8) == address) {
            ++*reads;
            return sim::Reply::Ignore();
        }
        return plain(r, q);
    });
    return reads;
}

bool SecondObjectTest::PortOpen() const {
    return line.IsOpen();
}

} // namespace addin2test
