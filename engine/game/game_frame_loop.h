#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>

#include "engine/game/frame_loop.h"

namespace zubo::utils {
class IPerfSystem;
}

namespace zubo::game {

class IFrameClock;
class IFrameLoopHost;

// Paces logic frames at a fixed rate from a table of whole-millisecond intervals whose entries
// for one second add up to 1000, and renders between them; while logic frames run late only
// every sixteenth is drawn.
class GameFrameLoop final : public FrameLoop {
public:
    static constexpr int32_t kMaxFrameRate = 350;
    // A late schedule is caught up by at most this much: after a longer stall the schedule
    // skips ahead, so that no more than one second of missed logic frames runs back to back.
    static constexpr uint32_t kMaxCatchUpMs = 1000;
    // A paused pass sleeps this long instead of returning at once, so the host loop does not spin.
    static constexpr uint32_t kPausedSleepMs = 10;
    // While late, only frames whose late count is a multiple of this are drawn.
    static constexpr uint32_t kLateDrawEvery = 16;

    // Null reads the process clocks.
    explicit GameFrameLoop(IFrameLoopHost& host, IFrameClock* clock = nullptr);

    void Init(int32_t recorderMode, IEventRecorder* recorder) override;
    void LoadOptions() override;
    void Start() override;
    void Step() override;
    void Pause() override;
    void Resume() override;
    void EnterBackground() override;
    bool SetFrameRate(int32_t fps) override;
    int32_t GetFrameRate() override { return frameRate; }
    bool SetRenderInterval(int32_t n) override;
    double GetStartTime() override { return lastTimeMs; }
    float GetFrameInterval() override;
    float GetDeltaTime() override { return deltaTime; }
    void NotifyFrameListeners(float value) override;
    void AddFrameListener(IFrameListener* listener) override;
    void SetTimeScale(float factor, int32_t index) override;
    float GetTimeScale() override { return timeScale; }
    int32_t GetFrameCount() override { return static_cast<int32_t>(frameCount); }
    int32_t GetRenderFrameCount() override { return static_cast<int32_t>(renderCount); }
    int32_t GetFramesSinceReset() override { return static_cast<int32_t>(framesSinceReset); }
    int32_t GetBackgroundFrames() override { return static_cast<int32_t>(backgroundFrames); }
    void RequestRender() override { renderRequested = true; }

    // The performance system told of every drawn frame; null for none.
    void SetPerfSystem(utils::IPerfSystem* system) { perfSystem = system; }

    uint32_t GetInterval(int32_t index) const { return intervals[index]; }
    uint32_t GetLateFrames() const { return lateFrames; }
    float GetTimeStepRatio() const { return timeStepRatio; }
    bool IsPaused() const { return paused; }
    bool IsFixedLogicRate() const { return fixedLogicRate; }
    void SetFixedLogicRate(bool fixed) { fixedLogicRate = fixed; }
    void SetLimitDisplayRate(bool limit) { limitDisplayRate = limit; }
    void SetSmoothLevel(int32_t level) { smoothLevel = level; }
    void SetForcedDisplay(bool forced) { forcedDisplay = forced; }
    // Every logic frame then steps the game by this many milliseconds, whatever the clock read: two runs of the
    // same frames see the same times. 0 or less (and not a number) measures the time again; a step is at
    // most kLongestFixedFrameTime, so the clock's sum stays a whole count of milliseconds.
    static constexpr float kLongestFixedFrameTime = 1000.0f;
    void SetFixedFrameTime(float ms) { fixedFrameTime = ms > 0.0f ? std::min(ms, kLongestFixedFrameTime) : 0.0f; }
    float GetFixedFrameTime() const { return fixedFrameTime; }
    // The fixed steps of the logic frames run so far.
    double GetFixedClockMs() const { return fixedClockMs; }

private:
    void RebindContextIfAsked();
    void EarlyPass();
    void RunLogicFrame(uint32_t now, uint32_t elapsed);
    void RenderStep();

    IFrameLoopHost& host;
    IFrameClock* clock;
    utils::IPerfSystem* perfSystem = nullptr;
    IEventRecorder* recorder = nullptr;
    int32_t recorderMode = 0;

    bool renderRequested = false;
    bool forcedDisplay = false;
    int32_t frameRate = 60;
    int32_t renderInterval = 0;
    // Counters wrap rather than overflow in a long run.
    uint32_t renderIntervalCounter = 0;
    float timeScale = 1.0f;
    std::array<float, 3> timeScaleFactors{1.0f, 1.0f, 1.0f};
    float timeStepRatio = 1.0f;
    uint32_t renderCount = 0;
    uint32_t frameCount = 0;
    uint32_t framesSinceReset = 0;
    bool shortSleep = true;
    std::set<IFrameListener*> listeners;
    uint32_t backgroundFrames = 0;
    bool inBackground = false;
    uint32_t nextDueMs = 0;
    double lastTimeMs = -1.0;
    float deltaTime = 1000.0f / 30.0f;
    std::array<uint32_t, kMaxFrameRate> intervals{};
    int32_t slot = 0;
    uint32_t lateFrames = 0;
    bool catchUp = true;
    bool limitDisplayRate = false;
    int32_t smoothLevel = 1;
    bool fixedLogicRate = true;
    float fixedFrameTime = 0.0f;
    double fixedClockMs = 0.0;
    bool paused = false;
};

}  // namespace zubo::game
