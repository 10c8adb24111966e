/*
 * Runs the game's modules from start-up through the frames to shutdown. Init copies the options,
 * InitModules brings up the renderer, services, audio, world, script, user interface and video,
 * and OnStarted puts the requested render mode in force. From then on Update advances the logic in
 * a fixed module order and Display draws, with frame counters and a capture flag passing between
 * them. Modules are looked up by interface and may be absent, so most steps test for null. A
 * failure that start-up cannot go on with is thrown through Fail.
 */
#include "engine/game/cpp_game.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <stdexcept>

#include "engine/audio/i_audio.h"
#include "engine/collision/interface/i_collision.h"
#include "engine/device/i_d3d_device.h"
#include "engine/game/async_data.h"
#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/frame_loop.h"
#include "engine/game/game_frame_loop.h"
#include "engine/game/game_loader.h"
#include "engine/game/game_options.h"
#include "engine/game/gesture_mgr.h"
#include "engine/game/i_event_recorder.h"
#include "engine/game/i_game_window.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/game/i_service.h"
#include "engine/game/i_usage_sampler.h"
#include "engine/game/input_handler2.h"
#include "engine/game/record_kinds.h"
#include "engine/game/render_record_data.h"
#include "engine/mirelui/interface/i_mirel_ui.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/exception_message.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_perf_system.h"
#include "engine/utils/i_timer.h"
#include "engine/utils/i_utils.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/thread.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/video/i_video.h"
#include "engine/world/interface/i_world.h"

