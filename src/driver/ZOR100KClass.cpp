#include "driver/ZOR100KClass.h"

#include "driver/Check.h"

namespace driver {

TZOR100K::TZOR100K() {
    Check = std::make_unique<TCheck>(this);
    LastError = ErrOk;
}

TZOR100K::~TZOR100K() = default;

} // namespace driver
