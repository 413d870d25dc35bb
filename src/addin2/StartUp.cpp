#include "addin2/StartUp.h"

#include "addin/ClassIds.h"
#include "host/ServerRegistration.h"

namespace addin2 {

std::string GetSecondComponentFileName() {
    return host::RegisteredLibraryPath(addin::SecondObjectClassId);
}

} // namespace addin2
