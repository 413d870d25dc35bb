#include "platform/NewGuid.h"

#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace {

using platform::GuidValue;

auto Fields(const GuidValue& g) {
    return std::tuple(g.Data1, g.Data2, g.Data3, g.Data4);
}

TEST(NewGuid, EveryCallGivesAnotherIdentifier) {
    std::set<decltype(Fields(GuidValue{}))> seen;
    for (int i = 0; i < 1000; ++i)
        EXPECT_TRUE(seen.insert(Fields(platform::NewGuid())).second);
}

TEST(NewGuid, ARandomIdentifierOfVersionFour) {
    // Both the system's maker and ours make random identifiers of the standard layout.
    for (int i = 0; i < 100; ++i) {
        const GuidValue g = platform::NewGuid();
        EXPECT_EQ(g.Data3 >> 12, 4);
        EXPECT_EQ(g.Data4[0] >> 6, 2);
    }
}

} // namespace
