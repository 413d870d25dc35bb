// dudo1zadaz.dll serves the component's class table.
#include "addin/ServerClasses.h"
#include "addin/win32/ComServer.h"

const host::ClassTable& comserver::ServedClasses() {
    return addin::ServerClasses();
}
