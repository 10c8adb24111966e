#pragma once

#include <array>
#include <cstdint>

namespace zubo::world {

// What a skinned model's frame knows when it decides whether its animation is evaluated.
struct SkinnedUpdateInputs {
    // The animation asked for one update whatever the rest says.
    bool forced = false;
    bool visible = true;
    // An active animation tree or a playing current clip.
    bool animating = true;
    bool frameSkipping = true;
    bool cacheOn = false;
    // The current clip is cached with all its frames.
    bool allFramesCached = false;
    // A member of another model's instancing basket.
    bool follower = false;
    // The node's bounding sphere lies outside the active camera's view.
    bool outsideView = false;
    // Length of the node box's half-extent over the distance from the active camera.
    float ratio = 0.0f;
    // The game's frame counter plus the model's number.
    uint32_t frame = 0;
    // The world's thresholds, d1 >= d2 >= d3 >= d4.
    std::array<float, 4> thresholds{};
};

// Distance-based frame skipping: as the ratio falls through the thresholds a model skips every
// 15th, then every 6th, then every 3rd frame, and below the last it updates on odd frames only;
// outside the view it updates on every 10th frame. A follower never updates on its own.
bool DecideSkinnedUpdate(const SkinnedUpdateInputs& in);

}  // namespace zubo::world
