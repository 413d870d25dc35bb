/*
 * Opens a serial port and drives it through the Windows communication calls behind the portable
 * SerialPort interface. OpenSerialPort creates the handle and passes it to a Win32SerialPort,
 * which owns it from then on. Settings are copied between the portable structures and the
 * system's, with the control block's bit fields moved as one 32-bit word. Reads and writes are
 * synchronous, so how long they block depends on the timeouts set on the port.
 */
#include "platform/SerialPort.h"

#include "platform/Backend.h"

#include <cstddef>
#include <cstring>
#include <windows.h>

namespace platform {

namespace {

// Our names of the control block's and the calls' values pass through to the system unchanged.
static_assert(Parity::None == NOPARITY && Parity::Odd == ODDPARITY && Parity::Even == EVENPARITY &&
              Parity::Mark == MARKPARITY && Parity::Space == SPACEPARITY);
static_assert(StopBits::One == ONESTOPBIT && StopBits::OneAndHalf == ONE5STOPBITS &&
              StopBits::Two == TWOSTOPBITS);
static_assert(Purge::TxAbort == PURGE_TXABORT && Purge::RxAbort == PURGE_RXABORT &&
              Purge::TxClear == PURGE_TXCLEAR && Purge::RxClear == PURGE_RXCLEAR);
static_assert(CommFunction::SetXoff == SETXOFF && CommFunction::SetXon == SETXON &&
              CommFunction::SetRts == SETRTS && CommFunction::ClearRts == CLRRTS &&
              CommFunction::SetDtr == SETDTR && CommFunction::ClearDtr == CLRDTR);

// The flag word of the system's control block is the 32-bit word of bit fields after BaudRate.
constexpr std::size_t DcbFlagsOffset = offsetof(DCB, BaudRate) + sizeof(DWORD);
// Proves that exactly one 32-bit word lies between BaudRate and wReserved: BaudRate is at offset
// 4, the flags at 8 and wReserved at 12.
static_assert(offsetof(DCB, wReserved) == DcbFlagsOffset + sizeof(DWORD));

// Bit fields have no address and offsetof cannot name them, so the word is copied as bytes from
// its computed offset.
uint32_t FlagWord(const DCB& dcb) {
    uint32_t flags;
    std::memcpy(&flags, reinterpret_cast<const char*>(&dcb) + DcbFlagsOffset, sizeof flags);
    return flags;
}

void SetFlagWord(DCB& dcb, uint32_t flags) {
    std::memcpy(reinterpret_cast<char*>(&dcb) + DcbFlagsOffset, &flags, sizeof flags);
}

class Win32SerialPort : public SerialPort {
public:
    explicit Win32SerialPort(HANDLE handle) : handle_(handle) {}
    ~Win32SerialPort() override {
        // Closes the handle only if Close was never called, so a handle already given to
        // CloseHandle is not closed again here.
        if (!closeTried_)
            ::CloseHandle(handle_);
    }

    bool SetupComm(uint32_t inQueue, uint32_t outQueue) override {
        return ::SetupComm(handle_, inQueue, outQueue);
    }

    // Fills dcb only after the system call has succeeded; on failure the caller's values stay as
    // they were.
    bool GetCommState(Dcb& dcb) override {
        DCB system{};
        system.DCBlength = sizeof system;
        if (!::GetCommState(handle_, &system))
            return false;
        dcb.BaudRate = system.BaudRate;
        dcb.Flags = FlagWord(system);
        dcb.XonLim = system.XonLim;
        dcb.XoffLim = system.XoffLim;
        dcb.ByteSize = system.ByteSize;
        dcb.Parity = system.Parity;
        dcb.StopBits = system.StopBits;
        dcb.XonChar = system.XonChar;
        dcb.XoffChar = system.XoffChar;
        dcb.ErrorChar = system.ErrorChar;
        dcb.EofChar = system.EofChar;
        dcb.EvtChar = system.EvtChar;
        return true;
    }

