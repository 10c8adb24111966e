#pragma once

#include <cstdint>
#include <memory>

#include "engine/device/device_texture.h"
#include "engine/gl/gl_interface.h"

namespace zubo::fx {
class States;
}

namespace zubo::dyntex {
class DynamicTextureGLPBO;
}

namespace zubo::device {

class GLES2Device;

// A 2D, volume, cube or 2D-array GL texture. GL keeps sampler parameters in the texture, so binding
// compares the sampler block with what the texture has and sends only what changed.
class GLESTexture : public DeviceTexture {
public:
    GLESTexture(GLES2Device& device, TextureKind kind, uint32_t width, uint32_t height, uint32_t depth,
                uint32_t mipLevels, image::PixelFormat format, bool renderable);
    ~GLESTexture() override;

    void Init(std::shared_ptr<image::Pyramid> levels) override;
    void Update(unsigned level, unsigned x, unsigned y, unsigned z, std::shared_ptr<image::SurfaceData> plane,
                std::shared_ptr<image::VolumeData> volume, bool flag) override;
    void GetPixelsData(void* destination) override;
    std::shared_ptr<dyntex::IDynamicTexture> GetDynamicTexture() override { return nullptr; }
    // True when it bound the texture itself; false when nothing changed.
    virtual bool BindSampler(const fx::States* block, unsigned unit);

    gl::GLuint GetName() const { return name; }
    gl::GLenum GetTarget() const { return target; }
    gl::GLenum GetGLFormat() const { return glFormat; }
    gl::GLenum GetGLType() const { return glType; }
    void SetCompareMode(bool on) { compareWanted = on; }
    const fx::States* GetSamplerStates() const { return samplerStates.get(); }

    // Levels of a texture of that size: 1, or the full chain when mipmapped.
    static uint32_t LevelCount(uint32_t width, uint32_t height, uint32_t depth, bool mipmapped);
    // From a row pitch, data address and slice pitch: 8, 4, 2 or 1.
    static int UnpackAlignment(uintptr_t bits);
    // 3 full, 2 with 2D mipmaps, 1 limited 2D, 0 none: the driver's non-power-of-two support.
    static int NonPowerOfTwoLevel();
    // Fills the GL values of a format; false (logged) when the texture cannot have it.
    static bool SelectFormat(image::PixelFormat* format, bool renderable, gl::GLenum* internalFormat,
                             gl::GLenum* sizedFormat, gl::GLenum* glFormat, gl::GLenum* glType, bool* compressed);

protected:
    // The upload of every level; false leaves the texture to be deleted.
    bool UploadLevels(const image::Pyramid* levels);
    void BindOnUnitZero();
    void FlushWhenOffOwner();
    void ApplySamplerParameters();

    GLES2Device& device;
    gl::GLuint name = 0;
    std::unique_ptr<fx::States> samplerStates;
    uint64_t appliedSamplerKey = ~0ull;
    gl::GLenum target = 0;
    gl::GLenum internalFormat = 0;
    gl::GLenum sizedInternalFormat = 0;
    gl::GLenum glFormat = 0;
    gl::GLenum glType = 0;
    bool compressed = false;
    bool compareWanted = false;
    bool compareApplied = false;
};

// A texture whose picture a dynamic-texture provider streams; its GL name may change every frame and
// belongs to the provider.
class GLESDynamicTexture : public GLESTexture {
public:
    GLESDynamicTexture(GLES2Device& device, std::shared_ptr<dyntex::DynamicTextureGLPBO> provider, uint32_t width,
                       uint32_t height, image::PixelFormat format);
    ~GLESDynamicTexture() override;

    std::shared_ptr<dyntex::IDynamicTexture> GetDynamicTexture() override;
    bool BindSampler(const fx::States* block, unsigned unit) override;

private:
    std::shared_ptr<dyntex::DynamicTextureGLPBO> provider;
};

}  // namespace zubo::device
