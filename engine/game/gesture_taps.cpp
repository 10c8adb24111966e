/*
 * Counts quick taps of one finger near the first tap's point. OnTouchesBegan starts or continues a
 * series and notes the frame, and OnTouchesEnded counts the tap if it was short enough. The series
 * succeeds there on reaching requiredTaps, or in Update once the gap after the last tap grows too
 * long. A second finger, a slow tap or too much drift fails it.
 */
#include "engine/game/gesture_taps.h"

#include "engine/utils/log_front.h"

namespace zubo::game {
GestureTaps::GestureTaps(IGestureHost& host) : GestureBase(host) { maxDistanceSq = DistanceLimitSq(maxDistanceRatio); }

bool GestureTaps::IsFartherThanLimit(const toolkit::Point& from, const toolkit::Point& to) const {
    double dx = static_cast<double>(to.x) - from.x;
    double dy = static_cast<double>(to.y) - from.y;
    // A distance exactly at the limit is still accepted.
    return dx * dx + dy * dy > maxDistanceSq;
}

void GestureTaps::OnTouchesBegan(const toolkit::TouchList& touches) {
    // Kept from before the base call, which may change the state: a first touch has to store its
    // point, not be measured against the previous series' one.
    State before = state;
    if (before == kReady) {
        tapCount = 0;
        lastTapEndFrame = 0;
    }
    GestureBase::OnTouchesBegan(touches);
    if (touches.empty() || touches.front() == nullptr)
        return;
    const toolkit::Point& point = touches.front()->position;
    if (before == kRecognizing) {
        if (IsFartherThanLimit(firstTapPoint, point))
            SetState(kFailed, "[TOUCH] State change to [%s]");
    } else {
        firstTapPoint = point;
        common::LogMessage(kTouchTrace, "[TOUCH] First tap point: (%d, %d)", point.x, point.y);
    }
    if (state == kRecognizing)
        tapStartFrame = Now();
}

void GestureTaps::OnTouchesEnded(const toolkit::TouchList& touches) {
    GestureBase::OnTouchesEnded(touches);
    if (touchSlots.empty() && maxTouches == 1 && state == kRecognizing) {
        int32_t now = Now();
        if (static_cast<float>(now - tapStartFrame) > FramesFor(tapTimeLimit)) {
            SetState(kFailed);
        } else {
            ++tapCount;
            // Held at the limit, also when the scripts lowered it during the series.
            if (tapCount >= requiredTaps) {
                // If requiredTaps drops from 5 to 2 after three taps, the next tap makes 4 and is
                // reported as 2.
                tapCount = requiredTaps;
                ended = true;
                SetState(kSuccess);
            }
        }
        lastTapEndFrame = now;
    } else if (state != kReady) {
        SetState(kFailed);
    }
}

bool GestureTaps::ShouldFail() {
    if (touchSlots.size() > 1)
        return true;
    for (const auto& [id, track] : touchSlots) {
        const std::vector<toolkit::Point>& points = tracks[static_cast<size_t>(track)];
        // Only the ends of the track are compared, so a finger that strays and comes back still
        // passes.
        if (!points.empty() && IsFartherThanLimit(points.front(), points.back()))
            return true;
    }
    return false;
}

GestureBase::State GestureTaps::Recognize(bool finished) {
    if (maxTouches != 1)
        return kFailed;
    // Short of the required count the state stays as it is, which keeps the series open for
    // another tap.
    return touchSlots.empty() && tapCount == requiredTaps ? kSuccess : state;
}

void GestureTaps::Update() {
    GestureBase::Update();
    // A finger that is down holds the series open however long ago the last tap ended. If
    // FramesFor gives 6, a tap ending at frame 100 leaves the series open through frame 106, and
    // it closes at 107 with the taps counted so far.
    if (touchSlots.empty() && maxTouches == 1 && state == kRecognizing &&
        static_cast<float>(Now() - lastTapEndFrame) > FramesFor(gapTimeLimit)) {
        SetState(kSuccess);
        ended = true;
        EmptyTracks();
    }
}

bool GestureTaps::GetParam(uint32_t nameHash, void* out) const {
    if (out == nullptr)
        return false;
    if (nameHash == kTapCount) {
        *static_cast<int32_t*>(out) = tapCount;
    } else if (nameHash == kFirstTapPoint) {
        WritePoint(firstTapPoint, out);
    } else {
        return false;
    }
    return true;
}

bool GestureTaps::SetParam(uint32_t nameHash, const void* in) {
    if (in == nullptr)
        return false;
    if (nameHash == kMaxDistanceRatio) {
        maxDistanceRatio = *static_cast<const float*>(in);
        // The distance checks read only the squared limit, so it has to be derived again whenever
        // the ratio changes.
        maxDistanceSq = DistanceLimitSq(maxDistanceRatio);
    } else if (nameHash == kRequiredTaps) {
        requiredTaps = *static_cast<const int32_t*>(in);
    } else {
        return false;
    }
    return true;
}

}  // namespace zubo::game
