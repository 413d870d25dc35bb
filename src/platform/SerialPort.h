#pragma once
// A serial port shaped like the system's communications calls, so the driver reads like the
// system API it was written against. Backends: win32 (the real calls), posix (termios) and the
// in-process simulated register of the tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// The values of the system's control block and calls, under names of our own so that they mean
// the same whatever was included first; the win32 backend checks them against the system's.

// Parity of the line's control block.
namespace Parity {
enum : uint8_t { None = 0, Odd = 1, Even = 2, Mark = 3, Space = 4 };
}

// Stop bits of the line's control block.
namespace StopBits {
enum : uint8_t { One = 0, OneAndHalf = 1, Two = 2 };
}

// What PurgeComm throws away: the transmit and receive operations and buffers.
namespace Purge {
enum : uint32_t { TxAbort = 0x01, RxAbort = 0x02, TxClear = 0x04, RxClear = 0x08 };
}

// The functions of EscapeCommFunction.
namespace CommFunction {
enum : uint32_t { SetXoff = 1, SetXon = 2, SetRts = 3, ClearRts = 4, SetDtr = 5, ClearDtr = 6 };
}

// Bits of the control block's flag word, as the system lays them out.
namespace DcbFlag {
constexpr uint32_t fBinary = 0x0001;
constexpr uint32_t fParity = 0x0002;
constexpr uint32_t fOutxCtsFlow = 0x0004;
constexpr uint32_t fOutxDsrFlow = 0x0008;
constexpr uint32_t fDtrControlMask = 0x0030; // 2 bits: 0 disable, 1 enable, 2 handshake
constexpr uint32_t fDsrSensitivity = 0x0040;
constexpr uint32_t fTXContinueOnXoff = 0x0080;
constexpr uint32_t fOutX = 0x0100;
constexpr uint32_t fInX = 0x0200;
constexpr uint32_t fErrorChar = 0x0400;
constexpr uint32_t fNull = 0x0800;
constexpr uint32_t fRtsControlMask = 0x3000; // 2 bits: 0 disable, 1 enable, 2 handshake, 3 toggle
constexpr uint32_t fRtsControlHandshake = 0x2000;
constexpr uint32_t fAbortOnError = 0x4000;
} // namespace DcbFlag

// The line's control block (the fields the driver uses).
struct Dcb {
    uint32_t BaudRate = 0;
    uint32_t Flags = 0;
    uint16_t XonLim = 0;
    uint16_t XoffLim = 0;
    uint8_t ByteSize = 8;
    uint8_t Parity = platform::Parity::None;
    uint8_t StopBits = platform::StopBits::One;
    char XonChar = 0x11;
    char XoffChar = 0x13;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;
};

struct CommTimeouts {
    uint32_t ReadIntervalTimeout = 0;
    uint32_t ReadTotalTimeoutMultiplier = 0;
    uint32_t ReadTotalTimeoutConstant = 0;
    uint32_t WriteTotalTimeoutMultiplier = 0;
    uint32_t WriteTotalTimeoutConstant = 0;
};

// One open port. Every call answers whether the system call succeeded; on failure the system's
// last error code is set (see SystemError.h).
class SerialPort {
public:
    virtual ~SerialPort() = default;
    virtual bool SetupComm(uint32_t inQueue, uint32_t outQueue) = 0;
    virtual bool GetCommState(Dcb& dcb) = 0;
    virtual bool SetCommState(const Dcb& dcb) = 0;
    virtual bool GetCommTimeouts(CommTimeouts& timeouts) = 0;
    virtual bool SetCommTimeouts(const CommTimeouts& timeouts) = 0;
    virtual bool PurgeComm(uint32_t flags) = 0;
    virtual bool EscapeCommFunction(uint32_t function) = 0;
    // Clears a pending line error; inQueue := bytes waiting to be read.
    virtual bool ClearCommError(uint32_t& errors, uint32_t& inQueue) = 0;
    virtual bool Read(void* buffer, uint32_t count, uint32_t& read) = 0;
    virtual bool Write(const void* buffer, uint32_t count, uint32_t& written) = 0;
    // Closes the port; a failed close may be tried again.
    virtual bool Close() = 0;
};

// Opens the port of the given system name ("\\.\COM5") for reading and writing with no sharing.
// nullptr on failure, with the system's last error set.
std::unique_ptr<SerialPort> OpenSerialPort(const std::string& name);

// Tests route OpenSerialPort to their own ports; an empty function restores the real backend.
using SerialPortFactory = std::function<std::unique_ptr<SerialPort>(const std::string& name)>;
void InstallSerialPortFactory(SerialPortFactory factory);

} // namespace platform
