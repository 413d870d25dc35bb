// The fixed file-information block of the product's version, in the library's image, where the
// version reader finds it as it finds a version resource.
#include "Version.h"
#include "platform/FileVersion.h"

namespace {
constexpr uint32_t Words[] = {ZOR_FILE_VERSION};
constexpr uint32_t StrucVersion = 0x00010000;
constexpr uint32_t FileFlagsMask = 0x3F;
constexpr uint32_t FileTypeDll = 2;
} // namespace

extern "C" [[gnu::used, gnu::visibility("default")]] const platform::FixedFileInfo zor_file_version_info = {
    platform::FixedFileInfoSignature,
    StrucVersion,
    (Words[0] << 16) | Words[1],
    (Words[2] << 16) | Words[3],
    (Words[0] << 16) | Words[1],
    (Words[2] << 16) | Words[3],
    FileFlagsMask,
    0,
    0,
    FileTypeDll,
    0,
    0,
    0,
};
