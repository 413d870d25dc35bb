#include "addin2/StartUp.h"

#include "host/Guid.h"
#include "platform/Registry.h"

namespace addin2 {

std::string GetSecondComponentFileName() {
    std::string result;
    try {
        const std::string key =
            "CLSID\\" + host::GuidToString(host::SecondObjectClassId) + "\\InprocServer32\\";
        std::string value;
        if (platform::ReadClassesKeyDefault(key, value))
            result = value;
    } catch (...) {
        // A registry that cannot be read leaves the name empty: the version text is then empty.
    }
    return result;
}

} // namespace addin2
