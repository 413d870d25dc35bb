#pragma once
// What the second object's Init takes from the registry: the library file registered for its
// class, whose version its first trace line names.
#include <string>

namespace addin2 {

// The registry path of the library file registered for the second object's class, or an empty
// text when the class is not registered; never fails.
std::string GetSecondComponentFileName();

} // namespace addin2
