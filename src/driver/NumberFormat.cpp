#include "driver/NumberFormat.h"

#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"

namespace driver {

std::string FormatFloat(std::string_view pattern, const Decimal& value, char separator) {
    std::size_t point = pattern.find('.');
    std::string_view integer = pattern.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);
    bool zerosOnly = integer.find_first_not_of('0') == std::string_view::npos &&
                     fraction.find_first_not_of('0') == std::string_view::npos;
    if (integer.empty() || !zerosOnly || (point != std::string_view::npos && fraction.empty()))
        throw platform::EConvertError("unsupported number format '" + std::string(pattern) + "'");
    return value.Format(int(integer.size()), int(fraction.size()), separator);
}

std::string FormatFixed(const Decimal& value, int decimals, char separator) {
    return value.Format(1, decimals, separator);
}

char SystemDecimalSeparator() {
    return platform::Formats().DecimalSeparator;
}

} // namespace driver
