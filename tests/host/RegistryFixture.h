#pragma once
// A classes root of the test's own: natively the registry file lives in a fresh folder; under
// Wine the prefix's registry, from which the test removes its keys again.
#include "common/TempFolder.h"
#include "platform/Registry.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace hosttest {

class RegistryFixture : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef _WIN32
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld_ = old != nullptr;
        old_ = old ? old : "";
        setenv("XDG_CONFIG_HOME", folder_.Path().c_str(), 1);
#endif
    }
    void TearDown() override {
        platform::InstallClassesKeyRefusal(nullptr);
#ifndef _WIN32
        hadOld_ ? setenv("XDG_CONFIG_HOME", old_.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
#endif
    }
    static std::string Default(const std::string& key) {
        std::string value = "<none>";
        platform::ReadClassesKeyDefault(key, value);
        return value;
    }

    testsupport::TempFolder folder_;

private:
    bool hadOld_ = false;
    std::string old_;
};

} // namespace hosttest
