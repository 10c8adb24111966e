#pragma once

#include <cstdint>

#include "engine/render/texture/texture_base.h"
#include "engine/utils/time_line.h"

namespace zubo {
class FrameTimeControl;
}

namespace zubo::render {

class TextureSpriteData;

// One playing instance of a sprite file: a looping clock over the file's duration and the frame it shows.
class TextureSprite final : public TextureBase {
public:
    // Takes one reference on the data; the clock reads the given frame time control (null: the process's).
    TextureSprite(TextureMgr& manager, TextureSpriteData& data, const FrameTimeControl* clock);
    // Tells the loader and the game that it is gone and releases the data.
    ~TextureSprite() override;

    uint32_t GetTextureType() override { return kTextureTypeSprite; }
    bool IsValid() override { return valid; }
    uint32_t GetFrameCount() override;
    float GetDuration() override;
    void GetFrameByIndex(uint32_t index, ITexture** texture, math3d::_Rect<float>* uvRect) override;
    float GetFrameByTime(float time, ITexture** texture, math3d::_Rect<float>* uvRect) override;
    void GetCurrentFrame(ITexture** texture, math3d::_Rect<float>* uvRect) override;
    bool IsSingleTexture() override;
    void GetNextFrameByTime(float time, ITexture** texture, math3d::_Rect<float>* uvRect) override;
    device::DeviceTexture* GetDeviceTexture() override;
    device::DeviceTexture* GetAlphaDeviceTexture() override;
    bool HasSeparateAlpha() override;

    bool Play() override { return clock.Play(); }
    void Stop() override { clock.SetPlaying(false); }
    bool IsPlaying() override { return clock.Playing(); }
    void SetCurTime(float time) override { clock.SetTime(time); }
    float GetCurTime() override { return static_cast<float>(clock.Time()); }
    void SetSpeedRate(float rate) override { clock.SetSpeed(rate); }
    float GetSpeedRate() override { return clock.Speed(); }
    void SetReverse(bool reverse) override { clock.SetReversed(reverse); }
    bool IsReverse() override { return clock.Reversed(); }
    void SetLoop(bool loop) override { clock.SetLoop(loop); }
    bool IsLoop() override { return clock.Looping(); }
    float GetTimeLength() override { return static_cast<float>(clock.Length()); }
    bool IsAtEnd() override { return clock.Event() == utils::kTimeLineEnded; }
    bool IsJustEnded() override {
        return clock.Event() == utils::kTimeLineEnded && clock.PreviousEvent() != utils::kTimeLineEnded;
    }
    void AcknowledgeEnd() override { clock.AcknowledgeEvent(); }
    void SetCurFrame(uint32_t index) override;
    uint32_t GetCurFrame() override { return currentFrame; }
    uint32_t GetFrameAtTime(float time) override;
    bool GetUserFlag() override { return userFlag; }
    void SetUserFlag(bool flag) override { userFlag = flag; }
    void GetFrameUVTransform(math3d::_Matrix4<float>* transform) override;

    // The manager's per-frame step: the clock advances and the frame follows it.
    void Update();
    TextureSpriteData& GetData() { return data; }

private:
    uint32_t ClampedFrameAt(float time, float* weight);
    void FrameOf(uint32_t index, ITexture** texture, math3d::_Rect<float>* uvRect);

    TextureSpriteData& data;
    utils::TimeLine clock;
    uint16_t currentFrame = 0;
    float frameWeight = 0.0f;
    bool userFlag = true;
};

}  // namespace zubo::render
