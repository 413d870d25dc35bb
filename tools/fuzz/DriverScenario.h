#pragma once
// What the driver's fuzz target does with one input, shared with the seed maker that records the
// simulated register's answers to the same calls: Connect, the register reads and a short receipt
// run, shaped by a flag byte.
#include <cstdint>

namespace fuzz {

namespace Scenario {
constexpr uint8_t Search = 0x01;     // the register's number is searched, else it is 5
constexpr uint8_t Reads = 0x02;      // the register reads before the receipt
constexpr uint8_t Return = 0x04;     // a return receipt
constexpr uint8_t Cashless = 0x08;   // closed cashless
constexpr uint8_t Discount = 0x10;   // a discount of 5 %
constexpr uint8_t TwoLines = 0x20;   // a second line with a quantity
constexpr uint8_t CheckFirst = 0x40; // the readiness checks before the receipt
constexpr uint8_t Trace = 0x80;      // the trace log on
constexpr uint8_t NetNumber = 5;
} // namespace Scenario

class ScenarioObserver {
public:
    virtual ~ScenarioObserver() = default;
    // After every call with a True or False answer.
    virtual void Called(const char* /*call*/, bool /*ok*/) {}
    // After a read of packed decimals that raised the conversion error.
    virtual void Raised(const char* /*call*/, const char* /*message*/) {}
    virtual void PrintBegins() {}
    virtual void PrintEnded() {}
};

// Runs the calls on a new driver object through port 1; stops after a failed Connect.
void RunScenario(uint8_t flags, ScenarioObserver& observer);

} // namespace fuzz
