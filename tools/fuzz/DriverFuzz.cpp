// Fuzz target: the driver against a random line. The first byte of the input shapes what the
// driver does (DriverScenario.h), the rest is every byte the register answers (FuzzLine.h). Whatever
// comes back, the driver must not crash, hang past a bound of virtual time or trip a sanitizer;
// every call answers True or False with a code of the driver's error table (a read of packed
// decimals may raise the conversion error instead, which the driver leaves to its caller); and no
// receipt is closed again once the register took its close.
#include "DriverScenario.h"
#include "FuzzLine.h"
#include "driver/DriverState.h"
#include "tracelog/TraceLog.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

// Far beyond the longest run of the driver's own waits: a silent line costs Connect, the reads
// and a receipt run of three attempts well under an hour.
constexpr uint64_t VirtualTimeBound = 4ull * 60 * 60 * 1000;

// The trace log's folder of the process, removed again when the fuzzer exits.
class ScratchFolder {
public:
    static const std::string& Path() {
        static const ScratchFolder folder;
        return folder.path_;
    }

private:
    ScratchFolder()
        : path_((std::filesystem::temp_directory_path() /
                 ("zor-driver-fuzz-" + std::to_string(std::random_device()())))
                    .string()) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string path_;
};

class Checks : public fuzz::ScenarioObserver {
public:
    Checks(fuzz::FuzzLine& line, const platform::VirtualClock& clock) : line_(line), clock_(clock) {}

    void Called(const char* call, bool ok) override {
        int32_t code = driver::LastError;
        if (verbose_)
            std::fprintf(stderr, "%s: %s, code %d, %llu ms\n", call, ok ? "True" : "False", int(code),
                         static_cast<unsigned long long>(clock_.Elapsed()));
        if (!ok && (code <= driver::ErrOk || code >= int32_t(driver::ErrorCount)))
            fuzz::Finding(std::string(call) + " answered False with code " + std::to_string(code));
    }
    void Raised(const char* call, const char* message) override {
        if (verbose_)
            std::fprintf(stderr, "%s: raised %s\n", call, message);
    }
    void PrintBegins() override { line_.PrintBegins(); }
    void PrintEnded() override {
        if (int again = line_.SecondCloses(); again > 0)
            fuzz::Finding("one Print closed the receipt again " + std::to_string(again) +
                          " times after the register took its close");
    }

private:
    fuzz::FuzzLine& line_;
    const platform::VirtualClock& clock_;
    // ZOR_DRIVER_FUZZ_VERBOSE=1 lists every call's answer, to read a finding by.
    const bool verbose_ = std::getenv("ZOR_DRIVER_FUZZ_VERBOSE") != nullptr;
};

void ResetTrace(bool on) {
    tracelog::ResetTraceState();
    tracelog::TraceFolder = ScratchFolder::Path() + "/";
    tracelog::TraceEnabled = on;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    driver::ResetDriverState();
    ResetTrace(flags & fuzz::Scenario::Trace);
    {
        fuzz::BoundedClock clock(VirtualTimeBound);
        platform::ScopedClock scoped(clock);
        fuzz::FuzzLine line(clock, std::span<const uint8_t>(data + 1, size - 1));
        Checks checks(line, clock);
        fuzz::RunScenario(flags, checks);
    }
    driver::ResetDriverState();
    if (flags & fuzz::Scenario::Trace) {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder::Path(), ignored))
            std::filesystem::remove(entry.path(), ignored);
    }
    return 0;
}
