/*
 * Finds the library path registered under the second object's class identifier.
 */
#include "addin2/StartUp.h"

#include "addin2/ClassId.h"
#include "host/ServerRegistration.h"

namespace addin2 {

std::string GetSecondComponentFileName() {
    return host::RegisteredLibraryPath(SecondObjectClassId);
}

} // namespace addin2
