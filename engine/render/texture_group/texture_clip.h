#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/math3d/rect.h"
#include "engine/render/i_texture.h"

namespace zubo::render {

class TextureGroup;

// A named rectangle of a texture that draws as a texture of its own: sizes, texels, hit tests and coordinates
// are mapped into the rectangle, everything else is the texture's. A clip of a group lives as long as its group
// and holds the group while it is referenced; a standalone clip holds its texture and goes at its last release.
class TextureClip final : public ITexture {
public:
    // The group's clip over one of its textures; the name is the group's, "|" and the clip's.
    TextureClip(TextureGroup& group, ITexture& texture, const math3d::_Rect<float>& rect, std::string name);
    // A standalone clip with one reference for the caller; it takes a reference on the texture.
    static TextureClip* CreateStandalone(ITexture& texture, const math3d::_Rect<float>& rect);
    TextureClip(const TextureClip&) = delete;
    TextureClip& operator=(const TextureClip&) = delete;

    void Release() override;
    void AddRef() override;
    void GetSize(uint32_t* width, uint32_t* height) override;
    void GetDimension(uint32_t* width, uint32_t* height) override { GetSize(width, height); }
    void GetSurfaceSize(uint32_t* width, uint32_t* height) override { texture.GetSurfaceSize(width, height); }
    uint32_t GetBitsPerPixel() override { return texture.GetBitsPerPixel(); }
    image::PixelFormat GetFormat() override;
    uint32_t GetMipLevels() override { return texture.GetMipLevels(); }
    uint32_t GetProperty() override { return texture.GetProperty(); }
    bool IsValid() override { return texture.IsValid(); }
    uint32_t GetPixelColor(int32_t, int32_t) override { return 0; }
    // Level 0 of the whole texture, the pointer moved to the rectangle's first texel; on a block-compressed
    // texture the rectangle's first whole block.
    bool Lock(void** data, uint32_t* pitch, bool read, uint32_t level, uint32_t face,
              const math3d::_Rect<int32_t>* rect, uint32_t reserved) override;
    void Unlock(uint32_t level, uint32_t face) override { texture.Unlock(level, face); }
    bool ReadBack(void* target) override { return texture.ReadBack(target); }

    uint32_t GetFrameCount() override { return 0; }
    float GetDuration() override { return 0.0f; }
    void GetFrameByIndex(uint32_t, ITexture**, math3d::_Rect<float>*) override {}
    float GetFrameByTime(float, ITexture**, math3d::_Rect<float>*) override { return 0.0f; }
    void GetCurrentFrame(ITexture**, math3d::_Rect<float>*) override {}
    bool IsSingleTexture() override { return true; }
    void GetNextFrameByTime(float, ITexture**, math3d::_Rect<float>*) override {}

    uint32_t GetTextureType() override { return kTextureTypeClip; }
    const char* GetName() override { return name.c_str(); }
    void SetId(const char* text) override { id = text != nullptr ? text : ""; }
    const char* GetId() override { return id.c_str(); }
    void SetMark(uint32_t mark) override { texture.SetMark(mark); }

    void BuildAlphaMask() override { texture.BuildAlphaMask(); }
    bool HitTest(float u, float v) override;
    void GenerateMipmap() override {}
    void FillColor(uint32_t) override {}
    device::DeviceTexture* GetDeviceTexture() override { return texture.GetDeviceTexture(); }
    device::DeviceTexture* GetAlphaDeviceTexture() override { return texture.GetAlphaDeviceTexture(); }
    bool HasSeparateAlpha() override { return texture.HasSeparateAlpha(); }
    bool CopyFromTexture(ITexture*, int32_t, int32_t, int32_t, int32_t) override { return false; }
    bool QueryDeferred(uint32_t, uint32_t) override { return false; }

    bool Play() override { return false; }
    void Stop() override {}
    bool IsPlaying() override { return false; }
    void SetCurTime(float) override {}
    float GetCurTime() override { return 0.0f; }
    void SetSpeedRate(float) override {}
    float GetSpeedRate() override { return 1.0f; }
    void SetReverse(bool) override {}
    bool IsReverse() override { return false; }
    void SetRetain(bool value) override { retain = value; }
    bool IsRetain() override { return retain; }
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
    const math3d::_Rect<float>& GetUVRect() override { return rect; }
    void GetFrameUVTransform(math3d::_Matrix4<float>* transform) override;
    void TransformUV(float* u, float* v) override;

    ITexture* GetTexture() override { return &texture; }
    bool IsDeferred() override { return texture.IsDeferred(); }

    int32_t GetRefCount() const { return references.load(std::memory_order_acquire); }

private:
    TextureClip(ITexture& texture, const math3d::_Rect<float>& rect);
    ~TextureClip() override = default;
    friend class TextureGroup;

    std::atomic<int32_t> references{0};
    ITexture& texture;
    math3d::_Rect<float> rect;
    TextureGroup* group = nullptr;
    std::string name;
    std::string id;
    bool retain = false;
};

}  // namespace zubo::render
