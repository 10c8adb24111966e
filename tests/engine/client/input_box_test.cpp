#include "engine/client/input_box.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

#include "engine/client/interface/i_window_listeners.h"
#include "platform/win32/win32_dialogs.h"
#include "tests/engine/client/game_window_host.h"
#include "tests/support/stand_in_zenity.h"
#include "tests/support/x_display.h"

namespace zubo::toolkit {
namespace {

class RecordingInput final : public InputFinishCallback {
public:
    // The vector is borrowed, not owned, so it has to be alive whenever a callback arrives.
    explicit RecordingInput(std::vector<std::string>* texts) : texts(texts) {}
    void OnInputFinished(const char* text) override { texts->push_back(text); }

private:
    std::vector<std::string>* texts;
};

TEST(InputBoxTest, WithoutAParentNothingOpens) {
    InputBox box;
    bool asked = false;
    // Answering the request also records it, so a dialog opened despite the missing parent would
    // show up as asked.
    winapi::SetDialogHook([&](const winapi::DialogRequest&) {
        asked = true;
        return winapi::DialogAnswer{};
    });
    box.Open("text", 0);
    EXPECT_FALSE(box.SetParent(nullptr));
    winapi::SetDialogHook(nullptr);
    EXPECT_FALSE(asked);
}

// The typed text comes back to the window's callback through the private message.
TEST(InputBoxTest, TheTypedTextReachesTheWindowsCallback) {
    ZUBO_REQUIRE_DISPLAY();
    std::string initial;
    std::string hint;
    // The hook captures this by reference, so clearing it further down turns the same hook into
    // one that cancels.
    bool accept = true;
    winapi::SetDialogHook([&](const winapi::DialogRequest& request) {
        initial = request.initialText;
        hint = request.hint;
        return winapi::DialogAnswer{accept, "\xE4\xB8\x96\xE7\x95\x8C abc"};
    });
    WindowDesc desc;
    desc.width = 200;
    desc.height = 100;
    desc.title = "input-owner";
    testing::GameWindowHost host(desc);
    std::vector<std::string> texts;
    ASSERT_TRUE(host.Game().OpenInputBox("\xE4\xBD\xA0\xE5\xA5\xBD", 0, 0, std::make_shared<RecordingInput>(&texts)));
    ASSERT_TRUE(host.PumpUntil([&] { return !texts.empty(); }));
    EXPECT_EQ(initial, "\xE4\xBD\xA0\xE5\xA5\xBD") << "through GBK and back";
    EXPECT_EQ(texts, std::vector<std::string>{"\xE4\xB8\x96\xE7\x95\x8C abc"});
    EXPECT_EQ(InputBox::Text(), "\xE4\xB8\x96\xE7\x95\x8C abc");
    EXPECT_EQ(hint, "");

    // As a hint the text is the line's prompt and the line starts empty.
    ASSERT_TRUE(
        host.Game().OpenInputBox("\xE4\xBD\xA0\xE5\xA5\xBD", 0, 0, std::make_shared<RecordingInput>(&texts), true));
    // The vector still holds the first answer, so the second has arrived when the size is two, not
    // when it stops being empty.
    ASSERT_TRUE(host.PumpUntil([&] { return texts.size() == 2; }));
    EXPECT_EQ(initial, "");
    EXPECT_EQ(hint, "\xE4\xBD\xA0\xE5\xA5\xBD");

    accept = false;
    ASSERT_TRUE(host.Game().OpenInputBox(nullptr, 0, 0, std::make_shared<RecordingInput>(&texts)));
    EXPECT_TRUE(host.Game().IsInputOpen());
    // A cancelled box makes no callback to wait for, so the wait is on the box no longer being
    // open.
    ASSERT_TRUE(host.PumpUntil([&] { return !host.Game().IsInputOpen(); }));
    EXPECT_EQ(InputBox::Text(), "");
    EXPECT_EQ(texts.size(), 2u) << "a cancelled box calls nothing";
    winapi::SetDialogHook(nullptr);
}

// Dialogs report to their window: when it goes, the dialogs still showing end and their threads
// are joined first, so none posts to a window or a program that is gone.
TEST(InputBoxTest, TheWindowGoingEndsTheDialogsStillShowing) {
    ZUBO_REQUIRE_DISPLAY();
    zubo::testing::StandInZenity zenity;
    WindowDesc desc;
    desc.width = 200;
    desc.height = 100;
    desc.title = "input-closing";
    pid_t first = 0;
    pid_t second = 0;
    {
        // The inner scope destroys the host while both dialogs are still running, and the checks
        // after it look at what is left of their processes.
        testing::GameWindowHost host(desc);
        std::vector<std::string> texts;
        ASSERT_TRUE(host.Game().OpenInputBox("a", 0, 0, std::make_shared<RecordingInput>(&texts)));
        first = zenity.WaitUntilShowing();
        ASSERT_TRUE(host.Game().OpenInputBox("b", 0, 0, std::make_shared<RecordingInput>(&texts)));
        second = zenity.WaitUntilShowing();
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        // Signal 0 delivers nothing and only tests whether the process exists.
        EXPECT_EQ(kill(first, 0), 0) << "showing";
    }
    // A child that has ended but has not been waited for still has its process id, and the probe
    // would succeed. Failure therefore shows that it was collected as well as ended.
    EXPECT_NE(kill(first, 0), 0) << "ended and collected with the window";
    EXPECT_NE(kill(second, 0), 0) << "ended and collected with the window";
}

}  // namespace
}  // namespace zubo::toolkit
