/*
 * Reports a texture of size zero that is not valid and has no device texture, yet still serves as
 * its own single frame. The frame queries all end in GetCurrentFrame, which hands back this object
 * with the rectangle from GetUVRect. These inner calls are virtual, so a double that overrides one
 * of them changes the queries built on it too. Nothing is stored: a setter does not change what
 * its getter answers.
 */
#pragma once

#include <cstdint>

#include "engine/math3d/rect.h"
#include "engine/render/i_texture.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::testing {

// A texture with no texels and no device object: test doubles derive from it and answer only the
// calls their test looks at.
class NullTexture : public render::ITexture {
public:
    void Release() override {}
    void GetSize(uint32_t* width, uint32_t* height) override { *width = *height = 0; }
    // Goes through the virtual GetSize, while GetSurfaceSize does not: a double whose GetSize
    // gives 64 by 32 also gives 64 by 32 here, but its surface size stays 0 by 0.
    void GetDimension(uint32_t* width, uint32_t* height) override { GetSize(width, height); }
    void GetSurfaceSize(uint32_t* width, uint32_t* height) override { *width = *height = 0; }
    uint32_t GetBitsPerPixel() override { return 32; }
    image::PixelFormat GetFormat() override { return {}; }
    uint32_t GetMipLevels() override { return 1; }
    uint32_t GetProperty() override { return 0; }
    bool IsValid() override { return false; }
    uint32_t GetPixelColor(int32_t, int32_t) override { return 0; }
    // Fails without writing to either output, so the caller must not read them after a false.
    bool Lock(void**, uint32_t*, bool, uint32_t, uint32_t, const math3d::_Rect<int32_t>*, uint32_t) override {
        return false;
    }
    void Unlock(uint32_t, uint32_t) override {}
    bool ReadBack(void*) override { return false; }
    uint32_t GetFrameCount() override { return 1; }
    float GetDuration() override { return 0.0f; }
    void GetFrameByIndex(uint32_t, render::ITexture** texture, math3d::_Rect<float>* uvRect) override {
        GetCurrentFrame(texture, uvRect);
    }
    float GetFrameByTime(float, render::ITexture** texture, math3d::_Rect<float>* uvRect) override {
        GetCurrentFrame(texture, uvRect);
        return 0.0f;
    }
    // Both pointers must be valid. The texture is handed out without an AddRef, so the caller
    // borrows it and must not outlive this object with it.
    void GetCurrentFrame(render::ITexture** texture, math3d::_Rect<float>* uvRect) override {
        *texture = this;
        *uvRect = GetUVRect();
    }
    bool IsSingleTexture() override { return true; }
    void GetNextFrameByTime(float, render::ITexture** texture, math3d::_Rect<float>* uvRect) override {
        GetCurrentFrame(texture, uvRect);
    }
    uint32_t GetTextureType() override { return render::kTextureTypeNormal; }
    const char* GetName() override { return ""; }
    void SetId(const char*) override {}
    const char* GetId() override { return ""; }
    void AddRef() override {}
    void SetMark(uint32_t) override {}
    void BuildAlphaMask() override {}
    // Hits at any coordinates, even though the size is zero, so a test of input handling is not
    // stopped here.
    bool HitTest(float, float) override { return true; }
    void GenerateMipmap() override {}
    void FillColor(uint32_t) override {}
    device::DeviceTexture* GetDeviceTexture() override { return nullptr; }
    device::DeviceTexture* GetAlphaDeviceTexture() override { return nullptr; }
    bool HasSeparateAlpha() override { return false; }
    bool CopyFromTexture(render::ITexture*, int32_t, int32_t, int32_t, int32_t) override { return false; }
    bool QueryDeferred(uint32_t, uint32_t) override { return false; }
    bool Play() override { return false; }
    void Stop() override {}
    bool IsPlaying() override { return false; }
    void SetCurTime(float) override {}
    float GetCurTime() override { return 0.0f; }
    void SetSpeedRate(float) override {}
    float GetSpeedRate() override { return 0.0f; }
    void SetReverse(bool) override {}
    bool IsReverse() override { return false; }
    void SetRetain(bool) override {}
    bool IsRetain() override { return false; }
    void SetLoop(bool) override {}
    bool IsLoop() override { return false; }
    float GetTimeLength() override { return 0.0f; }
    bool IsAtEnd() override { return false; }
    bool IsJustEnded() override { return false; }
    void AcknowledgeEnd() override {}
    void SetCurFrame(uint32_t) override {}
    uint32_t GetCurFrame() override { return 0; }
    uint32_t GetFrameAtTime(float) override { return 0; }
    bool GetUserFlag() override { return false; }
    void SetUserFlag(bool) override {}
    // The rectangle is static because a reference is returned: it has to outlive the call, and all
    // instances share it.
    const math3d::_Rect<float>& GetUVRect() override {
        static constexpr math3d::_Rect<float> kWhole{0.0f, 0.0f, 1.0f, 1.0f};
        return kWhole;
    }
    // The matrix is not written, so the caller sees whatever it held before.
    void GetFrameUVTransform(math3d::_Matrix4<float>*) override {}
    void TransformUV(float*, float*) override {}
    render::ITexture* GetTexture() override { return this; }
    bool IsDeferred() override { return false; }
};

}  // namespace zubo::testing
