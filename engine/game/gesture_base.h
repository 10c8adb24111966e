#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/game/i_gesture.h"
#include "engine/utils/log_front.h"

namespace zubo::game {

class IGestureHost;

// The touch bookkeeping and the state machine that every gesture shares; a gesture decides
// when it fails and what a touch sequence means.
class GestureBase : public IGesture {
public:
    enum State : int32_t { kReady = 0, kRecognizing = 1, kFailed = 2, kSuccess = 3 };
    enum TouchKind : int32_t { kTouchBegan, kTouchMoved, kTouchEnded };
    static constexpr size_t kMaxTracks = 10;

    static const char* StateName(State state);

    explicit GestureBase(IGestureHost& host) : host(host) {}

    void OnTouchesBegan(const toolkit::TouchList& touches) override;
    void OnTouchesMoved(const toolkit::TouchList& touches) override;
    void OnTouchesEnded(const toolkit::TouchList& touches) override;
    void OnTouchesCancelled(const toolkit::TouchList& touches) override;
    common::IEvent* GetEvent() const override { return event; }
    void SetEvent(common::IEvent* newEvent) override { event = newEvent; }
    bool IsRecognized() const override { return state == kSuccess; }
    void Update() override;

    State GetState() const { return state; }
    bool HasEnded() const { return ended; }
    int32_t GetMaxTouches() const { return maxTouches; }
    size_t GetTouchesDown() const { return touchSlots.size(); }
    // The track a touch id is recorded in, or -1.
    int32_t GetTrackOf(int32_t touchId) const;
    const std::vector<toolkit::Point>& GetTrack(size_t track) const { return tracks[track]; }

protected:
    void UpdateTouches(TouchKind kind, const toolkit::TouchList& touches);
    virtual bool ShouldFail() = 0;
    // The state a sequence leads to, finished when no touch is down any more.
    virtual State Recognize(bool finished) = 0;

    // Logs the change under the given format.
    void SetState(State newState, const char* format = "[TOUCH] \tState change to [%s]");
    void EmptyTracks();
    // (the smaller client side × ratio)²
    float DistanceLimitSq(float ratio);
    int32_t Now();
    int32_t FrameRate();
    // Time limits are kept in seconds and measured in frames of the game.
    float FramesFor(float seconds);
    // Points are read back as two 32-bit integers.
    static void WritePoint(const toolkit::Point& point, void* out);

    // The level of the gestures' trace lines.
    static constexpr int32_t kTouchTrace = common::kLogLevelVerbose;

    IGestureHost& host;
    bool ended = false;
    int32_t startFrame = 0;
    int32_t endFrame = 0;
    common::IEvent* event = nullptr;
    State state = kReady;
    int32_t maxTouches = 0;
    std::map<int32_t, int32_t> touchSlots;
    std::array<std::vector<toolkit::Point>, kMaxTracks> tracks;

private:
    // The track for a touch that has none: the one numbered by the touches already down when it
    // is free, else the lowest free one; -1 when every track is taken.
    int32_t FreeTrack() const;
    void MarkEnded();
};

}  // namespace zubo::game
