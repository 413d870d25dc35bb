// The class table of dudo1zadaz.dll, in the order the classes are registered at library load.
//
// An object plugs in by the factory in its row (and its library on the DLL's link line). A row
// without a factory is still registered, but creating its object answers
// CLASS_E_CLASSNOTAVAILABLE: so it is today for the rows whose object is not built yet.
#include "addin/ServerClasses.h"

#include "addin/Zor1cobj.h"

namespace addin {

namespace {

using namespace host;

ClassEntry PropertyPageRow() {
    ClassEntry row{PropertyPageClassId, "", "TZork1cPropPage property page", {}};
#ifdef _WIN32
    // The page is a COM object of its own (IPropertyPage), made by a host::ComCreator set here.
    row.Creator = nullptr;
#endif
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
    return {SecondObjectClassId, "VEZUR1O1V", "ZOR", {LanguageExtenderId, InitDoneId, DispatchId}, nullptr};
}

} // namespace

const ClassTable& ServerClasses() {
    static const ClassTable classes{PropertyPageRow(), MainObjectRow(), SecondObjectRow()};
    return classes;
}

} // namespace addin
