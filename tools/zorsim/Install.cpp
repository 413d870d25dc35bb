/*
 * Makes a simulated line answer for one COM port name by installing a serial port factory, and
 * removes that factory again.
 */
#include "platform/SystemError.h"
#include "zorsim/Line.h"

namespace sim {

namespace {
constexpr uint32_t FileNotFound = 2; // ERROR_FILE_NOT_FOUND, ENOENT
} // namespace

void Install(Line& line, int port) {
    std::string name = "\\\\.\\COM" + std::to_string(port);
    platform::InstallSerialPortFactory(
        [&line, name](const std::string& asked) -> std::unique_ptr<platform::SerialPort> {
            if (asked != name) {
                platform::SetLastSystemError(FileNotFound);
                return nullptr;
            }
            return line.Open();
        });
}

void Uninstall() {
    platform::InstallSerialPortFactory({});
}

} // namespace sim
