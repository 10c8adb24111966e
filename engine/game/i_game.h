#pragma once

#include <cstdint>

#include "engine/game/i_event_query.h"
#include "engine/game/i_event_sink.h"

namespace zubo::common {
class IEvent;
class SharedString;
}  // namespace zubo::common

namespace zubo {
class IFrameTimeControl;
}

namespace zubo::render {
struct RenderMode;
}

namespace zubo::utils {
class IXmlDoc;
class XmlDocHandle;
}  // namespace zubo::utils

namespace zubo::game {

class IFrameListener;

// The running game ("IGame_1.31"): frame rate and time, the event queue, the render mode,
// frame statistics, the event recorder's mode, pausing and the game's file systems. Operations
// marked "frame loop" are the frame loop's own. Main thread, except OnLogError and OnLogWarning.
class IGame : public common::IEventSink {
public:
    using IQuery = IEventQuery;

    virtual ~IGame() = default;

    // Frame loop; a rate below 1 is refused, one above 350 taken as 350.
    virtual bool SetFrameRate(int32_t fps) = 0;
    virtual int32_t GetFrameRate() = 0;
    // Frame loop: render only every n-th frame (0 renders every frame).
    virtual bool SetRenderInterval(int32_t n) = 0;
    virtual void HideWorld(bool hide) = 0;
    virtual void SetSecondDisplayFlag(bool flag) = 0;
    // Frame loop: milliseconds per frame.
    virtual float GetFrameInterval() = 0;
    // Frame loop: the delta time of the last logic frame, in milliseconds.
    virtual float GetDeltaTime() = 0;
    virtual void NotifyFrameListeners(float value) = 0;
    // Frames between bone pose updates; the world reads it.
    virtual void SetDefaultBoneUpdateInterval(int32_t frames) = 0;
    virtual int32_t GetDefaultBoneUpdateInterval() = 0;
    // Frame loop: the utilities clock when the loop started, in milliseconds.
    virtual double GetStartTime() = 0;
    // The process clock in milliseconds, recorded and replayed by the event recorder.
    virtual uint32_t GetTickCount() = 0;
    virtual void ShowLogCounts(bool show) = 0;
    virtual void ShowFrameStats(bool show, int32_t x, int32_t y) = 0;
    virtual void ShowPerfStats(bool show, int32_t x, int32_t y) = 0;
    virtual void EnableOcclusionStats(bool enable) = 0;
    virtual uint32_t GetOcclusionCount() = 0;

    // The event queue (PostEvent and RemoveEventsFor come with IEventSink).
    virtual void RemoveEvent(common::IEvent* event) = 0;
    // Adds an "Events" child to the node.
    virtual void DumpEvents(utils::IXmlDoc* node) = 0;
    virtual void RemoveEventById(uint32_t id) = 0;
    virtual void RemoveAllEvents() = 0;
    virtual common::IEvent* FindEvent(const void* key) = 0;
    virtual common::IEvent* GetEventById(uint32_t id) = 0;
    virtual void QueryEvents(const void* object, IQuery* query) = 0;

    // Answers the counter and counts on.
    virtual uint32_t AllocateId() = 0;
    // The current mode once a mode is in force, else the requested one.
    virtual render::RenderMode GetRenderMode() = 0;
    virtual bool SetRenderMode(const render::RenderMode& mode) = 0;
    virtual void GetWindowClientSize(int32_t* width, int32_t* height) = 0;
    // Frame loop; the listener is told the frame time and the three time-scale factors at once.
    virtual void AddFrameListener(IFrameListener* listener) = 0;
    // Fed the raw frame time and the time scales every frame from now on; the caller keeps the control,
    // which must outlive the game.
    virtual void AddFrameTimeControl(IFrameTimeControl* control) = 0;
    virtual void SetTimeScale(float factor, int32_t index) = 0;
    virtual float GetTimeScale() = 0;
    // Called for every error, warning and deprecation line of the log; any thread.
    virtual void OnLogError(const char* text) = 0;
    virtual void OnLogWarning(const char* text) = 0;
    virtual void OnLogDeprecated(const char* text) = 0;

