/*
 * Raises EDatabaseError, either from a finished message or from a format whose placeholders are
 * filled left to right.
 */
#include "dataset/DatabaseError.h"

namespace dataset {

void DatabaseError(const std::string& message) {
    throw EDatabaseError(message);
}

void DatabaseErrorFmt(const std::string& format, std::initializer_list<std::string> args) {
    std::string message;
    auto arg = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Once the arguments run out, further placeholders are copied as they stand, as is a lone
        // '%'.
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd') &&
            arg != args.end()) {
            message += *arg++;
            ++i;
        } else {
            message.push_back(format[i]);
        }
    }
    throw EDatabaseError(message);
}

} // namespace dataset
