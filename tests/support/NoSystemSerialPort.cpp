// Built into the test programs only while the platform layer has no serial backend of its own:
// without it every port is missing, as on a machine without serial ports.
#include "platform/SerialPort.h"
#include "platform/SystemError.h"

namespace platform {

std::unique_ptr<SerialPort> OpenSystemSerialPort(const std::string&) {
    constexpr uint32_t FileNotFound = 2;
    SetLastSystemError(FileNotFound);
    return nullptr;
}

} // namespace platform
