#include "host/Guid.h"

#include <gtest/gtest.h>

namespace {

TEST(Guid, RegistryTextFormBothWays) {
    EXPECT_EQ(host::GuidToString(host::ExtWndsSupportId), "{EFE19EA0-09E4-11D2-A601-008048DA00DE}");
    EXPECT_EQ(host::GuidToString(host::DispatchId), "{00020400-0000-0000-C000-000000000046}");
    auto parsed = host::GuidFromString("{3127ca40-446e-11ce-8135-00aa004bb851}");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, host::ErrorLogId);
}

TEST(Guid, MalformedTextsAreRefused) {
    for (const char* text :
         {"", "3127CA40-446E-11CE-8135-00AA004BB851", "{3127CA40-446E-11CE-8135-00AA004BB85}",
          "{3127CA40-446E-11CE-8135-00AA004BB85G}", "{3127CA40+446E-11CE-8135-00AA004BB851}"})
        EXPECT_FALSE(host::GuidFromString(text)) << text;
}

} // namespace
