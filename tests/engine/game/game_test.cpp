#include "engine/game/cpp_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/game_options.h"
#include "engine/game/gesture_mgr.h"
#include "engine/game/gesture_taps.h"
#include "engine/game/i_service.h"
#include "engine/game/input_handler2.h"
#include "engine/utils/i_frame_time_control.h"
#include "engine/utils/log_front.h"
#include "engine/utils/zubo_config_item_registry.h"
#include "game_fixture.h"
#include "tests/support/source_place.h"

namespace zubo::game {
namespace {

using LevelledText = zubo::testing::RecordingLog::LevelledText;
using testing::GameFixture;
using testing::Journal;

bool Logged(const zubo::testing::EngineWideLog& log, const LevelledText& line) {
    return log.Has(line.first, line.second);
}

// The entries of the journal from the first one equal to `from`.
Journal From(const Journal& journal, const std::string& from) {
    // If the entry never occurs, the search ends at the end of the journal and the result is
    // empty, so a caller has to check the size before indexing.
    auto start = std::find(journal.begin(), journal.end(), from);
    return Journal(start, journal.end());
}

class GameTest : public ::testing::Test, public GameFixture {};

TEST_F(GameTest, StartBringsTheModulesUpInTheirFixedOrder) {
    InitGame();
    // Init touches the utilities alone; the other modules wait for Start.
    EXPECT_EQ(journal, (Journal{"utils init"}));
    EXPECT_TRUE(window.gameDriven);
    journal.clear();

    ASSERT_TRUE(game->Start());
    EXPECT_EQ(journal, (Journal{"loader start", "render init", "render start before", "render start after",
                                "services initialize", "services start", "audio init 32", "world init 60",
                                "script init", "ui init", "video init", "render set mode"}));
    EXPECT_TRUE(game->IsInitialised());
    EXPECT_TRUE(Logged(log, {-10, "Now Begin The First Frame"}));
    EXPECT_TRUE(Logged(log, {0, "Initialization completed successfully!"}));
    EXPECT_EQ(window.messages, (std::vector<std::pair<int32_t, bool>>{{IGameWindow::kGameReadyMessage, true}}));
    EXPECT_EQ(loader.config, &config);
    // The registry gives back an untyped pointer, so the expected side is cast to the interface
    // first to compare the same address.
    EXPECT_EQ(registry.GetInterface("IGame_1.31"), static_cast<IGame*>(game.get()));
    EXPECT_EQ(registry.GetInterface("IAsyncLoader_1.2"), static_cast<IAsyncLoader*>(&AsyncLoader::Instance()));
    EXPECT_NE(registry.GetInterface("IEventRecorder_1.0"), nullptr);
    EXPECT_NE(registry.GetInterface("COMMON_SETTING"), nullptr);
    // The mode in force is the requested one with its back buffer as its size.
    render::RenderMode mode = game->GetRenderMode();
    EXPECT_EQ(mode.width, mode.backBufferWidth);
    EXPECT_EQ(renderer.modes.back().width, mode.backBufferWidth);
}

struct FailureCase {
    const char* name;
    // Receives the fixture before InitGame. The constructor has already created the game by then,
    // so the script row can reach f.game.
    void (*breakIt)(GameFixture&);
    const char* message;
    // The last journal entry expected, which proves that nothing further was started. In the world
    // row the journal ends with "world init 60", so "script init" was never reached.
    const char* lastStep;
};

class StartFailureTest : public GameTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartFailureTest, AFailingModuleStopsStartUpWithItsMessage) {
    const FailureCase& c = GetParam();
    c.breakIt(*this);
    InitGame();
    // Drops the entry Init wrote, so that the last entry checked below can only come from Start.
    journal.clear();
    try {
        game->Start();
        FAIL() << "start-up went on";
    } catch (const std::runtime_error& error) {
        std::string text = error.what();
        EXPECT_NE(text.find("cpp_game.cpp("), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with(std::string("): ") + c.message)) << text;
        // The place named is the line that fails with this message.
        EXPECT_NE(zubo::testing::NamedSourceLine(text).find(std::string("\"") + c.message + "\""), std::string::npos)
            << text;
    }
    // Has to be an ASSERT, since back() on an empty journal is undefined.
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back(), c.lastStep);
    EXPECT_FALSE(game->IsInitialised());
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartFailureTest,
    ::testing::Values(FailureCase{"render", [](GameFixture& f) { f.renderer.initResult = false; },
                                  "Failed to init Render module!", "render init"},
                      FailureCase{"services_not_yet", [](GameFixture& f) { f.services.startResult = kServiceNotYet; },
                                  "Failed to init Network or RPC module!", "services start"},
                      FailureCase{"services_failed",
                                  [](GameFixture& f) { f.services.initializeResult = kServiceFailed; },
                                  "Failed to init Network or RPC module!", "services initialize"},
                      FailureCase{"world", [](GameFixture& f) { f.world.initResult = false; },
                                  "Failed to init World module!", "world init 60"},
                      FailureCase{"script", [](GameFixture& f) { f.game->scriptResult = false; },
                                  "Failed to init script module!", "script init"},
                      FailureCase{"mirelui", [](GameFixture& f) { f.ui.initResult = false; },
                                  "Failed to init mirelui module!", "ui init"},
                      FailureCase{"video", [](GameFixture& f) { f.video.initResult = false; },
                                  "Failed to init video module!", "video init"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(GameTest, AudioThatFailsOnlyWarns) {
    // Audio is not in the failure table because the game can do without it: Start still returns
    // true and only a warning is left in the log.
    audio.initResult = false;
    InitGame();
    ASSERT_TRUE(game->Start());
    EXPECT_TRUE(Logged(log, {common::kLogLevelWarning, "[WARNING] Failed to init Audio module!"}));
}

TEST_F(GameTest, TheWorldStaysDownWhenTheLoaderReportsNoWorldModule) {
    loader.flags = 0x10;
    InitGame();
    ASSERT_TRUE(game->Start());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "world init 60"), 0);
    EXPECT_EQ(game->GetGameWorld(), nullptr);
}

TEST_F(GameTest, ALoaderThatRefusesFailsTheStartQuietly) {
    loader.startResult = false;
    InitGame();
    journal.clear();
    // A refusal is reported by the return value, not by an exception as with a failing module. The
    // window still gets its ready message, carrying false.
    EXPECT_FALSE(game->Start());
    EXPECT_EQ(journal, (Journal{"loader start"}));
    EXPECT_EQ(window.messages, (std::vector<std::pair<int32_t, bool>>{{IGameWindow::kGameReadyMessage, false}}));
}

TEST_F(GameTest, MissingModulesAreSkipped) {
    // Holds nothing but the log, and the parameters below carry only a loader, so every other
    // module, the window and the configuration are absent.
    InterfaceMgr bare;
    bare.RegisterInterface("ILog_1.6", static_cast<common::ILog*>(&log));
    testing::RecordingGame lone(bare, &journal);
    LibraryMgr loneLibraries(&bare);
    testing::RecordingLoader loneLoader(loneLibraries, bare, &journal);
    GameParams params;
    params.loader = &loneLoader;
    lone.Init(params);
    journal.clear();
    ASSERT_TRUE(lone.Start());
    EXPECT_EQ(journal, (Journal{"loader start", "script init"}));
    // These calls pass simply by returning: a frame must get through with none of the modules
    // there.
    lone.Update(16.0f);
    lone.Display(16.0f, 1, false);
    // The loader was declared after the game and is therefore destroyed before it, so the game has
    // to finish with it while it still exists.
    lone.Shutdown();
}

TEST_F(GameTest, UpdateRunsTheEventsFirstThenTheModulesInOrder) {
    InitGame();
    ASSERT_TRUE(game->Start());
    // The event queue takes over the allocated event and destroys it; the test must not delete it.
    game->PostEvent(new testing::JournalEvent("event runs", &journal));
    journal.clear();
    game->Update(16.0f);
    // The window is updated before the events, so events see the input of the same frame. The UI
    // is called on both sides of the module hook.
    EXPECT_EQ(journal, (Journal{"window update", "event runs", "hook update begin", "audio update", "services update",
                                "ui update", "hook update modules", "ui post update", "video update", "render update",
                                "world update", "collision update", "hook update end"}));
    EXPECT_EQ(utils.openScopes, 0);
}

TEST_F(GameTest, DisplayDrawsInItsFixedOrder) {
    InitGame();
    ASSERT_TRUE(game->Start());
    journal.clear();
    // The second argument is the frame number handed to the renderer, seen as "render frame 5" in
    // the journal.
    game->Display(16.0f, 5, false);
    EXPECT_EQ(journal,
              (Journal{"render frame 5", "hook render world", "render stage 255", "ui pre post process", "world draw",
                       "hook post world render", "render post process", "ui request draw", "ui render", "ui post draw",
                       "collision signal", "render flip", "render finish", "render end frame", "render present"}));
    EXPECT_EQ(utils.openScopes, 0);

    journal.clear();
    // Hiding the world and disabling the UI remove their own entries. The third argument, true
    // here, is what drops the collision signal, the flip, the finish and the present: they are
    // back in the next call, which passes false with the world still hidden.
    game->HideWorld(true);
    ui.enabled = false;
    game->Display(16.0f, 6, true);
    EXPECT_EQ(journal, (Journal{"render frame 6", "hook render world", "render stage 255", "hook post world render",
                                "render post process", "render end frame"}));

    journal.clear();
    // With an unusable device the frame and stage entries disappear, but the closing steps from
    // the collision signal to the present still run.
    renderer.deviceUsable = false;
    game->Display(16.0f, 7, false);
    EXPECT_EQ(journal,
              (Journal{"collision signal", "render flip", "render finish", "render end frame", "render present"}));
}

TEST_F(GameTest, PacedFramesUpdateAndDisplayUntilShutDown) {
    InitGame();
    ASSERT_TRUE(game->Start());
    game->PostEvent(new testing::JournalEvent("event runs", &journal));
    journal.clear();
    RunFor(50);
    // The first frame is due at once, the next ones 17, 17 and 16 ms later: four in 50 ms.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "hook update end"), 4);
    // The event was posted once and must run in only one of the four logic frames.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "event runs"), 1);
    Journal frame = From(journal, "window update");
    ASSERT_GE(frame.size(), 3u);
    EXPECT_EQ(frame[1], "event runs");
    auto updateEnd = std::find(frame.begin(), frame.end(), "hook update end");
    ASSERT_NE(updateEnd + 1, frame.end());
    // The first display after a logic frame already carries the count of that frame, 1.
    EXPECT_EQ(*(updateEnd + 1), "render frame 1");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "hook end of frame"), 4);
    // Early passes draw between the logic frames.
    EXPECT_GT(std::count(journal.begin(), journal.end(), "render present"), 4);

    // Posted after the last step, so it is still queued at Shutdown, which drops it with a warning
    // and does not run it.
    game->PostEvent(new testing::JournalEvent("never runs", &journal));
    journal.clear();
    game->Shutdown();
    // The services are stopped and shut down before the loader is told to stop.
    EXPECT_EQ(journal, (Journal{"utils script thread cleared", "services stop", "services shutdown", "loader stop"}));
    EXPECT_TRUE(Logged(log, {common::kLogLevelWarning,
                             "[WARNING] Event is not Removed while game ended, type:[JournalEvent],  info: []"}));
    EXPECT_FALSE(AsyncLoader::Instance().IsRunning());
    EXPECT_TRUE(renderer.resource.released);
    EXPECT_EQ(registry.GetInterface("IGame_1.31"), nullptr);
}

