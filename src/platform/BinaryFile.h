#pragma once
// A file opened for reading and writing and held exclusively: while it is open no other
// BinaryFile, in this process or another, can open it. win32 opens it with no sharing; posix takes
// an advisory exclusive lock on it, which every BinaryFile honours.
//
// Reads go through a read-ahead buffer of the file's bytes, so reading a file piece by piece costs
// one system call per ReadAhead bytes; every write and truncation drops the buffer, and as nobody
// else may write the file while it is held, a read always gives the file's bytes.
#include "platform/Exceptions.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Errors of file streams.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};

// "Cannot open file "<full path>". <the system's reason>"
class EFOpenError : public EStreamError {
public:
    EFOpenError(const std::string& fullPath, const std::string& reason);
};

// "Stream read error": fewer bytes than asked for could be read.
class EReadError : public EStreamError {
public:
    EReadError();
};

// "Stream write error": fewer bytes than asked for could be written.
class EWriteError : public EStreamError {
public:
    EWriteError();
};

// True when a file (not a folder) exists at the path.
bool BinaryFileExists(const std::string& path);

class BinaryFile {
public:
    // Opens an existing file; raises EFOpenError when it is missing, held by another BinaryFile,
    // or cannot be opened for reading and writing.
    static std::unique_ptr<BinaryFile> OpenExclusive(const std::string& path);
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    int64_t Size() const;
    // Moves the position; false for a negative one or when the system refuses.
    bool Seek(int64_t position);
    // Bytes read at the position, fewer at the end of the file or on an error; the position
    // moves past them.
    int32_t Read(void* buffer, int32_t count);
    // Bytes written at the position; the position moves past them.
    int32_t Write(const void* buffer, int32_t count);
    // Read and Write of exactly count bytes, or EReadError / EWriteError.
    void ReadBuffer(void* buffer, int32_t count);
    void WriteBuffer(const void* buffer, int32_t count);
    // Ends the file at the position; false when the system refuses.
    bool Truncate();

    static constexpr int32_t ReadAhead = 65536;

private:
    explicit BinaryFile(intptr_t handle) : handle_(handle) {}
    // The system's positional transfers (each backend's): bytes moved, 0 at the end or on an error.
    int32_t ReadAt(int64_t offset, void* buffer, int32_t count);
    int32_t WriteAt(int64_t offset, const void* buffer, int32_t count);
    bool TruncateAt(int64_t size);

    intptr_t handle_;
    int64_t position_ = 0;
    std::unique_ptr<char[]> ahead_;
    int64_t aheadStart_ = 0;
    int32_t aheadLength_ = 0;
};

} // namespace platform
