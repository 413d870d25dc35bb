#include "driver/Frame.h"
#include "driver/Waits.h"
#include "driver/ZOR100KClass.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

namespace driver {

using namespace platform::literals;

namespace {
constexpr uint8_t HighestNetNumber = 15;
} // namespace

int32_t TZOR100K::SelectKKM() {
    SetParity(platform::Parity::Mark);
    if (NetNumber == NoNetNumber) {
        SearchRegister();
        if (NetNumber == NoNetNumber)
            return -1;
    }
    return PollRegister();
}

// Every number is tried, so with several registers on the line the highest answering one wins.
void TZOR100K::SearchRegister() {
    tracelog::WriteTrace("Поиск кассы..."_cp);
    for (uint8_t number = 0; number <= HighestNetNumber; ++number) {
        for (int attempt = 0; attempt < Waits::SearchTries; ++attempt) {
            Purge(PurgeKind::Clear);
            WriteBytes({number});
            if (WaitInput(1, Waits::SelectionStatus) < 1)
                continue;
            uint8_t status = ReadBytes(1)[0];
            if ((status & StatusByte::NetNumberMask) == number) {
                NetNumber = number;
                tracelog::WriteTrace("Найдена касса с номером "_cp + std::to_string(number));
                break;
            }
        }
    }
}

int32_t TZOR100K::PollRegister() {
    for (int poll = 1;; ++poll) {
        Purge(PurgeKind::Clear);
        WriteBytes({NetNumber});
        if (WaitInput(1, Waits::SelectionStatus) < 1) {
            tracelog::WriteTrace("ERROR Касса не ответила на сетевой номер "_cp + std::to_string(NetNumber));
            return -1;
        }
        uint8_t status = ReadBytes(1)[0];
        if ((status & StatusByte::NetNumberMask) != NetNumber) {
            tracelog::WriteTrace("ERROR Ответила не та касса "_cp + std::to_string(NetNumber) + "<>" +
                                 std::to_string(status));
            return -1;
        }
        if (status & StatusByte::Refused)
            return 0;
        if (status & StatusByte::NotReady) {
            if (poll < Waits::NotReadyPolls)
                continue;
            return -1;
        }
        SetParity(platform::Parity::Space);
        return 1;
    }
}

} // namespace driver
