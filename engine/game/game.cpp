/*
 * Ties the window, frame loop, recorder, loader and file systems into one running game. Init takes
 * the parameters and fills in a null recorder and an own frame loop where none are given; Start
 * then sets up the file systems, publishes the interfaces, starts the modules and at last the
 * loop. Update advances the game time and handles the frame's events, and Shutdown takes things
 * down once. Many calls simply forward to the frame loop and give a neutral answer while there is
 * none. The current game is also kept in a process-wide pointer, through which the clock and log
 * hooks reach it.
 */
#include "engine/game/game.h"

#include <atomic>
#include <memory>

#include "engine/device/i_d3d_device.h"
#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/event_recorder_null.h"
#include "engine/game/frame_loop.h"
#include "engine/game/frame_time_listener.h"
#include "engine/game/game_file_systems.h"
#include "engine/game/game_frame_loop.h"
#include "engine/game/game_loader.h"
#include "engine/game/game_paths.h"
#include "engine/game/game_record_factories.h"
#include "engine/game/gesture_mgr.h"
#include "engine/game/i_event_recorder.h"
#include "engine/game/i_game_window.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/game/i_library_mgr.h"
#include "engine/game/i_usage_sampler.h"
#include "engine/game/input_handler2.h"
#include "engine/game/input_record_data.h"
#include "engine/game/library_mgr.h"
#include "engine/game/record_kinds.h"
#include "engine/game/replay_queues.h"
#include "engine/game/res_file_system.h"
#include "engine/utils/frame_time_control.h"
#include "engine/utils/frame_timer.h"
#include "engine/utils/log_front.h"
#include "engine/utils/paths.h"
#include "engine/utils/thread.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo::game {
namespace {

// Atomic because log lines from other threads read it while the constructor or destructor changes
// it.
std::atomic<Game*> g_game{nullptr};

double CurrentGameTimeMs() {
    Game* game = g_game.load();
    return game != nullptr ? game->GetGameTimeMs() : 0.0;
}

// Error, warning and deprecation lines reach the game from any thread.
void NoticeLogLine(int32_t level, const char* text) {
    // Loaded once, so the null test and the calls below see the same pointer.
    Game* game = g_game.load();
    if (game == nullptr) {
        return;
    }
    // Lines of other levels are not passed to the game.
    if (level == common::kLogLevelError) {
        game->OnLogError(text);
    } else if (level == common::kLogLevelWarning) {
        game->OnLogWarning(text);
    } else if (level == common::kLogLevelDeprecation) {
        game->OnLogDeprecated(text);
    }
}

// Looked up afresh on each call; callers must expect null when there is no device.
device::IDeviceLayer* DeviceLayer() {
    auto* device = GetEngineInterface<device::ID3DDevice>(EngineInterface::kD3DDevice);
    return device != nullptr ? device->GetDeviceLayer() : nullptr;
}

render::RenderMode DefaultRenderMode() {
    render::RenderMode mode;
    mode.width = 800;
    mode.height = 600;
    mode.backBufferWidth = 800;
    mode.backBufferHeight = 600;
    mode.colorDepth = 32;
    mode.windowed = true;
    mode.multisample = 0;
    mode.verticalSync = true;
    return mode;
}

}  // namespace

Game* Game::GetGame() { return g_game.load(); }

Game::Game(IInterfaceMgr& registry)
    : currentMode(DefaultRenderMode()),
      requestedMode(DefaultRenderMode()),
      registry(registry),
      ownerThread(common::GetCurrentThreadId()) {
    // The pointer is published before the hooks that read through it are installed. The thread
    // that constructs the game is remembered as the owner thread, which the resource file system
    // is told later.
    g_game.store(this);
    utils::SetGameTimeFunction(&CurrentGameTimeMs);
    common::SetLogNoticeHandler(&NoticeLogLine);
    registry.RegisterInterface("IGame_1.31", static_cast<IGame*>(this));
    registry.RegisterInterface("IGestureMgr_1.0", static_cast<IGestureMgr*>(&GestureMgr::Instance()));
}

Game::~Game() {
    Game* self = this;
    // The hooks are removed only if this game is still the current one. If a newer game has
    // replaced it, the exchange fails and the newer game keeps its pointer and hooks.
    if (g_game.compare_exchange_strong(self, nullptr)) {
        utils::SetGameTimeFunction(nullptr);
        common::SetLogNoticeHandler(nullptr);
    }
}

