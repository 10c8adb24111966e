/*
 * Follows fingers from landing to lifting and drives the state machine that gestures build on.
 * Each touch event first updates the id-to-track map and the recorded points, and then the state
 * is chosen by asking the subclass through ShouldFail and Recognize, which therefore see the new
 * positions. A sequence runs from kReady to kRecognizing and on to kSuccess or kFailed. Success
 * stays readable until an Update after the last finger has lifted, so Update has to be called
 * regularly for the gesture to become ready again.
 */
#include "engine/game/gesture_base.h"

#include <algorithm>

#include "engine/game/i_gesture_host.h"
#include "engine/utils/log_front.h"

namespace zubo::game {
namespace {}  // namespace

const char* GestureBase::StateName(State state) {
    switch (state) {
        case kReady:
            return "Ready";
        case kRecognizing:
            return "Recognizing";
        case kFailed:
            return "Failed";
        case kSuccess:
            return "Success";
    }
    return "";
}

int32_t GestureBase::GetTrackOf(int32_t touchId) const {
    auto found = touchSlots.find(touchId);
    return found != touchSlots.end() ? found->second : -1;
}

// The format must take exactly one string, the new state's name. Setting the current state again
// does nothing and logs nothing.
void GestureBase::SetState(State newState, const char* format) {
    if (newState == state)
        return;
    state = newState;
    common::LogMessage(kTouchTrace, format, StateName(state));
}

void GestureBase::EmptyTracks() {
    for (std::vector<toolkit::Point>& track : tracks)
        track.clear();
}

// Squared so that it can be compared with a squared distance without a root. A client area of 800
// by 600 with ratio 0.1 gives 60 pixels, hence 3600.
float GestureBase::DistanceLimitSq(float ratio) {
    int32_t width = 0;
    int32_t height = 0;
    host.GetWindowClientSize(&width, &height);
    float distance = static_cast<float>(std::min(width, height)) * ratio;
    return distance * distance;
}

int32_t GestureBase::Now() { return host.GetFrameCount(); }

int32_t GestureBase::FrameRate() { return host.GetFrameRate(); }

// Half a second at 60 frames per second is 30 frames; the result can be fractional.
float GestureBase::FramesFor(float seconds) { return seconds * static_cast<float>(FrameRate()); }

// The caller's buffer must have room for two 32-bit integers, x first.
void GestureBase::WritePoint(const toolkit::Point& point, void* out) {
    auto* values = static_cast<int32_t*>(out);
    values[0] = point.x;
    values[1] = point.y;
}

int32_t GestureBase::FreeTrack() const {
    std::array<bool, kMaxTracks> taken{};
    for (const auto& [id, track] : touchSlots)
        taken[static_cast<size_t>(track)] = true;
    // With tracks 0 and 1 in use and the finger of track 0 lifted, one touch is left, so track 1
    // is preferred but taken, and the search below returns 0. With ten touches down the preferred
    // number is 10, which the bound check keeps from indexing the array.
    size_t preferred = touchSlots.size();
    if (preferred < kMaxTracks && !taken[preferred])
        return static_cast<int32_t>(preferred);
    for (size_t track = 0; track < kMaxTracks; ++track) {
        if (!taken[track])
            return static_cast<int32_t>(track);
    }
    return -1;
}

// A repeated begin for a known id adds a point to its track, while moves and ends of unknown ids
// are ignored. An end frees only the map entry: the lift position is not recorded, and the points
// stay for Recognize to judge.
void GestureBase::UpdateTouches(TouchKind kind, const toolkit::TouchList& touches) {
    for (const std::shared_ptr<toolkit::Touch>& touch : touches) {
        if (touch == nullptr)
            continue;
        auto found = touchSlots.find(touch->id);
        if (kind == kTouchBegan) {
            int32_t track = 0;
            if (found == touchSlots.end()) {
                // Touches beyond the tenth are not followed.
                track = FreeTrack();
                if (track < 0)
                    continue;
                common::LogMessage(kTouchTrace, "[TOUCH] \tNew touch #%d", touch->id);
                touchSlots.emplace(touch->id, track);
                maxTouches = std::max(maxTouches, static_cast<int32_t>(touchSlots.size()));
                common::LogMessage(kTouchTrace, "[TOUCH] \tMax touches = %d", maxTouches);
                // Points of the track's former finger are dropped only now, when the track is
                // reused, because they are still needed after that finger lifts.
                tracks[static_cast<size_t>(track)].clear();
            } else {
                common::LogMessage(kTouchTrace, "[TOUCH] \tOld touch #%d", touch->id);
                track = found->second;
            }
            common::LogMessage(kTouchTrace, "[TOUCH] \t\tPosition = (%d, %d)", touch->position.x, touch->position.y);
            tracks[static_cast<size_t>(track)].push_back(touch->position);
        } else if (kind == kTouchMoved) {
            if (found == touchSlots.end())
                continue;
            common::LogMessage(kTouchTrace, "[TOUCH] \tTouch #%d", touch->id);
            tracks[static_cast<size_t>(found->second)].push_back(touch->position);
        } else if (found != touchSlots.end()) {
            common::LogMessage(kTouchTrace, "[TOUCH] \tRemove touch #%d", touch->id);
            touchSlots.erase(found);
        }
    }
    // Only where a stroke began and where it is now count.
    for (std::vector<toolkit::Point>& track : tracks) {
        // Points a, b, c shrink to a, c, so a track holds at most two points between events,
        // however long the stroke.
        if (track.size() > 2)
            track.erase(track.begin() + 1, track.end() - 1);
    }
}

void GestureBase::MarkEnded() {
    ended = true;
    endFrame = Now();
    common::LogMessage(kTouchTrace, "[TOUCH] \tEnd tick = %d", endFrame);
}

void GestureBase::OnTouchesBegan(const toolkit::TouchList& touches) {
    common::LogMessage(kTouchTrace, "[TOUCH] Touch began (%d) with state [%s]", static_cast<int32_t>(touches.size()),
                       StateName(state));
    UpdateTouches(kTouchBegan, touches);
    int32_t down = static_cast<int32_t>(touchSlots.size());
    switch (state) {
        case kReady:
            if (down == 0)
                break;
            common::LogMessage(kTouchTrace, "[TOUCH] \tNew gesture started");
            // Fingers that land together all count from the start.
            maxTouches = down;
            SetState(kRecognizing);
            ended = false;
            startFrame = Now();
            common::LogMessage(kTouchTrace, "[TOUCH] \tStart tick = %d", startFrame);
            break;
        case kRecognizing:
            if (ShouldFail())
                SetState(kFailed);
            break;
        case kSuccess:
            // A lone finger landing while the last success still stands resumes recognition
            // without passing through kReady, and startFrame keeps its earlier value.
            if (down == 1) {
                common::LogMessage(kTouchTrace, "[TOUCH] \tNew gesture started with time is not out");
                maxTouches = 1;
                SetState(kRecognizing);
            } else if (ShouldFail()) {
                SetState(kFailed);
            }
            break;
        case kFailed:
            break;
    }
}

// Moves in kReady and kFailed are not recorded. After a success a move can only withdraw it
// through ShouldFail; Recognize is not asked again.
void GestureBase::OnTouchesMoved(const toolkit::TouchList& touches) {
    common::LogMessage(kTouchTrace, "[TOUCH] Touch move (%d) with state [%s]", static_cast<int32_t>(touches.size()),
                       StateName(state));
    if (state == kRecognizing) {
        UpdateTouches(kTouchMoved, touches);
        SetState(ShouldFail() ? kFailed : Recognize(false));
    } else if (state == kSuccess) {
        UpdateTouches(kTouchMoved, touches);
        if (ShouldFail())
            SetState(kFailed);
    }
}

void GestureBase::OnTouchesEnded(const toolkit::TouchList& touches) {
    common::LogMessage(kTouchTrace, "[TOUCH] Touch end (%d) with state [%s]", static_cast<int32_t>(touches.size()),
                       StateName(state));
    if (state == kReady)
        return;
    UpdateTouches(kTouchEnded, touches);
    // Has to be read after UpdateTouches, which takes the lifted fingers out of the map.
    bool allEnded = touchSlots.empty();
    if (state == kRecognizing) {
        if (allEnded) {
            common::LogMessage(kTouchTrace, "[TOUCH] \tAll touches ended");
            State result = Recognize(true);
            // A failure with no finger left goes straight to kReady, since kFailed serves only to
            // wait for the remaining fingers to lift.
            SetState(result == kFailed ? kReady : result);
            if (state == kSuccess)
                MarkEnded();
        } else {
            SetState(ShouldFail() ? kFailed : Recognize(false));
        }
    } else if (state == kFailed) {
        // Until the last finger is up the gesture stays failed, so those still down cannot start a
        // new one midway.
        if (allEnded) {
            MarkEnded();
            SetState(kReady);
        }
    } else if (allEnded) {
        // Only kSuccess is left here: it was reached while fingers were still down, and its end is
        // marked now so that Update can clear it.
        MarkEnded();
    } else if (ShouldFail()) {
        SetState(kFailed);
    }
}

// The list is ignored: every touch is dropped, even when only some are reported as cancelled.
void GestureBase::OnTouchesCancelled(const toolkit::TouchList&) {
    EmptyTracks();
    touchSlots.clear();
    // With every touch gone a sequence in progress can never finish.
    if (state == kRecognizing)
        SetState(kReady);
}

void GestureBase::Update() {
    if (state == kSuccess && ended)
        SetState(kReady, "[TOUCH] State change to [%s]");
}

}  // namespace zubo::game