TEST_F(GameTest, InitHandsTheWindowItsInputHandler) {
    InitGame();
    ASSERT_NE(window.inputHandler, nullptr);
    EXPECT_EQ(window.inputHandler.get(), game->GetInputHandler());
    EXPECT_EQ(registry.GetInterface("IGestureMgr_1.0"), static_cast<IGestureMgr*>(&GestureMgr::Instance()));
}

TEST_F(GameTest, WithoutConfiguredLayersTheDefaultHandlersAreLayeredInOrder) {
    testing::RecordingLayer pygame("pygame", &journal);
    game->RegisterUIHandler("pygame", &pygame);
    // Takes the UI out of the registry, which leaves the gesture manager and the test's own layer
    // as the default handlers.
    registry.RegisterInterface("IMIRELUI_3.1.1", nullptr);
    InitGame();
    ASSERT_TRUE(game->Start());
    // The order of the list is part of the check: the gesture manager comes before the game's UI.
    EXPECT_EQ(game->GetInputHandler()->GetLayers(), (std::vector<ICustomUI*>{&GestureMgr::Instance(), &pygame}));
    EXPECT_FALSE(pygame.passThrough);
    EXPECT_EQ(pygame.attached, 1);
}

TEST_F(GameTest, ConfiguredLayersAreLowerCasedAndUnknownOnesLogged) {
    // The mixed case is deliberate: "PyGame" must find the handler registered as "pygame". The
    // gesture manager is not named, so it is absent from the resulting layers. Passing='False'
    // turns pass-through off, and a layer without the attribute gets it on.
    LoadConfig("<lmq3d><client><uis><MirelUI Passing='False'/><Bogus/><PyGame/></uis></client></lmq3d>");
    testing::RecordingLayer pygame("pygame", &journal);
    game->RegisterUIHandler("pygame", &pygame);
    InitGame();
    ASSERT_TRUE(game->Start());
    EXPECT_EQ(game->GetInputHandler()->GetLayers(), (std::vector<ICustomUI*>{&ui, &pygame}));
    EXPECT_FALSE(ui.passThrough);
    EXPECT_TRUE(pygame.passThrough);
    EXPECT_TRUE(Logged(log, {common::kLogLevelError, "[ERROR] Try to get invalid ui handler \"bogus\""}));
}