// Must run before Start, which uses the recorder and frame loop set here without a null test.
void Game::Init(const GameParams& params) {
    window = params.window;
    name = params.name;
    config = params.config;
    loader = params.loader;
    if (loader != nullptr)
        loader->SetConfig(config);
    onQuitRequest = params.onQuitRequest;
    onModeCheck = params.onModeCheck;
    onSizeChanged = params.onSizeChanged;

    // With no recorder given, the null one steps in, so after Init the recorder pointer is set in
    // either case.
    if (params.recorder == nullptr) {
        recorder = &EventRecorderNull::Instance();
        recordMode = kRecordModeNone;
    } else {
        recorder = params.recorder;
        recordMode = recorder->GetMode();
    }

    frameLoop = params.frameLoop;
    // The game owns only a loop it made itself; one passed in stays the caller's. Both are used
    // through the same plain pointer.
    if (frameLoop == nullptr) {
        ownFrameLoop = std::make_unique<GameFrameLoop>(*this);
        frameLoop = ownFrameLoop.get();
    }
    frameLoop->Init(recordMode, recorder);
    frameTimeListener = std::make_unique<FrameTimeListener>(FrameTimeControl::Instance());
    // The loop receives a plain pointer, while the game keeps the listener alive through its
    // member.
    frameLoop->AddFrameListener(frameTimeListener.get());

    inputHandler = std::make_shared<InputHandler2>();
    if (window != nullptr) {
        window->SetGameDriven();
        window->SetInputHandler(inputHandler);
    }
    registry.RegisterInterface("COMMON_SETTING", &commonSetting);
}

bool Game::Start() {
    // On failure the window is still told, with false, and the frame loop is not started.
    if (!SetUpFileSystems()) {
        PostGameReady(false);
        return false;
    }
    OnStarted();
    gameInitialised = true;
    return true;
}

// The order matters: the loader thread and file systems come first, then the interfaces are
// registered, and the modules start last, when they can find all of these.
bool Game::SetUpFileSystems() {
    AsyncLoader& asyncLoader = AsyncLoader::Instance();
    asyncLoader.Start(recorder);
    GameFileSystems::Publish(registry);

    GameFileSystems::Folders folders;
    folders.work = GetWorkDir();
    folders.app = GetAppDir();
    // Stands in for a missing configuration, so Build has a document to read either way.
    utils::XmlDocHandle empty;
    // The previous script root goes in and the new one replaces it, so a later rebuild starts from
    // the last result.
    scriptRoot = GameFileSystems::Build(config != nullptr ? *config : empty, folders, scriptRoot);

    ResFileSystem::Instance().SetOwnerThread(ownerThread);
    registry.RegisterInterface("IResFileSystem_1.3", static_cast<IResFileSystem*>(&ResFileSystem::Instance()));
    LibraryMgr& libraries = loader != nullptr ? loader->GetLibraries() : LibraryMgr::Instance();
    registry.RegisterInterface("ILibraryMgr_1.0", static_cast<ILibraryMgr*>(&libraries));
    registry.RegisterInterface("IAsyncLoader_1.2", static_cast<IAsyncLoader*>(&asyncLoader));

    // Record factories are needed only when a recording mode is on, and they are in place before
    // the modules start.
    if (recordMode != kRecordModeNone) {
        recorder->Prepare();
        recorder->RegisterRecordFactories(kGameRecordFactoryCount, GetGameRecordFactories());
    }
    registry.RegisterInterface("IEventRecorder_1.0", recorder);

    if (loader == nullptr) {
        common::LogError("The game has no loader to start the modules with");
        return false;
    }
    if (!loader->Start())
        return false;
    return InitModules();
}

void Game::OnStarted() {
    common::LogMessage(0, "Initialization completed successfully!");
    common::LogMessage(0, "%s", "");
    // The ready message is posted before the loop starts, as the first logic frame is due at once.
    PostGameReady(true);
    frameLoop->Start();
}

void Game::PostGameReady(bool ready) {
    if (window != nullptr)
        window->PostUserMessage(IGameWindow::kGameReadyMessage, std::make_shared<bool>(ready));
}

void Game::Shutdown() {
    // A second call does nothing, so the recorder and modules are not released twice.
    if (shutDown)
        return;
    shutDown = true;
    shuttingDown = true;
    gameInitialised = false;
    // The recorder stops before the events are shut down, but is released only after the events
    // and replay queues are done with.
    if (recorder != nullptr)
        recorder->Stop();
    events.SetShuttingDown(true);
    events.Shutdown();
    ReplayQueues::Instance().Clear();
    if (recorder != nullptr)
        recorder->Release();
    AsyncLoader::Instance().Stop();
    // The modules are stopped before they are released.
    if (loader != nullptr) {
        loader->Stop();
        loader->ReleaseModules();
    }
}

