// The second object's row of the server's class table: how zorhost and the COM server make it.
#include "addin/ServerClasses.h"
#include "addin2/Chpmrilko0282.h"
#include "addin2/ClassId.h"

#include <gtest/gtest.h>

namespace {

TEST(ClassRow, TheSecondObjectsRowMakesIt) {
    const host::ClassEntry* row = host::FindClassByProgId(addin::ServerClasses(), "AddIn.VEZUR1O1V");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ClassId, addin2::SecondObjectClassId);
    EXPECT_EQ(row->Interfaces,
              (std::vector<host::Guid>{host::LanguageExtenderId, host::InitDoneId, host::DispatchId}));
    ASSERT_NE(row->Factory, nullptr);
    std::unique_ptr<host::AddInObject> object = row->Factory();
    ASSERT_NE(dynamic_cast<addin2::Tchpmrilko0282*>(object.get()), nullptr);
    std::u16string name;
    EXPECT_EQ(object->RegisterExtensionAs(name), host::HR_S_OK);
    EXPECT_EQ(name, u"VEZUR1O1V");
    EXPECT_NE(row->Factory().get(), nullptr) << "a new object for every creation";
}

} // namespace