// Fires in every event step in which the taps gesture is recognised.
class TapsEvent final : public common::EventBase {
public:
    explicit TapsEvent(int* fired) : fired(fired) {}
    const char* GetName() override { return "TapsEvent"; }
    bool IsReady() override { return GestureMgr::Instance().IsRecognized(kGestureTaps); }
    void Execute() override { ++*fired; }
    // Keeps the event queued after it has run. An event that left after its first run could not
    // show whether the gesture stays recognised for a second step.
    bool IsRunOnce() override { return false; }
    bool IsScript() override { return false; }
    bool Matches(const void*) override { return false; }

private:
    // Points at a local variable of the test, so the event has to leave the queue before that
    // variable goes out of scope.
    int* fired;
};

TEST_F(GameTest, ALeftClickThroughTheWindowsHandlerIsRecognisedAsATapInTheFrameLoop) {
    testing::RecordingLayer pygame("pygame", &journal);
    game->RegisterUIHandler("pygame", &pygame);
    InitGame();
    ASSERT_TRUE(game->Start());
    // The registry returns an untyped pointer; this cast is valid because the manager was
    // registered as an IGestureMgr.
    auto* gestures = static_cast<IGestureMgr*>(registry.GetInterface("IGestureMgr_1.0"));
    ASSERT_NE(gestures, nullptr);
    int fired = 0;
    gestures->EnableGesture(kGestureTaps, new TapsEvent(&fired));
    // One tap is made enough, so a single press and release completes the gesture.
    int32_t once = 1;
    ASSERT_TRUE(gestures->SetParam(kGestureTaps, GestureTaps::kRequiredTaps, &once));

    // At 60 frames per second a logic frame takes about 16.7 ms, so 20 ms are long enough for one
    // to fall between the input calls.
    RunFor(20);
    window.inputHandler->OnMouseDown(toolkit::MouseEvent::kLeft, 0, {400, 300});
    RunFor(20);
    window.inputHandler->OnMouseUp(toolkit::MouseEvent::kLeft, 0, {400, 300});
    EXPECT_TRUE(gestures->IsRecognized(kGestureTaps));
    // The event step of the next frame sees it; the gesture step after it starts afresh.
    RunFor(20);
    // The event remains queued and could fire again, so a count of 1 means that exactly one event
    // step saw the tap.
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(gestures->IsRecognized(kGestureTaps));
    gestures->DisableGesture(kGestureTaps);
    EXPECT_EQ(game->GetEventQueue().GetEventCount(), 0u);
}

