#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/i_depth_texture_step.h"
#include "engine/render/i_render_manager.h"
#include "engine/render/render_step.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::render {

class ITexture;

// The scene depth texture, the size of the back buffer in a depth format, that post-processing and
// effects sample, and the copies made for them at other scales.
class DepthBufferStep final : public RenderStep, public IRenderManager, public IDepthTextureStep {
public:
    // The depth formats by the device's adapter kind.
    static constexpr uint64_t kDirect3DDepthFormat = 0x1401;
    static constexpr uint64_t kOpenGLDepthFormat = 0x0000000200880300;

    static DepthBufferStep& Instance();
    DepthBufferStep() = default;
    ~DepthBufferStep() override;
    DepthBufferStep(const DepthBufferStep&) = delete;
    DepthBufferStep& operator=(const DepthBufferStep&) = delete;

    // Kind 1 takes the Direct3D format, kinds 4 to 8 the OpenGL one, any other none.
    static image::PixelFormat DepthFormatFor(uint32_t adapterKind);

    // False when the device makes no depth textures; otherwise picks the format and makes the main
    // texture, false (logged) when that fails.
    bool Init();
    // True at once when made already.
    bool Create();
    // Scale 1.0 is the main texture; any other scale a texture of the main size times that scale, made
    // on first use and shared from then on. Null when none can be made.
    ITexture* GetDepthTexture(float scale);
    // Every texture released; the next Create makes the main one again.
    void Release();
    // Disabled before creation, creation makes nothing and still succeeds.
    void SetEnabled(bool on) override { enabled = on; }
    bool IsEnabled() const override { return enabled; }

    bool IsCreated() const { return created; }
    bool IsSupported() const { return supported; }
    image::PixelFormat GetFormat() const { return format; }
    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }

    // Its work is done through direct calls: the frame's hooks draw nothing.
    void Render(D3DDevice&) override {}
    // A device without depth textures leaves it unsupported.
    void Start() override { Init(); }
    void OnDeviceLost() override { Release(); }
    void OnDeviceReset() override { Create(); }
    void Shutdown() override { Release(); }

private:
    ITexture* MakeTexture(uint32_t textureWidth, uint32_t textureHeight);

    ITexture* main = nullptr;
    std::vector<std::pair<float, ITexture*>> scaled;
    uint32_t width = 0;
    uint32_t height = 0;
    image::PixelFormat format;
    bool created = false;
    bool enabled = true;
    bool supported = false;
};

}  // namespace zubo::render
