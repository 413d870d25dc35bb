#pragma once
// What the second object's Init takes from the system besides the application-data folder
// (platform::AppDataFolder): the library file registered for its class.
#include <string>

namespace addin2 {

// The registry path of the library file registered for the second object's class, or an empty
// text when the class is not registered; never fails.
std::string GetSecondComponentFileName();

} // namespace addin2
