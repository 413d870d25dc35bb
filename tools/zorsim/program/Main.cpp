// zorsim: a simulated cash register on a pseudo-terminal, for end-to-end runs of the real serial
// backends and for the demo.
#include "Options.h"
#include "Pty.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "zorsim/Bus.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <unistd.h>

namespace {

// The signal handler does nothing but set this flag, a type the standard lets a handler write; the
// loop in Run reads it and ends in the normal way.
volatile std::sig_atomic_t stopping = 0;
void Stop(int) {
    stopping = 1;
}

using SteadyClock = std::chrono::steady_clock;

// Output waiting for its moment, its delay already turned into a point on the steady clock so that
// changes of the system time do not move it.
struct Due {
    SteadyClock::time_point at;
    sim::Bytes bytes;
};

std::string Stamp() {
    platform::LocalTime t = platform::Now();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", t.hour, t.minute, t.second, t.millisecond);
    return text;
}

// One thread does everything: it waits for host bytes or the next due output, feeds the bus,
// writes what has come due, then copies new printed text to the log and file.
int Run(const zorsim::Options& options) {
    std::ofstream logFile;
    if (!options.logFile.empty())
        logFile.open(options.logFile, std::ios::app);
    std::ostream& log = options.logFile.empty() ? std::cerr : logFile;

    sim::Register reg = zorsim::MakeRegister(options);
    zorsim::Pty pty;
    if (!options.link.empty()) {
        // symlink fails on a path that exists, so a link left by an earlier run has to go first.
        unlink(options.link.c_str());
        if (symlink(pty.SlavePath().c_str(), options.link.c_str()) != 0)
            throw std::runtime_error("cannot make the symlink " + options.link);
    }
    // The path goes out alone and flushed, so a program reading this output through a pipe gets it
    // at once.
    std::cout << pty.SlavePath() << std::endl;
    log << Stamp() << " zorsim: model " << reg.Row().type << " firmware " << std::hex << reg.Row().version
        << std::dec << " net " << int(reg.NetNumber()) << " on " << pty.SlavePath() << std::endl;

    sim::Bus bus;
    bus.Attach(reg);
    std::deque<Due> due;
    // Outputs queue in the order the bus emits them and leave only from the front, so one with a
    // shorter delay still waits for those ahead of it and the byte order holds.
    bus.output = [&](const sim::Output& o) {
        due.push_back({SteadyClock::now() + std::chrono::milliseconds(o.delay), o.bytes});
    };
    bus.onLogged = [&](const sim::LoggedFrame& f) { log << Stamp() << ' ' << sim::Describe(f) << std::endl; };

    std::ofstream printed;
    if (!options.printed.empty())
        printed.open(options.printed, std::ios::app);
    std::size_t printedLines = 0, printedReceipts = 0;

    struct sigaction sa {};
    sa.sa_handler = Stop;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);

    while (!stopping) {
        // Waits 200 ms at most, less if an output is due sooner: one due in 35 ms gives 35, an
        // overdue one gives 0. The cap also bounds how long a stop signal that lands just before
        // poll goes unnoticed.
        int timeout = 200;
        auto now = SteadyClock::now();
        for (const Due& d : due)
            timeout = std::min<int>(
                timeout, int(std::max<long long>(
                             0, std::chrono::duration_cast<std::chrono::milliseconds>(d.at - now).count())));
        pollfd p{pty.MasterFd(), POLLIN, 0};
        // A signal makes poll return -1; the read is then skipped and the loop condition ends the
        // run.
        int ready = poll(&p, 1, timeout);
        if (ready > 0 && (p.revents & POLLIN)) {
            uint8_t buffer[512];
            ssize_t n = read(pty.MasterFd(), buffer, sizeof buffer);
            // The slave's setting right now is what the host set for these bytes.
            sim::Parity parity = pty.SlaveParity();
            // A failed read gives n = -1 and the loop body does not run.
            for (ssize_t i = 0; i < n; ++i)
                bus.Receive(buffer[i], parity);
        }
        now = SteadyClock::now();
        while (!due.empty() && due.front().at <= now) {
            const sim::Bytes& b = due.front().bytes;
            if (write(pty.MasterFd(), b.data(), b.size()) < 0)
                log << Stamp() << " write failed" << std::endl;
            due.pop_front();
        }
        // The counter outlives each pass, so a line is logged once; this relies on the list only
        // growing.
        for (; printedLines < reg.printed.size(); ++printedLines) {
            std::string text = platform::Cp1251ToUtf8(reg.printed[printedLines]);
            log << Stamp() << " printed: " << text << std::endl;
            if (printed)
                printed << text << std::endl;
        }
        for (; printedReceipts < reg.receipt.receipts.size(); ++printedReceipts) {
            log << Stamp() << " printed receipt " << reg.receipt.receipts[printedReceipts].number
                << std::endl;
            for (const std::string& line : reg.receipt.receipts[printedReceipts].Text()) {
                std::string text = platform::Cp1251ToUtf8(line);
                log << Stamp() << " printed: " << text << std::endl;
                if (printed)
                    printed << text << std::endl;
            }
            if (printed)
                printed << std::endl;
        }
    }

    // Taken after the loop, so the counts cover the whole run.
    log << Stamp() << " zorsim summary: mark(line)=" << bus.CountOf(sim::Parity::Mark, sim::Detection::Line)
        << " space(line)=" << bus.CountOf(sim::Parity::Space, sim::Detection::Line)
        << " mark(state)=" << bus.CountOf(sim::Parity::Mark, sim::Detection::ProtocolState)
        << " space(state)=" << bus.CountOf(sim::Parity::Space, sim::Detection::ProtocolState) << std::endl;
    if (!options.link.empty())
        unlink(options.link.c_str());
    return 0;
}

} // namespace

// Exits with 0 after a normal stop or after help, which comes back as an empty optional, and with
// 2 when an exception ends the run.
int main(int argc, char** argv) {
    try {
        std::optional<zorsim::Options> options = zorsim::ParseOptions(argc, argv);
        return options ? Run(*options) : 0;
    } catch (const std::exception& e) {
        std::cerr << "zorsim: " << e.what() << "\n(zorsim --help lists the options)\n";
        return 2;
    }
}
