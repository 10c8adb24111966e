#pragma once

#include <cstdint>

#include "engine/game/gesture_base.h"

namespace zubo::game {

// A single quick stroke of one finger, reported with its direction: 0 to 7 counted from
// rightwards towards the bottom of the window in steps of 45 degrees (only even ones with four
// directions).
class GestureSweep final : public GestureBase {
public:
    // Parameter names by hash: "direction", "start" and "end" are read, the distance ratio and
    // the number of directions are set.
    static constexpr uint32_t kDirection = 0x06D7B9BDu;
    static constexpr uint32_t kStart = 0x1750CE78u;
    static constexpr uint32_t kEnd = 0x4F5C1471u;
    static constexpr uint32_t kMinDistanceRatio = 0xC12A72ECu;
    static constexpr uint32_t kDirections = 0x6315BE8Cu;

    explicit GestureSweep(IGestureHost& host);

    int32_t GetType() const override { return kGestureSweep; }
    void OnTouchesBegan(const toolkit::TouchList& touches) override;
    bool GetParam(uint32_t nameHash, void* out) const override;
    bool SetParam(uint32_t nameHash, const void* in) override;

    float GetMinDistanceSq() const { return minDistanceSq; }
    int32_t GetDirection() const { return direction; }

protected:
    bool ShouldFail() override;
    State Recognize(bool finished) override;

private:
    float minDistanceRatio = 0.2f;
    float minDistanceSq = 0.0f;
    int32_t directions = 8;
    float timeLimit = 0.5f;
    toolkit::Point startPoint;
    toolkit::Point endPoint;
    int32_t direction = 0;
};

}  // namespace zubo::game
