#include "driver/Frame.h"
#include "driver/Waits.h"
#include "driver/ZOR100KClass.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

#include <algorithm>
#include <cstdio>

namespace driver {

using namespace platform::literals;

namespace {

// Memory reads.

std::string AddressText(uint16_t address) {
    char text[8];
    std::snprintf(text, sizeof text, "$%.4X", unsigned(address));
    return text;
}

// Puts the retry count back however the read ends.
class RetryCountScope {
public:
    explicit RetryCountScope(int32_t count) : saved_(RetryCount) { RetryCount = count; }
    ~RetryCountScope() { RetryCount = saved_; }
    RetryCountScope(const RetryCountScope&) = delete;
    RetryCountScope& operator=(const RetryCountScope&) = delete;

private:
    int32_t saved_;
};

ExchangeParams MemoryRead(uint8_t command, uint16_t address, uint16_t count) {
    return ReadExchange(command, {uint8_t(address & 0xFF), uint8_t(address >> 8), uint8_t(count & 0xFF)},
                        Waits::MemoryAck, uint32_t(count) + AnswerFrame::Overhead, Waits::MemoryAnswer);
}

void CopyInto(std::span<uint8_t> buffer, const std::vector<uint8_t>& bytes) {
    std::copy_n(bytes.begin(), std::min(bytes.size(), buffer.size()), buffer.begin());
}

} // namespace

bool TZOR100K::FramedExchange(const ExchangeParams& params, std::vector<uint8_t>* answer, uint8_t* checksum) {
    const std::vector<uint8_t> frame = BuildRequestFrame(params.Command, params.Data);
    const int attempts = params.Attempts > 0 ? params.Attempts : RetryCount;
    if (params.Placement == PurgePlacement::Once)
        Purge(params.Purge);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        bool sent = false;
        if (ExchangeAttempt(params, frame, answer, checksum, sent))
            return true;
        if (params.Pause)
            platform::Sleep(Waits::FailedAttemptPause);
        if (sent && params.Taken && params.Taken())
            return true;
    }
    return false;
}

bool TZOR100K::ExchangeAttempt(const ExchangeParams& params, const std::vector<uint8_t>& frame,
                               std::vector<uint8_t>* answer, uint8_t* checksum, bool& sent) {
    if (params.Placement == PurgePlacement::PerAttempt)
        Purge(params.Purge);
    if (SelectKKM() != 1)
        return false;
    WriteBytes(frame);
    sent = true;
    if (WaitInput(1, params.AckWait) < 1)
        return false;
    if (ReadBytes(1)[0] != frame.back())
        return false;
    return params.Answer == AnswerKind::None || ReadAnswer(params, answer, checksum);
}

bool TZOR100K::ReadAnswer(const ExchangeParams& params, std::vector<uint8_t>* answer, uint8_t* checksum) {
    uint8_t length = 0;
    std::vector<uint8_t> data;
    if (params.Answer == AnswerKind::Fixed) {
        if (WaitInput(int32_t(params.AnswerBytes), params.AnswerWait) < int32_t(params.AnswerBytes))
            return false;
        length = ReadBytes(1)[0];
        uint32_t count = params.DataByLength ? length
                         : params.AnswerBytes > AnswerFrame::Overhead
                             ? params.AnswerBytes - uint32_t(AnswerFrame::Overhead)
                             : 0;
        data = ReadBytes(count);
    } else {
        if (WaitInput(1, params.AnswerWait) < 1)
            return false;
        length = ReadBytes(1)[0];
        if (WaitInput(length + 1, params.AnswerWait) < length + 1)
            return false;
        data = ReadBytes(length);
    }
    uint8_t received = ReadBytes(1)[0];
    if (params.TestChecksum && received != AnswerChecksum(length, data))
        return false;
    if (answer)
        *answer = std::move(data);
    if (checksum)
        *checksum = received;
    return true;
}

bool TZOR100K::ReadMemory(uint8_t command, uint16_t Address, uint16_t Count, std::span<uint8_t> Buffer) {
    std::vector<uint8_t> data;
    if (FramedExchange(MemoryRead(command, Address, Count), &data)) {
        CopyInto(Buffer, data);
        LastError = ErrOk;
        return true;
    }
    tracelog::WriteTrace(
        (command == CmdReadExtRAM ? "ERROR Ошибка чтения внешнего ОЗУ "_cp : "ERROR Ошибка чтения РПЗУ "_cp) +
        AddressText(Address));
    LastError = ErrInterface;
    return false;
}

bool TZOR100K::ReadExtRAM(uint16_t Address, uint16_t Count, std::span<uint8_t> Buffer) {
    return ReadMemory(CmdReadExtRAM, Address, Count, Buffer);
}

bool TZOR100K::ReadEEPROM(uint16_t Address, uint16_t Count, std::span<uint8_t> Buffer) {
    return ReadMemory(CmdReadEEPROM, Address, Count, Buffer);
}

bool TZOR100K::ReadROM(uint16_t Address, uint16_t Count, std::span<uint8_t> Buffer) {
    ExchangeParams p = MemoryRead(CmdReadROM, Address, Count);
    p.Attempts = Waits::ROMAttempts;
    p.DataByLength = true; // the register's length byte says how many bytes come
    std::vector<uint8_t> data;
    bool ok;
    {
        RetryCountScope retries(Waits::ROMAttempts);
        ok = FramedExchange(p, &data);
    }
    if (ok) {
        CopyInto(Buffer, data);
        LastError = ErrOk;
        return true;
    }
    tracelog::WriteTrace("ERROR Ошибка чтения ПЗУ "_cp + AddressText(Address));
    LastError = ErrInterface;
    return false;
}

void BcdToDigits(std::span<const uint8_t> Bytes, int32_t Digits, std::string& Text) {
    Text.clear();
    std::size_t count = std::min(std::size_t(std::max(Digits, 0) / 2), Bytes.size());
    for (std::size_t i = 0; i < count; ++i) {
        Text.push_back(char('0' + (Bytes[i] >> 4)));
        Text.push_back(char('0' + (Bytes[i] & 0x0F)));
    }
}

} // namespace driver
