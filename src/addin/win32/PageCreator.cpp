#include "addin/PageCreator.h"

#include "addin/win32/PropPageObject.h"

namespace addin {

host::ComCreator PropertyPageCreator() {
    return win32::CreatePropertyPage;
}

} // namespace addin
