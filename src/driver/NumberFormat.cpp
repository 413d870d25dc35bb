#include "driver/NumberFormat.h"

#include "platform/FormatSettings.h"

namespace driver {

std::string FormatFixed(const Decimal& value, int decimals, char separator) {
    return value.Format(1, decimals, separator);
}

char SystemDecimalSeparator() {
    return platform::Formats().DecimalSeparator;
}

} // namespace driver
