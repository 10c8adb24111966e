#pragma once

#include <cstdint>

#include "engine/game/i_frame_listener.h"

namespace zubo {
class IFrameTimeControl;
}

namespace zubo::game {

// Hands the frame loop's frame time and time-scale factors to the engine's frame time control,
// which every time line reads.
class FrameTimeListener final : public IFrameListener {
public:
    explicit FrameTimeListener(IFrameTimeControl& control) : control(control) {}

    void OnFrameTime(float milliseconds) override;
    void OnTimeScale(float factor, int32_t index) override;
    void OnNotify(float value) override {}

private:
    IFrameTimeControl& control;
};

}  // namespace zubo::game
