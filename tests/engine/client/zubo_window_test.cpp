/*
 * Checks the platform-independent part of the window: settling the start flags, sending input
 * events to listeners, queueing them until an update, and releasing the listeners on destroy. A
 * probe subclass stands in for the platform and counts its hook calls, while recording listeners
 * write delivered events as lines in a shared journal. The tests then compare the counters and the
 * journal's complete order.
 */
#include "engine/client/zubo_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/client/interface/input_events.h"
#include "tests/engine/client/recording_listeners.h"

namespace zubo::toolkit {
namespace {

using testing::Journal;

class ProbeWindow final : public ZuboWindow {
public:
    int platformInits = 0;
    int platformDestroys = 0;
    int updateRaised = 0;
    // The description as it reaches PlatformInit, which shows that the flags are settled before
    // the platform sees them.
    WindowDesc seen;

protected:
    bool PlatformInit(const WindowDesc& description) override {
        ++platformInits;
        seen = description;
        return true;
    }
    void PlatformDestroy() override { ++platformDestroys; }
    void OnUpdateEnabled() override { ++updateRaised; }
};

class ZuboWindowTest : public ::testing::Test {
protected:
    // Tests start with the listeners in place; one that needs a listener missing takes it out
    // itself.
    void SetUp() override { testing::ListenToEverything(window, journal); }

    ProbeWindow window;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(ZuboWindowTest, InitRunsOnceAndSettlesTheStartFlags) {
    struct Case {
        uint32_t flags;
        uint32_t kept;
    };
    // Start maximized survives only together with the maximize box, and then it removes start
    // minimized. ComputeWindowStyle, given both start flags, prefers minimized, so this settling
    // decides which one the window gets.
    const Case cases[] = {
        {WindowDesc::kStartMaximized, 0},
        {WindowDesc::kStartMaximized | WindowDesc::kMaximizeBox | WindowDesc::kStartMinimized,
         WindowDesc::kStartMaximized | WindowDesc::kMaximizeBox},
        {WindowDesc::kStartMinimized, WindowDesc::kStartMinimized},
    };
    for (const Case& c : cases) {
        ProbeWindow probe;
        WindowDesc desc;
        desc.flags = c.flags;
        desc.width = 800;
        EXPECT_TRUE(probe.Init(desc));
        EXPECT_EQ(probe.seen.flags, c.kept);
        EXPECT_EQ(probe.Desc().flags, c.kept);
        // Changed so that an accepted second call would be noticed: the width stays 800 because
        // the refused Init neither stores the description nor calls the platform.
        desc.width = 1;
        EXPECT_FALSE(probe.Init(desc)) << "a second Init is refused";
        EXPECT_EQ(probe.Desc().width, 800);
        EXPECT_EQ(probe.platformInits, 1);
    }
}

TEST_F(ZuboWindowTest, EventsGoToTheListenerOfTheirKind) {
    auto touch = std::make_shared<TouchEvent>(TouchEvent::kMoved);
    touch->touches.push_back(std::make_shared<Touch>());
    const std::shared_ptr<InputEvent> events[] = {
        std::make_shared<KeyEvent>(KeyEvent::kPressed, 65, 1, 1),
        std::make_shared<KeyEvent>(KeyEvent::kReleased, 65, 0, 0),
        std::make_shared<CharEvent>(u'\u4F60'),
        std::make_shared<MouseEvent>(MouseEvent::kClick, 1, 3, 4, 0, 2, 0),
        std::make_shared<MouseEvent>(MouseEvent::kDrag, 1, 3, 4, 0, 0, 0),
        std::make_shared<MouseEvent>(MouseEvent::kMove, -1, -3, 4, 0, 0, 0),
        std::make_shared<MouseEvent>(MouseEvent::kPress, 2, 3, 4, 0, 0, 0),
        std::make_shared<MouseEvent>(MouseEvent::kRelease, 4, 3, 4, 0, 0, 0),
        std::make_shared<MouseEvent>(MouseEvent::kWheel, 4, 3, 4, 0, 0, -240),
        touch,
        std::make_shared<TouchEvent>(TouchEvent::kCancelled),
        std::make_shared<GestureEvent>(GestureEvent::kBegan),
        std::make_shared<GestureEvent>(GestureEvent::kRecognized),
        std::make_shared<VirtualKeyboardEvent>(VirtualKeyboardEvent::kShow, "a", "b"),
        std::make_shared<VirtualKeyboardEvent>(VirtualKeyboardEvent::kHide, "", ""),
        std::make_shared<GamepadEvent>(),
    };
    for (const auto& event : events) {
        window.PostEvent(event);
    }
    // Without queueing, PostEvent delivers at once, so one line per event appears in posting
    // order. The character U+4F60 is 20320 in decimal, a move without a button (-1) is reported as
    // button 0, and the touch count is 1 for the moved event and 0 for the cancelled one.
    const Journal expected = {"down 65 1 1",
                              "up 65 0",
                              "char 20320",
                              "mouse click 1 3,4 2",
                              "mouse drag 1 3,4",
                              "mouse move 0 -3,4",
                              "mouse down 2 3,4",
                              "mouse up 4 3,4",
                              "mouse wheel 3,4 -240",
                              "touches moved 1",
                              "touches cancelled 0",
                              "gesture began",
                              "gesture 3",
                              "keyboard show a b",
                              "keyboard hide",
                              "gamepad"};
    EXPECT_EQ(*journal, expected);
}

TEST_F(ZuboWindowTest, QueuedEventsWaitForTheNextUpdate) {
    window.SetQueueEvents(true);
    std::thread other([this] { window.PostEvent(std::make_shared<KeyEvent>(KeyEvent::kPressed, 1, 0, 0)); });
    // Joined before the next post, so the order in the queue is certain: the key from the other
    // thread, then 'x', which is 120.
    other.join();
    window.PostEvent(std::make_shared<CharEvent>(u'x'));
    EXPECT_TRUE(journal->empty());
    window.Update();
    EXPECT_EQ(*journal, (Journal{"down 1 0 0", "char 120"}));
}

TEST_F(ZuboWindowTest, EventsWithoutTheirListenerAreDropped) {
    window.SetKeyListener(nullptr);
    window.PostEvent(std::make_shared<KeyEvent>(KeyEvent::kPressed, 1, 0, 0));
    window.PostEvent(nullptr);
    EXPECT_TRUE(journal->empty());
}

TEST_F(ZuboWindowTest, SwitchingUpdatesBackOnWakesTheWindow) {
    // A new window already has updates on, so this changes nothing; only the step from off to on
    // calls the hook.
    window.SetUpdateEnabled(true);
    EXPECT_EQ(window.updateRaised, 0);
    window.SetUpdateEnabled(false);
    window.SetUpdateEnabled(true);
    EXPECT_EQ(window.updateRaised, 1);
}

TEST_F(ZuboWindowTest, DestroyReleasesTheListenersOnlyWhenInitialised) {
    // Before Init this call must do nothing: the platform hook is not called and the listeners
    // stay set.
    window.Destroy();
    EXPECT_EQ(window.platformDestroys, 0);
    EXPECT_NE(window.GetKeyListener(), nullptr);
    ASSERT_TRUE(window.Init(WindowDesc{}));
    window.Destroy();
    EXPECT_EQ(window.platformDestroys, 1);
    EXPECT_EQ(window.GetKeyListener(), nullptr);
    EXPECT_FALSE(window.IsInitialized());
}

}  // namespace
}  // namespace zubo::toolkit
