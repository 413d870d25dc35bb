// The box of a failed start-up, with the object's texts and the reason its steps raised.
#include "host/ObjectStartUp.h"

#include "platform/MessageBox.h"
#include "platform/Text.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace platform::literals;
using namespace std::string_literals;

class Windows : public host::ExtWndsSupport {
public:
    host::HResult GetAppMainFrame(uintptr_t& window) override {
        window = 0;
        return host::HR_S_OK;
    }
};

class WindowsOnly : public host::HostConnection {
public:
    host::HResult QueryInterface(const host::Guid& iid, std::shared_ptr<host::HostInterface>& out) override {
        out.reset();
        if (iid != host::ExtWndsSupportId)
            return host::HR_E_NOINTERFACE;
        out = std::make_shared<Windows>();
        return host::HR_S_OK;
    }
};

class FailedStartUp : public ::testing::Test {
protected:
    FailedStartUp() {
        platform::InstallMessageBoxHook(
            [this](const std::string& text, const std::string& caption, uint32_t) {
                boxes.push_back(caption + "|" + text);
                return int(platform::BoxAnswer::Ok);
            });
    }
    ~FailedStartUp() override { platform::InstallMessageBoxHook(nullptr); }

    // Texts made for the start-up alone: it keeps its own.
    static host::ObjectStartUp StartUp() { return host::ObjectStartUp({"caption", "no window", "", ""}); }

    std::vector<std::string> boxes;
    host::HostInterfaces kept;
};

TEST_F(FailedStartUp, TheBoxGivesTheReasonUnderTheObjectsCaption) {
    const std::string head = "caption|"s + "Ошибка загрузки компоненты"_cp + "\r\n";
    host::ObjectStartUp start = StartUp();
    EXPECT_EQ(start.Run(nullptr, kept, [] {}), host::HR_S_FALSE);
    WindowsOnly connection;
    EXPECT_EQ(start.Run(&connection, kept, [] { throw std::runtime_error("the step's reason"); }),
              host::HR_S_FALSE);
    EXPECT_EQ(start.Run(&connection, kept, [] { throw 7; }), host::HR_S_FALSE);
    EXPECT_EQ(start.Run(&connection, kept, [] {}), host::HR_S_OK);
    const std::vector<std::string> want = {head + "no window", head + "the step's reason",
                                           head + "Unknown error"};
    EXPECT_EQ(boxes, want);
}

} // namespace