namespace zubo::game {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kAllStages = 0xFF;
constexpr int32_t kGameTraceLevel = -10;
constexpr const char* kUiList = "client/uis";

utils::IUtils* Utilities() { return GetEngineInterface<utils::IUtils>(EngineInterface::kUtils); }

std::string LowerCase(std::string text) {
    // The character goes in as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Adds one text and drops at most one, so the list stays within kMaxRecentTexts. The callers hold
// recentLock.
void KeepRecent(std::deque<std::string>& list, const char* text) {
    list.emplace_back(text != nullptr ? text : "");
    if (list.size() > CppGame::kMaxRecentTexts)
        list.pop_front();
}

// Opens a profiling scope of the utilities for its lifetime; nothing without the utilities.
class ProfileScope {
public:
    explicit ProfileScope(uint32_t id) : utils(Utilities()), id(id) {
        if (utils != nullptr)
            utils->BeginTraceEvent(id);
    }
    ~ProfileScope() { Close(); }
    void Close() {
        if (utils != nullptr)
            utils->EndTraceEvent(id);
        // Cleared so that the destructor does not end the same scope again after an early Close.
        utils = nullptr;
    }

private:
    utils::IUtils* utils;
    uint32_t id;
};

}  // namespace

CppGame::CppGame(IInterfaceMgr& registry) : Game(registry) {}

CppGame::~CppGame() = default;

// Formats the text as "file(line): what" into the shared exception message, then throws that
// message. It does not return, so callers need no return of their own after it.
[[noreturn]] void CppGame::Fail(const char* what, const char* file, unsigned line) {
    common::FormatExceptionMessage("%s(%u): %s", file, line, what);
    throw std::runtime_error(common::GetExceptionMessage());
}

void CppGame::Init(const GameParams& params) {
    // The base class goes first: frameLoop and recorder are used below without a null test.
    Game::Init(params);
    frameLoop->LoadOptions();
    const GameOptions& options = GetGameOptions();
    requestedMode.width = options.windowClientWidth.value;
    requestedMode.height = options.windowClientHeight.value;
    requestedMode.backBufferWidth = options.windowClientWidth.value;
    requestedMode.backBufferHeight = options.windowClientHeight.value;
    requestedMode.windowed = options.windowed.value;
    requestedMode.colorDepth = options.depth.value;
    requestedMode.multisample = options.multiSample.value;
    requestedMode.verticalSync = options.vSync.value;
    captureStart = options.captureStart.value;
    captureInterval = options.captureInterval.value;
    capturesWanted = options.captureCount.value;
    maxSoundCount = options.maxSoundCount.value;
    windowAddStyle = options.windowAddStyle.value;
    windowRemoveStyle = options.windowRemoveStyle.value;
    resourceRoot = options.resourceRoot.value;
    fileSystemOption = options.fileSystem.value;
    currentMode = requestedMode;
    currentMode.width = 0;
    currentMode.height = 0;
    if (utils::IUtils* utils = Utilities()) {
        // Pass-through covers just utils->Init. It has to be switched off again before anything
        // else runs, so keep the three lines together.
        recorder->SetPassThrough(true);
        utils->Init(config);
        recorder->SetPassThrough(false);
    }
}

uint32_t CppGame::TraceId(uint32_t& id, const char* scope) {
    // An id of 0 means not created yet. The event is created on first use and kept in the caller's
    // member; without the utilities the id stays 0 and the next call tries again.
    if (id == 0) {
        if (utils::IUtils* utils = Utilities())
            id = utils->CreateTraceEvent(scope);
    }
    return id;
}

void CppGame::InitRenderer() {
    renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    // Running without a renderer is allowed; a renderer that exists but fails to start is fatal.
    if (renderer == nullptr)
        return;
    if (!renderer->Init(window != nullptr ? window->GetHandle() : nullptr, requestedMode))
        Fail("Failed to init Render module!");
    // Describes the state before the first real switch. The size of 0 makes SetRenderMode see a
    // change later: a request for 1280 by 720 is compared with 0 by 0, so it is carried out
    // instead of being skipped as already in force.
    render::RenderMode inForce = requestedMode;
    inForce.windowed = true;
    inForce.verticalSync = false;
    inForce.width = 0;
    inForce.height = 0;
    currentMode = inForce;
    float x = static_cast<float>(frameStatsX);
    float y = static_cast<float>(frameStatsY);
    frameStatsText = renderer->CreateText("", kWhite, x, y, 1, 2);
    perfStatsText = renderer->CreateText("", kWhite, x, y, 1, 2);
    defaultResource = renderer->CreateDefaultResource();
}

bool CppGame::InitModules() {
    // The interfaces are fetched first because the steps below find their modules through them.
    FetchEngineInterfaces(&Registry());
    perfSystem = static_cast<utils::IPerfSystem*>(Registry().GetInterface("IPerfSystem_1.0"));
    if (auto* loop = dynamic_cast<GameFrameLoop*>(frameLoop))
        loop->SetPerfSystem(perfSystem);

    if (utils::IUtils* utils = Utilities())
        frameRateTimer = utils->CreateTimer();
    const GameOptions& options = GetGameOptions();
    // These three are taken from the options again, while the size and the windowed flag are not.
    // A SetRenderMode made since Init, which merely stored its request, therefore keeps its size.
    requestedMode.colorDepth = options.depth.value;
    requestedMode.multisample = options.multiSample.value;
    requestedMode.verticalSync = options.vSync.value;

    InitRenderer();
    if (recordMode == kRecordModeReplaying)
        recorder->GetRecordedWindowSize(&requestedMode.width, &requestedMode.height);
    if (renderer != nullptr) {
        renderer->StartBeforeInit();
        renderer->StartAfterInit();
    }

    if (auto* services = GetEngineInterface<IDriverService>(EngineInterface::kDriverServiceRoot)) {
        // Start is not tried when Initialize has failed, since the test stops at the first
        // failure.
        if (services->Initialize() != kServiceDone || services->Start() != kServiceDone)
            Fail("Failed to init Network or RPC module!");
    }

    GestureMgr& gestures = GestureMgr::Instance();
    RegisterUIHandler(gestures.GetName(), &gestures);

    if (auto* audio = GetEngineInterface<audio::IAudio>(EngineInterface::kAudio)) {
        // Sound is optional: a failure is logged and start-up goes on. Update asks IsInitialized
        // before it touches the module.
        if (!audio->Init(maxSoundCount))
            common::LogWarning("Failed to init Audio module!");
    }

    auto* worldService = GetEngineInterface<world::IWorld>(EngineInterface::kWorld);
    // The member world is set here just when bit 0 of the loader's module flags is on. Update,
    // Display and SetFrameRate test that member, not the interface, so a game without the flag
    // leaves the world module alone.
    if (worldService != nullptr && loader != nullptr && (loader->ModuleFlags() & 0x1) != 0) {
        world = worldService;
        if (!world->Init(frameLoop->GetFrameRate()))
            Fail("Failed to init World module!");
    }

    // Script start-up runs before the input layers are built, so a handler it registers can still
    // be given a layer.
    if (!InitScript())
        Fail("Failed to init script module!");

    if (auto* ui = GetEngineInterface<mirelui::IMirelUI>(EngineInterface::kMirelUI)) {
        if (!ui->Init())
            Fail("Failed to init mirelui module!");
        RegisterUIHandler(ui->GetName(), ui);
    }

    if (auto* video = GetEngineInterface<video::IVideo>(EngineInterface::kVideo)) {
        if (!video->Init())
            Fail("Failed to init video module!");
    }

    // Must follow the handler registrations above, because layers are matched to handlers by name
    // and a name not yet registered gets no layer.
    AddInputLayers();
    common::LogMessage(kGameTraceLevel, "Now Begin The First Frame");
    recorder->OnFrameEnd();
    return true;
}

// Collects layer names and passing flags first, then looks up the handlers. The order of the list,
// from the configuration or from the defaults, is the order in which the layers are added.
void CppGame::AddInputLayers() {
    struct Layer {
        std::string name;
        bool passing;
    };
    std::vector<Layer> layers;
    utils::IXmlDoc* doc = config != nullptr ? config->Get() : nullptr;
    int count = doc != nullptr ? doc->GetChildCount(kUiList) : 0;
    // Without a configured list these defaults apply. The interface layer and cegui are listed
    // just when they are present; gesture and pygame are listed regardless, and a missing handler
    // is logged by GetUIHandler and skipped below.
    if (count == 0) {
        if (GetEngineInterface<mirelui::IMirelUI>(EngineInterface::kMirelUI) != nullptr)
            layers.push_back({"mirelui", true});
        if (uiHandlers.count(common::HashString("cegui")) != 0)
            layers.push_back({"cegui", false});
        layers.push_back({"gesture", true});
        layers.push_back({"pygame", false});
    } else {
        for (int i = 0; i < count; ++i) {
            std::string name;
            bool passing = true;
            doc->GetChildName(kUiList, i, &name, "");
            doc->GetChildAttrBool(kUiList, i, "Passing", &passing, true);
            // Configured names are lowered before the lookup, so "Gesture" in the configuration
            // asks for "gesture".
            layers.push_back({LowerCase(name), passing});
        }
    }
    for (const Layer& layer : layers) {
        ICustomUI* handler = GetUIHandler(layer.name.c_str());
        if (handler != nullptr && inputHandler != nullptr)
            inputHandler->AddLayer(handler, layer.passing);
    }
}

ICustomUI* CppGame::GetUIHandler(const char* name) {
    if (name == nullptr)
        name = "";
    // Uses find because indexing the map would insert an empty entry for an unknown name.
    auto found = uiHandlers.find(common::HashString(name));
    if (found == uiHandlers.end()) {
        common::LogError("Try to get invalid ui handler \"%s\"", name);
        return nullptr;
    }
    return found->second;
}

// The map keeps a plain pointer under the name's hash, so the handler must stay alive while it can
// be looked up. Registering a name again replaces the earlier handler, and a null name or handler
// is ignored.
void CppGame::RegisterUIHandler(const char* name, ICustomUI* handler) {
    if (name != nullptr && handler != nullptr)
        uiHandlers[common::HashString(name)] = handler;
}

void CppGame::OnStarted() {
    // Must be set before the call below; otherwise SetRenderMode would store the request and
    // return without switching.
    renderModeInForce = true;
    SetRenderMode(requestedMode);
    int32_t blockingMs = GetGameOptions().threadBlockingTime.value;
    // An option of 0 leaves the watch off. Otherwise the thread that runs this method becomes the
    // watched one, and the loader gets the same limit as the shared settings.
    if (blockingMs != 0) {
        GetCommonSetting().blockingWatchThread = common::GetCurrentThreadId();
        GetCommonSetting().threadBlockingMs = blockingMs;
        AsyncLoader::Instance().SetThreadBlockingMs(blockingMs);
    }
    Game::OnStarted();
}

bool CppGame::SetFrameRate(int32_t fps) {
    // The base class may refuse the rate; the world's step is then left as it was.
    if (!Game::SetFrameRate(fps))
        return false;
    // The step is worked out from the rate in force, not from the argument: 50 frames a second
    // give 20 ms.
    if (world != nullptr)
        world->SetFrameTime(1000.0f / static_cast<float>(GetFrameRate()));
    return true;
}

// Before start-up has finished this stores the request. Afterwards the device has to accept the
// mode first, then the mode is compared with currentMode, and last the renderer switches. The
// answer is false when the device or the renderer refuses.
bool CppGame::SetRenderMode(const render::RenderMode& mode) {
    if (!renderModeInForce) {
        requestedMode = mode;
        return true;
    }
    auto* device = GetEngineInterface<device::ID3DDevice>(EngineInterface::kD3DDevice);
    if (device != nullptr) {
        device::DeviceMode deviceMode;
        deviceMode.backBufferWidth = mode.backBufferWidth;
        deviceMode.backBufferHeight = mode.backBufferHeight;
        deviceMode.colorDepth = colorDepth;
        deviceMode.windowed = true;
        deviceMode.multisample = mode.multisample;
        deviceMode.verticalSync = mode.verticalSync;
        // A refusal returns before currentMode is touched, so the record of the mode in force
        // still holds.
        if (!device->SetDeviceMode(deviceMode)) {
            common::LogError("Not support render mode (%d, %d, %d, %d, %d)!", mode.backBufferWidth,
                             mode.backBufferHeight, colorDepth, mode.windowed ? 1 : 0, mode.multisample);
            return false;
        }
    }
    // The width and height in force are compared with the requested back buffer size, because that
    // is what a switch stores in them further down.
    bool sizeChanged = currentMode.width != mode.backBufferWidth || currentMode.height != mode.backBufferHeight;
    bool windowedChanged = currentMode.windowed != mode.windowed;
    if (!sizeChanged && !windowedChanged && currentMode.multisample == mode.multisample &&
        currentMode.verticalSync == mode.verticalSync && currentMode.backBufferWidth == mode.backBufferWidth &&
        currentMode.backBufferHeight == mode.backBufferHeight)
        return true;

    currentMode = mode;
    currentMode.colorDepth = colorDepth;
    currentMode.width = mode.backBufferWidth;
    currentMode.height = mode.backBufferHeight;
    // The optional check receives the size and whether full screen is wanted. A failed check does
    // not cancel the switch; it marks the current mode as windowed and goes on.
    if (onModeCheck != nullptr && !onModeCheck(mode.backBufferWidth, mode.backBufferHeight, !currentMode.windowed)) {
        common::LogWarning("check failed before change mode (%d, %d, %d, %d, %d)!", mode.backBufferWidth,
                           mode.backBufferHeight, colorDepth, mode.windowed ? 1 : 0, mode.multisample);
        currentMode.windowed = true;
    }
    // With no renderer there is nothing to switch, and the mode just stored counts as in force.
    if (renderer == nullptr)
        return true;
    render::RenderMode switched;
    switched.backBufferWidth = mode.backBufferWidth;
    switched.backBufferHeight = mode.backBufferHeight;
    switched.colorDepth = colorDepth;
    // The renderer is given a windowed mode whatever the caller asked for; the caller's wish lives
    // on in currentMode and in the callback's last argument.
    switched.windowed = true;
    switched.multisample = mode.multisample;
    switched.verticalSync = mode.verticalSync;
    switched.width = mode.backBufferWidth;
    switched.height = mode.backBufferHeight;
    // Here 0 means success. The size callback runs after the switch, and just for a changed size
    // or windowed flag, so a change of multisampling alone does not raise it.
    if (renderer->SetRenderMode(switched) == 0) {
        if ((sizeChanged || windowedChanged) && onSizeChanged != nullptr)
            onSizeChanged(mode.backBufferWidth, mode.backBufferHeight, !mode.windowed);
        return true;
    }
    common::LogError("Failed to set render mode (%d, %d, %d, %d, %d)!", mode.backBufferWidth, mode.backBufferHeight,
                     mode.colorDepth, mode.multisample, mode.verticalSync ? 1 : 0);
    // The switch failed, so the back buffer size, colour depth, multisampling and sync are taken
    // back from what the device reports.
    if (device != nullptr) {
        const device::DeviceMode& reported = device->GetDeviceMode();
        currentMode.backBufferWidth = reported.backBufferWidth;
        currentMode.backBufferHeight = reported.backBufferHeight;
        currentMode.colorDepth = reported.colorDepth;
        currentMode.multisample = reported.multisample;
        currentMode.verticalSync = reported.verticalSync;
    }
    return false;
}

void CppGame::Update(float deltaMs) {
    ProfileScope scope(TraceId(updateScope, "Update"));
    // The frame interval is recorded before any module of this frame runs, so it precedes whatever
    // they record.
    if (recordMode == kRecordModeRecording)
        recorder->Record(kRecordKindRenderFrame,
                         new RenderFrameRecordData(static_cast<int32_t>(frameLoop->GetFrameInterval())), 0);
    Game::Update(deltaMs);
    OnUpdateBegin();
    // Runs before this frame is counted. At 30 frames a second the figures are renewed in the
    // update after the 30th counted one, and this frame then opens the next block.
    UpdateStatistics();

    if (perfSystem != nullptr) {
        perfSystem->BeginFrame();
        perfSystem->Tick();
    }
    if (auto* audio = GetEngineInterface<audio::IAudio>(EngineInterface::kAudio)) {
        if (audio->IsInitialized())
            audio->Update();
    }
    if (auto* services = GetEngineInterface<IDriverService>(EngineInterface::kDriverServiceRoot))
        services->Update();
    auto* ui = GetEngineInterface<mirelui::IMirelUI>(EngineInterface::kMirelUI);
    if (ui != nullptr)
        ui->Update();
    OnUpdateModules();
    // The interface gets its second step after OnUpdateModules, so it can take in what that hook
    // changed.
    if (ui != nullptr)
        ui->PostUpdate();
    if (auto* video = GetEngineInterface<video::IVideo>(EngineInterface::kVideo))
        video->Update();
    // Textures and materials move before the world draws with them.
    if (renderer != nullptr)
        renderer->Update();
    if (world != nullptr)
        world->Update(deltaMs);
    if (auto* collision = GetEngineInterface<collision::ICollision>(EngineInterface::kCollision))
        collision->UpdateScenes();
    OnUpdateEnd();

    ++logicFramesCounted;
    int32_t frame = GetFrameCount();
    // With start 100, interval 10 and count 3, frames 100, 110 and 120 are captured, provided each
    // is displayed before the next falls due. An interval of 0 turns captures off and is tested
    // first, which also keeps it out of the remainder.
    if (captureInterval > 0 && frame >= captureStart && (frame - captureStart) % captureInterval == 0 &&
        capturesTaken < capturesWanted) {
        // This just marks the wish; Display takes the picture, so a render is requested to make
        // sure one follows.
        captureThisFrame = true;
        frameLoop->RequestRender();
    }
    // Closes the frame for the recorder, as InitModules did for start-up, so work to be counted in
    // this frame belongs above it.
    recorder->OnFrameEnd();
}

void CppGame::UpdateStatistics() {
    // The rest runs about once a second, when a full block of logic frames has passed. Switching a
    // statistics line on or off therefore shows at the next block, not at once.
    if (logicFramesCounted < GetFrameRate())
        return;
    if (frameRateTimer != nullptr) {
        double seconds = frameRateTimer->GetElapsedSeconds();
        frameRateTimer->Reset();
        // Guards the divisions; without measured time the earlier figures stay. As an example, 30
        // logic frames in 1.25 seconds give 24.
        if (seconds > 0.0) {
            logicFps = static_cast<float>(logicFramesCounted / seconds);
            renderFps = static_cast<float>(renderFramesCounted / seconds);
        }
    }
    logicFramesCounted = 0;
    renderFramesCounted = 0;
    if (frameStatsText != nullptr) {
        frameStatsText->SetVisible(showFrameStats);
        if (showFrameStats) {
            char text[256];
            // A recorder that indexes frames gets the frame numbers shown; otherwise the line
            // carries the draw call and primitive counts.
            if (recorder->IsFrameIndexed())
                std::snprintf(text, sizeof(text), "Logic [%d] %.1f f/s  Render [%d] %.1f f/s", GetFrameCount(),
                              logicFps, lastRenderCount, renderFps);
            else
                std::snprintf(text, sizeof(text),
                              "Logic %.1f f/s  Render %.1f f/s Dp %d (fx %d) IdealDp %d Prim %d model dp %d model "
                              "prim %d",
                              logicFps, renderFps, drawCalls, fxDrawCalls, idealDrawCalls, primitives, modelDrawCalls,
                              modelPrimitives);
            std::string line = text;
            if (showOcclusionCount) {
                std::snprintf(text, sizeof(text), " occlusion: %u", GetOcclusionCount());
                line += text;
            }
            frameStatsText->SetText(line.c_str());
            frameStatsText->SetColor(kWhite);
            frameStatsText->SetPosition(static_cast<float>(frameStatsX), static_cast<float>(frameStatsY));
        }
    }
    if (perfStatsText != nullptr) {
        perfStatsText->SetVisible(showPerfStats);
        // Usage is sampled just while its line is shown, so a hidden line costs nothing here.
        if (showPerfStats && usageSampler != nullptr) {
            usageSampler->RefreshSampling();
            std::string line = "CPU Usage: " + usageSampler->GetCpuUsageText() +
                               "  Memory Usage: " + usageSampler->GetMemoryUsageText();
            perfStatsText->SetText(line.c_str());
            perfStatsText->SetColor(kWhite);
            perfStatsText->SetPosition(static_cast<float>(perfStatsX), static_cast<float>(perfStatsY));
        }
    }
}

void CppGame::Display(float deltaMs, int32_t renderCount, bool skipPresent) {
    utils::IUtils* utils = Utilities();
    double now = utils != nullptr ? utils->GetTimeMs() : 0.0;
    // The first frame has no earlier time to subtract and counts as 16 ms. Without the utilities
    // the clock reads 0, which leads to the same value.
    renderFrameTime = previousDisplayMs > 0.0 ? static_cast<float>(now - previousDisplayMs) : 16.0f;
    previousDisplayMs = now;
    lastRenderCount = renderCount;

    ProfileScope render(TraceId(renderScope, "Render"));
    auto* ui = GetEngineInterface<mirelui::IMirelUI>(EngineInterface::kMirelUI);
    // If the device check fails, the scene is not drawn, but the frame is still ended below.
    if (renderer != nullptr && renderer->CheckDevice()) {
        renderer->SetFrameValue(renderCount);
        OnRenderWorld();
        renderer->SetStage(kAllStages);
        if (ui != nullptr && ui->IsEnabled())
            ui->PrePostProcess();
        if (worldDrawing && world != nullptr)
            world->LateUpdate(deltaMs);
        OnPostWorldRender();
        renderer->PostProcess();
        if (ui != nullptr && ui->IsEnabled()) {
            ui->RequestDraw();
            ui->Render();
            ui->PostDraw();
        }
    }
    if (!skipPresent) {
        // Ends the Render scope before physics and presenting start, so that their time is not
        // counted in it. When presenting is skipped, the destructor ends the scope instead.
        render.Close();
        if (auto* collision = GetEngineInterface<collision::ICollision>(EngineInterface::kCollision))
            collision->KickPhysics();
        if (renderer != nullptr) {
            ProfileScope draw(TraceId(drawScope, "Draw"));
            renderer->FlipFrameParity();
            renderer->FinishFrame();
            renderer->EndFrame();
            renderer->Present();
        }
        // A capture waits for a frame that is presented; the flag survives frames that skip it.
        if (captureThisFrame)
            CaptureScreenshot();
    } else if (renderer != nullptr) {
        renderer->EndFrame();
    }
    ++renderFramesCounted;
}

void CppGame::CaptureScreenshot() {
    // Cleared before the renderer test, so without a renderer the request is dropped instead of
    // being tried again each frame.
    captureThisFrame = false;
    if (renderer == nullptr)
        return;
    char path[512];
    // The number is the count of earlier captures, padded to four digits: the first file is
    // snap0000.bmp, the eighth snap0007.bmp.
    std::snprintf(path, sizeof(path), "%s\\snap%04d.bmp", GetWorkDir(), capturesTaken);
    std::string uniform = path;
    std::replace(uniform.begin(), uniform.end(), '/', '\\');
    common::AsyncData* request = nullptr;
    renderer->SaveScreenshot(uniform.c_str(), 1, 3, &request);
    ++capturesTaken;
    // The last capture of the series offers its request to a finish event, which is then posted.
    // If no event is made, the request is marked with 1 like those of the earlier captures.
    if (capturesTaken >= capturesWanted) {
        if (common::IEvent* finished = MakeCaptureFinishEvent(request)) {
            PostEvent(finished);
        } else if (request != nullptr) {
            request->word = 1;
        }
        renderer->SetCaptureSeries(true);
    } else if (request != nullptr) {
        request->word = 1;
    }
}

void CppGame::OnLogError(const char* text) {
    // One lock guards both lists, so errors and warnings may arrive from different threads.
    std::lock_guard<std::mutex> guard(recentLock);
    KeepRecent(recentErrors, text);
}

void CppGame::OnLogWarning(const char* text) {
    std::lock_guard<std::mutex> guard(recentLock);
    KeepRecent(recentWarnings, text);
}

std::vector<std::string> CppGame::TakeRecentErrors() {
    std::lock_guard<std::mutex> guard(recentLock);
    // Copying and clearing happen under the same lock, so a text logged meanwhile is neither lost
    // nor handed out twice.
    std::vector<std::string> taken(recentErrors.begin(), recentErrors.end());
    recentErrors.clear();
    return taken;
}

std::vector<std::string> CppGame::TakeRecentWarnings() {
    std::lock_guard<std::mutex> guard(recentLock);
    std::vector<std::string> taken(recentWarnings.begin(), recentWarnings.end());
    recentWarnings.clear();
    return taken;
}

void CppGame::Shutdown() {
    // A repeated call ends here, before anything is released again.
    if (IsShuttingDown())
        return;
    if (utils::IUtils* utils = Utilities())
        utils->SetScriptThreadInfo(nullptr);
    if (defaultResource != nullptr) {
        defaultResource->Release();
        defaultResource = nullptr;
    }
    if (frameRateTimer != nullptr) {
        frameRateTimer->Release();
        frameRateTimer = nullptr;
    }
    if (deviceCallback != nullptr) {
        // The device must forget the callback before it is deleted, or it could call into freed
        // memory.
        if (auto* device = GetEngineInterface<device::ID3DDevice>(EngineInterface::kD3DDevice))
            device->RemoveDeviceCallback(deviceCallback);
        delete deviceCallback;
        deviceCallback = nullptr;
    }
    if (auto* services = GetEngineInterface<IDriverService>(EngineInterface::kDriverServiceRoot)) {
        // Reverses the start-up order: the services are started last, so they are stopped before
        // they are shut down.
        services->Stop();
        services->Shutdown();
    }
    // The base class comes last, because the steps above still look up the utilities, the device
    // and the services.
    Game::Shutdown();
}

}  // namespace zubo::game
