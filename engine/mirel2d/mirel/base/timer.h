#pragma once

#include <cstdint>
#include <limits>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {

class Scheduler;

// A member function of a target that the scheduler calls with the elapsed seconds.
using SEL_SCHEDULE = void (Ref::*)(float);

template <class T>
SEL_SCHEDULE toScheduleSelector(void (T::*method)(float)) {
    return static_cast<SEL_SCHEDULE>(method);
}

// Repeats without end.
inline constexpr uint32_t kRepeatForever = std::numeric_limits<uint32_t>::max() - 1;

// A repeating or one-shot timer of the scheduler. A timer with repeat n fires n + 1 times, at
// most once an update; surplus time is dropped on each firing.
class Timer : public Ref {
public:
    // Times executed is reset by the first update, which only starts the clock.
    void setupTimerWithInterval(float seconds, uint32_t repeatCount, float delaySeconds);
    void update(float dt);
    float getInterval() const { return interval; }
    void setInterval(float seconds) { interval = seconds; }

    virtual void trigger() = 0;
    virtual void cancel() = 0;

protected:
    Timer() = default;

    Scheduler* scheduler = nullptr;
    // -1: not started; otherwise the time since the last firing.
    float elapsed = -1.0f;
    bool runForever = false;
    bool useDelay = false;
    uint32_t timesExecuted = 0;
    uint32_t repeat = 0;
    float delay = 0.0f;
    float interval = 0.0f;
};

// Calls a member function of its target, which it does not retain.
class TimerTargetSelector : public Timer {
public:
    TimerTargetSelector() = default;

    void initWithSelector(Scheduler* owner, SEL_SCHEDULE method, Ref* object, float seconds, uint32_t repeatCount,
                          float delaySeconds);
    SEL_SCHEDULE getSelector() const { return selector; }
    Ref* getTarget() const { return target; }

    void trigger() override;
    void cancel() override;
    size_t GetMemSize() const override { return sizeof(TimerTargetSelector); }

private:
    Ref* target = nullptr;
    SEL_SCHEDULE selector = nullptr;
};

}  // namespace mirel2d
