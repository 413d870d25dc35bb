// The rows of the class tables and what keeps a server loaded.
#include "addin/ServerClasses.h"

#include "addin2/ClassId.h"
#include "host/ServerUsage.h"

#include <gtest/gtest.h>

namespace {

using namespace host;
using addin::MainObjectClassId;
using addin::PropertyPageClassId;
using addin2::SecondObjectClassId;

TEST(ServerClasses, TheClassIdentifiersInTheirRegistryForm) {
    EXPECT_EQ(GuidToString(MainObjectClassId), "{E16917B5-106F-42D9-9CB0-40BC11893676}");
    EXPECT_EQ(GuidToString(SecondObjectClassId), "{0975617A-74E7-456C-9A56-7DCACD86150A}");
    EXPECT_EQ(GuidToString(PropertyPageClassId), "{77343A2C-7321-4CB5-9182-B5D33D86476A}");
}

TEST(ServerClasses, ThreeClassesInTheirRegistrationOrderWithTheirInterfaces) {
    const ClassTable& classes = addin::ServerClasses();
    ASSERT_EQ(classes.size(), 3u);
    EXPECT_EQ(classes[0].ClassId, PropertyPageClassId);
    EXPECT_EQ(ProgIdOf(classes[0]), "");
    EXPECT_EQ(classes[1].ClassId, MainObjectClassId);
    EXPECT_EQ(ProgIdOf(classes[1]), "AddIn.zor100");
    EXPECT_EQ(classes[2].ClassId, SecondObjectClassId);
    EXPECT_EQ(ProgIdOf(classes[2]), "AddIn.VEZUR1O1V");
    const std::vector<Guid> mainTable{AddInMarkerId, LanguageExtenderId, SpecifyPropertyPagesId, InitDoneId,
                                      DispatchId};
    EXPECT_EQ(classes[1].Interfaces, mainTable);
    const std::vector<Guid> secondTable{LanguageExtenderId, InitDoneId, DispatchId};
    EXPECT_EQ(classes[2].Interfaces, secondTable);
}

TEST(ServerClasses, LookupByClassIdAndByProgIdIgnoringCase) {
    const ClassTable& classes = addin::ServerClasses();
    EXPECT_EQ(FindClass(classes, SecondObjectClassId), &classes[2]);
    EXPECT_EQ(FindClass(classes, InitDoneId), nullptr);
    EXPECT_EQ(FindClassByProgId(classes, "addin.ZOR100"), &classes[1]);
    EXPECT_EQ(FindClassByProgId(classes, "AddIn.VEZUR1O1V"), &classes[2]);
    EXPECT_EQ(FindClassByProgId(classes, "AddIn."), nullptr) << "the page has no ProgID";
    EXPECT_EQ(FindClassByProgId(classes, "AddIn.zor1000"), nullptr);
    EXPECT_TRUE(HasInterface(classes[1], AddInMarkerId));
    EXPECT_FALSE(HasInterface(classes[2], AddInMarkerId));
}

TEST(ServerUsage, ObjectsLocksAndFactoriesEachKeepTheServer) {
    ServerUsage::Reset();
    EXPECT_FALSE(ServerUsage::InUse());
    using Step = void (*)();
    const std::pair<Step, Step> holds[] = {{ServerUsage::ObjectMade, ServerUsage::ObjectGone},
                                           {ServerUsage::Lock, ServerUsage::Unlock},
                                           {ServerUsage::FactoryReferenced, ServerUsage::FactoryReleased}};
    for (const auto& [take, give] : holds) {
        take();
        take();
        give();
        EXPECT_TRUE(ServerUsage::InUse());
        give();
        EXPECT_FALSE(ServerUsage::InUse());
    }
}

TEST(ServerUsage, AnUnlockTooManyDoesNotCancelALaterLock) {
    ServerUsage::Reset();
    ServerUsage::Unlock();
    ServerUsage::Lock();
    EXPECT_TRUE(ServerUsage::InUse());
    ServerUsage::Unlock();
    EXPECT_FALSE(ServerUsage::InUse());
}

} // namespace
