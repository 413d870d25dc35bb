#include "platform/SerialPort.h"

#include "platform/Backend.h"

namespace platform {

namespace {
SerialPortFactory& Factory() {
    static SerialPortFactory factory;
    return factory;
}
} // namespace

std::unique_ptr<SerialPort> OpenSerialPort(const std::string& name) {
    return Factory() ? Factory()(name) : backend::OpenSerialPort(name);
}

void InstallSerialPortFactory(SerialPortFactory factory) {
    Factory() = std::move(factory);
}

} // namespace platform
