// The serial port on termios. The port is a raw 8-bit line; the system's line-control settings
// are mapped onto termios, the time-outs are kept here and applied by Read and Write with poll.
#include "platform/SerialPort.h"

#include "platform/Backend.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace platform {

namespace {

struct BaudEntry {
    uint32_t rate;
    speed_t speed;
};

constexpr BaudEntry BaudRates[] = {
    {110, B110},       {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool SpeedOf(uint32_t rate, speed_t& speed) {
    for (const BaudEntry& entry : BaudRates)
        if (entry.rate == rate) {
            speed = entry.speed;
            return true;
        }
    return false;
}

uint32_t RateOf(speed_t speed) {
    for (const BaudEntry& entry : BaudRates)
        if (entry.speed == speed)
            return entry.rate;
    return 0;
}

constexpr tcflag_t ParityBits = PARENB | PARODD | CMSPAR;

bool ParityFlags(uint8_t parity, tcflag_t& flags) {
    switch (parity) {
    case Parity::None:
        flags = 0;
        return true;
    case Parity::Odd:
        flags = PARENB | PARODD;
        return true;
    case Parity::Even:
        flags = PARENB;
        return true;
    case Parity::Mark:
        flags = PARENB | CMSPAR | PARODD;
        return true;
    case Parity::Space:
        flags = PARENB | CMSPAR;
        return true;
    }
    return false;
}

// A pseudo-terminal drops PARENB on every change but keeps CMSPAR and PARODD, so a stick parity
// shows by CMSPAR alone.
uint8_t ParityOf(tcflag_t cflag) {
    if (cflag & CMSPAR)
        return (cflag & PARODD) ? Parity::Mark : Parity::Space;
    if (!(cflag & PARENB))
        return Parity::None;
    return (cflag & PARODD) ? Parity::Odd : Parity::Even;
}

bool SizeFlags(uint8_t byteSize, tcflag_t& flags) {
    switch (byteSize) {
    case 5:
        flags = CS5;
        return true;
    case 6:
        flags = CS6;
        return true;
    case 7:
        flags = CS7;
        return true;
    case 8:
        flags = CS8;
        return true;
    }
    return false;
}

uint8_t SizeOf(tcflag_t cflag) {
    switch (cflag & CSIZE) {
    case CS5:
        return 5;
    case CS6:
        return 6;
    case CS7:
        return 7;
    }
    return 8;
}

uint32_t RtsControl(uint32_t flags) {
    return flags & DcbFlag::fRtsControlMask;
}
uint32_t DtrControl(uint32_t flags) {
    return flags & DcbFlag::fDtrControlMask;
}
constexpr uint32_t DtrControlEnable = 0x0010;
constexpr uint32_t RtsControlEnable = 0x1000;

// What a freshly opened port of the system reports before anyone configured it.
constexpr uint32_t DefaultFlags = DcbFlag::fBinary | DtrControlEnable | RtsControlEnable;
constexpr uint16_t DefaultXonLim = 2048;
constexpr uint16_t DefaultXoffLim = 512;

uint64_t Milliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

// Waits for the descriptor; timeout < 0 waits without limit. False on a time-out or an error
// (errno says which: 0 for the time-out).
bool WaitFor(int fd, short events, int64_t timeout) {
    pollfd item{fd, events, 0};
    for (;;) {
        int n = poll(&item, 1, timeout < 0 ? -1 : int(std::min<int64_t>(timeout, 1 << 30)));
        if (n > 0)
            return true;
        if (n == 0) {
            errno = 0;
            return false;
        }
        if (errno != EINTR)
            return false;
    }
}

class PosixSerialPort : public SerialPort {
public:
    explicit PosixSerialPort(int fd) : fd_(fd) {}
    ~PosixSerialPort() override {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // Queue sizes are the driver's business on this system; any size is accepted.
    bool SetupComm(uint32_t, uint32_t) override { return Valid(); }

    bool GetCommState(Dcb& dcb) override {
        termios tio{};
        if (!Valid() || tcgetattr(fd_, &tio) != 0)
            return false;
        dcb = dcb_;
        dcb.BaudRate = RateOf(cfgetospeed(&tio));
        dcb.ByteSize = SizeOf(tio.c_cflag);
        dcb.Parity = ParityOf(tio.c_cflag);
        dcb.StopBits = (tio.c_cflag & CSTOPB) ? StopBits::Two : StopBits::One;
        dcb.XonChar = char(tio.c_cc[VSTART]);
        dcb.XoffChar = char(tio.c_cc[VSTOP]);
        uint32_t flags = dcb_.Flags;
        flags = (tio.c_iflag & INPCK) ? flags | DcbFlag::fParity : flags & ~DcbFlag::fParity;
        flags = (tio.c_iflag & IXON) ? flags | DcbFlag::fOutX : flags & ~DcbFlag::fOutX;
        flags = (tio.c_iflag & IXOFF) ? flags | DcbFlag::fInX : flags & ~DcbFlag::fInX;
        bool handshake =
            RtsControl(flags) == DcbFlag::fRtsControlHandshake || (flags & DcbFlag::fOutxCtsFlow);
        if ((tio.c_cflag & CRTSCTS) && !handshake)
            flags = (flags & ~DcbFlag::fRtsControlMask) | DcbFlag::fRtsControlHandshake;
        if (!(tio.c_cflag & CRTSCTS) && handshake)
            flags = (flags & ~(DcbFlag::fRtsControlMask | DcbFlag::fOutxCtsFlow)) | RtsControlEnable;
        dcb.Flags = flags;
        return true;
    }

    bool SetCommState(const Dcb& dcb) override {
        termios tio{};
        if (!Valid() || tcgetattr(fd_, &tio) != 0)
            return false;
        speed_t speed;
        tcflag_t parity, size;
        if (!SpeedOf(dcb.BaudRate, speed) || !ParityFlags(dcb.Parity, parity) ||
            !SizeFlags(dcb.ByteSize, size) || dcb.StopBits > StopBits::Two) {
            errno = EINVAL;
            return false;
        }
        MakeRaw(tio);
        cfsetispeed(&tio, speed);
        cfsetospeed(&tio, speed);
        tio.c_cflag = (tio.c_cflag & ~(CSIZE | ParityBits | CSTOPB | CRTSCTS)) | size | parity;
        if (dcb.StopBits != StopBits::One)
            tio.c_cflag |= CSTOPB;
        if (RtsControl(dcb.Flags) == DcbFlag::fRtsControlHandshake || (dcb.Flags & DcbFlag::fOutxCtsFlow))
            tio.c_cflag |= CRTSCTS;
        if (dcb.Flags & DcbFlag::fParity)
            tio.c_iflag |= INPCK;
        if (dcb.Flags & DcbFlag::fOutX)
            tio.c_iflag |= IXON;
        if (dcb.Flags & DcbFlag::fInX)
            tio.c_iflag |= IXOFF;
        tio.c_cc[VSTART] = cc_t(dcb.XonChar);
        tio.c_cc[VSTOP] = cc_t(dcb.XoffChar);
        if (tcsetattr(fd_, TCSANOW, &tio) != 0 && !(errno == EINVAL && InForce(tio)))
            return false;
        dcb_ = dcb;
        // The modem lines follow the control modes; a line without them (a pseudo-terminal) has
        // nothing to set, which is no failure of the settings.
        int dtr = TIOCM_DTR;
        ioctl(fd_, DtrControl(dcb.Flags) == 0 ? TIOCMBIC : TIOCMBIS, &dtr);
        if (RtsControl(dcb.Flags) != DcbFlag::fRtsControlHandshake) {
            int rts = TIOCM_RTS;
            ioctl(fd_, RtsControl(dcb.Flags) == 0 ? TIOCMBIC : TIOCMBIS, &rts);
        }
        return true;
    }

    bool GetCommTimeouts(CommTimeouts& timeouts) override {
        if (!Valid())
            return false;
        timeouts = timeouts_;
        return true;
    }

    bool SetCommTimeouts(const CommTimeouts& timeouts) override {
        if (!Valid())
            return false;
        timeouts_ = timeouts;
        return true;
    }

    bool PurgeComm(uint32_t flags) override {
        if (!Valid())
            return false;
        bool input = flags & (Purge::RxClear | Purge::RxAbort);
        bool output = flags & (Purge::TxClear | Purge::TxAbort);
        if (!input && !output)
            return true;
        return tcflush(fd_, input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH) == 0;
    }

    bool EscapeCommFunction(uint32_t function) override {
        if (!Valid())
            return false;
        int line = 0;
        switch (function) {
        case CommFunction::SetDtr:
        case CommFunction::ClearDtr:
            line = TIOCM_DTR;
            return ioctl(fd_, function == CommFunction::SetDtr ? TIOCMBIS : TIOCMBIC, &line) == 0;
        case CommFunction::SetRts:
        case CommFunction::ClearRts:
            line = TIOCM_RTS;
            return ioctl(fd_, function == CommFunction::SetRts ? TIOCMBIS : TIOCMBIC, &line) == 0;
        case CommFunction::SetXoff:
            return tcflow(fd_, TCOOFF) == 0;
        case CommFunction::SetXon:
            return tcflow(fd_, TCOON) == 0;
        }
        errno = EINVAL;
        return false;
    }

    // There is no pending line-error state on termios to clear.
    bool ClearCommError(uint32_t& errors, uint32_t& inQueue) override {
        int waiting = 0;
        if (!Valid() || ioctl(fd_, FIONREAD, &waiting) != 0)
            return false;
        errors = 0;
        inQueue = uint32_t(waiting);
        return true;
    }

    // As the system reads a port: up to count bytes, ended by the total time-out (multiplier per
    // byte asked plus constant) or by a gap between two bytes longer than the interval time-out;
    // a zero value does not limit. An interval of all ones with no total answers at once.
    bool Read(void* buffer, uint32_t count, uint32_t& read) override {
        read = 0;
        if (!Valid())
            return false;
        auto* out = static_cast<unsigned char*>(buffer);
        const CommTimeouts t = timeouts_;
        bool immediate = t.ReadIntervalTimeout == UINT32_MAX && t.ReadTotalTimeoutMultiplier == 0 &&
                         t.ReadTotalTimeoutConstant == 0;
        uint64_t total = uint64_t(t.ReadTotalTimeoutMultiplier) * count + t.ReadTotalTimeoutConstant;
        uint64_t deadline = Milliseconds() + total;
        while (read < count) {
            ssize_t n = ::read(fd_, out + read, count - read);
            if (n > 0) {
                read += uint32_t(n);
                continue;
            }
            if (n == 0)
                break;
            if (errno != EAGAIN && errno != EINTR)
                return false;
            if (immediate)
                break;
            int64_t wait = -1;
            if (total != 0) {
                uint64_t now = Milliseconds();
                if (now >= deadline)
                    break;
                wait = int64_t(deadline - now);
            }
            if (read > 0 && t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != UINT32_MAX)
                wait = wait < 0 ? t.ReadIntervalTimeout : std::min<int64_t>(wait, t.ReadIntervalTimeout);
            if (!WaitFor(fd_, POLLIN, wait)) {
                if (errno != 0)
                    return false;
                break;
            }
        }
        return true;
    }

    // Up to count bytes, ended by the total write time-out (zero: no limit).
    bool Write(const void* buffer, uint32_t count, uint32_t& written) override {
        written = 0;
        if (!Valid())
            return false;
        auto* in = static_cast<const unsigned char*>(buffer);
        uint64_t total =
            uint64_t(timeouts_.WriteTotalTimeoutMultiplier) * count + timeouts_.WriteTotalTimeoutConstant;
        uint64_t deadline = Milliseconds() + total;
        while (written < count) {
            ssize_t n = ::write(fd_, in + written, count - written);
            if (n > 0) {
                written += uint32_t(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            int64_t wait = -1;
            if (total != 0) {
                uint64_t now = Milliseconds();
                if (now >= deadline)
                    break;
                wait = int64_t(deadline - now);
            }
            if (!WaitFor(fd_, POLLOUT, wait)) {
                if (errno != 0)
                    return false;
                break;
            }
        }
        return true;
    }

    bool Close() override {
        if (!Valid()) {
            errno = EBADF;
            return false;
        }
        int fd = fd_;
        fd_ = -1; // the descriptor is gone whatever close answers
        // The exclusive flag belongs to the terminal, not to our descriptor: left set, it would keep
        // every later unprivileged open out of a line whose other side stays open (a pty).
        ioctl(fd, TIOCNXCL);
        return ::close(fd) == 0;
    }

    static void MakeRaw(termios& tio) {
        cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        // With the descriptor non-blocking this makes an empty queue answer EAGAIN and leaves a
        // read of 0 bytes to mean a hung-up line.
        tio.c_cc[VMIN] = 1;
        tio.c_cc[VTIME] = 0;
    }

private:
    bool Valid() const {
        if (fd_ < 0)
            errno = EBADF;
        return fd_ >= 0;
    }

    // A pseudo-terminal may refuse a change that asks again for the parity in force.
    bool InForce(const termios& wanted) const {
        termios now{};
        return tcgetattr(fd_, &now) == 0 &&
               (now.c_cflag & (PARODD | CMSPAR)) == (wanted.c_cflag & (PARODD | CMSPAR)) &&
               cfgetospeed(&now) == cfgetospeed(&wanted);
    }

    int fd_;
    Dcb dcb_{0, DefaultFlags, DefaultXonLim, DefaultXoffLim};
    CommTimeouts timeouts_;
};

// "\\.\COM5" or "COM5" (any case) -> 5; 0 when the name is not a port name.
int PortNumberOf(const std::string& name) {
    std::string rest = name;
    if (rest.rfind("\\\\.\\", 0) == 0)
        rest = rest.substr(4);
    if (rest.size() < 4 || strncasecmp(rest.c_str(), "COM", 3) != 0)
        return 0;
    int number = 0;
    for (std::size_t i = 3; i < rest.size(); ++i) {
        if (rest[i] < '0' || rest[i] > '9' || number > 100000)
            return 0;
        number = number * 10 + (rest[i] - '0');
    }
    return number;
}

// The device of port n: $ZOR100_COM<n> when set, else the n-th serial port of the system.
std::string DevicePath(int number) {
    std::string variable = "ZOR100_COM" + std::to_string(number);
    if (const char* device = std::getenv(variable.c_str()); device && *device)
        return device;
    return "/dev/ttyS" + std::to_string(number - 1);
}

} // namespace

std::unique_ptr<SerialPort> backend::OpenSerialPort(const std::string& name) {
    int number = PortNumberOf(name);
    if (number < 1) {
        errno = ENOENT;
        return nullptr;
    }
    // Non-blocking: the open must not wait for a carrier, and the reads and writes wait by poll.
    int fd = ::open(DevicePath(number).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto fail = [fd](int code) {
        ::close(fd);
        errno = code;
        return nullptr;
    };
    if (!isatty(fd))
        return fail(ENOTTY);
    // No sharing: the lock keeps out our other opens (also a privileged one, which TIOCEXCL does
    // not stop), TIOCEXCL every other program's.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        return fail(errno == EWOULDBLOCK ? EBUSY : errno);
    if (ioctl(fd, TIOCEXCL) != 0)
        return fail(errno);
    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        return fail(errno);
    PosixSerialPort::MakeRaw(tio);
    tio.c_cflag = (tio.c_cflag & ~(CSIZE | ParityBits | CSTOPB)) | CS8;
    if (tcsetattr(fd, TCSANOW, &tio) != 0)
        return fail(errno);
    return std::make_unique<PosixSerialPort>(fd);
}

} // namespace platform
