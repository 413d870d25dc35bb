#pragma once
// One row of a COM server's class table: what the registry gets, which interfaces the object shows
// and how the object is made. An object plugs into the server by its factory in its row; a row
// without one is registered but answers CLASS_E_CLASSNOTAVAILABLE on creation.
#include "host/AddIn.h"
#include "host/Guid.h"
#include "host/HResult.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Makes the host-neutral object; the server wraps it in the COM adapter.
using AddInFactory = std::unique_ptr<AddInObject> (*)();

// win32 only, for a class that is a COM object of its own rather than an add-in object (the
// property page): makes a new object and answers its interface iid in *object, as
// IClassFactory::CreateInstance does (S_OK, or an error code with *object null). The object keeps
// the library loaded while it lives by counting itself in ServerUsage, as zor1c::ComObject does.
using ComCreator = HResult (*)(const Guid& iid, void** object);

struct ClassEntry {
    Guid ClassId;
    // Empty for a class without a ProgID.
    std::string_view ClassName;
    std::string_view Description;
    // The object's interface table, in its order, from InitDoneId, LanguageExtenderId,
    // AddInMarkerId, SpecifyPropertyPagesId, DispatchId. Every object also answers IUnknown and
    // ISupportErrorInfo.
    std::vector<Guid> Interfaces;
    AddInFactory Factory = nullptr;
    // Used in place of Factory when set.
    ComCreator Creator = nullptr;
};

// In the order the classes are registered at library load.
using ClassTable = std::vector<ClassEntry>;

// The server name that prefixes every ProgID.
constexpr std::string_view ServerName = "AddIn";

// "AddIn." + class name; empty for a class without a class name.
std::string ProgIdOf(const ClassEntry& entry);
// The row of the class identifier, or nullptr.
const ClassEntry* FindClass(const ClassTable& classes, const Guid& classId);
// The row of the ProgID (compared ignoring case, as the registry does), or nullptr.
const ClassEntry* FindClassByProgId(const ClassTable& classes, std::string_view progId);
// True when the row's interface table holds iid.
bool HasInterface(const ClassEntry& entry, const Guid& iid);

} // namespace host
