/*
 * Joins two roles in one object: other units reach the game through IGame, while the frame loop
 * drives it through IFrameLoopHost. Event requests go straight to the events member, and many
 * display and statistics requests just set a field that a matching getter reads back. The loop
 * reports its timings through SetPassTime and SetFrameWorkTime. Many virtuals have an empty or
 * neutral body, so a subclass such as the script game overrides what it needs, and the protected
 * fields are the state it shares with this base.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/game/common_setting.h"
#include "engine/game/event_queue.h"
#include "engine/game/game_params.h"
#include "engine/game/i_frame_loop_host.h"
#include "engine/game/i_game.h"
#include "engine/game/recorded_clock.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo {
class IInterfaceMgr;
}
namespace zubo::toolkit {
class GamepadEvent;
}

namespace zubo::game {

// Incomplete in this header although unique_ptr members hold it, so the full type has to be
// visible where Game's constructor and destructor are defined.
class FrameTimeListener;
class InputHandler2;
class IUsageSampler;

// The engine-neutral game object: it owns the event queue and the frame loop, keeps the frame
// statistics, builds the game's file systems and orders start-up and shut-down. The engine
// modules come in with CppGame. Main thread only, unless an operation says otherwise.
class Game : public IGame, public IFrameLoopHost {
public:
    // The game made last (the program makes exactly one), or null.
    static Game* GetGame();

    // Publishes itself in the registry as "IGame_1.31" and the gesture manager as "IGestureMgr_1.0".
    explicit Game(IInterfaceMgr& registry);
    ~Game() override;
    // The registry and GetGame hand out this object's address, so a second copy would have no
    // place. Declaring these two also keeps the compiler from adding a move constructor or move
    // assignment.
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    virtual void Init(const GameParams& params);
    // File systems, the modules' start, InitModules and OnStarted; false (and the window told
    // that the game is not ready) when the loader refuses. A failing module throws.
    bool Start();
    // The base has nothing of its own to bring up and therefore reports success.
    virtual bool InitModules() { return true; }
    virtual void OnStarted();
    // Takes the game down; once only.
    virtual void Shutdown();
    // Records 20 bytes of input description for replay.
    virtual void RecordInput(const void* data);
    // Runs the ready events; once per logic frame.
    virtual void ProcessEvents();
    // True when the message was handled.
    virtual bool FilterWindowMessage(int32_t message, int32_t value) { return false; }

    // Notices of the platform that the script game hands to the scripts.
    virtual void OnRegisterPushService(const char* token, const char* kind) {}
    // The notices below do nothing in the base, so an override need not call it.
    virtual void OnNetworkChanged(int32_t state, int32_t kind) {}
    virtual void OnQuickAction(const char* action, int32_t value) {}
    virtual void OnBackgroundFetch(const char* kind, const char* data, bool success) {}
    virtual void OnSearchItem(const char* item) {}
    virtual void OnLocation(double latitude, double longitude, double timestamp) {}
    virtual void OnMemoryWarning() {}
    virtual void OnBridgeTokenOverdue() {}
    virtual void OnWebPageClosing() {}
    virtual void OnBattery(int32_t state, float level, float temperature) {}
    // The game is asked to close; by default the client's quit request.
    virtual void OnCloseRequest() { Quit(); }
    virtual void OnDesktopResized(int32_t width, int32_t height) {}
    virtual void OnDesktopWorkAreaChanged(int32_t left, int32_t top, int32_t right, int32_t bottom) {}
    // Every game-pad event of the window; no input layer sees them.
    virtual void OnGamepadEvent(const toolkit::GamepadEvent& event) {}

    // IFrameLoopHost
    void Update(float deltaMs) override;
    // Draws nothing in the base. GameFrameLoop counts a rendered frame before it calls this, so
    // the render count rises even for a game that shows nothing.
    void Display(float deltaMs, int32_t renderCount, bool skipPresent) override {}
    // GameFrameLoop calls this after the render step of a logic frame. The extra renders it makes
    // between logic frames do not end here.
    void EndOfFrame() override {}
    // GameFrameLoop asks for this on paused passes in the background, about every 10 ms, and not
    // while logic frames run.
    void CheckRunLimit() override;
    // Null tells the loop that there is no world to step; it then skips its FrameUpdate call.
    world::IWorld* GetGameWorld() override { return nullptr; }
    // Arrives on each unpaused pass, including those where no logic frame is due yet. It is the
    // time since the schedule's base, so 16 ms comes in as 0.016.
    void SetPassTime(float seconds) override { passTime = seconds; }
    // Covers one logic frame from its start through Update, the render step and EndOfFrame, in
    // seconds.
    void SetFrameWorkTime(float seconds) override { frameWorkTime = seconds; }

    // IGame
    bool SetFrameRate(int32_t fps) override;
    int32_t GetFrameRate() override;
    bool SetRenderInterval(int32_t n) override;
    // The flag is stored inverted: HideWorld(true) leaves worldDrawing false.
    void HideWorld(bool hide) override { worldDrawing = !hide; }
    void SetSecondDisplayFlag(bool flag) override { secondDisplayFlag = flag; }
    float GetFrameInterval() override;
    float GetDeltaTime() override;
    void NotifyFrameListeners(float value) override;
    // Stored unchecked, 0 and negative values included; until the first call the interval is 3
    // frames.
    void SetDefaultBoneUpdateInterval(int32_t frames) override { boneUpdateInterval = frames; }
    int32_t GetDefaultBoneUpdateInterval() override { return boneUpdateInterval; }
    double GetStartTime() override;
    uint32_t GetTickCount() override;
    void ShowLogCounts(bool show) override { showLogCounts = show; }
    void ShowFrameStats(bool show, int32_t x, int32_t y) override;
    void ShowPerfStats(bool show, int32_t x, int32_t y) override;
    void EnableOcclusionStats(bool enable) override;
    uint32_t GetOcclusionCount() override;
    // This and the event calls below add no check or lock of their own, so the queue's rules on
    // ownership and null pointers apply unchanged.
    void PostEvent(common::IEvent* event) override { events.PostEvent(event); }
    void RemoveEvent(common::IEvent* event) override { events.RemoveEvent(event); }
    void DumpEvents(utils::IXmlDoc* node) override { events.DumpEvents(node); }
    void RemoveEventById(uint32_t id) override { events.RemoveEventById(id); }
    void RemoveAllEvents() override { events.RemoveAllEvents(); }
    void RemoveEventsFor(const void* object) override { events.RemoveEventsFor(object); }
    common::IEvent* FindEvent(const void* key) override { return events.FindEvent(key); }
    common::IEvent* GetEventById(uint32_t id) override { return events.GetEventById(id); }
    void QueryEvents(const void* object, IQuery* query) override { events.QueryEvents(object, query); }
    // Gives 0 first, then 1, 2 and so on. After 4294967295 the unsigned counter wraps to 0 and
    // numbers repeat. The increment is not atomic, so calls have to stay on one thread.
    uint32_t AllocateId() override { return idCounter++; }
    render::RenderMode GetRenderMode() override;
    bool SetRenderMode(const render::RenderMode& mode) override;
    void GetWindowClientSize(int32_t* width, int32_t* height) override;
    void AddFrameListener(IFrameListener* listener) override;
    void AddFrameTimeControl(IFrameTimeControl* control) override;
    void SetTimeScale(float factor, int32_t index) override;
    float GetTimeScale() override;
    // The three log notices are dropped in the base; nothing is stored or counted.
    void OnLogError(const char* text) override {}
    void OnLogWarning(const char* text) override {}
    void OnLogDeprecated(const char* text) override {}
    void SetDrawStats(int32_t drawCalls, int32_t idealDrawCalls, int32_t primitives, int32_t modelDrawCalls,
                      int32_t modelPrimitives) override;
    // Comes in separately from SetDrawStats, whose parameters have no effects figure, so the two
    // may be set at different moments.
    void SetFxDrawCalls(int32_t drawCalls) override { fxDrawCalls = drawCalls; }
    float GetRenderFps() override { return renderFps; }
    float GetLogicFps() override { return logicFps; }
    float GetRenderFrameTime() override { return renderFrameTime; }
    int32_t GetDrawCalls() override { return drawCalls; }
    int32_t GetIdealDrawCalls() override { return idealDrawCalls; }
    int32_t GetPrimitives() override { return primitives; }
    int32_t GetModelDrawCalls() override { return modelDrawCalls; }
    int32_t GetModelPrimitives() override { return modelPrimitives; }
    int32_t GetFxDrawCalls() override { return fxDrawCalls; }
    // Converts the loop's seconds to milliseconds: a frameWorkTime of 0.016 reads as 16. This is
    // the work of a whole logic frame, kept apart from renderFrameTime.
    float GetFrameTime() override { return frameWorkTime * 1000.0f; }
    int32_t GetSfxTriggerCount() override { return sfxTriggerCount; }
    void CountFirstPersonEffect() override { ++sfxTriggerCount; }
    void SetSkillSfxProfile(bool on) override { skillSfxProfile = on; }
    bool IsSkillSfxProfile() override { return skillSfxProfile; }
    void SetCapture(int32_t start, int32_t interval, int32_t count) override;
    int32_t GetFrameLoopCounter() override;
    int32_t GetFrameCount() override;
    int32_t GetRenderFrameCount() override;
    int32_t GetFramesSinceReset() override;
    void OnConsoleCommand(const common::SharedString& command) override {}
    int32_t GetRecordMode() override { return recordMode; }
    const char* GetWorkDir() override;
    const char* GetAppDir() override;
    const char* GetExeName() override;
    // Null rather than an empty string, so a caller must test the result before using it as text.
    // The folder found at start-up is read through GetFoundScriptRoot instead.
    const char* GetScriptRoot() override { return nullptr; }
    void Quit() override;
    void FlushRecorder() override;
    void QueryRecorder() override;
    // Null is turned into an empty string because std::string must not be assigned a null pointer.
    // The text is copied, so the caller's buffer may go afterwards.
    void SetPlayerInfo(const char* text) override { playerInfo = text != nullptr ? text : ""; }
    // The pointer leads into the member string and may dangle after the next SetPlayerInfo; copy
    // the text to keep it.
    const char* GetPlayerInfo() override { return playerInfo.c_str(); }
    // Treats null and the caller's buffer as SetPlayerInfo does.
    void SetTagText(const char* text) override { tagText = text != nullptr ? text : ""; }
    const char* GetTagText() override { return tagText.c_str(); }
    void Pause() override;
    void Resume() override;
    void EnterBackground() override;
    void SetRunLimit(int32_t seconds) override;
    float GetGameSpeed() override { return gameSpeed; }
    // Only the field changes. The loop's time scale is not touched, and 0 or a negative speed is
    // kept as given.
    void SetGameSpeed(float speed) override { gameSpeed = speed; }
    utils::XmlDocHandle* GetConfig() override { return config; }
    // The base does not keep the text: whatever is set, GetLaunchText answers an empty string and
    // never null.
    void SetLaunchText(const char* text) override {}
    const char* GetLaunchText() override { return ""; }
    float GetTimeStep() override { return timeStep; }
    uint32_t GetPauseDepth() override { return pauseDepth; }
    // Raises the count and nothing else; it does not itself stop the frame loop.
    void IncrementPauseDepth() override { ++pauseDepth; }
    // The frame loop reads this flag after each logic frame and, while it is set, clears its count
    // of late frames, so a system pause does not lead to skipped drawing.
    void SetPausedBySystem(bool paused) override { pausedBySystem = paused; }
    bool IsPausedBySystem() override { return pausedBySystem; }
    void ReloadFileSystems(utils::XmlDocHandle* newConfig, uint32_t flags) override;
    void OnExit() override {}

    // Where the application object's usage figures come from; null shows none.
    void SetUsageSampler(IUsageSampler* sampler) { usageSampler = sampler; }
    bool IsInitialised() const { return gameInitialised; }
    bool IsShuttingDown() const { return shuttingDown; }
    FrameLoop* GetFrameLoop() const { return frameLoop; }
    IEventRecorder* GetRecorder() const { return recorder; }
    IGameWindow* GetWindow() const { return window; }
    // Made by Init; null before.
    InputHandler2* GetInputHandler() const { return inputHandler.get(); }
    GameLoader* GetLoader() const { return loader; }
    const std::string& GetName() const { return name; }
    // A reference to a member, good only as long as the game object lives.
    EventQueue& GetEventQueue() { return events; }
    CommonSetting& GetCommonSetting() { return commonSetting; }
    uint32_t GetOwnerThread() const { return ownerThread; }
    // The game's time in milliseconds: the frame time of every logic frame added up.
    double GetGameTimeMs() const { return gameTimeMs; }
    float GetPassTime() const { return passTime; }
    float GetFrameWorkTime() const { return frameWorkTime; }
    // The script root the file-system set-up found.
    const std::string& GetFoundScriptRoot() const { return scriptRoot; }
    bool IsRenderModeInForce() const { return renderModeInForce; }
    int32_t GetRunLimit() const { return runLimit; }

protected:
    // Sends the window the game-ready message.
    void PostGameReady(bool ready);
    // The reference itself is private, so this is how subclasses reach the registry.
    IInterfaceMgr& Registry() { return registry; }

    GameLoader* loader = nullptr;
    // The pointer used for access; it does not own the loop. Ownership by the game lies in
    // ownFrameLoop.
    FrameLoop* frameLoop = nullptr;
    IGameWindow* window = nullptr;
    utils::XmlDocHandle* config = nullptr;
    std::string name;
    bool showLogCounts = true;
    bool secondDisplayFlag = true;
    render::RenderMode currentMode;
    render::RenderMode requestedMode;
    bool renderModeInForce = false;
    bool gameInitialised = false;
    bool shuttingDown = false;
    bool showFrameStats = false;
    int32_t frameStatsX = 0;
    int32_t frameStatsY = 0;
    bool showOcclusionCount = false;
    int32_t drawCalls = 0;
    int32_t idealDrawCalls = 0;
    int32_t primitives = 0;
    int32_t fxDrawCalls = 0;
    int32_t modelDrawCalls = 0;
    int32_t modelPrimitives = 0;
    bool showPerfStats = false;
    int32_t perfStatsX = 0;
    int32_t perfStatsY = 0;
    float logicFps = 0.0f;
    float renderFps = 0.0f;
    float renderFrameTime = 0.0f;
    int32_t sfxTriggerCount = 0;
    bool skillSfxProfile = false;
    int32_t captureStart = 0;
    int32_t captureInterval = 0;
    int32_t capturesTaken = 0;
    int32_t capturesWanted = 0;
    bool captureThisFrame = false;
    bool worldDrawing = true;
    int32_t recordMode = 0;
    IEventRecorder* recorder = nullptr;
    // The three callbacks start as null, so test each one before calling it.
    GameParams::QuitCallback onQuitRequest = nullptr;
    GameParams::ModeCheckCallback onModeCheck = nullptr;
    GameParams::SizeChangedCallback onSizeChanged = nullptr;
    int32_t colorDepth = 32;
    double previousDisplayMs = -1.0;
    std::string scriptRoot;
    // Not owned. The sampler has to stay valid until another one, or null, is set in its place.
    IUsageSampler* usageSampler = nullptr;
    // The window holds it as well, as its listener of every input kind.
    std::shared_ptr<InputHandler2> inputHandler;

private:
    bool SetUpFileSystems();

    // Bound at construction and never rebound, so the registry must outlive the game.
    IInterfaceMgr& registry;
    // Has no default value, so a constructor has to set it.
    uint32_t ownerThread;
    uint32_t idCounter = 0;
    // The starting value of -1 can be told apart from a limit of 0 seconds.
    int32_t runLimit = -1;
    CommonSetting commonSetting;
    std::string tagText;
    std::string playerInfo;
    float timeStep = 1.0f / 60.0f;
    float gameSpeed = 1.0f;
    int32_t boneUpdateInterval = 3;
    // Separate from pausedBySystem: the setters of the two do not affect each other.
    uint32_t pauseDepth = 0;
    bool pausedBySystem = false;
    // Not the same as shuttingDown, which subclasses can see and IsShuttingDown reports; this one
    // stays private to the base.
    bool shutDown = false;
    EventQueue events;
    RecordedClock clock;
    // Members are destroyed in reverse order, so the listeners declared below go before the loop.
    // GameFrameLoop keeps plain pointers to its listeners, so it must not step or notify once they
    // are gone.
    std::unique_ptr<FrameLoop> ownFrameLoop;
    std::unique_ptr<FrameTimeListener> frameTimeListener;
    // One listener for each control other units registered.
    std::vector<std::unique_ptr<FrameTimeListener>> extraTimeListeners;
    float passTime = 0.0f;
    float frameWorkTime = 0.0f;
    // A double because the sum keeps growing. A float would reach 16777216 ms after about 4.7
    // hours, and from there it can hold only every second whole number, which would distort frame
    // steps of some 16 ms.
    double gameTimeMs = 0.0;
};

}  // namespace zubo::game
