#include "driver/Waits.h"
#include "driver/ZOR100KClass.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace driver {

using namespace platform::literals;

namespace {

// Answer bytes d0.. of the states that carry data.
constexpr std::size_t CodeOffset = 4, CodeLength = 12;
constexpr std::size_t QuantityLength = 21; // state 2 with a quantity: d16..d19 and d20 decimals

using StatusBuffer = std::array<uint8_t, 256>;

// The signed big-endian 32-bit value at d[i]..d[i+3].
int32_t Q(const StatusBuffer& d, std::size_t i) {
    return int32_t(uint32_t(d[i]) << 24 | uint32_t(d[i + 1]) << 16 | uint32_t(d[i + 2]) << 8 | d[i + 3]);
}

// The unsigned little-endian 16-bit value at d[i], d[i+1].
int32_t Word(const StatusBuffer& d, std::size_t i) {
    return d[i] + 256 * d[i + 1];
}

void DecodeReceipt(const StatusBuffer& d, TKKMStatus& s) { // states 1, 5, 9
    s.Number1 = Word(d, 3);
    s.Number2 = Word(d, 1) + 1;
    s.Byte2 = d[10];
    s.Byte3 = d[9];
    s.Byte5 = d[5];
    s.Byte6 = d[6];
    s.Byte7 = d[7];
    s.Value = d[8];
    s.Amount2 = Q(d, 15) / 100.0;
    s.Amount3 = Q(d, 11) / 100.0;
}

void DecodeArticleRequest(const StatusBuffer& d, std::size_t length, TKKMStatus& s) { // state 2
    s.Code.clear();
    for (std::size_t i = 0; i < CodeLength; ++i)
        s.Code.push_back(char(d[CodeOffset + i]));
    for (std::size_t i = 0; i < CodeLength && !s.Code.empty() && s.Code[0] == '0'; ++i)
        s.Code.erase(0, 1);
    s.Number2 = Word(d, 1) + 1;
    s.Byte4 = d[3] >> 4;
    s.Byte5 = d[3] & 0x0F;
    s.Quantity = length == QuantityLength ? Q(d, 16) / std::pow(10.0, d[20]) : 1.0;
}

void DecodeSaleLine(const StatusBuffer& d, TKKMStatus& s) { // states 6, 7
    s.Number2 = Word(d, 1) + 1;
    s.Byte1 = d[3];
    s.Byte5 = d[5];
    s.Byte8 = d[4];
    s.Amount1 = Q(d, 6) / 100.0;
}

} // namespace

bool TZOR100K::GetKKMStatus(TKKMStatus& Status) {
    // One attempt, no pause: the callers decide how often to ask again. Every decision of the
    // receipt run rests on this answer, so it is believed only whole: K' is tested as the memory
    // reads test it, and an answer that changed on the way fails like a cut one.
    const ExchangeParams p{.Command = CmdStatus,
                           .Attempts = 1,
                           .Purge = PurgeKind::Clear,
                           .Placement = PurgePlacement::Once,
                           .AckWait = Waits::Status,
                           .Answer = AnswerKind::Variable,
                           .AnswerWait = Waits::Status,
                           .TestChecksum = true,
                           .Pause = false};
    std::vector<uint8_t> data;
    uint8_t checksum = 0;
    if (!FramedExchange(p, &data, &checksum)) {
        tracelog::WriteTrace("ERROR GetKKMStatus ошибка вызова ф-ции"_cp);
        return false;
    }
    // Fields beyond a short answer are decoded from K' and the zero bytes after it.
    StatusBuffer d{};
    std::copy(data.begin(), data.end(), d.begin());
    d[data.size()] = checksum;
    Status.State = d[0];
    switch (Status.State) {
    case 1:
    case 5:
    case 9:
        DecodeReceipt(d, Status);
        break;
    case 2:
        DecodeArticleRequest(d, data.size(), Status);
        break;
    case 6:
    case 7:
        DecodeSaleLine(d, Status);
        break;
    default:
        break;
    }
    return true;
}

} // namespace driver
