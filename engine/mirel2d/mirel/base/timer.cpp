#include "engine/mirel2d/mirel/base/timer.h"

#include "engine/mirel2d/mirel/base/scheduler.h"

namespace mirel2d {

void Timer::setupTimerWithInterval(float seconds, uint32_t repeatCount, float delaySeconds) {
    elapsed = -1.0f;
    interval = seconds;
    delay = delaySeconds;
    useDelay = delaySeconds > 0.0f;
    repeat = repeatCount;
    runForever = repeatCount == kRepeatForever;
}

void Timer::update(float dt) {
    if (elapsed == -1.0f) {
        elapsed = 0.0f;
        timesExecuted = 0;
        return;
    }
    elapsed += dt;
    if (runForever && !useDelay) {
        if (elapsed >= interval) {
            trigger();
            elapsed = 0.0f;
        }
        return;
    }
    if (useDelay) {
        if (elapsed >= delay) {
            trigger();
            useDelay = false;
            elapsed -= delay;
            ++timesExecuted;
        }
    } else if (elapsed >= interval) {
        trigger();
        elapsed = 0.0f;
        ++timesExecuted;
    }
    if (!runForever && timesExecuted > repeat) {
        cancel();
    }
}

void TimerTargetSelector::initWithSelector(Scheduler* owner, SEL_SCHEDULE method, Ref* object, float seconds,
                                           uint32_t repeatCount, float delaySeconds) {
    scheduler = owner;
    target = object;
    selector = method;
    setupTimerWithInterval(seconds, repeatCount, delaySeconds);
}

void TimerTargetSelector::trigger() {
    if (target != nullptr && selector != nullptr) {
        (target->*selector)(elapsed);
    }
}

void TimerTargetSelector::cancel() { scheduler->unscheduleSelector(selector, target); }

}  // namespace mirel2d
