// The registry entries of a server's classes, through the platform's registry layer: natively its
// own file, under Wine the prefix's registry (with the test classes only; the product's own
// entries are checked under Wine by the end-to-end run).
#include "host/ServerRegistration.h"

#include "RegistryFixture.h"
#include "addin/ServerClasses.h"
#include "common/Unprivileged.h"
#include "testaddin/TestClasses.h"

#include <filesystem>
#include <vector>

namespace {

using namespace host;
using hosttest::RegistryFixture;

constexpr const char* MainKey = "CLSID\\{E16917B5-106F-42D9-9CB0-40BC11893676}";
constexpr const char* SecondKey = "CLSID\\{0975617A-74E7-456C-9A56-7DCACD86150A}";
constexpr const char* PageKey = "CLSID\\{77343A2C-7321-4CB5-9182-B5D33D86476A}";

// Every key the registration would write, as the refusal hook sees them.
std::vector<std::string> KeysWritten(const ClassTable& classes) {
    std::vector<std::string> keys;
    platform::InstallClassesKeyRefusal([&](const std::string& key) {
        keys.push_back(key);
        return false;
    });
    EXPECT_EQ(RegisterClasses(classes, "C:\\zor\\server.dll"), HR_S_OK);
    platform::InstallClassesKeyRefusal(nullptr);
    return keys;
}

class ServerRegistration : public RegistryFixture {
protected:
    void TearDown() override {
        RegistryFixture::TearDown();
        UnregisterClasses(hosttest::TestClasses());
    }
};

TEST_F(ServerRegistration, ClassesAreVisitedLastRegisteredFirstWithTheirKeysInOrder) {
    std::vector<std::string> expected = {
        SecondKey,
        std::string(SecondKey) + "\\InprocServer32",
        "AddIn.VEZUR1O1V",
        "AddIn.VEZUR1O1V\\Clsid",
        std::string(SecondKey) + "\\ProgID",
        MainKey,
        std::string(MainKey) + "\\InprocServer32",
        "AddIn.zor100",
        "AddIn.zor100\\Clsid",
        std::string(MainKey) + "\\ProgID",
        PageKey,
        std::string(PageKey) + "\\InprocServer32",
    };
    EXPECT_EQ(KeysWritten(addin::ServerClasses()), expected);
}

#ifndef _WIN32
// The product's own classes in a registry of the test's own.
TEST_F(ServerRegistration, ProductKeysAndDefaultValues) {
    ASSERT_EQ(RegisterClasses(addin::ServerClasses(), "/opt/zor/dudo1zadaz.dll"), HR_S_OK);
    EXPECT_EQ(Default("AddIn.zor100\\Clsid"), "{E16917B5-106F-42D9-9CB0-40BC11893676}");
    EXPECT_EQ(Default("AddIn.zor100"), "zor100");
    EXPECT_EQ(Default(MainKey), "zor100");
    EXPECT_EQ(Default(std::string(MainKey) + "\\ProgID"), "AddIn.zor100");
    EXPECT_EQ(Default("AddIn.VEZUR1O1V"), "ZOR");
    EXPECT_EQ(Default("AddIn.VEZUR1O1V\\Clsid"), "{0975617A-74E7-456C-9A56-7DCACD86150A}");
    EXPECT_EQ(Default(SecondKey), "ZOR");
    EXPECT_EQ(Default(PageKey), "TZork1cPropPage property page");
    EXPECT_FALSE(platform::ClassesKeyExists(std::string(PageKey) + "\\ProgID"));
    for (const char* key : {MainKey, SecondKey, PageKey}) {
        std::string inproc = std::string(key) + "\\InprocServer32";
        EXPECT_EQ(Default(inproc), "/opt/zor/dudo1zadaz.dll") << key;
        std::string model;
        EXPECT_FALSE(platform::ReadClassesKeyValue(inproc, "ThreadingModel", model)) << key;
    }

    ASSERT_EQ(UnregisterClasses(addin::ServerClasses()), HR_S_OK);
    for (const char* key :
         {MainKey, SecondKey, PageKey, "AddIn.zor100", "AddIn.VEZUR1O1V", "AddIn.zor100\\Clsid"})
        EXPECT_FALSE(platform::ClassesKeyExists(key)) << key;
    EXPECT_TRUE(platform::ClassesKeyExists("CLSID")) << "the shared parent stays";
    EXPECT_EQ(UnregisterClasses(addin::ServerClasses()), HR_S_OK) << "a second time";
}

TEST_F(ServerRegistration, RefusedKeyFailsLeavingWhatWasWrittenAndTheClassesNotVisited) {
    platform::InstallClassesKeyRefusal(
        [](const std::string& key) { return key == std::string(MainKey) + "\\InprocServer32"; });
    EXPECT_EQ(RegisterClasses(addin::ServerClasses(), "/opt/zor/dudo1zadaz.dll"), HR_E_FAIL);
    EXPECT_EQ(Default("AddIn.VEZUR1O1V\\Clsid"), "{0975617A-74E7-456C-9A56-7DCACD86150A}") << "visited first";
    EXPECT_EQ(Default(MainKey), "zor100") << "written before the refused key, not undone";
    EXPECT_FALSE(platform::ClassesKeyExists("AddIn.zor100"));
    EXPECT_FALSE(platform::ClassesKeyExists(PageKey)) << "not yet visited";
}
#endif

TEST_F(ServerRegistration, ARefusedKeyStopsTheTestClassesToo) {
    const ClassTable classes = hosttest::TestClasses();
    const std::string plain = "CLSID\\" + GuidToString(hosttest::PlainClassId);
    platform::InstallClassesKeyRefusal(
        [&](const std::string& key) { return key == plain + "\\InprocServer32"; });
    EXPECT_EQ(RegisterClasses(classes, "C:\\zor\\zortestaddin.dll"), HR_E_FAIL);
    platform::InstallClassesKeyRefusal(nullptr);
    EXPECT_EQ(Default("AddIn.ZorTestEmpty\\Clsid"), GuidToString(hosttest::EmptyClassId)) << "visited before";
    EXPECT_EQ(Default(plain), "ZorTest plain object") << "written before the refused key";
    EXPECT_FALSE(platform::ClassesKeyExists("AddIn.ZorTestPlain"));
    EXPECT_FALSE(platform::ClassesKeyExists("AddIn.ZorTest")) << "not yet visited";
    EXPECT_FALSE(platform::ClassesKeyExists("CLSID\\" + GuidToString(hosttest::TestClassId)));
}

TEST_F(ServerRegistration, TestClassesRoundTrip) {
    const ClassTable classes = hosttest::TestClasses();
    ASSERT_EQ(RegisterClasses(classes, "C:\\zor\\zortestaddin.dll"), HR_S_OK);
    EXPECT_EQ(Default("AddIn.ZorTest\\Clsid"), GuidToString(hosttest::TestClassId));
    EXPECT_EQ(Default("AddIn.ZorTestEmpty"), "ZorTest empty row") << "a row without factory is registered";
    const std::string raw = "CLSID\\" + GuidToString(hosttest::NoProgIdClassId);
    EXPECT_EQ(Default(raw + "\\InprocServer32"), "C:\\zor\\zortestaddin.dll");
    EXPECT_FALSE(platform::ClassesKeyExists(raw + "\\ProgID"));
    // An object finds its library by its class.
    EXPECT_EQ(RegisteredLibraryPath(hosttest::NoProgIdClassId), "C:\\zor\\zortestaddin.dll");
    EXPECT_EQ(RegisteredLibraryPath(hosttest::TestClassId), "C:\\zor\\zortestaddin.dll");

    // A key of someone else's under a class key keeps that key; the rest goes.
    ASSERT_TRUE(
        platform::CreateClassesKey("CLSID\\" + GuidToString(hosttest::PlainClassId) + "\\Other", "x"));
    EXPECT_EQ(UnregisterClasses(classes), HR_S_OK);
    EXPECT_FALSE(platform::ClassesKeyExists("AddIn.ZorTest"));
    EXPECT_FALSE(platform::ClassesKeyExists(raw));
    EXPECT_TRUE(platform::ClassesKeyExists("CLSID\\" + GuidToString(hosttest::PlainClassId)));
    EXPECT_FALSE(
        platform::ClassesKeyExists("CLSID\\" + GuidToString(hosttest::PlainClassId) + "\\InprocServer32"));
    EXPECT_EQ(RegisteredLibraryPath(hosttest::PlainClassId), "") << "its class key without the library";
    EXPECT_EQ(RegisteredLibraryPath(hosttest::TestClassId), "");
    platform::DeleteClassesKey("CLSID\\" + GuidToString(hosttest::PlainClassId) + "\\Other");
    EXPECT_EQ(UnregisterClasses(classes), HR_S_OK);
    EXPECT_FALSE(platform::ClassesKeyExists("CLSID\\" + GuidToString(hosttest::PlainClassId)));
}

// A key the system refuses to delete (regsvr32 /u without the right to it) fails the
// unregistration after every other key was tried; keys that are not there, or that hold a refused
// subkey, are passed over.
TEST_F(ServerRegistration, ARefusedDeletionFailsAfterEveryOtherKeyWasTried) {
    const ClassTable classes = hosttest::TestClasses();
    ASSERT_EQ(RegisterClasses(classes, "C:\\zor\\zortestaddin.dll"), HR_S_OK);
    const std::string plain = "CLSID\\" + GuidToString(hosttest::PlainClassId);
    platform::InstallClassesKeyRefusal(
        [](const std::string& key) { return key == "AddIn.ZorTestPlain\\Clsid"; });
    EXPECT_EQ(UnregisterClasses(classes), HR_E_FAIL);
    platform::InstallClassesKeyRefusal(nullptr);
    EXPECT_EQ(Default("AddIn.ZorTestPlain\\Clsid"), GuidToString(hosttest::PlainClassId)) << "refused";
    EXPECT_TRUE(platform::ClassesKeyExists("AddIn.ZorTestPlain")) << "holds the refused key";
    for (const std::string& key : {plain, std::string("AddIn.ZorTest"), std::string("AddIn.ZorTestEmpty"),
                                   "CLSID\\" + GuidToString(hosttest::TestClassId),
                                   "CLSID\\" + GuidToString(hosttest::NoProgIdClassId)})
        EXPECT_FALSE(platform::ClassesKeyExists(key)) << key << ": tried all the same";
    EXPECT_EQ(UnregisterClasses(classes), HR_S_OK) << "the rest, the keys already gone passed over";
    EXPECT_FALSE(platform::ClassesKeyExists("AddIn.ZorTestPlain"));
}

#ifndef _WIN32
// The same with a registry file the user may not write: every key stays.
TEST_F(ServerRegistration, AnUnregistrationWithoutTheRightToTheRegistryFails) {
    ASSERT_EQ(RegisterClasses(addin::ServerClasses(), "/opt/zor/dudo1zadaz.dll"), HR_S_OK);
    const std::string folder = folder_ / "NQ/rovoru";
    std::filesystem::permissions(folder, std::filesystem::perms(0777));
    std::filesystem::permissions(folder + "/classes-root.reg", std::filesystem::perms(0444));
    auto answer = testsupport::RunUnprivileged(
        folder, [] { return UnregisterClasses(addin::ServerClasses()) == HR_E_FAIL ? 1 : 0; });
    if (!answer)
        GTEST_SKIP() << "no user whom file permissions bind";
    EXPECT_EQ(*answer, 1);
    for (const char* key : {MainKey, SecondKey, PageKey, "AddIn.zor100\\Clsid", "AddIn.VEZUR1O1V"})
        EXPECT_TRUE(platform::ClassesKeyExists(key)) << key;
}
#endif

TEST(LibraryPathToRegister, ShortFormOnlyForAPathWithABlank) {
    struct Case {
        const char* Name;
        std::string Path;
        ShortPathFunction Short;
        std::string Expected;
    };
    ShortPathFunction gives = [](const std::string&, std::string& s) {
        s = "C:\\PROGRA~1\\ZOR\\DUDO1Z~1.DLL";
        return true;
    };
    ShortPathFunction fails = [](const std::string&, std::string&) { return false; };
    ShortPathFunction empty = [](const std::string&, std::string& s) {
        s.clear();
        return true;
    };
    ShortPathFunction never = [](const std::string&, std::string&) -> bool {
        ADD_FAILURE() << "asked for a short form of a path without a blank";
        return false;
    };
    const Case cases[] = {
        {"no blank", "C:\\zor\\dudo1zadaz.dll", never, "C:\\zor\\dudo1zadaz.dll"},
        {"blank", "C:\\Program Files\\zor\\dudo1zadaz.dll", gives, "C:\\PROGRA~1\\ZOR\\DUDO1Z~1.DLL"},
        {"no short form", "C:\\Program Files\\zor\\dudo1zadaz.dll", fails,
         "C:\\Program Files\\zor\\dudo1zadaz.dll"},
        {"empty short form", "C:\\Program Files\\zor\\dudo1zadaz.dll", empty,
         "C:\\Program Files\\zor\\dudo1zadaz.dll"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LibraryPathToRegister(c.Path, c.Short), c.Expected) << c.Name;
}

} // namespace
