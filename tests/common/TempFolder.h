#pragma once
// A fresh folder for one test, removed with everything in it afterwards.
#include "platform/FileSystem.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

class TempFolder {
public:
    TempFolder() {
        static std::atomic<unsigned> counter{0};
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() /
                ("zor-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path as the component writes paths, without a final separator.
    std::string Path() const { return path_.string(); }
    // A name inside the folder.
    std::string operator/(const std::string& name) const { return Path() + platform::PathDelim + name; }

private:
    std::filesystem::path path_;
};

} // namespace testsupport
