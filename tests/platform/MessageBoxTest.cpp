#include "platform/MessageBox.h"

#include "platform/Text.h"

#include <cstdlib>
#include <gtest/gtest.h>

#ifdef _WIN32
#include "zorhost/win32/BoxWatcher.h"
#endif

using namespace platform;
using namespace platform::literals;

TEST(MessageBox, HookCapturesTheBoxAndAnswers) {
    std::string text, caption;
    uint32_t flags = 0;
    InstallMessageBoxHook([&](const std::string& t, const std::string& c, uint32_t f) {
        text = t, caption = c, flags = f;
        return 7;
    });
    std::string message = "Ошибка загрузки компоненты"_cp + "\r\n" + "причина"_cp;
    EXPECT_EQ(ShowMessageBox(0x1234, message, "dudo1zadaz.dll", BoxStyle::Ok | BoxStyle::IconError), 7);
    EXPECT_EQ(text, message);
    EXPECT_EQ(caption, "dudo1zadaz.dll");
    EXPECT_EQ(flags, uint32_t(BoxStyle::IconError));
}

// Without a hook the system's box comes up: posix writes it to the error stream; on win32 it is a
// real box, which the watcher (as in a program that loads the library) reports there and closes.
TEST(MessageBox, WithoutAHookTheBoxIsWrittenOutAndConfirmed) {
#ifdef _WIN32
    zorhost::BoxWatcher watcher;
    const std::string expected = "Ошибка"_cp;
#else
    const std::string expected = "Ошибка";
#endif
    InstallMessageBoxHook(nullptr);
    testing::internal::CaptureStderr();
    int answer = ShowMessageBox(0, "Ошибка"_cp, "dudo1zadaz.dll", BoxStyle::Ok | BoxStyle::IconError);
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, int(BoxAnswer::Ok));
    EXPECT_NE(written.find(expected), std::string::npos) << written;
    EXPECT_NE(written.find("dudo1zadaz.dll"), std::string::npos) << written;
}
