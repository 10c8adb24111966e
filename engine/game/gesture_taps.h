#pragma once

#include <climits>
#include <cstdint>

#include "engine/game/gesture_base.h"

namespace zubo::game {

// One or more quick taps of one finger at one place. A series is reported once no tap follows
// within the gap limit, or at once when it reaches the required number of taps.
class GestureTaps final : public GestureBase {
public:
    // Parameter names by hash: the tap count and the first tap's point are read, the distance
    // ratio and the required number of taps are set.
    static constexpr uint32_t kTapCount = 0xADE46122u;
    static constexpr uint32_t kFirstTapPoint = 0xD8F18F3Du;
    static constexpr uint32_t kMaxDistanceRatio = 0xE583C8C9u;
    static constexpr uint32_t kRequiredTaps = 0xF1972FB0u;

    explicit GestureTaps(IGestureHost& host);

    int32_t GetType() const override { return kGestureTaps; }
    void OnTouchesBegan(const toolkit::TouchList& touches) override;
    void OnTouchesEnded(const toolkit::TouchList& touches) override;
    bool GetParam(uint32_t nameHash, void* out) const override;
    bool SetParam(uint32_t nameHash, const void* in) override;
    void Update() override;

    int32_t GetTapCount() const { return tapCount; }
    float GetMaxDistanceSq() const { return maxDistanceSq; }

protected:
    bool ShouldFail() override;
    State Recognize(bool finished) override;

private:
    bool IsFartherThanLimit(const toolkit::Point& from, const toolkit::Point& to) const;

    int32_t tapCount = 0;
    toolkit::Point firstTapPoint;
    float tapTimeLimit = 0.2f;
    float gapTimeLimit = 0.2f;
    float maxDistanceRatio = 0.05f;
    float maxDistanceSq = 0.0f;
    int32_t requiredTaps = INT32_MAX;
    int32_t tapStartFrame = 0;
    int32_t lastTapEndFrame = 0;
};

}  // namespace zubo::game
