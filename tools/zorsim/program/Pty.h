#pragma once
// The master side of a pseudo-terminal that the host opens as its serial port. A pty carries no
// ninth bit, but the slave's termios (read on the master) shows the parity the host set: mark is
// CMSPAR|PARODD (PARENB the pty clears), space CMSPAR alone.
#include "zorsim/Bus.h"

#include <string>

namespace zorsim {

class Pty {
public:
    Pty(); // throws std::runtime_error
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    int MasterFd() const { return master_; }

    // The parity the slave is set to now; Unknown when it shows neither mark nor space.
    sim::Parity SlaveParity() const;

private:
    int master_ = -1;
    int slave_ = -1; // held open so the pty stays up and keeps its settings between the host's opens
    std::string slavePath_;
};

} // namespace zorsim
