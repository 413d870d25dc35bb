#include "driver/Models.h"

#include "platform/Text.h"

namespace driver {

using namespace platform::literals;

std::string ResetKeySequence(ResetKeys keys) {
    switch (keys) {
    case ResetKeys::Reset:
        return "СБ,СБ"_cp;
    case ResetKeys::Zero:
        return "0,0";
    default:
        return "";
    }
}

} // namespace driver
