#pragma once
// Message boxes of this process, caught from outside: a library that the program loads raises
// its boxes through its own copy of the platform layer, which no hook of the program reaches.
// While a watcher lives, each box that comes up is reported on the standard error stream as
// "[caption] text" and closed with its OK button, so a run never waits for a click.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zorhost {

class BoxWatcher {
public:
    BoxWatcher();
    ~BoxWatcher();
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;

private:
    void Watch();

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace zorhost
