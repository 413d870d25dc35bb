#pragma once
// Driver tests against the simulated register: the driver's port 1 opens a simulated line, on the
// fixture's virtual clock, with the registers a test attaches.
#include "DriverFixture.h"
#include "platform/Text.h"
#include "zorsim/Commands.h"
#include "zorsim/Line.h"

#include <optional>

namespace drivertest {

using namespace platform::literals;

class SimDriverTest : public DriverTest {
protected:
    // Attaches the register and connects a new driver object to it.
    bool ConnectTo(sim::Register& reg, driver::TZOR100K& k) {
        simLine.Attach(reg);
        k.Disconnect();
        return k.Connect();
    }

    // Request frames the registers received (space parity), in order.
    std::vector<Bytes> Frames() const { return simLine.Frames(); }
    // Address bytes (mark parity), in order.
    Bytes Addresses() const { return simLine.Addresses(); }
    // Frames with this command byte.
    std::vector<Bytes> FramesOf(uint8_t command) const {
        std::vector<Bytes> out;
        for (const Bytes& f : simLine.Frames())
            if (f.size() > 1 && f[1] == command)
                out.push_back(f);
        return out;
    }
    void ForgetWhatHappened() {
        simLine.ClearLogs();
        traceMark = TraceLines().size();
    }
    // Trace lines since the last ForgetWhatHappened.
    std::vector<std::string> NewTraceLines() const {
        auto all = TraceLines();
        return std::vector<std::string>(all.begin() + std::min(traceMark, all.size()), all.end());
    }

    sim::Line simLine;
    sim::ScopedInstall install{simLine, 1};
    std::size_t traceMark = 0;
};

} // namespace drivertest
