/*
 * Defines the variables shared by the whole process and restores their load values, destroying the
 * held port object.
 */
#include "driver/DriverState.h"

namespace driver {

std::unique_ptr<platform::SerialPort> PortHandle;
int32_t RetryCount = DefaultRetryCount;
int32_t LastError = ErrOk;
TMemoryMap MemoryMap;

void ResetDriverState() {
    PortHandle.reset();
    RetryCount = DefaultRetryCount;
    LastError = ErrOk;
    MemoryMap = TMemoryMap{};
}

} // namespace driver
