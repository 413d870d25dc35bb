#include "platform/FileVersion.h"

#include "platform/FileSystem.h"

#include <cstring>

namespace platform {

namespace {
// The structure version every fixed file-information block carries after its signature.
constexpr uint32_t FixedFileInfoStrucVersion = 0x00010000;
// The flag bits a block may name.
constexpr uint32_t FileFlagsMaskBits = 0x3F;

// The two words also stand together in code that compares with them (this reader's own, linked
// into the library): a genuine block has flags within its mask as well.
bool Plausible(const FixedFileInfo& info) {
    return (info.FileFlagsMask & ~FileFlagsMaskBits) == 0 && (info.FileFlags & ~info.FileFlagsMask) == 0;
}
} // namespace

// The library carries the same block as a Windows version resource in its image (see the product
// file); it is found by its signature and structure version.
bool ReadFixedFileInfo(const std::string& fileName, FixedFileInfo& info) {
    info = {};
    std::string bytes;
    if (fileName.empty() || !ReadWholeFile(fileName, bytes) || bytes.size() < sizeof info)
        return false;
    for (std::size_t at = 0; at + sizeof info <= bytes.size(); ++at) {
        uint32_t head[2];
        std::memcpy(head, bytes.data() + at, sizeof head);
        if (head[0] == FixedFileInfoSignature && head[1] == FixedFileInfoStrucVersion) {
            std::memcpy(&info, bytes.data() + at, sizeof info);
            if (Plausible(info))
                return true;
        }
    }
    info = {};
    return false;
}

} // namespace platform
