#pragma once
// The receipt buffer owned by each driver object.
namespace driver {

class TZOR100K;

class TCheck {
public:
    explicit TCheck(TZOR100K* driver) : driver_(driver) {}
    TZOR100K* Driver() const { return driver_; }

private:
    TZOR100K* driver_;
};

} // namespace driver
