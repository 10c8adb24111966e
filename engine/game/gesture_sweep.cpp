/*
 * Recognises a one-finger stroke and reports its direction and end points. While the gesture is
 * unfinished, Recognize copies the first and last points of the finger's track into startPoint and
 * endPoint; the finishing call judges the stroke from those stored points alone. ShouldFail
 * rejects a second finger or a stroke that outlasts timeLimit.
 */
#include "engine/game/gesture_sweep.h"

#include <cmath>
#include <numbers>

#include "engine/utils/log_front.h"

namespace zubo::game {
GestureSweep::GestureSweep(IGestureHost& host) : GestureBase(host) {
    minDistanceSq = DistanceLimitSq(minDistanceRatio);
}

void GestureSweep::OnTouchesBegan(const toolkit::TouchList& touches) {
    if (state == kReady) {
        // Equal points make a zero-length stroke, so a gesture that stored none of its own cannot
        // pass a positive distance limit on the previous one's points.
        startPoint = {};
        endPoint = {};
    }
    GestureBase::OnTouchesBegan(touches);
}

bool GestureSweep::ShouldFail() {
    if (touchSlots.size() > 1)
        return true;
    return static_cast<float>(Now() - startFrame) > FramesFor(timeLimit);
}

GestureBase::State GestureSweep::Recognize(bool finished) {
    if (!finished) {
        if (touchSlots.size() != 1)
            return kFailed;
        // The lone touch: in track 0 unless an earlier finger kept that one.
        const std::vector<toolkit::Point>& track = tracks[static_cast<size_t>(touchSlots.begin()->second)];
        if (track.size() < 2)
            return kFailed;
        startPoint = track.front();
        endPoint = track.back();
        common::LogMessage(kTouchTrace, "[TOUCH] \t\tStart point = (%d, %d)", startPoint.x, startPoint.y);
        common::LogMessage(kTouchTrace, "[TOUCH] \t\tEnd point = (%d, %d)", endPoint.x, endPoint.y);
        return state;
    }
    if (maxTouches != 1)
        return kFailed;
    double dx = static_cast<double>(endPoint.x) - startPoint.x;
    double dy = static_cast<double>(endPoint.y) - startPoint.y;
    double distanceSq = dx * dx + dy * dy;
    common::LogMessage(kTouchTrace, "[TOUCH] \t\tSqruare Distance = %g", distanceSq);
    if (distanceSq < minDistanceSq)
        return kFailed;
    constexpr double kPi = std::numbers::pi;
    double angle = std::atan2(dy, dx);
    if (angle < 0.0)
        angle += 2.0 * kPi;
    // Adding half a sector centres each sector on its direction: straight down is 90 degrees, and
    // (90 + 22.5) / 360 * 8 = 2.5 gives 2. With four directions, (90 + 45) / 360 * 4 = 1.5 gives
    // 1, doubled to 2.
    if (directions == 4)
        direction = static_cast<int32_t>((angle + kPi / 4.0) / (2.0 * kPi) * 4.0) * 2;
    else
        direction = static_cast<int32_t>((angle + kPi / 8.0) / (2.0 * kPi) * 8.0);
    // Angles just under a full turn are rightwards too: 350 degrees gives 8.28, so 8, which wraps
    // to 0.
    if (direction == 8)
        direction = 0;
    return kSuccess;
}

bool GestureSweep::GetParam(uint32_t nameHash, void* out) const {
    if (out == nullptr)
        return false;
    if (nameHash == kDirection) {
        *static_cast<int32_t*>(out) = direction;
    } else if (nameHash == kStart) {
        WritePoint(startPoint, out);
    } else if (nameHash == kEnd) {
        WritePoint(endPoint, out);
    } else {
        return false;
    }
    return true;
}

bool GestureSweep::SetParam(uint32_t nameHash, const void* in) {
    if (in == nullptr)
        return false;
    if (nameHash == kMinDistanceRatio) {
        minDistanceRatio = *static_cast<const float*>(in);
        minDistanceSq = DistanceLimitSq(minDistanceRatio);
    } else if (nameHash == kDirections) {
        int32_t count = *static_cast<const int32_t*>(in);
        // Any other count leaves directions unchanged, yet the call still returns true.
        if (count == 4 || count == 8)
            directions = count;
    } else {
        return false;
    }
    return true;
}

}  // namespace zubo::game
