#pragma once
// A classes root of the test's own: natively the registry file lives in a fresh folder; under
// Wine the prefix's registry, from which the test removes its keys again.
#include "common/ConfigHome.h"
#include "common/TempFolder.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>
#include <string>

namespace hosttest {

class RegistryFixture : public ::testing::Test {
protected:
    void TearDown() override { platform::InstallClassesKeyRefusal(nullptr); }
    static std::string Default(const std::string& key) {
        std::string value = "<none>";
        platform::ReadClassesKeyDefault(key, value);
        return value;
    }

    testsupport::TempFolder folder_;

private:
    testsupport::ScopedConfigHome configHome_{folder_.Path()};
};

} // namespace hosttest
