#pragma once
// The application-data folder of a test's own for a scope: natively the registry file and the
// settings live there, so XDG_CONFIG_HOME points at the folder; under Wine the prefix's folder and
// registry stay, and a test removes what it wrote there itself.
#include "common/ScopedEnvironment.h"

#include <optional>
#include <string>

namespace testsupport {

class ScopedConfigHome {
public:
    explicit ScopedConfigHome([[maybe_unused]] const std::string& folder) {
#ifndef _WIN32
        variable_.emplace("XDG_CONFIG_HOME", folder.c_str());
#endif
    }

private:
#ifndef _WIN32
    std::optional<ScopedEnvironment> variable_;
#endif
};

} // namespace testsupport
