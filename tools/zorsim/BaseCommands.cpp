// The register's side of the commands that read its memories and clock, report its status and
// steer it: everything below the receipt dialogue.
#include "zorsim/Commands.h"
#include "zorsim/Register.h"

namespace sim {

namespace {

// Data of a memory read: address low byte, address high byte, count.
CommandHandler MemoryRead(std::vector<uint8_t>& (Register::*memory)()) {
    return [memory](Register& reg, const Request& r) {
        if (r.data.size() != 3)
            return Reply::Ignore();
        uint16_t address = uint16_t(r.data[0] | r.data[1] << 8);
        return Reply::Answer(reg.Peek((reg.*memory)(), address, r.data[2]));
    };
}

Reply Status(Register& reg, const Request&) {
    if (!reg.scriptedStatusAnswers.empty()) {
        Bytes answer = reg.scriptedStatusAnswers.front();
        reg.scriptedStatusAnswers.erase(reg.scriptedStatusAnswers.begin());
        return Reply::Answer(answer);
    }
    return Reply::Answer(reg.statusData);
}

Reply WorkMode(Register& reg, const Request& r) {
    if (r.data.size() != 1)
        return Reply::Ignore();
    reg.workMode = r.data[0];
    reg.workModes.push_back(r.data[0]);
    return Reply::Ack();
}

Reply Sanction(Register& reg, const Request&) {
    ++reg.sanctions;
    return Reply::Ack();
}

Reply KeyTransit(Register& reg, const Request& r) {
    if (r.data.size() > 2)
        return Reply::Ignore();
    reg.keys.push_back(r.data);
    return Reply::Ack();
}

Reply Lock(Register& reg, const Request& r) {
    if (r.data.size() != 1 || r.data[0] > 1)
        return Reply::Ignore();
    reg.locked = r.data[0] == 1;
    return Reply::Ack();
}

// Line printing: width byte 0x12 with 17 characters, or 0x0A with 9.
Reply PrintLine(Register& reg, const Request& r) {
    if (r.data.empty() || (r.data[0] != 0x12 && r.data[0] != 0x0A) || r.data.size() != r.data[0])
        return Reply::Ignore();
    reg.printed.emplace_back(r.data.begin() + 1, r.data.end());
    return Reply::Answer({0x01});
}

// Clock: first byte and count of the seven clock bytes.
Reply Clock(Register& reg, const Request& r) {
    if (r.data.size() != 2 || r.data[0] + r.data[1] > 7)
        return Reply::Ignore();
    auto clock = reg.ClockBytes();
    return Reply::Answer(Bytes(clock.begin() + r.data[0], clock.begin() + r.data[0] + r.data[1]));
}

} // namespace

void InstallBaseCommands(Register& reg) {
    reg.SetHandler(Command::ReadRam, MemoryRead(&Register::Ram));
    reg.SetHandler(Command::ReadRom, MemoryRead(&Register::Rom));
    reg.SetHandler(Command::ReadEeprom, MemoryRead(&Register::Eeprom));
    reg.SetHandler(Command::Status, Status);
    reg.SetHandler(Command::WorkMode, WorkMode);
    reg.SetHandler(Command::Sanction, Sanction);
    reg.SetHandler(Command::KeyTransit, KeyTransit);
    reg.SetHandler(Command::Lock, Lock);
    reg.SetHandler(Command::PrintLine, PrintLine);
    reg.SetHandler(Command::Clock, Clock);
}

} // namespace sim
