#pragma once
// Exception types of the component. Messages are CP1251 text, as every text inside the component.
#include <stdexcept>
#include <string>

namespace platform {

// Base of every exception the component raises; the host boundary catches this type.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    const std::string& Message() const noexcept { return message_; }

private:
    std::string message_ = what();
};

// A file could not be created, opened or written.
class EInOutError : public Exception {
public:
    EInOutError(const std::string& message, int errorCode) : Exception(message), errorCode_(errorCode) {}
    int ErrorCode() const noexcept { return errorCode_; }

private:
    int errorCode_;
};

// A text could not be converted to a number or a date.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

} // namespace platform