void Game::RecordInput(const void* data) {
    // The record is handed over to the recorder. With the null recorder it is applied with flag 0
    // and released before this call returns.
    if (data != nullptr && recorder != nullptr)
        recorder->Record(kRecordKindInput, InputRecordData::FromBytes(data), 0);
}

void Game::ProcessEvents() { events.ProcessEvents(); }

// Time moves first, so window, event and gesture handling in this frame read the new game time.
// The window is updated before the events are processed, and gestures come last.
void Game::Update(float deltaMs) {
    // The process-wide frame time, not the member that reports the frame's work time.
    gameTimeMs += zubo::GetFrameTime();
    if (window != nullptr)
        window->Update();
    ProcessEvents();
    GestureMgr::Instance().Update();
}

void Game::CheckRunLimit() {
    // A negative limit means no limit. Once the count has reached the limit, each further check
    // asks to close again.
    if (runLimit >= 0 && GetFrameLoopCounter() >= runLimit)
        OnCloseRequest();
}

// This and the other forwarding calls may be made before Init: without a loop they answer false or
// zero, or do nothing.
bool Game::SetFrameRate(int32_t fps) { return frameLoop != nullptr && frameLoop->SetFrameRate(fps); }

int32_t Game::GetFrameRate() { return frameLoop != nullptr ? frameLoop->GetFrameRate() : 0; }

bool Game::SetRenderInterval(int32_t n) { return frameLoop != nullptr && frameLoop->SetRenderInterval(n); }

float Game::GetFrameInterval() { return frameLoop != nullptr ? frameLoop->GetFrameInterval() : 0.0f; }

float Game::GetDeltaTime() { return frameLoop != nullptr ? frameLoop->GetDeltaTime() : 0.0f; }

void Game::NotifyFrameListeners(float value) {
    if (frameLoop != nullptr)
        frameLoop->NotifyFrameListeners(value);
}

double Game::GetStartTime() { return frameLoop != nullptr ? frameLoop->GetStartTime() : 0.0; }

// The cast to 32 bits goes through 64 so that a long run wraps: a fixed clock of 4294967297 ms
// reads as 1. Without a loop the cast yields null, and the ordinary clock answers.
uint32_t Game::GetTickCount() {
    // A run with a fixed frame time keeps the time its frames stepped, so that two runs read the same.
    if (const auto* loop = dynamic_cast<const GameFrameLoop*>(frameLoop);
        loop != nullptr && loop->GetFixedFrameTime() > 0.0f)
        return static_cast<uint32_t>(static_cast<uint64_t>(loop->GetFixedClockMs()));
    return clock.GetTickCount(recordMode, recorder);
}

void Game::ShowFrameStats(bool show, int32_t x, int32_t y) {
    showFrameStats = show;
    frameStatsX = x;
    frameStatsY = y;
}

void Game::ShowPerfStats(bool show, int32_t x, int32_t y) {
    showPerfStats = show;
    perfStatsX = x;
    perfStatsY = y;
    // The sampler runs only while its figures are shown, and the display settings are kept even
    // when there is no sampler.
    if (usageSampler != nullptr)
        usageSampler->SetSampling(show);
}

void Game::EnableOcclusionStats(bool enable) {
    // The wish is stored even when there is no device layer to pass it to.
    showOcclusionCount = enable;
    if (device::IDeviceLayer* layer = DeviceLayer())
        layer->EnableOcclusionStats(enable);
}

uint32_t Game::GetOcclusionCount() {
    device::IDeviceLayer* layer = DeviceLayer();
    return layer != nullptr ? layer->GetOcclusionCount() : 0;
}

// Until a mode is in force, callers see the requested one, which starts out as the 800 by 600
// windowed default.
render::RenderMode Game::GetRenderMode() { return renderModeInForce ? currentMode : requestedMode; }

// Only notes the request; the current mode is left as it is, and the answer is true for any mode.
bool Game::SetRenderMode(const render::RenderMode& mode) {
    requestedMode = mode;
    return true;
}

void Game::GetWindowClientSize(int32_t* width, int32_t* height) {
    if (window != nullptr) {
        window->GetClientSize(width, height);
        return;
    }
    // Without a window the size is 0 by 0, and either pointer may be null.
    if (width != nullptr)
        *width = 0;
    if (height != nullptr)
        *height = 0;
}

void Game::AddFrameListener(IFrameListener* listener) {
    if (frameLoop != nullptr)
        frameLoop->AddFrameListener(listener);
}

