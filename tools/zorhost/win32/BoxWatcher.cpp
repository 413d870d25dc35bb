#include "zorhost/win32/BoxWatcher.h"

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>
#include <windows.h>

namespace zorhost {

namespace {

// The static control that holds a message box's text.
constexpr int MessageTextId = 0xFFFF;
constexpr auto PollInterval = std::chrono::milliseconds(20);

std::string WindowText(HWND window) {
    int length = GetWindowTextLengthA(window);
    std::string text(std::size_t(length) + 1, '\0');
    text.resize(std::size_t(GetWindowTextA(window, text.data(), length + 1)));
    return text;
}

bool IsMessageBoxOfThisProcess(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window))
        return false;
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    return std::string(name) == "#32770" && GetDlgItem(window, MessageTextId) != nullptr;
}

BOOL CALLBACK CollectBox(HWND window, LPARAM data) {
    if (IsMessageBoxOfThisProcess(window))
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

} // namespace

BoxWatcher::BoxWatcher() : thread_([this] { Watch(); }) {}

BoxWatcher::~BoxWatcher() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void BoxWatcher::Watch() {
    std::set<HWND> closing; // reported, on their way out
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, PollInterval, [this] { return stop_; })) {
        std::vector<HWND> boxes;
        EnumWindows(CollectBox, reinterpret_cast<LPARAM>(&boxes));
        for (auto it = closing.begin(); it != closing.end();)
            it = IsWindow(*it) ? std::next(it) : closing.erase(it);
        for (HWND box : boxes) {
            if (!closing.insert(box).second)
                continue;
            std::fprintf(stderr, "[%s] %s\n", WindowText(box).c_str(),
                         WindowText(GetDlgItem(box, MessageTextId)).c_str());
            std::fflush(stderr);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
    }
}

} // namespace zorhost
