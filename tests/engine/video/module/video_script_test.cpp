// The "video.dll" entry and the script module `video` over a started script host, a game whose
// event queue is the engine's own, the renderer double and the recording audio service; the
// unittest modules of the scripts folder run inside the embedded interpreter. The scripts reach
// the test through _video_test: fixture(name) gives a fixture's path, advance(ms) moves the clock,
// updates the players and runs the game's event step, queued() counts the queued events,
// players() the live players, texture_references() the references on the last texture made,
// shutdown() runs the module's pre-release, count(text) counts the log's lines holding the text.
#include "engine/video/module/video_module.h"

#include <Python.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game/event_queue.h"
#include "engine/python/plugins/python_api_table.h"
#include "engine/video/module/py_video_player.h"
#include "engine/video/module/video.h"
#include "engine/video/module/video_player_end_event.h"
#include "engine/video/module/video_script_module.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/video/module/video_doubles.h"
#include "tests/support/null_game.h"

namespace zubo::testing {
namespace {

// The game as the module sees it: the engine's event queue behind PostEvent, QueryEvents and
// RemoveEvent.
class QueueGame final : public NullGame {
public:
    void PostEvent(common::IEvent* event) override { queue.PostEvent(event); }
    void RemoveEvent(common::IEvent* event) override { queue.RemoveEvent(event); }
    void QueryEvents(const void* object, game::IGame::IQuery* query) override { queue.QueryEvents(object, query); }