void Game::AddFrameTimeControl(IFrameTimeControl* control) {
    if (control == nullptr || frameLoop == nullptr)
        return;
    // Each control gets a listener of its own, owned by the game. The loop holds its plain
    // pointer, which stays good when the vector grows, since only the owning pointers move. The
    // control itself must outlive the listener.
    extraTimeListeners.push_back(std::make_unique<FrameTimeListener>(*control));
    frameLoop->AddFrameListener(extraTimeListeners.back().get());
}

void Game::SetTimeScale(float factor, int32_t index) {
    if (frameLoop != nullptr)
        frameLoop->SetTimeScale(factor, index);
}

// Without a loop the scale is 1, which leaves time unchanged.
float Game::GetTimeScale() { return frameLoop != nullptr ? frameLoop->GetTimeScale() : 1.0f; }

void Game::SetDrawStats(int32_t newDrawCalls, int32_t newIdealDrawCalls, int32_t newPrimitives,
                        int32_t newModelDrawCalls, int32_t newModelPrimitives) {
    drawCalls = newDrawCalls;
    idealDrawCalls = newIdealDrawCalls;
    primitives = newPrimitives;
    modelDrawCalls = newModelDrawCalls;
    modelPrimitives = newModelPrimitives;
}

void Game::SetCapture(int32_t start, int32_t interval, int32_t count) {
    captureStart = start;
    captureInterval = interval;
    capturesWanted = count;
    // A new request starts counting from zero, whatever an earlier one had taken.
    capturesTaken = 0;
}

int32_t Game::GetFrameLoopCounter() { return frameLoop != nullptr ? frameLoop->GetBackgroundFrames() : 0; }

int32_t Game::GetFrameCount() { return frameLoop != nullptr ? frameLoop->GetFrameCount() : 0; }

int32_t Game::GetRenderFrameCount() { return frameLoop != nullptr ? frameLoop->GetRenderFrameCount() : 0; }

int32_t Game::GetFramesSinceReset() { return frameLoop != nullptr ? frameLoop->GetFramesSinceReset() : 0; }

const char* Game::GetWorkDir() {
    const char* set = GetGameWorkDir();
    // A directory set for the game wins over the process's working directory, and the result is
    // never null.
    if (set[0] != '\0')
        return set;
    const char* working = common::GetWorkingDirectory();
    return working != nullptr ? working : "";
}

const char* Game::GetAppDir() {
    const char* set = GetGameAppDir();
    if (set[0] != '\0')
        return set;
    // Kept in a static so the returned pointer stays valid; the program directory is asked for
    // only once.
    static const std::string programDirectory = common::GetProgramDirectory();
    return programDirectory.c_str();
}

const char* Game::GetExeName() { return GetGameExeName(); }

// Only passes the wish on through the callback; nothing is shut down here.
void Game::Quit() {
    if (onQuitRequest != nullptr)
        onQuitRequest();
}

void Game::FlushRecorder() {
    if (recorder == nullptr)
        return;
    // The current frame is closed before the recorder stops.
    recorder->OnFrameEnd();
    recorder->Stop();
}

void Game::QueryRecorder() {
    if (recordMode != kRecordModeNone && recorder != nullptr)
        recorder->QueryRecorder();
}

void Game::Pause() {
    if (frameLoop != nullptr)
        frameLoop->Pause();
}

void Game::Resume() {
    if (frameLoop != nullptr)
        frameLoop->Resume();
}

void Game::EnterBackground() {
    if (frameLoop != nullptr)
        frameLoop->EnterBackground();
}

void Game::SetRunLimit(int32_t seconds) {
    // Zero or less removes the limit.
    if (seconds <= 0) {
        runLimit = -1;
        return;
    }
    // A product past the 32-bit range would read as no limit at all; it is held at the largest.
    int64_t frames = static_cast<int64_t>(seconds) * GetFrameRate();
    // Ten seconds at 30 frames a second gives 300. The product is taken in 64 bits: 100000000
    // seconds at 30 gives 3000000000, which is held at 2147483647. The rate is read now, so a
    // later change of frame rate does not move the limit.
    runLimit = frames > INT32_MAX ? INT32_MAX : static_cast<int32_t>(frames);
}

void Game::ReloadFileSystems(utils::XmlDocHandle* newConfig, uint32_t flags) {
    if (newConfig == nullptr)
        return;
    // Only the pointer is kept, here and for later use, so the new configuration must outlive this
    // call.
    config = newConfig;
    if (loader != nullptr)
        loader->SetConfig(config);
    GameFileSystems::Folders folders;
    folders.work = GetWorkDir();
    folders.app = GetAppDir();
    // Rebuilds the file systems from the new configuration, without restarting modules or
    // registering the interfaces again here.
    scriptRoot = GameFileSystems::Build(*config, folders, scriptRoot);
}

}  // namespace zubo::game