TEST_F(GameTest, DisablingAGestureWhoseEventTheQueueAlreadyDestroyedTouchesNothing) {
    InitGame();
    auto* gestures = static_cast<IGestureMgr*>(registry.GetInterface("IGestureMgr_1.0"));
    int fired = 0;
    gestures->EnableGesture(kGestureTaps, new TapsEvent(&fired));
    // Destroys the taps event while the gesture manager still has the gesture enabled.
    game->RemoveAllEvents();
    // A new event of the same type may be given the address just freed. If the manager removed
    // events by a stale pointer, disabling the taps gesture could then take away this one.
    gestures->EnableGesture(kGestureSweep, new TapsEvent(&fired));
    gestures->DisableGesture(kGestureTaps);
    EXPECT_EQ(game->GetEventQueue().GetEventCount(), 1u) << "the sweep's event stays";
    gestures->DisableGesture(kGestureSweep);
    EXPECT_EQ(game->GetEventQueue().GetEventCount(), 0u);
}

TEST_F(GameTest, ScreenshotsAreTakenAtTheCaptureFramesAndTheLastPostsItsEvent) {
    InitGame();
    ASSERT_TRUE(game->Start());
    // Three shots, starting at frame 100 and 10 frames apart: frames 100, 110 and 120.
    game->SetCapture(100, 10, 3);
    journal.clear();
    // Goes on past frame 130, where a fourth shot would be due, so the exact list below also
    // proves that the series ended.
    while (game->GetFrameCount() <= 130)
        RunFor(17);
    std::vector<std::string> shots;
    for (const std::string& entry : journal) {
        // The prefix is 11 characters long, so substr(11) leaves just the path.
        if (entry.starts_with("screenshot "))
            shots.push_back(entry.substr(11));
    }
    EXPECT_EQ(shots,
              (std::vector<std::string>{WorkPath("snap0000.bmp"), WorkPath("snap0001.bmp"), WorkPath("snap0002.bmp")}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "capture finished event"), 1);
    EXPECT_EQ(From(journal, "capture finished event")[1], "capture series over");
    ASSERT_EQ(renderer.requests.size(), 3u);
    // The first two requests are marked directly, while the last one is handed to the finish
    // event, which the test reads from finishedRequests.
    EXPECT_EQ(renderer.requests[0]->word, 1);
    EXPECT_EQ(renderer.requests[1]->word, 1);
    EXPECT_EQ(game->finishedRequests, (std::vector<common::AsyncData*>{renderer.requests[2]}));
}

