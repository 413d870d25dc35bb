#include "platform/SerialPort.h"

namespace platform {

std::unique_ptr<SerialPort> OpenSystemSerialPort(const std::string& name); // the backend's

namespace {
SerialPortFactory& Factory() {
    static SerialPortFactory factory;
    return factory;
}
} // namespace

std::unique_ptr<SerialPort> OpenSerialPort(const std::string& name) {
    return Factory() ? Factory()(name) : OpenSystemSerialPort(name);
}

void InstallSerialPortFactory(SerialPortFactory factory) {
    Factory() = std::move(factory);
}

} // namespace platform
