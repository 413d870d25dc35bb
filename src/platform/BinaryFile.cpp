#include "platform/BinaryFile.h"

namespace platform {

EFOpenError::EFOpenError(const std::string& fullPath, const std::string& reason)
    : EStreamError("Cannot open file \"" + fullPath + "\". " + reason) {}

EReadError::EReadError() : EStreamError("Stream read error") {}

EWriteError::EWriteError() : EStreamError("Stream write error") {}

void BinaryFile::ReadBuffer(void* buffer, int32_t count) {
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError();
}

void BinaryFile::WriteBuffer(const void* buffer, int32_t count) {
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError();
}

} // namespace platform
