/*
 * Gives the property page its settings through an installable function, held in a function-local
 * static; without one the answer is nullptr.
 */
#include "addin/PropPageSettings.h"

namespace addin {

namespace {
PageSettingsSource& Source() {
    static PageSettingsSource source;
    return source;
}
} // namespace

TPageSettings* PageSettings() {
    if (Source())
        return Source()();
    return nullptr;
}

void InstallPageSettingsSource(PageSettingsSource source) {
    Source() = std::move(source);
}

} // namespace addin
