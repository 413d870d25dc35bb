#include "platform/BinaryFile.h"

#include "platform/Backend.h"
#include "platform/SystemError.h"

#include <algorithm>
#include <cstring>

namespace platform {

EFOpenError::EFOpenError(const std::string& fullPath, const std::string& reason)
    : EStreamError("Cannot open file \"" + fullPath + "\". " + reason) {}

EReadError::EReadError() : EStreamError("Stream read error") {}

EWriteError::EWriteError() : EStreamError("Stream write error") {}

std::string backend::OpenErrorReason(uint32_t code) {
    std::string text = SystemErrorText(code);
    while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

bool BinaryFile::Seek(int64_t position) {
    if (position < 0)
        return false;
    position_ = position;
    return true;
}

int32_t BinaryFile::Read(void* buffer, int32_t count) {
    if (count <= 0)
        return 0;
    char* out = static_cast<char*>(buffer);
    int32_t done = 0;
    while (done < count) {
        const int64_t at = position_ + done;
        if (at >= aheadStart_ && at < aheadStart_ + aheadLength_) {
            int32_t n = std::min<int32_t>(count - done, int32_t(aheadStart_ + aheadLength_ - at));
            std::memcpy(out + done, ahead_.get() + (at - aheadStart_), std::size_t(n));
            done += n;
            continue;
        }
        if (count - done >= ReadAhead) { // too large to buffer
            int32_t n = ReadAt(at, out + done, count - done);
            done += n;
            break;
        }
        if (!ahead_)
            ahead_ = std::make_unique<char[]>(ReadAhead);
        aheadStart_ = at;
        aheadLength_ = ReadAt(at, ahead_.get(), ReadAhead);
        if (aheadLength_ == 0)
            break; // the end of the file, or an error
    }
    position_ += done;
    return done;
}

int32_t BinaryFile::Write(const void* buffer, int32_t count) {
    if (count <= 0)
        return 0;
    aheadLength_ = 0;
    int32_t done = WriteAt(position_, buffer, count);
    position_ += done;
    return done;
}

bool BinaryFile::Truncate() {
    aheadLength_ = 0;
    return TruncateAt(position_);
}

void BinaryFile::ReadBuffer(void* buffer, int32_t count) {
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError();
}

void BinaryFile::WriteBuffer(const void* buffer, int32_t count) {
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError();
}

} // namespace platform
