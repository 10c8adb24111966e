#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math3d/color.h"
#include "engine/math3d/rect.h"
#include "engine/render/i_render_target.h"
#include "engine/render/render_viewport.h"
#include "engine/utils/ref_ptr.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::device {
class DeviceRenderSurface;
class DeviceRenderTarget;
}  // namespace zubo::device

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::render {

class RenderTargetMgr;

enum class RenderTargetKind : uint32_t { Texture = 0, Surface = 1, SwapChain = 2, BackBuffer = 3 };

inline constexpr uint8_t kBackBufferTargetId = 0xFF;

// Clear states within a frame.
inline constexpr uint8_t kNotCleared = 0;
inline constexpr uint8_t kClearRequested = 1;
inline constexpr uint8_t kCleared = 2;

// "TEXTURE", "SURFACE", "SWAPCHAIN", "BACKBUFFER" or "Unknown".
const char* RenderTargetKindName(uint32_t kind);

// A place the renderer draws into: the back buffer, a surface of its own or a texture, with an
// optional depth-stencil surface. The registry owns it.
class RenderTarget : public IRenderTarget {
public:
    using SurfaceRef = RefPtr<device::DeviceRenderSurface>;

    RenderTarget(RenderTargetMgr& registry, uint8_t id, RenderTargetKind kind, std::string name,
                 image::PixelFormat depthFormat);
    ~RenderTarget() override;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    ITexture* GetTexture() override { return nullptr; }
    void SetTextureRecordFlag(bool flag) override { textureRecordFlag = flag; }

    uint8_t GetId() const { return id; }
    RenderTargetKind GetKind() const { return kind; }
    const std::string& GetName() const { return name; }
    void SetClearColor(math3d::Color32 color) { clearColor = color; }
    void SetClearColor(uint32_t argb) override { clearColor = math3d::Color32(argb); }
    math3d::Color32 GetClearColor() const { return clearColor; }
    const Viewport& GetViewport() const { return viewport; }
    void SetViewport(const Viewport& value) { viewport = value; }
    // Pixel positions and sizes below 0 count as 0.
    void SetViewport(float x, float y, float width, float height, float minDepth, float maxDepth) override;
    void SetBackBufferViewport(bool on) override { backBufferViewport = on; }
    bool IsBackBufferViewport() const { return backBufferViewport; }
    void RequestClear() { clearState = kClearRequested; }
    uint8_t GetClearState() const { return clearState; }
    uint8_t GetClearFlags() const { return clearFlags; }
    void SetClearEnabled(bool enabled) { clearEnabled = enabled; }
    bool IsClearEnabled() const { return clearEnabled; }
    bool WasAppliedThisFrame() const { return appliedThisFrame; }
    bool IsDirty() const { return dirty; }
    void SetShadowMap(bool on) { shadowMap = on; }
    const std::vector<SurfaceRef>& GetSurfaces() const { return colorSurfaces; }
    const SurfaceRef& GetDepthSurface() const { return depthSurface; }
    image::PixelFormat GetDepthFormat() const { return depthFormat; }
    // The texture whose surface is the depth, or null.
    ITexture* GetDepthTexture() const { return depthTexture; }
    const RefPtr<device::DeviceRenderTarget>& GetDeviceTarget() const { return deviceTarget; }
    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }
    const math3d::_Rect<int>& GetScissorRect() const { return scissor; }

    // Depth sharing; none of them acts on the back buffer.
    virtual void SetDepthTexture(ITexture* texture);
    bool ShareDepth(uint8_t otherId);
    bool ReleaseDepth();
    // The kind's copy step after drawing.
    virtual void Resolve() {}

    bool Apply();
    virtual void EndRender();
    bool SetDepthSurface(const SurfaceRef& surface);
    virtual bool Create();
    void ReleaseResources();
    virtual void UpdateSize();

    // Not forced: once per frame and colour while enabled. Forced: always, in the target's colour.
    // A null colour or zero flags take the target's own.
    void Clear(bool force, const math3d::Color32* color, uint8_t flags);
    void BuildDeviceTarget();
    // The device makes a surface's own storage on Init.
    static void InitSurface(const SurfaceRef& surface);
    // The viewport covers the first surface.
    void InitViewport();
    void RefreshScissor();
    // Copies the target into the texture when it is the device's current target.
    void CopyToTexture(ITexture* texture);
    void BeginFrame();
    // The target's own post-process chain, registered under a name of its own while on.
    void SetNeedPostProcess(bool on) override;
    bool NeedPostProcess() const { return needPostProcess; }
    const std::string& GetPipelineName() const { return pipelineName; }
    // A copy of the target while it is the device's current one; null otherwise or when no texture
    // can be made.
    ITexture* GetCopyTexture();
    // Bytes of the colour surfaces and the depth surface.
    uint64_t GetMemorySize() const;
    // Appends one "RenderTarget" record to the report node.
    void Dump(utils::IXmlDoc& report);

protected:
    // What a kind adds to its record.
    virtual void DumpExtra(utils::IXmlDoc&) {}

    void DropDeviceObjects();
    void RecomputeClearFlags();
    void ReleaseDepthTexture();
    // Makes the depth surface of a depth texture's first level.
    bool TakeDepthTextureSurface();

    RenderTargetMgr& registry;
    const uint8_t id;
    const RenderTargetKind kind;
    Viewport viewport;
    uint8_t clearState = kNotCleared;
    uint8_t clearFlags = 0;
    bool clearEnabled = false;
    bool appliedThisFrame = false;
    bool dirty = true;
    bool shadowMap = false;
    bool textureRecordFlag = false;
    bool backBufferViewport = false;
    math3d::_Rect<int> scissor;
    math3d::Color32 clearColor;
    std::string name;
    RefPtr<device::DeviceRenderTarget> deviceTarget;
    std::vector<SurfaceRef> colorSurfaces;
    SurfaceRef depthSurface;
    ITexture* depthTexture = nullptr;
    image::PixelFormat depthFormat;
    uint32_t width = 0;
    uint32_t height = 0;
    ITexture* copyTexture = nullptr;
    bool needPostProcess = false;
    std::string pipelineName;
};

}  // namespace zubo::render
