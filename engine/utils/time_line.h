#pragma once

#include <cstdint>

namespace zubo {
class FrameTimeControl;
}

namespace zubo::utils {

// Events a time line reports.
enum TimeLineEvent : uint16_t {
    kTimeLineNoEvent = 0,
    kTimeLineStarted = 1,  // started or wrapped
    kTimeLineEnded = 2,
};

// A playback clock over a length of milliseconds that advances by the controlled frame time.
// A negative length is open-ended.
class TimeLine {
public:
    static constexpr double kEpsilon = 0.0001;
    static constexpr double kMinimumLength = 66.666666666666671;

    // Null reads the process-wide frame time control.
    explicit TimeLine(const FrameTimeControl* control = nullptr);

    // Stops; time, length and range become 0.
    void Reset();
    void SetLength(double len);
    void SetRange(double start, double end);
    void SetTime(double t);
    bool Play();
    // Advances by one frame; false when nothing moved.
    bool Update();

    void SetSpeed(float value) { speed = value; }
    void SetLoop(bool value) { loop = value; }
    void SetReversed(bool value) { reversed = value; }
    void SetPlaying(bool value) { playing = value; }
    // The reported event counts as seen: the previous event becomes it.
    void AcknowledgeEvent() { previousEvent = event; }

    double Time() const { return time; }
    double Length() const { return length; }
    double RangeStart() const { return rangeStart; }
    double RangeEnd() const { return rangeEnd; }
    float Speed() const { return speed; }
    bool Looping() const { return loop; }
    bool Playing() const { return playing; }
    bool Reversed() const { return reversed; }
    int32_t LoopCount() const { return loopCount; }
    uint16_t Event() const { return event; }
    uint16_t PreviousEvent() const { return previousEvent; }

private:
    double FrameTime() const;
    bool StepForwards(double dt);
    bool StepBackwards(double dt);

    const FrameTimeControl* control;
    double time = 0.0;
    double length = 0.0;
    float speed = 1.0f;
    bool loop = true;
    bool playing = true;
    bool reversed = false;
    int32_t loopCount = 0;
    uint16_t event = kTimeLineNoEvent;
    uint16_t previousEvent = kTimeLineNoEvent;
    double rangeStart = 0.0;
    double rangeEnd = 0.0;
};

}  // namespace zubo::utils