TEST_F(GameTest, SixtyLogicFramesInHalfASecondShowAsOneHundredTwentyPerSecond) {
    InitGame();
    ASSERT_TRUE(game->Start());
    game->ShowFrameStats(true, 10, 20);
    utils.timerSeconds = 0.5;
    // Sixty frames in the timer's 0.5 s give 60 / 0.5 = 120 per second, and the loop makes one
    // call more than those sixty. The 8 ms passed in do not enter the result, as they would give
    // 1000 / 8 = 125.
    for (int i = 0; i < 61; ++i)
        game->Update(8.0f);
    EXPECT_FLOAT_EQ(game->GetLogicFps(), 120.0f);
    ASSERT_EQ(renderer.texts.size(), 2u);
    const testing::RecordingText& stats = renderer.texts[0];
    EXPECT_TRUE(stats.visible);
    // The render figure stays at 0.0 because the test never calls Display.
    EXPECT_EQ(stats.text, "Logic 120.0 f/s  Render 0.0 f/s Dp 0 (fx 0) IdealDp 0 Prim 0 model dp 0 model prim 0");
    EXPECT_EQ(stats.color, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(stats.x, 10.0f);
    EXPECT_FLOAT_EQ(stats.y, 20.0f);
    EXPECT_FALSE(renderer.texts[1].visible);
}

TEST_F(GameTest, InitCopiesTheWindowStylesResourceRootAndFileSystemOptions) {
    // Reads the declared values first, which holds only while every test that changes these
    // options restores them.
    const GameOptions& options = GetGameOptions();
    EXPECT_EQ(options.resourceRoot.value, ".\\");
    EXPECT_EQ(options.fileSystem.value, 0);
    LoadConfig(
        "<lmq3d><client WindowAddStyle='3' WindowRemoveStyle='-5' ResourceRoot='res\\' FileSystem='2'/></lmq3d>");
    // LoadAll has to come before InitGame, because Init copies the option values into the game.
    utils::ZuboConfigItemRegistry::Instance().LoadAll(config);
    InitGame();
    EXPECT_EQ(game->GetWindowAddStyle(), 3);
    EXPECT_EQ(game->GetWindowRemoveStyle(), -5);
    EXPECT_EQ(game->GetResourceRoot(), "res\\");
    EXPECT_EQ(game->GetFileSystemOption(), 2);
    // Back to the declared values for the other tests of this process.
    LoadConfig("<lmq3d><client WindowAddStyle='0' WindowRemoveStyle='0' ResourceRoot='.\\' FileSystem='0'/></lmq3d>");
    utils::ZuboConfigItemRegistry::Instance().LoadAll(config);
}

// client/FixedFrameTime: the game's clock is its logic frames' fixed steps, however late the frames come.
TEST_F(GameTest, AFixedFrameTimeFromTheConfigurationStepsTheFramesAndTheGameClock) {
    LoadConfig("<lmq3d><client FixedFrameTime='20'/></lmq3d>");
    utils::ZuboConfigItemRegistry::Instance().LoadAll(config);
    InitGame();
    ASSERT_TRUE(game->Start());
    RunFor(1000);
    const int32_t frames = game->GetFrameCount();
    // Guards the checks below against a loop that hardly ran.
    EXPECT_GT(frames, 30);
    EXPECT_FLOAT_EQ(game->GetDeltaTime(), 20.0f);
    // The first frame stands at tick 0 and each later one adds 20 ms, so 50 frames would give 20 *
    // 49 = 980.
    EXPECT_EQ(game->GetTickCount(), static_cast<uint32_t>(20 * (frames - 1)));
    // Back to the declared value for the other tests of this process.
    LoadConfig("<lmq3d><client FixedFrameTime='0'/></lmq3d>");
    utils::ZuboConfigItemRegistry::Instance().LoadAll(config);
}

TEST_F(GameTest, RenderModesBeforeStartUpAreOnlyRequested) {
    InitGame();
    render::RenderMode mode = game->GetRenderMode();
    mode.backBufferWidth = 1024;
    mode.backBufferHeight = 768;
    EXPECT_TRUE(game->SetRenderMode(mode));
    // The request is accepted and readable at once, but the renderer hears nothing of it before
    // Start.
    EXPECT_TRUE(renderer.modes.empty());
    EXPECT_EQ(game->GetRenderMode().backBufferWidth, 1024);
}

TEST_F(GameTest, RenderModeSwitchesThatTheDeviceOrTheRendererRefuse) {
    InitGame();
    ASSERT_TRUE(game->Start());
    render::RenderMode mode = game->GetRenderMode();
    mode.backBufferWidth = 640;
    mode.backBufferHeight = 480;

    // A lost device turns the mode down as unsupported.
    device.lost = true;
    EXPECT_FALSE(game->SetRenderMode(mode));
    EXPECT_TRUE(Logged(log, {common::kLogLevelError, "[ERROR] Not support render mode (640, 480, 32, 1, 0)!"}));
    device.lost = false;

    // Any result other than 0 from the renderer counts as a refusal; this test uses 1.
    renderer.setModeResult = 1;
    device.current.backBufferWidth = 800;
    device.current.backBufferHeight = 600;
    EXPECT_FALSE(game->SetRenderMode(mode));
    EXPECT_TRUE(Logged(log, {common::kLogLevelError, "[ERROR] Failed to set render mode (640, 480, 32, 0, 0)!"}));
    // The refused size remains the one the game reports, although the device still runs at 800 by
    // 600.
    EXPECT_EQ(game->GetRenderMode().backBufferWidth, 640);
    renderer.setModeResult = 0;
    // The same mode again: nothing changes.
    size_t switches = renderer.modes.size();
    // Asking for the mode already in force succeeds without another call to the renderer, so the
    // number of switches stays the same.
    EXPECT_TRUE(game->SetRenderMode(game->GetRenderMode()));
    EXPECT_EQ(renderer.modes.size(), switches);
}

TEST_F(GameTest, TheRunLimitClosesTheGameAfterItsFramesInTheBackground) {
    InitGame();
    ASSERT_TRUE(game->Start());
    // Zero sets no limit and reads back as -1, while a limit of 1 reads back as 60 frames.
    game->SetRunLimit(0);
    EXPECT_EQ(game->GetRunLimit(), -1);
    game->SetRunLimit(1);
    EXPECT_EQ(game->GetRunLimit(), 60);
    game->Pause();
    game->EnterBackground();
    // Step is called without moving the clock, so the limit must count passes and not elapsed
    // time. After 59 of them nothing has happened, and the 60th asks to quit.
    for (int i = 0; i < 59; ++i)
        frameLoop->Step();
    EXPECT_EQ(GameFixture::quitRequests, 0);
    frameLoop->Step();
    EXPECT_EQ(GameFixture::quitRequests, 1);
}

TEST_F(GameTest, ErrorsAndWarningsAreKeptForTheScriptsUpToALimit) {
    InitGame();
    // Five more than the limit, so the oldest five, "error 0" to "error 4", are pushed out and
    // "error 5" comes first.
    for (size_t i = 0; i < CppGame::kMaxRecentTexts + 5; ++i)
        game->OnLogError(("error " + std::to_string(i)).c_str());
    game->OnLogWarning("careful");
    std::vector<std::string> errors = game->TakeRecentErrors();
    ASSERT_EQ(errors.size(), CppGame::kMaxRecentTexts);
    EXPECT_EQ(errors.front(), "error 5");
    // Taking the texts also empties the list, so each one is delivered once.
    EXPECT_TRUE(game->TakeRecentErrors().empty());
    EXPECT_EQ(game->TakeRecentWarnings(), (std::vector<std::string>{"careful"}));
}

TEST_F(GameTest, LoggedErrorsAndWarningsReachTheGame) {
    InitGame();
    // Goes through the log functions and not through the game, to show that Init connected the
    // two. The texts arrive with their level prefix, and the information line is kept in neither
    // list.
    common::LogError("broken %d", 1);
    common::LogWarning("odd %d", 2);
    common::LogInfo("fine");
    EXPECT_EQ(game->TakeRecentErrors(), (std::vector<std::string>{"[ERROR] broken 1"}));
    EXPECT_EQ(game->TakeRecentWarnings(), (std::vector<std::string>{"[WARNING] odd 2"}));
}

TEST_F(GameTest, IdsTicksAndInputRecords) {
    InitGame();
    EXPECT_EQ(game->AllocateId(), 0u);
    EXPECT_EQ(game->AllocateId(), 1u);
    EXPECT_EQ(game->GetRecordMode(), 0);
    uint32_t before = game->GetTickCount();
    EXPECT_GE(game->GetTickCount(), before);
    const unsigned char input[20] = {6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 50, 0};
    game->RecordInput(input);
    EXPECT_TRUE(Logged(log, {-10, "Mouse Move: (100, 50)"}));
    EXPECT_EQ(game->GetFrameRate(), 60);
    EXPECT_TRUE(game->SetFrameRate(30));
    // The interval follows the rate: 1000 / 30 is about 33.3 ms per frame.
    EXPECT_FLOAT_EQ(game->GetFrameInterval(), 1000.0f / 30.0f);
}

// Notes what the frame loop feeds it.
class RecordingTimeControl final : public IFrameTimeControl {
public:
    void SetBaseFrameTime(float ms) override { frameTimes.push_back(ms); }
    void SetFactor(float value, int index) override { factors.emplace_back(value, index); }
    void SetFixedFrameTime(float) override {}
    std::vector<float> frameTimes;
    std::vector<std::pair<float, int>> factors;
};

TEST_F(GameTest, RegisteredFrameTimeControlsAreFedTheFrameTimeAndTheScales) {
    InitGame();
    RecordingTimeControl control;
    game->AddFrameTimeControl(&control);
    // A null control must not be kept, or the scale and rate changes below would call through it.
    game->AddFrameTimeControl(nullptr);
    EXPECT_EQ(control.frameTimes, (std::vector<float>{1000.0f / 60.0f})) << "told at once";
    // Discards whatever factors registration passed on, so that the comparison sees only the
    // change made next.
    control.factors.clear();
    game->SetTimeScale(0.5f, 2);
    EXPECT_EQ(control.factors, (std::vector<std::pair<float, int>>{{0.5f, 2}}));
    ASSERT_TRUE(game->SetFrameRate(30));
    // A new rate reaches controls that are already registered, as one more entry at the end of the
    // list.
    EXPECT_FLOAT_EQ(control.frameTimes.back(), 1000.0f / 30.0f);
}

}  // namespace
}  // namespace zubo::game