    bool SetCommState(const Dcb& dcb) override {
        // The block starts zeroed because members without a counterpart in Dcb, such as the
        // reserved word, must reach the system as 0.
        DCB system{};
        system.DCBlength = sizeof system;
        system.BaudRate = dcb.BaudRate;
        SetFlagWord(system, dcb.Flags);
        system.XonLim = dcb.XonLim;
        system.XoffLim = dcb.XoffLim;
        system.ByteSize = dcb.ByteSize;
        system.Parity = dcb.Parity;
        system.StopBits = dcb.StopBits;
        system.XonChar = dcb.XonChar;
        system.XoffChar = dcb.XoffChar;
        system.ErrorChar = dcb.ErrorChar;
        system.EofChar = dcb.EofChar;
        system.EvtChar = dcb.EvtChar;
        return ::SetCommState(handle_, &system);
    }

    bool GetCommTimeouts(CommTimeouts& timeouts) override {
        COMMTIMEOUTS system{};
        if (!::GetCommTimeouts(handle_, &system))
            return false;
        timeouts.ReadIntervalTimeout = system.ReadIntervalTimeout;
        timeouts.ReadTotalTimeoutMultiplier = system.ReadTotalTimeoutMultiplier;
        timeouts.ReadTotalTimeoutConstant = system.ReadTotalTimeoutConstant;
        timeouts.WriteTotalTimeoutMultiplier = system.WriteTotalTimeoutMultiplier;
        timeouts.WriteTotalTimeoutConstant = system.WriteTotalTimeoutConstant;
        return true;
    }

    bool SetCommTimeouts(const CommTimeouts& timeouts) override {
        COMMTIMEOUTS system{};
        system.ReadIntervalTimeout = timeouts.ReadIntervalTimeout;
        system.ReadTotalTimeoutMultiplier = timeouts.ReadTotalTimeoutMultiplier;
        system.ReadTotalTimeoutConstant = timeouts.ReadTotalTimeoutConstant;
        system.WriteTotalTimeoutMultiplier = timeouts.WriteTotalTimeoutMultiplier;
        system.WriteTotalTimeoutConstant = timeouts.WriteTotalTimeoutConstant;
        return ::SetCommTimeouts(handle_, &system);
    }

    bool PurgeComm(uint32_t flags) override { return ::PurgeComm(handle_, flags); }

    bool EscapeCommFunction(uint32_t function) override { return ::EscapeCommFunction(handle_, function); }

    // Besides reporting the errors, the system call clears the port's error state, so a caller
    // sees each error once. inQueue is the number of bytes received but not yet read.
    bool ClearCommError(uint32_t& errors, uint32_t& inQueue) override {
        DWORD systemErrors = 0;
        COMSTAT status{};
        if (!::ClearCommError(handle_, &systemErrors, &status))
            return false;
        errors = systemErrors;
        inQueue = status.cbInQue;
        return true;
    }

    // A read that runs into its timeout still succeeds, with fewer bytes than asked for or none,
    // so callers must look at read as well as the result. The count is set on failure too.
    bool Read(void* buffer, uint32_t count, uint32_t& read) override {
        DWORD done = 0;
        bool ok = ::ReadFile(handle_, buffer, count, &done, nullptr);
        read = done;
        return ok;
    }

    // As with Read, a timeout can leave written below count while the call returns true.
    bool Write(const void* buffer, uint32_t count, uint32_t& written) override {
        DWORD done = 0;
        bool ok = ::WriteFile(handle_, buffer, count, &done, nullptr);
        written = done;
        return ok;
    }

    bool Close() override {
        // Set before the call, so that even a failed close keeps the destructor away from the
        // handle. handle_ is kept, which lets a retry reach the same handle.
        closeTried_ = true;
        return ::CloseHandle(handle_);
    }

private:
    HANDLE handle_;
    bool closeTried_ = false; // the owner retries a failed close itself
};

} // namespace

// Share mode 0 makes the port exclusive: while it is open, a second open fails. The name goes to
// the system unchanged, so a port above COM9 needs its "\\.\" prefix from the caller. Returns null
// when the port cannot be opened.
std::unique_ptr<SerialPort> backend::OpenSerialPort(const std::string& name) {
    HANDLE handle =
        ::CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    return std::make_unique<Win32SerialPort>(handle);
}

} // namespace platform
