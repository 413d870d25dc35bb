/*
 * Gets a new GUID from COM and copies it field by field into the portable GuidValue, throwing when
 * the system refuses.
 */
#include "platform/NewGuid.h"

#include "platform/Exceptions.h"

#include <cstdio>
#include <objbase.h>

namespace platform {

GuidValue NewGuid() {
    GUID guid;
    HRESULT hr = CoCreateGuid(&guid);
    if (FAILED(hr)) {
        char text[48];
        // The text needs 25 bytes with its terminator: 16 fixed characters and 8 hex digits.
        std::snprintf(text, sizeof text, "CoCreateGuid: 0x%08lX", static_cast<unsigned long>(hr));
        throw Exception(text);
    }
    GuidValue g;
    g.Data1 = guid.Data1;
    g.Data2 = guid.Data2;
    g.Data3 = guid.Data3;
    for (std::size_t i = 0; i < g.Data4.size(); ++i)
        g.Data4[i] = guid.Data4[i];
    return g;
}

} // namespace platform
