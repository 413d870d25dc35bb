#pragma once
// The classes that dudo1zadaz.dll serves, in the order they are registered at library load: the
// property page, the main object "zor100", the second object "VEZUR1O1V".
#include "addin/ClassIds.h"
#include "host/ClassEntry.h"

namespace addin {

const host::ClassTable& ServerClasses();

} // namespace addin
