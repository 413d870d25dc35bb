#pragma once
// The property page row's creator: the page is a COM object of its own (IPropertyPage), not an
// add-in object, so only the win32 server can make it; elsewhere its row has none.
#include "host/ClassEntry.h"

namespace addin {

host::ComCreator PropertyPageCreator();

} // namespace addin
