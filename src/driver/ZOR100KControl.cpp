#include "driver/Waits.h"
#include "driver/ZOR100KClass.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

#include <algorithm>

namespace driver {

using namespace platform::literals;

namespace {

constexpr uint8_t LockOn = 0x01, LockOff = 0x00;

// Line printing: a mode byte, then the characters of the line.
constexpr std::size_t PrintPadTo = 17;
struct PrintLine {
    uint8_t modeByte;
    std::size_t characters;
};
constexpr PrintLine WideLine{0x12, 17};  // mode 0
constexpr PrintLine NarrowLine{0x0A, 9}; // mode 1
constexpr uint32_t PrintAnswerBytes = 3;

} // namespace

bool TZOR100K::ControlCommand(uint8_t command, std::vector<uint8_t> data, uint32_t ackWait,
                              TakenCheck taken) {
    ExchangeParams p = ControlExchange(command, std::move(data), ackWait);
    p.Taken = std::move(taken);
    return FramedExchange(p);
}

bool TZOR100K::SetWorkMode(uint8_t Mode) {
    return ControlCommand(CmdWorkMode, {Mode}, Waits::ControlAck);
}

bool TZOR100K::SanctionOfWork(TakenCheck Taken) {
    if (ControlCommand(CmdSanction, {}, Waits::SanctionAck, std::move(Taken)))
        return true;
    tracelog::WriteTrace("ERROR SanctionOfWork ошибка вызова ф-ции"_cp);
    return false;
}

bool TZOR100K::TransitPLU() {
    if (ControlCommand(CmdTransitPLU, {}, Waits::ControlAck))
        return true;
    tracelog::WriteTrace("ERROR TransitPLU ошибка вызова ф-ции"_cp);
    return false;
}

bool TZOR100K::TransitPLUWithKey(uint8_t Key, TakenCheck Taken) {
    if (ControlCommand(CmdTransitPLU, {Key}, Waits::ControlAck, std::move(Taken)))
        return true;
    tracelog::WriteTrace("ERROR TransitPLUWithKey ошибка вызова ф-ции"_cp);
    return false;
}

bool TZOR100K::TransitPLUWithKeys(uint8_t Key1, uint8_t Key2) {
    return ControlCommand(CmdTransitPLU, {Key1, Key2}, Waits::ControlAck);
}

bool TZOR100K::LockKKM() {
    if (ControlCommand(CmdLock, {LockOn}, Waits::ControlAck))
        return true;
    LastError = ErrInterface;
    ReportError();
    return false;
}

bool TZOR100K::UnlockKKM() {
    if (ControlCommand(CmdLock, {LockOff}, Waits::ControlAck))
        return true;
    LastError = ErrInterface;
    ReportError();
    return false;
}

bool TZOR100K::PrintString(const std::string& Text, int32_t Mode) {
    if (Mode == 0 || Mode == 1) {
        const PrintLine& form = Mode == 0 ? WideLine : NarrowLine;
        std::string text = Text;
        if (text.size() < PrintPadTo)
            text.append(PrintPadTo - text.size(), ' ');
        text.resize(form.characters);
        std::vector<uint8_t> data(1 + text.size(), form.modeByte);
        std::copy(text.begin(), text.end(), data.begin() + 1);
        ExchangeParams p = ControlExchange(CmdPrintString, std::move(data), Waits::PrintStringAck);
        p.Answer = AnswerKind::Fixed;
        p.AnswerBytes = PrintAnswerBytes;
        p.AnswerWait = Waits::PrintStringAck;
        p.TestChecksum = false;
        if (!FramedExchange(p)) {
            LastError = ErrInterface;
            return false;
        }
    }
    LastError = ErrOk;
    return true;
}

} // namespace driver
