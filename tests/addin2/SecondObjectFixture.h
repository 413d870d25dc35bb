#pragma once
// What the second object's tests stand on: the object started by Init on a host connection of the
// tests' own, its application-data folder in a fresh folder, a simulated register on port 1 on
// the virtual clock, the process-wide state as at load, and a current directory of the test's
// own that every call must give back.
#include "addin2/Chpmrilko0282.h"
#include "common/TempFolder.h"
#include "host/HostArray.h"
#include "host/ParamArray.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "zorsim/Line.h"
#include "zorsim/Register.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace addin2test {

using addin2::TRilkoItem;
using host::Variant;
using namespace platform::literals;

// UTF-16 text from a UTF-8 literal.
std::u16string U(const std::string& utf8);
// UTF-8 from a CP1251 text, for readable failures.
std::string Utf8(const std::string& cp1251);

// The host's array object as a 1C configuration hands it over: elements that the object reads
// with "Get" and writes with "Set"; a "Set" of the element failSet, or of one beyond the end,
// and a "Get" beyond the end raise, as a failed late-bound call does.
class TestHostArray : public host::HostArray {
public:
    explicit TestHostArray(std::vector<Variant> elements) : elements(std::move(elements)) {}

    Variant Count() override;
    Variant Get(int32_t index) override;
    void Set(int32_t index, const std::u16string& text) override;

    std::vector<Variant> elements;
    std::optional<Variant> count; // what "Count" answers in place of the size
    std::optional<int32_t> failSet;
    std::vector<std::string> currentDirs; // the current directory at each call
};

// The nine elements of a connection to the register on port 1, as a configuration fills them.
std::vector<Variant> PortOneElements();
std::shared_ptr<TestHostArray> PortOneArray();

// The host's connection object; without ExtWndsSupport when told so.
class TestConnection : public host::HostConnection {
public:
    host::HResult QueryInterface(const host::Guid& iid, std::shared_ptr<host::HostInterface>& out) override;
    bool giveExtWnds = true;
    std::vector<host::Guid> asked;
};

// A host call's outcome.
struct CallOutcome {
    host::HResult hr = host::HR_S_OK;
    Variant result;
    host::VectorParamArray params;
};

// Members are public so that tables of cases can reach them from their lambdas.
class SecondObjectTest : public ::testing::Test {
public:
    SecondObjectTest();
    ~SecondObjectTest() override;

    // CallAsFunc with the arguments in a parameter array of at least the method's size; the
    // current directory must be the same afterwards.
    CallOutcome Call(int32_t number, std::vector<Variant> args);
    // Open through the dispatcher: the DeviceID, or an empty text when it failed.
    std::string OpenDevice(std::shared_ptr<TestHostArray> array = PortOneArray());
    // GetLastError through the dispatcher: code and description (UTF-8).
    std::pair<int32_t, std::string> LastError();
    // Trace lines written so far (CP1251), without their time stamps.
    std::vector<std::string> TraceLines() const;
    std::vector<std::string> NewTraceLines();
    // The register was connected by the last call and the port is open.
    bool PortOpen() const;
    const std::vector<sim::Receipt>& Printed() const { return reg.receipt.receipts; }
    // From now on reads of the RAM cell go unanswered; the count of reads of it that arrived.
    std::shared_ptr<int> SilenceReadsOf(uint16_t address);

    testsupport::TempFolder appData;
    testsupport::TempFolder startDir;
    std::string savedDir;
    platform::VirtualClock clock;
    platform::ScopedClock scopedClock{clock};
    sim::Register reg = sim::Register::OfModel(8);
    sim::Line line;
    sim::ScopedInstall install{line, 1};
    TestConnection connection;
    std::unique_ptr<addin2::Tchpmrilko0282> obj;
    std::size_t traceMark = 0;
};

// Method numbers.
enum Method : int32_t {
    MGetVersion,
    MGetLastError,
    MOpen,
    MClose,
    MPrintXReport,
    MPrintZReport,
    MCashInOutcome,
    MOpenCheck,
    MPrintFiscalString,
    MCloseCheck,
    MCancelCheck,
    MPrintNonFiscalString,
    MDeviceTest,
    MOpenMoneyBox,
};

inline Variant T(const std::string& utf8) {
    return Variant::Text(U(utf8));
}
inline Variant I(int32_t v) {
    return Variant::I4(v);
}
inline Variant R(double v) {
    return Variant::R8(v);
}
inline Variant B(bool v) {
    return Variant::Boolean(v);
}
inline Variant Obj(std::shared_ptr<host::HostArray> a) {
    return Variant::Object(std::move(a));
}

} // namespace addin2test
