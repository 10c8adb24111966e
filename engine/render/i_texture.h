#pragma once

#include <cstdint>

namespace zubo::device {
class DeviceTexture;
}

namespace zubo::image {
struct PixelFormat;
}

namespace zubo::math3d {
template <typename T>
struct _Rect;
template <typename T>
class _Matrix4;
}  // namespace zubo::math3d

namespace zubo::render {

// Type numbers a texture reports.
enum TextureType : uint32_t {
    kTextureTypeUnknown = 0,
    kTextureTypeNormal = 1,
    kTextureTypeCube = 2,
    kTextureTypeSprite = 3,
    kTextureTypeClip = 4,
    kTextureTypeVolume = 5,
    kTextureTypeLut = 6,
    kTextureTypeLost = 7,
    kTextureTypeNull = 8,
};

// A counted texture resource, as the renderer, materials, effects, the UI and the scripts hold it.
// Sprite sheets answer the frame and playback operations; every other kind is one still frame.
class ITexture {
public:
    // Lifetime and identity.
    virtual void Release() = 0;
    // Logical size.
    virtual void GetSize(uint32_t* width, uint32_t* height) = 0;
    virtual void GetDimension(uint32_t* width, uint32_t* height) = 0;
    // Size allocated on the device.
    virtual void GetSurfaceSize(uint32_t* width, uint32_t* height) = 0;
    virtual uint32_t GetBitsPerPixel() = 0;
    virtual image::PixelFormat GetFormat() = 0;
    virtual uint32_t GetMipLevels() = 0;
    // A word no kind sets yet.
    virtual uint32_t GetProperty() = 0;
    virtual bool IsValid() = 0;
    // The A8R8G8B8 texel of the source image at column x, row y; 0 outside it.
    virtual uint32_t GetPixelColor(int32_t x, int32_t y) = 0;
    // Hands out a CPU surface of one level (or of the rectangle); with read set it holds the current
    // texels or the lock fails. One lock at a time, paired with Unlock.
    virtual bool Lock(void** data, uint32_t* pitch, bool read, uint32_t level, uint32_t face,
                      const math3d::_Rect<int32_t>* rect, uint32_t reserved) = 0;
    virtual void Unlock(uint32_t level, uint32_t face) = 0;
    // Copies level 0 of the device texture into target.
    virtual bool ReadBack(void* target) = 0;

    // Frames.
    virtual uint32_t GetFrameCount() = 0;
    virtual float GetDuration() = 0;
    virtual void GetFrameByIndex(uint32_t index, ITexture** texture, math3d::_Rect<float>* uvRect) = 0;
    // Returns the blend weight towards the next frame.
    virtual float GetFrameByTime(float time, ITexture** texture, math3d::_Rect<float>* uvRect) = 0;
    virtual void GetCurrentFrame(ITexture** texture, math3d::_Rect<float>* uvRect) = 0;
    virtual bool IsSingleTexture() = 0;
    virtual void GetNextFrameByTime(float time, ITexture** texture, math3d::_Rect<float>* uvRect) = 0;

    // Identity.
    virtual uint32_t GetTextureType() = 0;
    // The path it was made from, or its generated name.
    virtual const char* GetName() = 0;
    virtual void SetId(const char* id) = 0;
    virtual const char* GetId() = 0;
    virtual void AddRef() = 0;
    virtual void SetMark(uint32_t mark) = 0;

    // Picking and pixels.
    virtual void BuildAlphaMask() = 0;
    // False only where the alpha mask marks a transparent texel; v counts from the bottom row.
    virtual bool HitTest(float u, float v) = 0;
    virtual void GenerateMipmap() = 0;
    virtual void FillColor(uint32_t color) = 0;
    // The device's texture, null until it is made.
    virtual device::DeviceTexture* GetDeviceTexture() = 0;
    virtual device::DeviceTexture* GetAlphaDeviceTexture() = 0;
    virtual bool HasSeparateAlpha() = 0;
    virtual bool CopyFromTexture(ITexture* source, int32_t a, int32_t b, int32_t c, int32_t d) = 0;
    virtual bool QueryDeferred(uint32_t a, uint32_t b) = 0;

    // Playback.
    virtual bool Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual void SetCurTime(float time) = 0;
    virtual float GetCurTime() = 0;
    virtual void SetSpeedRate(float rate) = 0;
    virtual float GetSpeedRate() = 0;
    virtual void SetReverse(bool reverse) = 0;
    virtual bool IsReverse() = 0;
    virtual void SetRetain(bool retain) = 0;
    virtual bool IsRetain() = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual bool IsLoop() = 0;
    virtual float GetTimeLength() = 0;
    virtual bool IsAtEnd() = 0;
    virtual bool IsJustEnded() = 0;
    virtual void AcknowledgeEnd() = 0;
    virtual void SetCurFrame(uint32_t index) = 0;
    virtual uint32_t GetCurFrame() = 0;
    virtual uint32_t GetFrameAtTime(float time) = 0;
    virtual bool GetUserFlag() = 0;
    virtual void SetUserFlag(bool flag) = 0;
    // The used rectangle (left, top, right, bottom) in texture coordinates.
    virtual const math3d::_Rect<float>& GetUVRect() = 0;
    virtual void GetFrameUVTransform(math3d::_Matrix4<float>* transform) = 0;
    virtual void TransformUV(float* u, float* v) = 0;

    // Conversion.
    // The texture that holds the texels: itself for every kind but clips.
    virtual ITexture* GetTexture() = 0;
    virtual bool IsDeferred() = 0;

protected:
    virtual ~ITexture() = default;
};

}  // namespace zubo::render
