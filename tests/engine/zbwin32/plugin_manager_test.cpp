/*
 * Drives the plug-in manager with recording plug-ins that write to one shared journal, while a
 * recording sink catches the host log. Each test registers plug-ins, runs passes such as Tick or
 * WndProc, then compares the journal, whole or filtered by hook, with the expected calls. As the
 * journal is shared, it also shows the order in which different plug-ins were called.
 */
#include "engine/zbwin32/plugin_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/zbwin32/app_desc.h"
#include "engine/zbwin32/host_log.h"
#include "platform/win32/win32_constants.h"
#include "tests/engine/zbwin32/recording_plugin.h"
#include "tests/engine/zbwin32/recording_host_log_sink.h"

namespace zubo::win32 {
namespace {

using testing::RecordingPlugin;

class PluginManagerTest : public ::testing::Test {
protected:
    // The host log is given a plain pointer to a member of the fixture, so TearDown has to clear
    // it before the fixture is destroyed.
    void SetUp() override { SetHostLogSink(&sink); }
    void TearDown() override { SetHostLogSink(nullptr); }

    std::shared_ptr<RecordingPlugin> Make(const char* name) { return std::make_shared<RecordingPlugin>(name, journal); }

    // Every entry of the journal for one hook, in order.
    std::vector<std::string> Hook(const std::string& hook) const {
        std::vector<std::string> names;
        for (const std::string& entry : *journal) {
            // Only the first colon separates the plug-in's name, as a hook may contain colons too:
            // "a:message:first:1" splits into "a" and "message:first:1".
            const size_t colon = entry.find(':');
            if (entry.substr(colon + 1) == hook) {
                names.push_back(entry.substr(0, colon));
            }
        }
        return names;
    }

