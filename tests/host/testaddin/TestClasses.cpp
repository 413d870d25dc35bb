/*
 * Builds the table that describes the classes of the test server: each row joins a class id, a
 * ProgID and a description to the interface ids the class shows and its factory, which is null in
 * two rows.
 */
#include "testaddin/TestClasses.h"

#include "testaddin/TestAddIn.h"

namespace hosttest {

host::ClassTable TestClasses() {
    using namespace host;
    return {
        {TestClassId,
         "ZorTest",
         "ZorTest object",
         {AddInMarkerId, LanguageExtenderId, SpecifyPropertyPagesId, InitDoneId, DispatchId},
         MakeTestAddInWithPages},
        {PlainClassId,
         "ZorTestPlain",
         "ZorTest plain object",
         {LanguageExtenderId, InitDoneId, DispatchId},
         MakeTestAddIn},
        {EmptyClassId, "ZorTestEmpty", "ZorTest empty row", {LanguageExtenderId, InitDoneId}, nullptr},
        {NoProgIdClassId, "", "ZorTest raw object", {}, nullptr},
    };
}

} // namespace hosttest
