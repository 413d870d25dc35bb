#pragma once
// The built product library, as the test program sees its path (ZOR_PRODUCT_FILE comes from the
// build). Under Wine the build's Unix path is reached through drive Z:.
#include <algorithm>
#include <string>

namespace testsupport {

inline std::string ProductFile() {
    std::string path = ZOR_PRODUCT_FILE;
#ifdef _WIN32
    if (!path.empty() && path[0] == '/') {
        path = "Z:" + path;
        std::replace(path.begin(), path.end(), '/', '\\');
    }
#endif
    return path;
}

// The project's version as the product's version resource must show it.
inline std::string ProjectVersion() {
    return std::to_string(ZOR_VERSION_MAJOR) + "." + std::to_string(ZOR_VERSION_MINOR) + "." +
           std::to_string(ZOR_VERSION_PATCH) + "." + std::to_string(ZOR_VERSION_TWEAK);
}

} // namespace testsupport
