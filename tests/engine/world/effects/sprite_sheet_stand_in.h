/*
 * Stands in for an animated texture whose frames lie in one row. A time or an index is reduced to
 * a frame number, which becomes a rectangle of the sheet, and the texture handed out is the object
 * itself.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/math3d/rect.h"
#include "engine/render/i_texture.h"
#include "tests/support/null_texture.h"

namespace zubo::world::testing {

// A sheet of frames side by side, each frameMs long: frame i is (i / n, 0, (i + 1) / n, 1).
class SpriteSheetStandIn final : public zubo::testing::NullTexture {
public:
    SpriteSheetStandIn(uint32_t frames, float frameMs) : frames(frames), frameMs(frameMs) {}
    void AddRef() override { ++references; }
    // The count starts at 1 for the creator and the last release deletes the object, so it must be
    // made with new.
    void Release() override {
        if (--references == 0)
            delete this;
    }
    uint32_t GetTextureType() override { return render::kTextureTypeSprite; }
    uint32_t GetFrameCount() override { return frames; }
    float GetDuration() override { return frameMs * static_cast<float>(frames); }
    float GetFrameByTime(float time, render::ITexture** texture, math3d::_Rect<float>* uvRect) override {
        *texture = this;
        *uvRect = Rect(Index(time));
        // How far the current frame has run, from 0 up to but not including 1: time 250 with
        // frames of 100 gives 0.5.
        return frameMs > 0.0f ? std::fmod(time, frameMs) / frameMs : 0.0f;
    }
    void GetNextFrameByTime(float time, render::ITexture** texture, math3d::_Rect<float>* uvRect) override {
        *texture = this;
        *uvRect = Rect((Index(time) + 1) % frames);
    }
    uint32_t GetFrameAtTime(float time) override { return Index(time); }
    void GetFrameByIndex(uint32_t index, render::ITexture** texture, math3d::_Rect<float>* uvRect) override {
        *texture = this;
        *uvRect = Rect(index % frames);
    }
    void SetSpeedRate(float rate) override { speedRate = rate; }
    bool IsSingleTexture() override { return singleTexture; }
    const char* GetName() override { return name.c_str(); }

    float speedRate = 0.0f;
    bool singleTexture = true;
    std::string name;

private:
    // Time wraps round the sheet: 4 frames of 100 at time 450 give 4 % 4, frame 0. A frame length
    // of zero or less holds frame 0. The frame count is a divisor, so it must be at least 1.
    uint32_t Index(float time) const { return frameMs > 0.0f ? static_cast<uint32_t>(time / frameMs) % frames : 0u; }
    math3d::_Rect<float> Rect(uint32_t i) const {
        const auto n = static_cast<float>(frames);
        return {static_cast<float>(i) / n, 0.0f, static_cast<float>(i + 1) / n, 1.0f};
    }
    uint32_t frames;
    float frameMs;
    int references = 1;
};

}  // namespace zubo::world::testing
