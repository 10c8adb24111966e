/*
 * Satisfies the whole game interface with empty bodies and constant answers, so code that holds a
 * game can be built and called in a test. The class has no fields, so nothing a setter, a listener
 * call or an event call receives is remembered between calls. A double that needs a set value to
 * come back must override both the setter and its getter and keep the value itself.
 */
#pragma once

#include <cstdint>

#include "engine/game/i_game.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::testing {

// A game that does nothing and answers zeros and nulls; doubles override what their test needs.
class NullGame : public game::IGame {
public:
    // False reports that the rate was not taken, in line with GetFrameRate, which stays 0.
    bool SetFrameRate(int32_t) override { return false; }
    int32_t GetFrameRate() override { return 0; }
    bool SetRenderInterval(int32_t) override { return false; }
    void HideWorld(bool) override {}
    void SetSecondDisplayFlag(bool) override {}
    // Zero, as are the other times and rates of this class. Code that divides by one of them needs
    // a double with a nonzero answer, while a movement multiplied by it stays in place.
    float GetFrameInterval() override { return 0; }
    float GetDeltaTime() override { return 0; }
    void NotifyFrameListeners(float) override {}
    void SetDefaultBoneUpdateInterval(int32_t) override {}
    int32_t GetDefaultBoneUpdateInterval() override { return 0; }
    double GetStartTime() override { return 0; }
    uint32_t GetTickCount() override { return 0; }
    void ShowLogCounts(bool) override {}
    void ShowFrameStats(bool, int32_t, int32_t) override {}
    void ShowPerfStats(bool, int32_t, int32_t) override {}
    void EnableOcclusionStats(bool) override {}
    uint32_t GetOcclusionCount() override { return 0; }
    // The event is neither queued nor run nor released here, so the poster's pointer is as it was.
    // FindEvent and GetEventById answer null for it afterwards.
    void PostEvent(common::IEvent*) override {}
    void RemoveEvent(common::IEvent*) override {}
    void DumpEvents(utils::IXmlDoc*) override {}
    void RemoveEventById(uint32_t) override {}
    void RemoveAllEvents() override {}
    void RemoveEventsFor(const void*) override {}
    common::IEvent* FindEvent(const void*) override { return nullptr; }
    common::IEvent* GetEventById(uint32_t) override { return nullptr; }
    // The query object is not called back, the same as for a game with no matching events.
    void QueryEvents(const void*, game::IGame::IQuery*) override {}
    // The same 0 on each call, so these ids tell no two objects apart. Code that uses them as keys
    // needs a double that counts.
    uint32_t AllocateId() override { return 0; }
    render::RenderMode GetRenderMode() override { return {}; }
    bool SetRenderMode(const render::RenderMode&) override { return false; }
    // Writes neither output: the caller's variables keep the values they had before the call.
    void GetWindowClientSize(int32_t*, int32_t*) override {}
    // The listener is not kept, and NotifyFrameListeners above calls none. A test that wants a
    // frame callback has to call the listener itself.
    void AddFrameListener(game::IFrameListener*) override {}
    void AddFrameTimeControl(IFrameTimeControl*) override {}
    void SetTimeScale(float, int32_t) override {}
    // Stays 0 whatever SetTimeScale was given; a time multiplied by it comes to 0.
    float GetTimeScale() override { return 0; }
    void OnLogError(const char*) override {}
    void OnLogWarning(const char*) override {}
    void OnLogDeprecated(const char*) override {}
    void SetDrawStats(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void SetFxDrawCalls(int32_t) override {}
    float GetRenderFps() override { return 0; }
    float GetLogicFps() override { return 0; }
    float GetRenderFrameTime() override { return 0; }
    int32_t GetDrawCalls() override { return 0; }
    int32_t GetIdealDrawCalls() override { return 0; }
    int32_t GetPrimitives() override { return 0; }
    int32_t GetModelDrawCalls() override { return 0; }
    int32_t GetModelPrimitives() override { return 0; }
    int32_t GetFxDrawCalls() override { return 0; }
    float GetFrameTime() override { return 0; }
    int32_t GetSfxTriggerCount() override { return 0; }
    void CountFirstPersonEffect() override {}
    void SetSkillSfxProfile(bool) override {}
    bool IsSkillSfxProfile() override { return false; }
    void SetCapture(int32_t, int32_t, int32_t) override {}
    int32_t GetFrameLoopCounter() override { return 0; }
    int32_t GetFrameCount() override { return 0; }
    int32_t GetRenderFrameCount() override { return 0; }
    int32_t GetFramesSinceReset() override { return 0; }
    void OnConsoleCommand(const common::SharedString&) override {}
    int32_t GetRecordMode() override { return 0; }
    // The directory, name and text getters of this class answer null, not an empty string, so
    // building a std::string from one without a check is undefined behaviour.
    const char* GetWorkDir() override { return nullptr; }
    const char* GetAppDir() override { return nullptr; }
    const char* GetExeName() override { return nullptr; }
    const char* GetScriptRoot() override { return nullptr; }
    // Returns to the caller, so the code after a Quit call still runs in the test.
    void Quit() override {}
    void FlushRecorder() override {}
    void QueryRecorder() override {}
    void SetPlayerInfo(const char*) override {}
    const char* GetPlayerInfo() override { return nullptr; }
    void SetTagText(const char*) override {}
    const char* GetTagText() override { return nullptr; }
    void Pause() override {}
    void Resume() override {}
    void EnterBackground() override {}
    void SetRunLimit(int32_t) override {}
    float GetGameSpeed() override { return 0; }
    void SetGameSpeed(float) override {}
    utils::XmlDocHandle* GetConfig() override { return nullptr; }
    void SetLaunchText(const char*) override {}
    const char* GetLaunchText() override { return nullptr; }
    float GetTimeStep() override { return 0; }
    // Not tied to IncrementPauseDepth: after two increments the depth is still 0.
    uint32_t GetPauseDepth() override { return 0; }
    void IncrementPauseDepth() override {}
    void SetPausedBySystem(bool) override {}
    bool IsPausedBySystem() override { return false; }
    void ReloadFileSystems(utils::XmlDocHandle*, uint32_t) override {}
    void OnExit() override {}
};

}  // namespace zubo::testing
