/*
 * Moves a clock inside a range of its length, one frame per Update, and reports starts, wraps and
 * ends as events. SetLength has to come before SetRange and Play, which do nothing while the
 * length is 0. Update picks a forward or a backward step by direction, and the two steps mirror
 * each other's wrap and stop rules.
 */
#include "engine/utils/time_line.h"

#include <algorithm>
#include <cmath>

#include "engine/utils/frame_time_control.h"

namespace zubo::utils {

TimeLine::TimeLine(const FrameTimeControl* control) : control(control) {}

void TimeLine::Reset() {
    playing = false;
    time = 0.0;
    length = 0.0;
    rangeStart = 0.0;
    rangeEnd = 0.0;
}

void TimeLine::SetLength(double len) {
    if (len <= kEpsilon) {
        return;
    }
    length = std::max(len, kMinimumLength);
    rangeStart = 0.0;
    rangeEnd = len;
}

// A range narrower than the minimum is widened at its end first, then at its start if the length
// leaves no room. With length 1000, a range of 980 to 990 becomes 980 to 1046.67, is cut to 1000,
// and ends as 933.33 to 1000.
void TimeLine::SetRange(double start, double end) {
    if (length <= 0.0) {
        return;
    }
    rangeStart = std::max(start, 0.0);
    rangeEnd = end;
    if (rangeEnd - kMinimumLength < rangeStart)
        rangeEnd = rangeStart + kMinimumLength;
    if (rangeEnd > length)
        rangeEnd = length;
    if (rangeEnd - kMinimumLength < rangeStart)
        rangeStart = rangeEnd - kMinimumLength;
    if (time < rangeStart || time > rangeEnd) {
        time = reversed ? rangeEnd : rangeStart;
        event = kTimeLineStarted;
    }
}

void TimeLine::SetTime(double t) {
    time = t;
    previousEvent = event;
    event = kTimeLineNoEvent;
    if (length >= kEpsilon) {
        const double width = rangeEnd - rangeStart;
        if (time > rangeEnd && width > 0.0) {
            time = std::fmod(time, width) + rangeStart;
        }
        if (time < rangeStart + kEpsilon) {
            time = rangeStart;
            event = kTimeLineStarted;
        } else if (time > rangeEnd - kEpsilon) {
            time = rangeEnd;
            event = kTimeLineEnded;
        }
    } else if (length >= 0.0) {
        time = 0.0;
    } else if (time < rangeStart + kEpsilon) {
        time = rangeStart;
        event = kTimeLineStarted;
    }
}

bool TimeLine::Play() {
    if (length == 0.0) {
        return false;
    }
    playing = true;
    if (length < 0.0) {
        reversed = false;
        time = 0.0;
    } else if (!reversed && time > rangeEnd - kEpsilon) {
        // Without this, a line resting at its end would end again on the next step.
        time = rangeStart;
    } else if (reversed && time < rangeStart + kEpsilon) {
        time = rangeEnd;
    }
    return true;
}

bool TimeLine::Update() {
    if (!playing) {
        return false;
    }
    const double dt = FrameTime() * speed;
    // An open-ended line has no range to wrap in, so its events stay as they were.
    if (length < 0.0) {
        time += dt;
        return true;
    }
    // A step longer than the whole length is dropped, so one very long frame does not move the
    // line.
    if (dt > length || length < kEpsilon) {
        return false;
    }
    previousEvent = event;
    event = kTimeLineNoEvent;
    return reversed ? StepBackwards(dt) : StepForwards(dt);
}

double TimeLine::FrameTime() const { return control != nullptr ? control->GetFrameTime() : GetFrameTime(); }

bool TimeLine::StepForwards(double dt) {
    const double width = rangeEnd - rangeStart;
    time += dt;
    while (time > rangeEnd - kEpsilon) {
        // a range too narrow to wrap in ends like a line that does not loop
        if (!loop || width <= kEpsilon) {
            time = rangeEnd;
            playing = false;
            event = kTimeLineEnded;
            return true;
        }
        // In a range of 0 to 1000, time 990 plus 20 wraps to 10. The lower bound catches a time
        // just short of the end, which would land below the start.
        time = std::max(time - width, rangeStart);
        ++loopCount;
        event = kTimeLineStarted;
    }
    // Ended is reported one frame early, when another step of this size would wrap, because the
    // wrap itself reports Started.
    if (loop && time + dt > rangeEnd - kEpsilon) {
        event = kTimeLineEnded;
    }
    return true;
}

bool TimeLine::StepBackwards(double dt) {
    const double width = rangeEnd - rangeStart;
    time -= dt;
    while (time < rangeStart + kEpsilon) {
        if (!loop || width <= kEpsilon) {
            time = rangeStart;
            playing = false;
            event = kTimeLineEnded;
            return true;
        }
        time = std::min(time + width, rangeEnd);
        ++loopCount;
        event = kTimeLineStarted;
    }
    if (loop && time - dt < rangeStart + kEpsilon) {
        event = kTimeLineEnded;
    }
    return true;
}

}  // namespace zubo::utils
