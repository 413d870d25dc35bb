#pragma once
// Speaks to the simulated line as a host would, byte by byte, with the parity it sets.
#include "platform/Clock.h"
#include "zorsim/Line.h"

#include <gtest/gtest.h>

namespace simtest {

using sim::Bytes;

class SimHost : public ::testing::Test {
protected:
    void SetUp() override { port = line.Open(); }

    void Send(uint8_t parity, const Bytes& bytes) {
        platform::Dcb dcb;
        port->GetCommState(dcb);
        dcb.Parity = parity;
        port->SetCommState(dcb);
        uint32_t written = 0;
        port->Write(bytes.data(), uint32_t(bytes.size()), written);
    }
    void Address(uint8_t n) { Send(platform::Parity::Mark, {n}); }
    void Frame(const Bytes& frame) { Send(platform::Parity::Space, frame); }

    // Everything ready in the input queue after waiting the given milliseconds.
    Bytes Receive(uint32_t waitMs = 1) {
        uint32_t errors = 0, waiting = 0;
        for (uint32_t i = 0; i < waitMs; ++i)
            port->ClearCommError(errors, waiting);
        Bytes out(waiting);
        uint32_t read = 0;
        port->Read(out.data(), waiting, read);
        out.resize(read);
        return out;
    }

    // Selects register n and sends the frame; answers what came back after the status byte.
    Bytes Exchange(uint8_t n, const Bytes& frame) {
        Address(n);
        Bytes status = Receive();
        EXPECT_EQ(status, Bytes{n});
        Frame(frame);
        return Receive();
    }

    platform::VirtualClock clock;
    platform::ScopedClock scoped{clock};
    sim::Line line;
    std::unique_ptr<platform::SerialPort> port;
};

} // namespace simtest
