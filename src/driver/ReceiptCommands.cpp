// The parts of a receipt that are not sale lines: header and footer, discount or markup, and the
// cashless close.
#include "driver/DriverState.h"
#include "driver/Waits.h"
#include "driver/ZOR100KClass.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

namespace driver {

using namespace platform::literals;

namespace {

constexpr int32_t MaxReceiptLines = 3;
constexpr uint32_t AnswerBytes = 3; // L, one data byte, K'
constexpr uint8_t CloseRefused = 0;

void AppendLineBlock(std::vector<uint8_t>& data, const std::string& line, std::size_t width) {
    std::string block = line;
    if (block.size() < width)
        block.resize(width, ' ');
    block.push_back('\0');
    block.resize(width + 1);
    data.insert(data.end(), block.begin(), block.end());
}

} // namespace

bool TZOR100K::SendTitleBottomFrame(const char* name, std::size_t width, int32_t TitleCount,
                                    int32_t BottomCount, const std::string* const (&lines)[6]) {
    std::vector<uint8_t> data{uint8_t(TitleCount), uint8_t(BottomCount)};
    for (int32_t i = 0; i < MaxReceiptLines; ++i)
        if (TitleCount > i)
            AppendLineBlock(data, *lines[i], width);
    for (int32_t i = 0; i < MaxReceiptLines; ++i)
        if (BottomCount > i)
            AppendLineBlock(data, *lines[MaxReceiptLines + i], width);

    ExchangeParams params = DialogueExchange(CmdSendTitleBottom, std::move(data), Waits::ReceiptPartAck);
    bool result = FramedExchange(params);
    if (!result)
        tracelog::WriteTrace("ERROR "_cp + name + " ошибка вызова ф-ции"_cp);
    return result;
}

bool TZOR100K::SendTitleBottom(int32_t TitleCount, int32_t BottomCount, const std::string& Title1,
                               const std::string& Title2, const std::string& Title3,
                               const std::string& Bottom1, const std::string& Bottom2,
                               const std::string& Bottom3) {
    if (IsWideModel())
        return SendTitleBottomMK(TitleCount, BottomCount, Title1, Title2, Title3, Bottom1, Bottom2, Bottom3);
    const std::string* const lines[6] = {&Title1, &Title2, &Title3, &Bottom1, &Bottom2, &Bottom3};
    return SendTitleBottomFrame("SendTitleBottom", NarrowLineWidth, TitleCount, BottomCount, lines);
}

bool TZOR100K::SendTitleBottomMK(int32_t TitleCount, int32_t BottomCount, const std::string& Title1,
                                 const std::string& Title2, const std::string& Title3,
                                 const std::string& Bottom1, const std::string& Bottom2,
                                 const std::string& Bottom3) {
    const std::string* const lines[6] = {&Title1, &Title2, &Title3, &Bottom1, &Bottom2, &Bottom3};
    return SendTitleBottomFrame("SendTitleBottomMK", WideLineWidth, TitleCount, BottomCount, lines);
}

bool TZOR100K::SendDiscount(uint8_t Percent, bool IsDiscount, uint8_t& Answer) {
    std::string digits = std::to_string(Percent);
    if (digits.size() < 2)
        digits.insert(0, 1, '0');
    uint8_t bcd = uint8_t(((digits[0] - '0') << 4) | ((digits[1] - '0') & 0x0F));

    ExchangeParams params =
        DialogueExchange(CmdSendDiscount, {uint8_t(IsDiscount ? 0x00 : 0x01), bcd}, Waits::ReceiptPartAck);
    params.Answer = AnswerKind::Fixed;
    params.AnswerBytes = AnswerBytes;
    params.AnswerWait = Waits::ReceiptPartAck;
    params.TestChecksum = false;
    std::vector<uint8_t> answer;
    bool result = FramedExchange(params, &answer);
    if (result && !answer.empty())
        Answer = answer[0];
    if (!result)
        tracelog::WriteTrace("ERROR SendDiscount ошибка вызова ф-ции"_cp);
    return result;
}

bool TZOR100K::CloseCredit(const char* name, std::vector<uint8_t> data, uint32_t wait,
                           const TakenCheck& taken) {
    // A close taken by the register although its answer was lost counts as accepted.
    bool closeTaken = false;
    ExchangeParams params = ControlExchange(CmdCloseCreditCheck, std::move(data), wait);
    if (taken)
        params.Taken = [&] { return closeTaken = taken(); };
    params.Answer = AnswerKind::Fixed;
    params.AnswerBytes = AnswerBytes;
    params.AnswerWait = wait;
    params.TestChecksum = true; // an invalid answer sends the close again
    std::vector<uint8_t> answer;
    bool result = FramedExchange(params, &answer);
    if (!result) {
        LastError = ErrInterface;
        ReportError();
    } else if (!closeTaken && (answer.empty() || answer[0] == CloseRefused)) {
        // A valid refusal ends the command without another attempt.
        LastError = ErrNotReady;
        result = false;
    }
    if (!result)
        tracelog::WriteTrace("ERROR "_cp + name + " ошибка вызова ф-ции"_cp);
    return result;
}

bool TZOR100K::CloseCreditCheck(const TakenCheck& Taken, const TakenCheck& SanctionTaken) {
    if (IsWideModel())
        return CloseCreditCheckMK(Taken, SanctionTaken);
    return CloseCredit("CloseCreditCheck", {}, Waits::CreditCloseAck, Taken);
}

bool TZOR100K::CloseCreditCheckMK(const TakenCheck& Taken, const TakenCheck& SanctionTaken) {
    std::vector<uint8_t> data{0x01};
    data.insert(data.end(), WideLineWidth, ' ');
    if (!CloseCredit("CloseCreditCheckMK", std::move(data), Waits::WideCreditCloseAck, Taken))
        return false;
    SanctionCreditClose(SanctionTaken);
    return true;
}

void TZOR100K::SanctionCreditClose(const TakenCheck& SanctionTaken) {
    platform::Sleep(Waits::CreditCloseStatusPause);
    TKKMStatus status;
    bool read = GetKKMStatus(status);
    if (!read) {
        platform::Sleep(Waits::CreditCloseStatusRetryPause);
        read = GetKKMStatus(status);
    }
    if (read && status.State == StateCreditCloseSanction)
        SanctionOfWork(SanctionTaken);
}

} // namespace driver
