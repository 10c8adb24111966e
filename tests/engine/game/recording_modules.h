/*
 * Supplies fakes for the engine parts a game loop calls, from timer and renderer to services and
 * window, so a test can run the loop and compare the calls with an expected list. Fakes that take
 * a Journal append fixed phrases to it, which makes the order across modules visible; the timer,
 * the device and its layer keep plain fields and counters instead. A test steers the run by
 * setting result fields before the call that reads them. The journal is borrowed and has to
 * outlive the fakes that write to it.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/device/i_d3d_device.h"
#include "engine/game/async_data.h"
#include "engine/game/i_game_window.h"
#include "engine/game/i_service.h"
#include "engine/game/input_handler2.h"
#include "engine/mirelui/interface/i_mirel_ui.h"
#include "engine/render/interface/i_renderer.h"
#include "tests/support/null_collision.h"
#include "tests/support/null_renderer.h"
#include "tests/support/recording_text.h"
#include "engine/utils/i_timer.h"
#include "engine/utils/i_utils.h"
#include "engine/video/i_video.h"
#include "engine/world/interface/i_world.h"
#include "recording_layer.h"
#include "tests/support/idle_utils.h"
#include "tests/support/null_world.h"
#include "tests/support/recording_audio/recording_audio.h"

namespace zubo::game::testing {

using Journal = std::vector<std::string>;
using zubo::testing::RecordingAudio;

// Recording stand-ins of the modules the game drives. Each writes what it is asked into one
// shared journal; the answers that decide the game's path are fields the test sets.

class RecordingTimer final : public utils::ITimer {
public:
    // Reads its time through a pointer into the RecordingUtils that made it, so all timers from
    // there show the same time and must not be read after that object is gone.
    explicit RecordingTimer(double* seconds) : seconds(seconds) {}
    // Only counts: the elapsed time stays as the test set it, even right after a reset.
    void Reset() override { ++resets; }
    double GetElapsedMs() override { return *seconds * 1000.0; }
    double GetElapsedSeconds() override { return *seconds; }
    bool CheckElapsed(float) override { return false; }
    void Release() override { delete this; }
    int resets = 0;

private:
    double* seconds;
};

class RecordingUtils final : public zubo::testing::IdleUtils {
public:
    explicit RecordingUtils(Journal* journal) : journal(journal) {}
    void Init(const utils::XmlDocHandle*) override { journal->push_back("utils init"); }
    // The caller owns the timer and ends it with Release, which deletes it. Timers read
    // timerSeconds while GetTimeMs reads nowMs; advancing one does not move the other.
    utils::ITimer* CreateTimer() override { return new RecordingTimer(&timerSeconds); }
    double GetTimeMs() override { return nowMs; }
    uint32_t CreateTraceEvent(const char*) override { return ++lastTraceId; }
    // Begin and end ignore the identifier and only move a counter, so openScopes back at 0 shows
    // equal numbers of both, not that they were paired correctly.
    void BeginTraceEvent(uint32_t) override { ++openScopes; }
    void EndTraceEvent(uint32_t) override { --openScopes; }
    void SetScriptThreadInfo(const void* info) override {
        journal->push_back(info == nullptr ? "utils script thread cleared" : "utils script thread set");
    }

    double nowMs = 0.0;
    double timerSeconds = 0.0;
    uint32_t lastTraceId = 0;
    int openScopes = 0;

private:
    Journal* journal;
};

using RecordingText = zubo::testing::RecordingText;

class RecordingResource final : public render::IRenderResource {
public:
    // Sets a flag instead of deleting, because the renderer holds this object as a plain member.
    void Release() override { released = true; }
    bool released = false;
};

// A screenshot request: an asynchronous task of the renderer.
class ScreenshotRequest final : public common::AsyncData {
public:
    int32_t GetProgress() override { return 0; }
    void Start() override {}
    int32_t Load() override { return 0; }
    // Deletes on the first call without counting references, so a request may be released only
    // once; the renderer's destructor does that.
    void Release() override { delete this; }
};

class RecordingRenderer final : public ::zubo::testing::NullRenderer {
public:
    explicit RecordingRenderer(Journal* journal) : journal(journal) {}
    ~RecordingRenderer() override {
        for (common::AsyncData* request : requests)
            request->Release();
    }
    // The mode is kept even when initResult makes the call answer false.
    bool Init(void* window, const render::RenderMode& mode) override {
        journal->push_back("render init");
        initMode = mode;
        return initResult;
    }
    int32_t SetRenderMode(const render::RenderMode& mode) override {
        journal->push_back("render set mode");
        modes.push_back(mode);
        return setModeResult;
    }
    void StartAfterInit() override { journal->push_back("render start after"); }
    void StartBeforeInit() override { journal->push_back("render start before"); }
    void Update() override { journal->push_back("render update"); }
    // Leaves no journal line, so polling the device does not disturb an expected sequence.
    bool CheckDevice() override { return deviceUsable; }
    int32_t SetFrameValue(int32_t value) override {
        journal->push_back("render frame " + std::to_string(value));
        return value;
    }
    bool SetStage(uint32_t stage) override {
        journal->push_back("render stage " + std::to_string(stage));
        return true;
    }
    int32_t PostProcess() override {
        journal->push_back("render post process");
        return 1;
    }
    void FlipFrameParity() override { journal->push_back("render flip"); }
    int32_t FinishFrame() override {
        journal->push_back("render finish");
        return 1;
    }
    void EndFrame() override { journal->push_back("render end frame"); }
    void Present() override { journal->push_back("render present"); }
    void SetCaptureSeries(bool last) override { journal->push_back(last ? "capture series over" : "capture series"); }
    // The arguments are dropped and the renderer owns the new text. Growing a deque at its end
    // leaves earlier elements where they are; a vector could move them.
    render::ITextObject* CreateText(const char*, uint32_t color, float, float, int32_t a, int32_t b) override {
        texts.emplace_back();
        return &texts.back();
    }
    // Hands out the same member on each call, so its released flag tells that some holder let go,
    // not which one.
    render::IRenderResource* CreateDefaultResource() override { return &resource; }
    void AddDeviceResources(render::IDeviceResource* const* resources, size_t count) override {
        deviceResources.insert(deviceResources.end(), resources, resources + count);
    }
    // The request goes both to the caller and into requests, which the destructor frees, so the
    // caller's pointer is good only while the renderer lives. The request argument itself must not
    // be null.
    void SaveScreenshot(const char* path, int32_t, int32_t, common::AsyncData** request) override {
        journal->push_back(std::string("screenshot ") + path);
        auto* made = new ScreenshotRequest();
        requests.push_back(made);
        *request = made;
    }

    bool initResult = true;
    int32_t setModeResult = 0;
    bool deviceUsable = true;
    render::RenderMode initMode;
    std::vector<render::RenderMode> modes;
    // A deque: the game keeps pointers to the texts.
    std::deque<RecordingText> texts;
    RecordingResource resource;
    std::vector<render::IDeviceResource*> deviceResources;
    std::vector<common::AsyncData*> requests;

private:
    Journal* journal;
};

class RecordingWorld final : public zubo::testing::NullWorld {
public:
    explicit RecordingWorld(Journal* journal) : journal(journal) {}
    // The rate is part of the line: Init(30) notes "world init 30".
    bool Init(int32_t rate) override {
        journal->push_back("world init " + std::to_string(rate));
        return initResult;
    }
    void FrameUpdate(float) override { journal->push_back("world frame update"); }
    void Update(float) override { journal->push_back("world update"); }
    // Noted as "world draw", so an expected journal has to use that phrase for LateUpdate.
    void LateUpdate(float) override { journal->push_back("world draw"); }
    bool initResult = true;

private:
    Journal* journal;
};

class RecordingVideo final : public video::IVideo {
public:
    explicit RecordingVideo(Journal* journal) : journal(journal) {}
    bool Init() override {
        journal->push_back("video init");
        return initResult;
    }
    void Update() override { journal->push_back("video update"); }
    video::IVideoPlayer* CreateVideoPlayer(const char*, bool) override { return nullptr; }
    bool initResult = true;

private:
    Journal* journal;
};

// The UI module; its input-layer calls go to their own journal, apart from the module's.
class RecordingUI final : public RecordingLayerOf<mirelui::IMirelUI> {
public:
    // layerCalls is constructed after the base that receives its address. That works because the
    // base constructor only stores the pointer; noting a call from there would write to a vector
    // that does not exist yet.
    explicit RecordingUI(Journal* journal) : RecordingLayerOf("mirelui", &layerCalls), journal(journal) {}
    bool Init() override {
        journal->push_back("ui init");
        return initResult;
    }
    // Replaces the layer's own Update, so the line goes to the shared journal and layerCalls never
    // shows an update.
    void Update() override { journal->push_back("ui update"); }
    void Shutdown() override { journal->push_back("ui shutdown"); }
    void Release() override {}
    void PostUpdate() override { journal->push_back("ui post update"); }
    void PrePostProcess() override { journal->push_back("ui pre post process"); }
    void RequestDraw() override { journal->push_back("ui request draw"); }
    void Render() override { journal->push_back("ui render"); }
    void PostDraw() override { journal->push_back("ui post draw"); }
    bool IsEnabled() override { return enabled; }
    void SetEnabled(bool value) override { enabled = value; }
    // The scene is not kept: the shared pointer is dropped on return and the answer is always -1.
    int32_t AttachRenderStep(std::shared_ptr<mirelui::ILayerScene>, const mirelui::RelativeRect&) override {
        return -1;
    }
    void DetachLastRenderStep() override {}
    void DetachAllRenderSteps() override {}
    int32_t AttachRenderStep0(std::shared_ptr<mirelui::ILayerScene>) override { return -1; }
    void DetachLastRenderStep0() override {}
    void DetachAllRenderSteps0() override {}
    void Configure(IInterfaceMgr*) override {}
    bool IsInputClaimed() override { return false; }
    bool ShouldBlockMessage(uint32_t) override { return false; }
    void SetActive(bool) override {}
    bool IsActive() override { return false; }
    bool GetAuxFlag() override { return false; }
    void SetAuxFlag(bool) override {}
    void DumpTextureInfo(utils::IXmlDoc*) override {}

    bool initResult = true;
    bool enabled = true;
    Journal layerCalls;

private:
    Journal* journal;
};

class RecordingCollision final : public zubo::testing::NullCollision {
public:
    explicit RecordingCollision(Journal* journal) : journal(journal) {}
    // The phrases differ from the method names: WaitPhysics notes "collision frame begin", Update
    // notes "collision step" and KickPhysics notes "collision signal", while "collision update"
    // stands for UpdateScenes, not for Update.
    void WaitPhysics() override { journal->push_back("collision frame begin"); }
    void Update(float) override { journal->push_back("collision step"); }
    void AfterStep() override { journal->push_back("collision after step"); }
    void UpdateScenes() override { journal->push_back("collision update"); }
    bool KickPhysics() override {
        journal->push_back("collision signal");
        return false;
    }
    void LoadSceneNodeCollision(world::SceneNode&) override { journal->push_back("collision scene node"); }

private:
    Journal* journal;
};

class RecordingServices final : public IDriverService {
public:
    explicit RecordingServices(Journal* journal) : journal(journal) {}
    void Attach(IServiceDriver*) override {}
    int Initialize() override {
        journal->push_back("services initialize");
        return initializeResult;
    }
    int Start() override {
        journal->push_back("services start");
        return startResult;
    }
    // Answers not yet each time, while Stop and Shutdown finish on their first call; only the
    // answers of Initialize and Start can be set by the test.
    int Update() override {
        journal->push_back("services update");
        return kServiceNotYet;
    }
    int Stop() override {
        journal->push_back("services stop");
        return kServiceDone;
    }
    int Shutdown() override {
        journal->push_back("services shutdown");
        return kServiceDone;
    }
    void Destroy() override {}
    IServiceDriver* GetDriver() override { return nullptr; }
    int initializeResult = kServiceDone;
    int startResult = kServiceDone;

private:
    Journal* journal;
};

class RecordingDeviceLayer final : public device::IDeviceLayer {
public:
    // The assignment is also the answer: the call returns the value just stored.
    bool EnableOcclusionStats(bool enable) override { return occlusionStats = enable; }
    uint32_t GetOcclusionCount() override { return occlusionCount; }
    void PauseRenderThread() override { ++pauses; }
    uint32_t GetCurrentContext() override { return 0; }
    void MakeCurrent(uint32_t) override {}
    bool occlusionStats = false;
    uint32_t occlusionCount = 0;
    int pauses = 0;
};

class RecordingDevice final : public device::ID3DDevice {
public:
    // A lost device refuses the mode and leaves current alone, so GetDeviceMode still shows the
    // last accepted one.
    bool SetDeviceMode(const device::DeviceMode& mode) override {
        if (lost)
            return false;
        current = mode;
        return true;
    }
    const device::DeviceMode& GetDeviceMode() override { return current; }
    device::IDeviceLayer* GetDeviceLayer() override { return &layer; }
    device::ZuboDevice* GetDevice() const override { return nullptr; }
    void AddDeviceCallback(render::IDeviceCallback*) override {}
    void RemoveDeviceCallback(render::IDeviceCallback*) override { ++callbacksRemoved; }
    bool lost = false;
    device::DeviceMode current;
    RecordingDeviceLayer layer;
    int callbacksRemoved = 0;
};

class RecordingWindow final : public IGameWindow {
public:
    explicit RecordingWindow(Journal* journal) : journal(journal) {}
    // The fake's own address serves as a non-null handle; it is no system window and must not
    // reach platform calls.
    void* GetHandle() override { return this; }
    void Update() override { journal->push_back("window update"); }
    void GetClientSize(int32_t* width, int32_t* height) override {
        *width = 1280;
        *height = 720;
    }
    // The payload is read as a bool at once and copied, so a message of whatever kind must carry a
    // non-null pointer to a bool. Posting kind 3 with true records {3, true}.
    void PostUserMessage(int32_t kind, std::shared_ptr<void> data) override {
        messages.emplace_back(kind, *static_cast<bool*>(data.get()));
    }
    void SetGameDriven() override { gameDriven = true; }
    // Shares ownership: the handler lives at least until the window is given another one or is
    // destroyed.
    void SetInputHandler(std::shared_ptr<IInputHandler> handler) override { inputHandler = std::move(handler); }
    std::vector<std::pair<int32_t, bool>> messages;
    bool gameDriven = false;
    std::shared_ptr<IInputHandler> inputHandler;

private:
    Journal* journal;
};

}  // namespace zubo::game::testing
