#include "platform/Convert.h"
#include "platform/convert/ConvertShared.h"

#include <cmath>
#include <vector>

namespace platform {

namespace {

// One section of a picture format, split into its parts.
struct Picture {
    std::string prefix, suffix;
    int integerZeros = 0;  // digits always shown before the point
    int decimalZeros = 0;  // decimals always shown
    int decimalDigits = 0; // decimals shown at most
    bool hasPoint = false;
};

std::vector<std::string> SplitSections(std::string_view format) {
    std::vector<std::string> sections(1);
    char quote = 0;
    for (char c : format) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back().push_back(c);
    }
    return sections;
}

Picture ParsePicture(std::string_view section) {
    Picture p;
    bool seenDigit = false, firstZero = false;
    int integerSlots = 0, zeroFrom = -1;
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        std::string& literal = seenDigit ? p.suffix : p.prefix;
        if (c == '"' || c == '\'') {
            std::size_t close = section.find(c, i + 1);
            std::size_t end = close == std::string_view::npos ? section.size() : close;
            literal.append(section.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '0' || c == '#') {
            seenDigit = true;
            if (p.hasPoint) {
                ++p.decimalDigits;
                if (c == '0')
                    p.decimalZeros = p.decimalDigits;
            } else {
                if (c == '0' && !firstZero) {
                    firstZero = true;
                    zeroFrom = integerSlots;
                }
                ++integerSlots;
            }
        } else if (c == '.' && !p.hasPoint) {
            p.hasPoint = true;
        } else {
            literal.push_back(c);
        }
    }
    p.integerZeros = zeroFrom < 0 ? 0 : integerSlots - zeroFrom;
    return p;
}

} // namespace

std::string FormatFloat(std::string_view format, const DecimalDigits& value, char decimalPoint) {
    const bool zero = value.digits.find_first_not_of('0') == std::string::npos;
    std::vector<std::string> sections = SplitSections(format);
    std::size_t index = 0;
    bool signInSection = false;
    if (value.negative && !zero && sections.size() > 1 && !sections[1].empty()) {
        index = 1;
        signInSection = true;
    }
    Picture p = ParsePicture(sections[index]);
    bool negative;
    std::string integer, fraction;
    convert::FixedParts(value, p.decimalDigits, negative, integer, fraction);
    if (integer == "0" && fraction.find_first_not_of('0') == std::string::npos && sections.size() > 2 &&
        !sections[2].empty()) {
        p = ParsePicture(sections[2]);
        convert::FixedParts(DecimalDigits{}, p.decimalDigits, negative, integer, fraction);
        signInSection = true;
    }
    while (int(fraction.size()) > p.decimalZeros && fraction.back() == '0')
        fraction.pop_back();
    if (integer == "0")
        integer.clear();
    if (int(integer.size()) < p.integerZeros)
        integer.insert(0, std::size_t(p.integerZeros) - integer.size(), '0');
    std::string out;
    if (negative && !signInSection)
        out.push_back('-');
    out += p.prefix;
    out += integer;
    if (!fraction.empty()) {
        out.push_back(decimalPoint);
        out += fraction;
    }
    return out + p.suffix;
}

std::string FormatFloat(std::string_view format, double value) {
    if (!std::isfinite(value))
        return convert::NonFinite(value);
    return FormatFloat(format, convert::SignificantDigits(value), Formats().DecimalSeparator);
}

} // namespace platform
