#include "driver/Waits.h"
#include "driver/ZOR100KClass.h"
#include "platform/Clock.h"
#include "platform/SystemError.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

namespace driver {

using namespace platform::literals;

namespace {

// Line settings of an opened port.
constexpr uint32_t QueueSize = 1024;
constexpr uint32_t BaudRate = 9600;
constexpr uint8_t ByteSize = 8;
// fBinary, fTXContinueOnXoff, RTS handshake; every other flag off.
constexpr uint32_t DcbFlags = platform::DcbFlag::fBinary | platform::DcbFlag::fTXContinueOnXoff |
                              platform::DcbFlag::fRtsControlHandshake;
static_assert(DcbFlags == 0x2081);
constexpr uint16_t XonLim = 1;
constexpr uint16_t XoffLim = 1;
constexpr platform::CommTimeouts LineTimeouts{10, 20, 100, 1, 100};

std::string PortName(int32_t number) {
    return "\\\\.\\COM" + std::to_string(number);
}

} // namespace

bool TZOR100K::OpenPort() {
    tracelog::WriteTrace("Открытие устройства "_cp + PortName(PortNumber));
    PortHandle = platform::OpenSerialPort(PortName(PortNumber));
    if (!PortHandle) {
        std::string text;
        SysErrorText(text);
        tracelog::WriteTrace("ERROR " + text);
        LastError = ErrPortInit;
        ReportError();
        return false;
    }
    // A port that cannot be configured shows up as failed exchanges later.
    PortHandle->SetupComm(QueueSize, QueueSize);
    platform::Dcb dcb;
    PortHandle->GetCommState(dcb);
    dcb.BaudRate = BaudRate;
    dcb.Flags = DcbFlags;
    dcb.XonLim = XonLim;
    dcb.XoffLim = XoffLim;
    dcb.ByteSize = ByteSize;
    dcb.Parity = platform::Parity::None;
    dcb.StopBits = platform::StopBits::One;
    PortHandle->SetCommState(dcb);
    platform::CommTimeouts timeouts;
    PortHandle->GetCommTimeouts(timeouts);
    timeouts = LineTimeouts;
    PortHandle->SetCommTimeouts(timeouts);
    PortHandle->PurgeComm(uint32_t(PurgeKind::Clear));
    PortHandle->EscapeCommFunction(platform::CommFunction::ClearDtr);
    return true;
}

void TZOR100K::Disconnect() {
    if (!PortHandle)
        return;
    try {
        tracelog::WriteTrace("Закрытие устройства "_cp + PortName(PortNumber));
    } catch (...) {
        // A failing trace line does not keep the port open.
    }
    try {
        if (!PortHandle->Close()) {
            platform::Sleep(Waits::CloseRetryDelay);
            PortHandle->Close();
        }
    } catch (...) {
    }
    PortHandle.reset();
    Connected = false;
}

int32_t TZOR100K::WaitInput(int32_t Count, uint32_t Timeout) {
    uint32_t start = platform::TickCount();
    uint32_t waiting = 0;
    while (waiting < uint32_t(Count)) {
        if (platform::TickCount() - start > Timeout)
            break;
        uint32_t errors = 0, inQueue = 0;
        if (!PortHandle) {
            // No handle to ask: the wait runs into its time-out without spinning the processor.
            platform::Sleep(1);
            continue;
        }
        if (PortHandle->ClearCommError(errors, inQueue))
            waiting = inQueue;
    }
    return int32_t(waiting);
}

void TZOR100K::SetParity(uint8_t Parity) {
    if (!PortHandle)
        return;
    platform::Dcb dcb;
    PortHandle->GetCommState(dcb);
    dcb.Parity = Parity;
    PortHandle->SetCommState(dcb);
}

void TZOR100K::Purge(PurgeKind kind) {
    if (PortHandle)
        PortHandle->PurgeComm(uint32_t(kind));
}

void TZOR100K::WriteBytes(const std::vector<uint8_t>& bytes) {
    uint32_t written = 0;
    if (PortHandle)
        PortHandle->Write(bytes.data(), uint32_t(bytes.size()), written);
}

std::vector<uint8_t> TZOR100K::ReadBytes(uint32_t count) {
    std::vector<uint8_t> bytes(count, 0);
    uint32_t read = 0;
    if (PortHandle && count > 0)
        PortHandle->Read(bytes.data(), count, read);
    return bytes;
}

void SysErrorText(std::string& Text) {
    Text = platform::SystemErrorText(platform::GetLastSystemError());
}

} // namespace driver
