#pragma once
// The file behind one of the system's stores that the posix backends stand in for (the settings
// file, the classes root): read whole and replaced whole, refused where the system would refuse
// the store. Paths are CP1251, as every path inside the component.
#include <string>

namespace platform::backend {

enum class StoreRead {
    Missing, // no file: the store is empty
    Read,
    Refused, // a file (or a folder in its place) that cannot be read
};

StoreRead ReadStoreFile(const std::string& path, std::string& bytes);

// Puts the bytes in the file's place by way of a new file beside it, which keeps the old file's
// permission bits; flushed to the disk first when asked. False, the file as it was, when the user
// may not write the file, a folder stands in its place, or the new file cannot be written or put
// in place.
bool ReplaceStoreFile(const std::string& path, const std::string& bytes, bool flushToDisk);

} // namespace platform::backend
