#pragma once
// Strikes (Strike.h) carried out on a register: wraps every command handler it has, counting each
// command's frames from the moment the plan is made. The plan owns the register's frame faults: a
// fault it added that found nothing to strike in its frame is cleared at the next frame, so it
// strikes no other. Destroyed or disarmed, it lets every frame through.
#include "zorsim/Register.h"
#include "zorsim/Strike.h"

#include <functional>
#include <memory>
#include <vector>

namespace sim {

class StrikePlan {
public:
    // Called after each frame the armed plan handled, with the strike that hit it (or null).
    using Hook = std::function<void(Register&, uint8_t command, const Strike* struck)>;

    StrikePlan(Register& reg, std::vector<Strike> strikes, Hook hook = {});
    ~StrikePlan() { Disarm(); }
    StrikePlan(const StrikePlan&) = delete;
    StrikePlan& operator=(const StrikePlan&) = delete;

    void Disarm();

private:
    struct State;
    // Shared with the handlers, which the register may keep after the plan is gone.
    std::shared_ptr<State> state_;
};

} // namespace sim
