#pragma once
// A call of the host's array object that failed: the system's code and its text.
#include "host/HResult.h"
#include "platform/Exceptions.h"

#include <string>

namespace host {

class EHostArrayError : public platform::Exception {
public:
    // method: "Count", "Get" or "Set".
    EHostArrayError(const std::string& method, HResult code);
    HResult Code() const noexcept { return code_; }

private:
    HResult code_;
};

} // namespace host