    virtual void SetDrawStats(int32_t drawCalls, int32_t idealDrawCalls, int32_t primitives, int32_t modelDrawCalls,
                              int32_t modelPrimitives) = 0;
    virtual void SetFxDrawCalls(int32_t drawCalls) = 0;
    virtual float GetRenderFps() = 0;
    virtual float GetLogicFps() = 0;
    virtual float GetRenderFrameTime() = 0;
    virtual int32_t GetDrawCalls() = 0;
    virtual int32_t GetIdealDrawCalls() = 0;
    virtual int32_t GetPrimitives() = 0;
    virtual int32_t GetModelDrawCalls() = 0;
    virtual int32_t GetModelPrimitives() = 0;
    virtual int32_t GetFxDrawCalls() = 0;
    // The real time the last logic frame's work took, in milliseconds.
    virtual float GetFrameTime() = 0;
    // Effect triggers run in all: an animation's effect trigger counts each first-person effect it
    // handles.
    virtual int32_t GetSfxTriggerCount() = 0;
    virtual void CountFirstPersonEffect() = 0;
    // The effect performance check is on between true and false.
    virtual void SetSkillSfxProfile(bool on) = 0;
    virtual bool IsSkillSfxProfile() = 0;
    // Screenshots of frames start, start + interval, ... until count were taken.
    virtual void SetCapture(int32_t start, int32_t interval, int32_t count) = 0;

    // Frame loop: frames stepped while in the background since it was entered.
    virtual int32_t GetFrameLoopCounter() = 0;
    // Logic frames stepped so far.
    virtual int32_t GetFrameCount() = 0;
    // Frame loop: frames rendered so far.
    virtual int32_t GetRenderFrameCount() = 0;
    // Frame loop: frames rendered since the last logic frame.
    virtual int32_t GetFramesSinceReset() = 0;
    // A command typed into the log's debugging window or sent by its remote viewer.
    virtual void OnConsoleCommand(const common::SharedString& command) = 0;
    // 0 none, 1 recording, 2 replaying.
    virtual int32_t GetRecordMode() = 0;
    virtual const char* GetWorkDir() = 0;
    virtual const char* GetAppDir() = 0;
    virtual const char* GetExeName() = 0;
    // Null unless the script game knows its root.
    virtual const char* GetScriptRoot() = 0;
    // The client's quit request.
    virtual void Quit() = 0;
    virtual void FlushRecorder() = 0;
    virtual void QueryRecorder() = 0;
    // The scripts' player description, which crash reports carry; null clears it.
    virtual void SetPlayerInfo(const char* text) = 0;
    virtual const char* GetPlayerInfo() = 0;
    virtual void SetTagText(const char* text) = 0;
    virtual const char* GetTagText() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void EnterBackground() = 0;
    // Seconds in the background before the game closes itself; 0 or less clears it.
    virtual void SetRunLimit(int32_t seconds) = 0;
    virtual float GetGameSpeed() = 0;
    virtual void SetGameSpeed(float speed) = 0;
    virtual utils::XmlDocHandle* GetConfig() = 0;
    virtual void SetLaunchText(const char* text) = 0;
    virtual const char* GetLaunchText() = 0;
    virtual float GetTimeStep() = 0;
    virtual uint32_t GetPauseDepth() = 0;
    virtual void IncrementPauseDepth() = 0;
    virtual void SetPausedBySystem(bool paused) = 0;
    virtual bool IsPausedBySystem() = 0;
    // Builds the file systems again from the document, which becomes the game's configuration.
    virtual void ReloadFileSystems(utils::XmlDocHandle* config, uint32_t flags) = 0;
    virtual void OnExit() = 0;
};

}  // namespace zubo::game
