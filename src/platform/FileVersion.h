#pragma once
// The fixed file-information block of a file's version resource.
#include <cstdint>
#include <string>

namespace platform {

constexpr uint32_t FixedFileInfoSignature = 0xFEEF04BD;

struct FixedFileInfo {
    uint32_t Signature;
    uint32_t StrucVersion;
    uint32_t FileVersionMS;
    uint32_t FileVersionLS;
    uint32_t ProductVersionMS;
    uint32_t ProductVersionLS;
    uint32_t FileFlagsMask;
    uint32_t FileFlags;
    uint32_t FileOS;
    uint32_t FileType;
    uint32_t FileSubtype;
    uint32_t FileDateMS;
    uint32_t FileDateLS;
};

// Reads the fixed file information of FileName; false when the file has none that can be read.
bool ReadFixedFileInfo(const std::string& fileName, FixedFileInfo& info);

} // namespace platform
