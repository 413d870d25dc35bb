/*
 * Puts a counting wrapper around each handler the register has when the plan is built. A frame
 * reaches its wrapper, which looks for a strike by command and occurrence, then withholds the
 * command or runs the wrapped handler, queueing a one-shot fault first where the reply is to be
 * spoiled. Plan and wrappers share one state object, through which disarming reaches wrappers
 * still installed.
 */
#include "zorsim/StrikePlan.h"

#include "zorsim/Commands.h"

#include <array>

namespace sim {

struct StrikePlan::State {
    std::vector<Strike> strikes;
    Hook hook;
    std::array<int, 256> seen{};
    bool armed = true;

    // Counts the frame whether or not a strike fits. Occurrence 2 hits the third frame, and with
    // always set the fourth and later too; the first fit in list order wins.
    const Strike* Match(uint8_t command) {
        int occurrence = seen[command]++;
        for (const Strike& s : strikes)
            if (s.command == command &&
                (occurrence == s.occurrence || (s.always && occurrence > s.occurrence)))
                return &s;
        return nullptr;
    }
};

namespace {

FaultKind FaultOf(StrikeKind kind) {
    switch (kind) {
    case StrikeKind::LostEcho:
        return FaultKind::LostEcho;
    case StrikeKind::WrongEcho:
        return FaultKind::WrongEcho;
    case StrikeKind::NoAnswer:
        return FaultKind::NoAnswer;
    case StrikeKind::CorruptAnswer:
        return FaultKind::CorruptAnswer;
    case StrikeKind::WrongChecksum:
        return FaultKind::WrongAnswerChecksum;
    default:
        return FaultKind::ShortAnswer;
    }
}

Reply Struck(const CommandHandler& base, const Strike* s, uint8_t command, Register& r, const Request& q) {
    r.ClearFaults(); // its own fault left over from the last frame
    if (!s)
        return base(r, q);
    switch (s->kind) {
    case StrikeKind::NoEcho:
        return Reply::Ignore();
    case StrikeKind::Refuse:
        if (command == Command::CashlessClose)
            return Reply::Answer({0x00});
        return base(r, q);
    case StrikeKind::FallSilent: {
        // The handler runs first, so the command takes effect before the silence starts.
        Reply reply = base(r, q);
        r.FallSilent(s->value);
        return reply;
    }
    case StrikeKind::CorruptAnswer:
        if (command == Command::Status) {
            Fault f{FaultKind::GarbledAnswer, 1, command};
            f.value = uint8_t(s->value);
            r.AddFault(f);
            return base(r, q);
        }
        [[fallthrough]];
    default:
        r.AddFault({FaultOf(s->kind), 1, command});
        return base(r, q);
    }
}

} // namespace

StrikePlan::StrikePlan(Register& reg, std::vector<Strike> strikes, Hook hook)
    : state_(std::make_shared<State>()) {
    state_->strikes = std::move(strikes);
    state_->hook = std::move(hook);
    for (int command = 0; command < 256; ++command) {
        const CommandHandler* handler = reg.Handler(uint8_t(command));
        if (!handler)
            continue;
        // The handler is copied because SetHandler replaces the one the pointer refers to.
        reg.SetHandler(uint8_t(command), [state = state_, base = *handler,
                                          command = uint8_t(command)](Register& r, const Request& q) {
            if (!state->armed)
                return base(r, q);
            const Strike* s = state->Match(command);
            Reply reply = Struck(base, s, command, r, q);
            if (state->hook)
                state->hook(r, command, s);
            return reply;
        });
    }
}

// Leaves the wrappers in place as plain pass-throughs and releases whatever the hook captured.
void StrikePlan::Disarm() {
    state_->armed = false;
    state_->hook = {};
}

} // namespace sim
