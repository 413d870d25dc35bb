#include "host/Guid.h"

#include <gtest/gtest.h>

namespace {

TEST(Guid, RegistryTextFormBothWays) {
    EXPECT_EQ(host::GuidToString(host::MainObjectClassId), "{E16917B5-106F-42D9-9CB0-40BC11893676}");
    EXPECT_EQ(host::GuidToString(host::SecondObjectClassId), "{0975617A-74E7-456C-9A56-7DCACD86150A}");
    EXPECT_EQ(host::GuidToString(host::PropertyPageClassId), "{77343A2C-7321-4CB5-9182-B5D33D86476A}");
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
