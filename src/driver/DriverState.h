#pragma once
// The driver's process-wide state: one serial port, one retry count, one last error and one memory
// map for every driver object of the process.
#include "driver/MemoryMap.h"
#include "platform/SerialPort.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace driver {

// The one serial port of the process; nullptr is the invalid handle (at load and after Disconnect).
extern std::unique_ptr<platform::SerialPort> PortHandle;
// Attempts of a framed exchange; 10 at load.
extern int32_t RetryCount;
// Code of the last device error, 0..37; 0 at load.
extern int32_t LastError;
// External-RAM addresses of the connected model; all 0 at load.
extern TMemoryMap MemoryMap;

constexpr int32_t DefaultRetryCount = 10;

// The device error texts, index = code (CP1251).
constexpr std::size_t ErrorCount = 38;
extern const std::array<std::string, ErrorCount> ErrorTexts;

// Device error codes the driver sets, the index of their text in ErrorTexts.
enum ErrorCode : int32_t {
    ErrOk = 0,
    ErrPortInit = 1,
    ErrInterface = 2,
    ErrUnsupportedFirmware = 3,
    ErrCashModeNotInitial = 6,
    ErrNotConnected = 7,
    ErrTapeDue = 8,
    ErrNotReady = 10,
    ErrNoSuchSale = 11,
    ErrBadDepartment = 12,
    ErrBadCash = 13,
    ErrBadSum = 14,
    ErrSalesFull = 16,
    ErrBadDiscount = 18,
    ErrDrawerShort = 19,
    ErrTitleFull = 22,
    ErrBottomFull = 23,
    ErrNoNetworkMode = 26,
    ErrBadKey = 34,
    ErrNoDepartmentsMode = 35,
    ErrNoClose = 37,
};

// Back to the state at load (tests). An open port is dropped without a trace line.
void ResetDriverState();

} // namespace driver
