#pragma once
// The property page as the system's property frame drives it: an OLE property page (IPropertyPage)
// around the page's form and logic.
#include "host/Guid.h"
#include "host/HResult.h"

namespace addin::win32 {

// IPropertyPage's interface identifier.
constexpr host::Guid PropertyPageInterfaceId{
    0xB196B28D, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

// The class row's creator (host::ComCreator): a new page answering iid in *object.
host::HResult CreatePropertyPage(const host::Guid& iid, void** object);

} // namespace addin::win32