    game::EventQueue queue;
};

// The script functions are plain C functions and cannot see the fixture, so they reach its objects
// through these borrowed pointers. SetUp fills them in for each test; they are valid only as long
// as that fixture lives.
struct ScriptTestState {
    QueueGame* game = nullptr;
    TextureRenderer* renderer = nullptr;
    python::testing::CaptureLog* log = nullptr;
};
ScriptTestState g_state;

// When the arguments do not parse, PyArg_ParseTuple has set the Python error, and returning null
// raises it in the script.
PyObject* Fixture(PyObject*, PyObject* args) {
    const char* name = nullptr;
    return PyArg_ParseTuple(args, "s", &name) ? PyString_FromString(VideoFixture(name).c_str()) : nullptr;
}

PyObject* Advance(PyObject*, PyObject* args) {
    int milliseconds = 0;
    if (!PyArg_ParseTuple(args, "i", &milliseconds)) {
        return nullptr;
    }
    g_videoTicks += static_cast<uint32_t>(milliseconds);
    video::Video::Instance().Update();
    // Events run after the update, so an end event queued by that update is handled within the
    // same advance call.
    g_state.game->queue.ProcessEvents();
    Py_RETURN_NONE;
}

PyObject* Queued(PyObject*, PyObject*) { return PyInt_FromSize_t(g_state.game->queue.GetEventCount()); }

PyObject* Players(PyObject*, PyObject*) { return PyInt_FromSize_t(video::Video::Instance().GetPlayerCount()); }

PyObject* TextureReferences(PyObject*, PyObject*) {
    // The renderer double owns its textures, so the count can still be read after the player is
    // gone; -1 means none was made.
    return PyInt_FromLong(g_state.renderer->textures.empty() ? -1 : g_state.renderer->textures.back()->references);
}

PyObject* Shutdown(PyObject*, PyObject*) {
    video::GetIntf()->Prerelease();
    Py_RETURN_NONE;
}

PyObject* Count(PyObject*, PyObject* args) {
    const char* text = nullptr;
    return PyArg_ParseTuple(args, "s", &text) ? PyInt_FromSize_t(g_state.log->Count(text)) : nullptr;
}

// Python keeps pointers into this table, so it must outlive the interpreter's use of the module;
// the null entry ends it.
PyMethodDef g_testFunctions[] = {
    {"fixture", Fixture, METH_VARARGS, nullptr},
    {"advance", Advance, METH_VARARGS, nullptr},
    {"queued", Queued, METH_NOARGS, nullptr},
    {"players", Players, METH_NOARGS, nullptr},
    {"texture_references", TextureReferences, METH_NOARGS, nullptr},
    {"shutdown", Shutdown, METH_NOARGS, nullptr},
    {"count", Count, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

class VideoScriptTest : public ::testing::Test {
protected:
    // The order matters: the interfaces are published before the module's Init and Start receive
    // the registry, the interpreter runs before _video_test is added, and InitPlugin comes last
    // because it needs both the module and the script host.
    void SetUp() override {
        g_state = {&game, &renderer, &harness.log};
        harness.Publish("IGame_1.31", static_cast<game::IGame*>(&game));
        harness.Publish("IRenderer_1.49", static_cast<render::IRenderer*>(&renderer));
        harness.Publish("IAudio_1.16", static_cast<audio::IAudio*>(&audio));
        harness.files.SetDiskRoot(ZUBO_VIDEO_SCRIPTS);
        ASSERT_TRUE(harness.Start(ZUBO_VIDEO_SCRIPTS));
        ASSERT_TRUE(python::testing::AddStandardLibrary(ZUBO_SCRIPT_TEST_SUPPORT));
        // Python calls made from the test need the interpreter lock.
        const PyGILState_STATE state = PyGILState_Ensure();
        Py_InitModule("_video_test", g_testFunctions);
        PyGILState_Release(state);
        IModule* module = video::GetIntf();
        ASSERT_TRUE(module->Init(&harness.registry));
        ASSERT_TRUE(module->Start(&harness.registry));
        g_videoTicks = 1000;
        video::Video::Instance().SetClock(&VideoTicks);
        ASSERT_TRUE(video::Video::Instance().Init());
        ASSERT_NE(video::InitPlugin(&python::GetPythonApi), nullptr);
    }
    // Players go first, then the events still queued, since these carry callbacks; both must be
    // gone before the interpreter shuts down.
    void TearDown() override {
        video::GetIntf()->Prerelease();
        game.queue.RemoveAllEvents();
        harness.Shutdown();
        video::Video::Instance().SetClock(nullptr);
        ClearEngineInterfaces();
    }

    // Members are destroyed in reverse order: the harness goes first, while the game, renderer and
    // audio published to it still exist, and the audio goes before the journal it writes to.
    QueueGame game;
    TextureRenderer renderer;
    std::vector<std::string> journal;
    RecordingAudio audio{&journal};
    python::testing::HostHarness harness{true};
};

TEST_F(VideoScriptTest, PlayerMembers) { EXPECT_TRUE(python::testing::RunUnittestModule("test_videoplayer")); }

TEST_F(VideoScriptTest, EndOfPlaybackCallbacks) {
    EXPECT_TRUE(python::testing::RunUnittestModule("test_end_callbacks"));
}

TEST_F(VideoScriptTest, ObjectsOutliveTheModulesShutdownDetached) {
    EXPECT_TRUE(python::testing::RunUnittestModule("test_after_shutdown"));
}

TEST_F(VideoScriptTest, TheModulePublishesTheManagerAndNamesItsLogChannel) {
    // The registry deals in untyped pointers, so the published address must be that of the IVideo
    // base; the cast compares exactly that.
    EXPECT_EQ(harness.registry.GetInterface("IVideo_1.1"), static_cast<video::IVideo*>(&video::Video::Instance()));
    EXPECT_NE(harness.registry.GetInterface("IPyVideo_1_0"), nullptr);
    EXPECT_EQ(harness.log.ChannelName(27), "VIDEO");
    // Eval gives the value's repr, so the single quotes belong to the expected text.
    EXPECT_EQ(python::testing::Eval("__import__('video').__doc__"), "'video manager.'");
    EXPECT_EQ(python::testing::Eval("__import__('video').videoplayer.__name__"), "'videoplayer'");
}

// The first check holds only in a process where nothing has called GetIntf before. Each later line
// then supplies one missing piece and shows that the next is still required.
TEST(VideoModuleTest, TheScriptEntryWaitsForTheModuleTheScriptApiAndTheHost) {
    EXPECT_EQ(video::InitPlugin(&python::GetPythonApi), nullptr) << "no module yet";
    video::GetIntf();
    EXPECT_EQ(video::InitPlugin([](const char*) -> void* { return nullptr; }), nullptr) << "no script API table";
    EXPECT_FALSE(video::CreateVideoScriptModule(nullptr)) << "no script host";
}

// The zeroed object stands for one whose player has been destroyed. The event still reports ready,
// so a queue would take it out, but Execute must leave the callback uncalled. IsFor matches by the
// object's address, which works without a player.
TEST(VideoEndEventTest, AnEventWhosePlayerIsGoneIsDroppedUnrun) {
    video::VideoPlayerObject object{};
    int calls = 0;
    auto callback = [&calls] { ++calls; };
    video::VideoPlayerEndEvent<decltype(callback)> event(&object, callback);
    EXPECT_TRUE(event.IsReady());
    event.Execute();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(event.IsFor(&object));
    EXPECT_STREQ(event.GetName(), "VideoPlayerEndEvent");
}

}  // namespace
}  // namespace zubo::testing
