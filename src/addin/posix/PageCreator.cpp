#include "addin/PageCreator.h"

namespace addin {

// Without COM the page is registered but cannot be created.
host::ComCreator PropertyPageCreator() {
    return nullptr;
}

} // namespace addin
