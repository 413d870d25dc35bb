#pragma once
// What the main object's tests stand on: a host connection of our own, the application-data
// folder in a fresh folder through the platform's seam, the simulated register on port 1 on a
// virtual clock, message boxes caught, and the process-wide state as at load.
#include "addin/Zor1cobj.h"
#include "common/TempFolder.h"
#include "host/AddIn.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "zorsim/Line.h"
#include "zorsim/Register.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace addintest {

using namespace platform::literals;
using Lines = std::vector<std::string>;

class HostFrames : public host::ExtWndsSupport {
public:
    host::HResult GetAppMainFrame(uintptr_t& window) override {
        window = 0x1234;
        return host::HR_S_OK;
    }
};

class HostConnection : public host::HostConnection {
public:
    host::HResult QueryInterface(const host::Guid& iid, std::shared_ptr<host::HostInterface>& out) override;

    bool givesFrames = true;
    std::vector<host::Guid> asked;
};

struct Box {
    std::string text, caption;
    uint32_t flags;
};

class ObjectTest : public ::testing::Test {
protected:
    ObjectTest();
    ~ObjectTest() override;

    // Init on the test's connection, answering 0.
    void Start();
    // The register of the model on port 1.
    sim::Register& Attach(int model);

    // The application-data folder the folder query answers from now on (with its result).
    void AnswerFolder(const std::string& folder, platform::FolderResult result = platform::FolderResult::Ok);

    std::string DataFolder() const { return appData / "NQ" + platform::PathDelim + "rovoru"; }
    std::string IniFile() const { return DataFolder() + platform::PathDelim + "rovoru.ini"; }
    std::string IniBytes() const;
    void HandEdit(const std::string& lines);

    // Trace lines without their time stamps; a line break inside a line continues the element.
    Lines TraceLines() const;
    Lines NewTraceLines() const;
    void ForgetTrace() { traceMark = TraceLines().size(); }

    // CallAsFunc with the parameters; the HRESULT must be 0 and the result an integer.
    int32_t Func(int32_t method, host::VectorParamArray& params);
    int32_t Func(int32_t method) {
        host::VectorParamArray none;
        return Func(method, none);
    }
    void Proc(int32_t method);
    int32_t ErrorCode();
    std::string ErrorText();

    bool PortOpen() const { return simLine.IsOpen(); }

    testsupport::TempFolder appData;
    platform::VirtualClock clock;
    platform::ScopedClock scopedClock{clock};
    sim::Line simLine;
    sim::ScopedInstall install{simLine, 1};
    std::unique_ptr<sim::Register> reg;
    HostConnection connection;
    std::vector<Box> boxes;
    std::size_t traceMark = 0;
    std::unique_ptr<addin::TDudo1zAdazObject> object = std::make_unique<addin::TDudo1zAdazObject>();
    addin::TDudo1zAdazObject& obj = *object;
};

// Receipt tests: a register of model 1 behind the port, TakePort done, the tables in their own
// folder set as "PathToDBF".
class ReceiptTest : public ObjectTest {
protected:
    void SetUp() override;
    void WriteCheck(const std::string& bytes) { WriteTable("Check.dbf", bytes); }
    void WriteTable(const std::string& name, const std::string& bytes);
    void WriteSample(); // two sale lines, one header line, one footer line
    const std::vector<sim::Receipt>& Printed() const { return reg->receipt.receipts; }

    testsupport::TempFolder tables;
};

// A text padded with blanks to the 18 characters of a printed line.
std::string Padded(const std::string& text, std::size_t width = 18);

} // namespace addintest
