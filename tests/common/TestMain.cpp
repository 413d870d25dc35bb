// The main of every test executable.
#include "platform/MessageBox.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace {

// A test that expects a box installs its own hook; any other box fails the test that raised it
// instead of waiting for a click.
class NoModalBoxes : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        platform::InstallMessageBoxHook([](const std::string& text, const std::string& caption, uint32_t) {
            ADD_FAILURE() << "unexpected message box [" << platform::Cp1251ToUtf8(caption) << "] "
                          << platform::Cp1251ToUtf8(text);
            return int(platform::BoxAnswer::Ok);
        });
    }
    void OnTestEnd(const testing::TestInfo&) override { platform::InstallMessageBoxHook(nullptr); }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new NoModalBoxes);
    return RUN_ALL_TESTS();
}
