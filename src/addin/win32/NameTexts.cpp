// The name texts from the library's string table (NameTexts.rc), loaded at each use.
#include "addin/NameTexts.h"

#include "platform/Module.h"

#include <windows.h>

namespace addin {

namespace {

std::u16string LoadText(uint32_t id) {
    wchar_t buffer[256] = {};
    int length = ::LoadStringW(reinterpret_cast<HINSTANCE>(platform::ThisModule()), id, buffer, 256);
    return length > 0 ? std::u16string(reinterpret_cast<const char16_t*>(buffer), std::size_t(length))
                      : std::u16string();
}

} // namespace

std::u16string PropertyNameText(int32_t number) {
    return number >= 0 && number < PropertyCount ? LoadText(PropertyNameBase + uint32_t(number))
                                                 : std::u16string();
}

std::u16string MethodNameText(int32_t number) {
    return number >= 0 && number < MethodCount ? LoadText(MethodNameBase + uint32_t(number))
                                               : std::u16string();
}

} // namespace addin
