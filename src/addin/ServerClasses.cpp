// The class table of dudo1zadaz.dll, in the order the classes are registered at library load.
//
// An object plugs in by the factory in its row (and its library on the DLL's link line). A row
// without a factory is still registered, but creating its object answers
// CLASS_E_CLASSNOTAVAILABLE.
#include "addin/ServerClasses.h"

#include "addin/PageCreator.h"
#include "addin/Zor1cobj.h"
#include "addin2/Chpmrilko0282.h"
#include "addin2/ClassId.h"

namespace addin {

namespace {

using namespace host;

ClassEntry PropertyPageRow() {
    ClassEntry row{PropertyPageClassId, "", "TZork1cPropPage property page", {}};
    row.Creator = PropertyPageCreator();
    return row;
}

ClassEntry MainObjectRow() {
    return {MainObjectClassId,
            "zor100",
            "zor100",
            {AddInMarkerId, LanguageExtenderId, SpecifyPropertyPagesId, InitDoneId, DispatchId},
            [] { return std::unique_ptr<AddInObject>(std::make_unique<addin::TDudo1zAdazObject>()); }};
}

ClassEntry SecondObjectRow() {
    return {addin2::SecondObjectClassId,
            "VEZUR1O1V",
            "ZOR",
            {LanguageExtenderId, InitDoneId, DispatchId},
            addin2::CreateSecondObject};
}

} // namespace

const ClassTable& ServerClasses() {
    static const ClassTable classes{PropertyPageRow(), MainObjectRow(), SecondObjectRow()};
    return classes;
}

} // namespace addin
