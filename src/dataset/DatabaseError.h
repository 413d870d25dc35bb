#pragma once
// Errors of the dataset framework.
#include "platform/Exceptions.h"

#include <initializer_list>
#include <string>

namespace dataset {

class EDatabaseError : public platform::Exception {
public:
    using Exception::Exception;
};

// Raised when an error event answers that the operation is to be abandoned silently.
class EAbort : public platform::Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

[[noreturn]] void DatabaseError(const std::string& message);
// Each "%s" of the format takes the next argument, "%d" likewise.
[[noreturn]] void DatabaseErrorFmt(const std::string& format, std::initializer_list<std::string> args);

} // namespace dataset
