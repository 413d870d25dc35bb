#pragma once
// An add-in object as the harness holds it: its host-neutral face for the calls, and what only a
// host can do around it (its connection, its other interfaces, its release, its library).
#include "host/AddIn.h"
#include "host/ClassEntry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorhost {

class Hosted {
public:
    virtual ~Hosted() = default;
    virtual host::AddInObject& Object() = 0;
    // IInitDone::Init with the harness's own connection object.
    virtual host::HResult Init() = 0;
    // The interfaces the object asked the connection for, in order.
    virtual std::vector<host::Guid> AskedInterfaces() const = 0;
    // QueryInterface: S_OK or E_NOINTERFACE.
    virtual host::HResult Query(const host::Guid& iid) = 0;
    // IDispatch::GetTypeInfoCount; count is written only when the object writes it.
    virtual host::HResult TypeInfoCount(uint32_t& count) = 0;
    // ISpecifyPropertyPages::GetPages.
    virtual host::HResult GetPages(std::vector<host::Guid>& pages) = 0;
    // Lets the object go; Object() must not be called afterwards.
    virtual void Release() = 0;
    // DllCanUnloadNow of the object's library; none natively.
    virtual std::optional<host::HResult> CanUnloadNow() = 0;
};

// The object of the ProgID: on win32 created through COM (registration needed), natively from
// the component's class table. window is the main window handle the connection gives. Null with
// failure set when the object cannot be made.
std::unique_ptr<Hosted> CreateHosted(const std::string& progId, uintptr_t window, host::HResult& failure);

// Natively: the object of a class table row (the tests give their own rows).
std::unique_ptr<Hosted> HostClass(const host::ClassEntry& row, uintptr_t window, host::HResult& failure);

// The name of an interface the harness knows ("IDispatch", "IErrorLog", ...), else its registry
// form; and back (a name or a registry form), or nullopt.
std::string InterfaceName(const host::Guid& iid);
std::optional<host::Guid> InterfaceId(const std::string& name);

} // namespace zorhost
