#pragma once

#include <cstdint>

namespace zubo::game {

class IEventRecorder;
class IFrameListener;

// The frame loop as the game and the client drive it: one Step per idle pass of the host loop
// decides whether a logic frame is due, runs it and renders. Main thread only.
class FrameLoop {
public:
    virtual ~FrameLoop() = default;

    virtual void Init(int32_t recorderMode, IEventRecorder* recorder) = 0;
    // Takes the loop's values from the declared options.
    virtual void LoadOptions() = 0;
    // The first logic frame is due at once.
    virtual void Start() = 0;
    virtual void Step() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void EnterBackground() = 0;
    virtual bool SetFrameRate(int32_t fps) = 0;
    virtual int32_t GetFrameRate() = 0;
    virtual bool SetRenderInterval(int32_t n) = 0;
    virtual double GetStartTime() = 0;
    virtual float GetFrameInterval() = 0;
    virtual float GetDeltaTime() = 0;
    virtual void NotifyFrameListeners(float value) = 0;
    virtual void AddFrameListener(IFrameListener* listener) = 0;
    virtual void SetTimeScale(float factor, int32_t index) = 0;
    virtual float GetTimeScale() = 0;
    // Logic frames stepped so far.
    virtual int32_t GetFrameCount() = 0;
    // Frames rendered so far.
    virtual int32_t GetRenderFrameCount() = 0;
    // Frames rendered since the last logic frame.
    virtual int32_t GetFramesSinceReset() = 0;
    // Passes made paused in the background since it was entered.
    virtual int32_t GetBackgroundFrames() = 0;
    // The next render step draws whatever the pacing says.
    virtual void RequestRender() = 0;
};

}  // namespace zubo::game
