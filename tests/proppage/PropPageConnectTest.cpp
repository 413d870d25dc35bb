// The connection test against the simulated register: the three outcomes, the message box, the
// port closed afterwards, and a driver that raises.
#include "PageFixture.h"
#include "driver/ZOR100KClass.h"
#include "platform/SerialPort.h"
#include "zorsim/Line.h"
#include "zorsim/Register.h"

#include <stdexcept>

namespace proppagetest {
namespace {

// Fills a page over a fake view, picks a port, clicks the connect button and compares what the
// view, the message boxes and the serial line recorded. Port 5 leads to a simulated line, and a
// list index is one less than its port number, so index 4 means COM5. A register answers only
// after it has been attached to the line. Two cases put their own port factory in place and take
// it out again before their checks on the outcome, so that an early return cannot leave it behind.
class PropPageConnect : public PageTest {
protected:
    // Declared before install, which holds on to it: members are built in this order and destroyed
    // in reverse, so the line outlives its routing.
    sim::Line simLine;
    sim::ScopedInstall install{simLine, 5};

    // The labels the test showed, after the one it started with.
    std::vector<Label> LabelsOfTheTest(std::size_t before) const {
        // The caller takes before as the size of the list just ahead of the click. Labels set
        // while the page was made or filled thus stay out of the comparison.
        return std::vector<Label>(view.labels.begin() + before, view.labels.end());
    }
};

TEST_F(PropPageConnect, ASupportedRegisterShowsGreenAndThePortIsClosedAfterwards) {
    for (int type : {1, 7, 8, 9, 10, 11}) {
        SCOPED_TRACE(type);
        // Each round has a line of its own, routed over the fixture's for the same port, so IsOpen
        // below speaks of this model alone.
        sim::Line line;
        sim::ScopedInstall routed(line, 5);
        sim::Register reg = sim::Register::OfModel(type);
        line.Attach(reg);
        FilledPage();
        view.portIndex = 4; // COM5, not applied
        std::size_t before = view.labels.size();
        page->ConnectButtonClick();
        // The whole sequence is compared, not just the last label: the click first blanks the
        // label in the button-face colour, then shows the outcome.
        EXPECT_EQ(LabelsOfTheTest(before),
                  (std::vector<Label>{{"", addin::clBtnFace}, {"Связь установлена"_cp, addin::clGreen}}));
        EXPECT_FALSE(line.IsOpen());
        EXPECT_TRUE(boxes.empty());
    }
    EXPECT_FALSE(settings.Exists()) << "the test writes no settings";
}

TEST_F(PropPageConnect, AModelOutsideTheSupportedSetShowsErrorThreeInRedWithoutABox) {
    // Model 4 is not among the six types of the case above. It does answer, so this outcome
    // differs from a failed connection.
    sim::Register reg = sim::Register::OfModel(4);
    simLine.Attach(reg);
    FilledPage();
    view.portIndex = 4;
    page->ConnectButtonClick();
    EXPECT_EQ(view.LastLabel(), (Label{driver::ErrorTexts[3], addin::clRed}));
    // Pins the wording itself; the line above would hold for whatever text the table had at index
    // 3.
    EXPECT_EQ(driver::ErrorTexts[3], "Данная версия ПО ККМ не поддерживается."_cp);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(simLine.IsOpen());
}

TEST_F(PropPageConnect, AFailingPortShowsTheDriversTextThenRed) {
    FilledPage();
    view.portIndex = 2; // COM3: no such port
    std::size_t before = view.labels.size();
    page->ConnectButtonClick();
    // A fatal check, because boxes[0] is read right after it.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Информация"_cp);
    EXPECT_EQ(boxes[0].flags, platform::BoxStyle::Ok | platform::BoxStyle::IconInformation);
    EXPECT_EQ(boxes[0].text, driver::ErrorTexts[1]) << "the driver's text of the failure";
    // The label gets the general wording while the driver's reason goes into the box.
    EXPECT_EQ(LabelsOfTheTest(before),
              (std::vector<Label>{{"", addin::clBtnFace}, {"Связь не установлена"_cp, addin::clRed}}));
}

TEST_F(PropPageConnect, ASilentRegisterFails) {
    FilledPage();
    view.portIndex = 4; // the line is there, no register on it
    page->ConnectButtonClick();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(view.LastLabel(), (Label{"Связь не установлена"_cp, addin::clRed}));
    EXPECT_FALSE(simLine.IsOpen());
}

TEST_F(PropPageConnect, APortOutsideTheListTestsPortZeroAndFails) {
    sim::Register reg = sim::Register::OfModel(7);
    simLine.Attach(reg);
    settings.Set("PortNumber", "COM100");
    FilledPage();
    // COM100 matches no entry, so nothing is selected. The port number is the index plus one: -1 +
    // 1 gives 0, hence the COM0 expected below.
    ASSERT_EQ(view.portIndex, -1);
    std::vector<std::string> opened;
    // Records the name of each port asked for and answers with no port, which makes the opening
    // fail. The lambda refers to the local opened, so it is uninstalled while that still exists.
    platform::InstallSerialPortFactory([&](const std::string& name) -> std::unique_ptr<platform::SerialPort> {
        opened.push_back(name);
        return nullptr;
    });
    page->ConnectButtonClick();
    platform::InstallSerialPortFactory(nullptr);
    // Exactly one name: the page falls back neither to the first entry nor to the port that has a
    // register.
    EXPECT_EQ(opened, std::vector<std::string>{"\\\\.\\COM0"});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(view.LastLabel(), (Label{"Связь не установлена"_cp, addin::clRed}));
}

TEST_F(PropPageConnect, TheTestClosesAPortThatAnotherDriverLeftOpen) {
    sim::Register reg = sim::Register::OfModel(7);
    simLine.Attach(reg);
    driver::TZOR100K other;
    other.PortNumber = 5;
    // Leaves the line open in another driver object before the page runs its own test on the same
    // port.
    ASSERT_TRUE(other.Connect());
    FilledPage();
    view.portIndex = 4;
    page->ConnectButtonClick();
    EXPECT_EQ(view.LastLabel(), (Label{"Связь установлена"_cp, addin::clGreen}));
    EXPECT_FALSE(simLine.IsOpen());
}

// A port whose line settings raise, as a failing system layer might.
class RaisingPort : public platform::SerialPort {
public:
    // The factory gives the port away as a unique_ptr, so Close reports through a flag that the
    // caller owns. The flag must outlive the port.
    explicit RaisingPort(bool& closed) : closed_(closed) {}
    // The one method that fails. The others report success, so the exception is the only thing
    // that can end the connection attempt.
    bool SetupComm(uint32_t, uint32_t) override { throw std::runtime_error("the line went away"); }
    bool GetCommState(platform::Dcb&) override { return true; }
    bool SetCommState(const platform::Dcb&) override { return true; }
    bool GetCommTimeouts(platform::CommTimeouts&) override { return true; }
    bool SetCommTimeouts(const platform::CommTimeouts&) override { return true; }
    bool PurgeComm(uint32_t) override { return true; }
    bool EscapeCommFunction(uint32_t) override { return true; }
    bool ClearCommError(uint32_t& errors, uint32_t& inQueue) override {
        errors = inQueue = 0;
        return true;
    }
    bool Read(void*, uint32_t, uint32_t& read) override {
        read = 0;
        return true;
    }
    bool Write(const void*, uint32_t count, uint32_t& written) override {
        // Claims that all bytes went out, so that no short write is reported.
        written = count;
        return true;
    }
    bool Close() override {
        closed_ = true;
        return true;
    }

private:
    bool& closed_;
};

TEST_F(PropPageConnect, ADriverThatRaisesEndsInTheFailureOutcomeWithThePortClosed) {
    bool closed = false;
    platform::InstallSerialPortFactory(
        [&](const std::string&) { return std::make_unique<RaisingPort>(closed); });
    FilledPage();
    // The exception has to end inside the click handler; its text then turns up in the box, as the
    // check of boxes[0].text shows.
    EXPECT_NO_THROW(page->ConnectButtonClick());
    platform::InstallSerialPortFactory(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Информация"_cp);
    EXPECT_EQ(boxes[0].text, "the line went away");
    EXPECT_EQ(view.LastLabel(), (Label{"Связь не установлена"_cp, addin::clRed}));
    EXPECT_EQ(driver::PortHandle, nullptr) << "no port stays open";
}

} // namespace
} // namespace proppagetest
