// Seed maker of the driver's fuzz target: runs the target's calls against the simulated register
// of every model and writes what it answered, write by write, in the fuzz line's input form.
//   driver_fuzz_seeds OUT_DIR
#include "DriverScenario.h"
#include "FuzzLine.h"
#include "driver/DriverState.h"
#include "platform/Clock.h"
#include "tracelog/TraceLog.h"
#include "zorsim/Line.h"
#include "zorsim/Register.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A port of the simulated line that keeps, for every write, the bytes the driver read after it.
class RecordingPort : public platform::SerialPort {
public:
    // Takes over the wrapped port but only refers to the answers, so the vector must outlive the
    // port; a port opened later in the same run appends to the same list.
    RecordingPort(std::unique_ptr<platform::SerialPort> port, std::vector<Bytes>& answers)
        : port_(std::move(port)), answers_(answers) {}

    bool SetupComm(uint32_t in, uint32_t out) override { return port_->SetupComm(in, out); }
    bool GetCommState(platform::Dcb& dcb) override { return port_->GetCommState(dcb); }
    bool SetCommState(const platform::Dcb& dcb) override { return port_->SetCommState(dcb); }
    bool GetCommTimeouts(platform::CommTimeouts& t) override { return port_->GetCommTimeouts(t); }
    bool SetCommTimeouts(const platform::CommTimeouts& t) override { return port_->SetCommTimeouts(t); }
    bool PurgeComm(uint32_t flags) override { return port_->PurgeComm(flags); }
    bool EscapeCommFunction(uint32_t f) override { return port_->EscapeCommFunction(f); }
    bool ClearCommError(uint32_t& errors, uint32_t& inQueue) override {
        return port_->ClearCommError(errors, inQueue);
    }
    // Only bytes handed to the driver are kept: input it purges never reaches the answers, and
    // neither does a failed read. Bytes read before the first write have no answer to belong to
    // and are dropped from the record, though the driver still gets them.
    bool Read(void* buffer, uint32_t count, uint32_t& read) override {
        bool ok = port_->Read(buffer, count, read);
        if (ok && !answers_.empty()) {
            const auto* p = static_cast<const uint8_t*>(buffer);
            answers_.back().insert(answers_.back().end(), p, p + read);
        }
        return ok;
    }
    bool Write(const void* buffer, uint32_t count, uint32_t& written) override {
        // Opened before the write is passed on, so a write that gets no reply still leaves an
        // empty entry in its place.
        answers_.emplace_back();
        return port_->Write(buffer, count, written);
    }
    bool Close() override { return port_->Close(); }

private:
    std::unique_ptr<platform::SerialPort> port_;
    std::vector<Bytes>& answers_;
};

// The fuzz line's form of the answers: raw chunks of up to 255 bytes, silence for none.
Bytes Encode(uint8_t flags, const std::vector<Bytes>& answers) {
    Bytes out{flags};
    for (const Bytes& answer : answers) {
        if (answer.empty()) {
            // The fuzz line takes one answer per write, so silence needs a byte of its own;
            // skipping it would hand each later answer to an earlier write.
            out.push_back(fuzz::Answer::Silence);
            continue;
        }
        // A chunk's length is one byte, hence the 255. An answer of 300 bytes becomes 20 FF with
        // 255 bytes, then 00 2D with the last 45; the delay bits stay 0.
        for (std::size_t at = 0; at < answer.size(); at += 255) {
            std::size_t n = std::min<std::size_t>(255, answer.size() - at);
            bool more = at + n < answer.size();
            out.push_back(uint8_t(fuzz::Answer::Raw | (more ? fuzz::Answer::More : 0)));
            out.push_back(uint8_t(n));
            out.insert(out.end(), answer.begin() + std::ptrdiff_t(at),
                       answer.begin() + std::ptrdiff_t(at + n));
        }
    }
    return out;
}

// Both resets come before the run so that a seed depends only on its model and flags, not on the
// seeds made before it.
Bytes Record(int model, uint8_t flags) {
    driver::ResetDriverState();
    tracelog::ResetTraceState();
    // Off even for a shape with the Trace bit: RunScenario does not look at that bit, which here
    // only travels in the seed's first byte.
    tracelog::TraceEnabled = false;
    platform::VirtualClock clock;
    platform::ScopedClock scoped(clock);
    sim::Register reg = sim::Register::OfModel(model, fuzz::Scenario::NetNumber);
    sim::Line line;
    line.Attach(reg);
    std::vector<Bytes> answers;
    // The factory holds references to the local line and answers, so it has to be uninstalled
    // before this function returns.
    platform::InstallSerialPortFactory([&](const std::string&) -> std::unique_ptr<platform::SerialPort> {
        auto port = line.Open();
        // A failed open is passed on as null, not wrapped, so the driver sees the failure itself.
        return port ? std::make_unique<RecordingPort>(std::move(port), answers) : nullptr;
    });
    // The base observer ignores every result; if Connect fails, the seed holds just the answers up
    // to that point.
    fuzz::ScenarioObserver quiet;
    fuzz::RunScenario(flags, quiet);
    platform::InstallSerialPortFactory({});
    driver::ResetDriverState();
    return Encode(flags, answers);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: driver_fuzz_seeds OUT_DIR\n");
        return 2;
    }
    namespace S = fuzz::Scenario;
    const uint8_t shapes[] = {
        0,
        S::Reads | S::CheckFirst,
        S::Search | S::TwoLines | S::Discount,
        S::Cashless | S::CheckFirst,
        S::Return | S::CheckFirst | S::Trace,
    };
    std::filesystem::create_directories(argv[1]);
    int written = 0;
    for (int model = 1; model <= 11; ++model)
        for (uint8_t flags : shapes) {
            Bytes seed = Record(model, flags);
            char name[32];
            // The flags go into the name in hex, so Reads with CheckFirst on model 1 gives
            // "model01-42"; a rerun overwrites the same files.
            std::snprintf(name, sizeof name, "model%02d-%02x", model, unsigned(flags));
            std::ofstream(std::filesystem::path(argv[1]) / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(seed.data()), std::streamsize(seed.size()));
            ++written;
        }
    std::printf("driver_fuzz_seeds: %d seeds\n", written);
    return 0;
}