    PluginManager manager;
    AppDesc desc;
    RecordingHostLogSink sink;
    std::shared_ptr<RecordingPlugin::Journal> journal = std::make_shared<RecordingPlugin::Journal>();
};

TEST_F(PluginManagerTest, EveryWalkGoesInNameOrder) {
    // The order is by character code, not by letter regardless of case: 'Z' is 90 and 'a' is 97,
    // so "Zubo" precedes "app".
    const std::vector<std::string> expected = {"Zubo", "app", "mapview", "qllive"};
    for (const char* name : {"qllive", "app", "Zubo", "mapview"}) {
        ASSERT_TRUE(manager.RegisterPlugin(name, Make(name), false));
    }
    winapi::WNDCLASSEXA windowClass{};
    winapi::DWORD style = 0;
    winapi::RECT rect{};
    manager.PreCreate(desc, &windowClass, &style, &rect);
    manager.WndProc(desc, nullptr, winapi::WM_MOVE, 0, 0);
    // Posting only queues the message; the Tick below delivers it.
    manager.PostHostMessage("hello", 3, nullptr);
    manager.Tick(desc, nullptr);
    manager.Shutdown(desc, nullptr);
    for (const char* hook : {"precreate", "wndproc:3", "message:hello:3", "idle", "quit"}) {
        EXPECT_EQ(Hook(hook), expected) << hook;
    }
}

TEST_F(PluginManagerTest, AnImmediateNameIsTakenOnce) {
    const auto first = Make("app");
    EXPECT_TRUE(manager.RegisterPlugin("app", first, false));
    // The second plug-in records under another name than it registers with, so the journal would
    // show it had it replaced the first.
    EXPECT_FALSE(manager.RegisterPlugin("app", Make("app-second"), false));
    EXPECT_EQ(sink.lines, std::vector<std::string>{"Failed to register plugin app"});
    manager.Tick(desc, nullptr);
    EXPECT_EQ(*journal, std::vector<std::string>{"app:idle"}) << "the first plug-in stays";
}

TEST_F(PluginManagerTest, DelayedPluginsJoinAtTheNextIdlePass) {
    ASSERT_TRUE(manager.RegisterPlugin("Zubo", Make("Zubo"), false));
    EXPECT_TRUE(manager.RegisterPlugin("late", Make("late"), true));
    // A delayed registration returns true even when its name is taken, since the clash is settled
    // only in the next Tick. There the clash with a registered name is logged, while the second
    // waiting "late" is dropped without a line.
    EXPECT_TRUE(manager.RegisterPlugin("Zubo", Make("Zubo-duplicate"), true));
    EXPECT_TRUE(manager.RegisterPlugin("late", Make("late-twice"), true)) << "the first waiting one is kept";
    winapi::WNDCLASSEXA windowClass{};
    winapi::DWORD style = 0;
    winapi::RECT rect{};
    manager.PreCreate(desc, &windowClass, &style, &rect);
    EXPECT_EQ(Hook("precreate"), std::vector<std::string>{"Zubo"});
    // Posted before "late" has joined, yet expected to reach it: Tick must take in the waiting
    // plug-ins before it delivers the queue.
    manager.PostHostMessage("m", 1, nullptr);
    manager.Tick(desc, nullptr);
    EXPECT_EQ(sink.lines, std::vector<std::string>{"Failed to register delayed plugin Zubo: duplicate."});
    EXPECT_EQ(Hook("message:m:1"), (std::vector<std::string>{"Zubo", "late"}));
    EXPECT_EQ(Hook("idle"), (std::vector<std::string>{"Zubo", "late"}));
}

TEST_F(PluginManagerTest, MessagesAreDeliveredOnceInTheirOrder) {
    ASSERT_TRUE(manager.RegisterPlugin("a", Make("a"), false));
    auto data = std::make_shared<int>(42);
    manager.PostHostMessage("first", 1, data);
    manager.PostHostMessage("second", 2, nullptr);
    manager.Tick(desc, nullptr);
    // The second pass finds the queue empty and adds nothing but another idle entry.
    manager.Tick(desc, nullptr);
    EXPECT_EQ(*journal, (std::vector<std::string>{"a:message:first:1", "a:message:second:2", "a:idle", "a:idle"}));
}

TEST_F(PluginManagerTest, EveryPluginIsAskedAndTheAnswersAreOred) {
    const auto zubo = Make("Zubo");
    const auto app = Make("app");
    zubo->handledMessages.insert(winapi::WM_CLOSE);
    ASSERT_TRUE(manager.RegisterPlugin("Zubo", zubo, false));
    ASSERT_TRUE(manager.RegisterPlugin("app", app, false));
    EXPECT_TRUE(manager.WndProc(desc, nullptr, winapi::WM_CLOSE, 0, 0));
    EXPECT_FALSE(manager.WndProc(desc, nullptr, winapi::WM_MOVE, 0, 0));
    // WM_CLOSE is 16. "app" is still asked although "Zubo", before it in the order, has already
    // handled the message.
    EXPECT_EQ(Hook("wndproc:16"), (std::vector<std::string>{"Zubo", "app"}));
}

TEST_F(PluginManagerTest, RegisteringFromInsideAPassIsRefusedNotDeadlocked) {
    const auto plugin = Make("a");
    // Starts as true so that the check below also fails if the callback never runs.
    bool registered = true;
    plugin->action = [&](const std::string& hook, winapi::HWND, winapi::UINT) {
        if (hook == "idle") {
            registered = manager.RegisterPlugin("b", Make("b"), false);
        }
    };
    ASSERT_TRUE(manager.RegisterPlugin("a", plugin, false));
    // Tick runs on the thread that already holds the lock, so the lock has to admit its owner
    // again. The registration inside the pass must still be refused, with a false result and a log
    // line, rather than wait.
    manager.Lock();
    manager.Tick(desc, nullptr);
    manager.Unlock();
    EXPECT_FALSE(registered);
    EXPECT_EQ(sink.lines, std::vector<std::string>{"Failed to register plugin b"});
    EXPECT_TRUE(manager.RegisterPlugin("b", Make("b"), false)) << "outside a pass it works";
}

}  // namespace
}  // namespace zubo::win32
