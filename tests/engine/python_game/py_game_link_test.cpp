/*
 * Tests the two global links through which the script host reaches the game: the game link for
 * events, time, speed and gestures, and the script files for its sources. Both are there after
 * StartGame and must be null again once the game is gone. An event that reports its own running
 * and destruction shows what the queue does with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game/event_base.h"
#include "engine/python/game_link.h"
#include "engine/python/i_python.h"
#include "engine/python/i_script_files.h"
#include "engine/utils/frame_time_control.h"
#include "tests/engine/python_game/py_game_fixture.h"

namespace zubo::pyclient::testing {
namespace {

using PyGameLinkTest = PyGameFixture;

// Belongs to an owner; runs when the test lets it and says so when it goes.
class OwnedEvent final : public common::EventBase {
public:
    // The flags belong to the test and must outlive the event, because the destructor writes to
    // one of them.
    OwnedEvent(const void* owner, bool* ran, bool* gone) : owner(owner), ran(ran), gone(gone) {}
    ~OwnedEvent() override { *gone = true; }
    const char* GetName() override { return "OwnedEvent"; }
    bool IsReady() override { return ready; }
    void Execute() override { *ran = true; }
    bool IsScript() override { return false; }
    bool Matches(const void*) override { return false; }
    bool IsFor(const void* object) override { return object == owner; }

    // While this is false the event stays in the queue from frame to frame.
    bool ready = false;

private:
    const void* owner;
    bool* ran;
    bool* gone;
};

TEST_F(PyGameLinkTest, TheScriptHostReachesTheGameThroughTheLink) {
    ASSERT_TRUE(StartGame());
    python::IGameLink* link = python::GetGameLink();
    ASSERT_NE(link, nullptr);

    int owner = 0;
    bool ran = false;
    bool gone = false;
    auto* event = new OwnedEvent(&owner, &ran, &gone);
    event->ready = true;
    link->PostEvent(event);
    // The queue runs the event and deletes it in this step, so the pointer must not be used
    // afterwards.
    StepFrame();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(gone);

    bool keptRan = false;
    bool keptGone = false;
    // Never made ready, so it outlives the frame. Removal by owner must then delete it without
    // running it.
    link->PostEvent(new OwnedEvent(&owner, &keptRan, &keptGone));
    StepFrame();
    EXPECT_FALSE(keptGone);
    link->RemoveEventsFor(&owner);
    EXPECT_TRUE(keptGone);
    EXPECT_FALSE(keptRan);

    EXPECT_GT(link->GetGameTime(), 0.0);
    EXPECT_DOUBLE_EQ(link->GetGameTime(), game->GetGameTimeMs());
    EXPECT_FLOAT_EQ(link->GetLastFrameTime(), static_cast<float>(GetFrameTime()));
    // Scales set under different second arguments multiply: 2.0 times 1.5 gives the global rate of
    // 3.0, while the delay rate stays at 1.
    game->SetTimeScale(2.0f, 0);
    game->SetTimeScale(1.5f, 2);
    EXPECT_FLOAT_EQ(link->GetGlobalSpeedRate(), 3.0f);
    EXPECT_FLOAT_EQ(link->GetDelaySpeedRate(), 1.0f);

    gestures.recognised = {3};
    EXPECT_TRUE(link->IsGestureRecognised(3));
    EXPECT_FALSE(link->IsGestureRecognised(0));

    // The links are checked after both the shutdown and the destruction of the game, when a
    // leftover pointer would point to a dead object.
    game->Shutdown();
    game.reset();
    EXPECT_EQ(python::GetGameLink(), nullptr);
    EXPECT_EQ(python::GetScriptFiles(), nullptr);
}

TEST_F(PyGameLinkTest, TheScriptHostReadsItsFilesThroughTheScriptFileSystem) {
    SetScript("lib/tool.py", "import rec\nvalue = 'from the tool'\ndef note(): rec.note('tool', value)\n");
    ASSERT_TRUE(StartGame());
    python::IScriptFiles* files = python::GetScriptFiles();
    ASSERT_NE(files, nullptr);
    EXPECT_TRUE(files->FindFile("lib/tool.py"));
    std::string content;
    EXPECT_TRUE(files->ReadFile("lib/tool.py", content));
    // The first 11 characters are the first line with its line break, enough to show that the
    // right file was read.
    EXPECT_EQ(content.substr(0, 11), "import rec\n");
    EXPECT_FALSE(files->FindFile("lib/missing.py"));
    EXPECT_FALSE(files->ReadFile("lib/missing.py", content));
    // The interpreter imports it from its search path through the same files.
    TakeCalls();
    // The module is named "tool", without its folder, so this works only when lib is on the search
    // path.
    EXPECT_EQ(game->GetScriptHost()->CallFunction("tool", "note", "", nullptr, "()"), 0);
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"('tool', 'from the tool')"});
}

}  // namespace
}  // namespace zubo::pyclient::testing
