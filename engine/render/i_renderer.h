#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zubo::utils {
struct MemoryUsageEntry;
}

namespace zubo::common {
class AsyncData;
}

namespace zubo::render {

// The render mode as the game, the client and the renderer pass it.
struct RenderMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t backBufferWidth = 0;
    int32_t backBufferHeight = 0;
    int32_t colorDepth = 0;
    bool windowed = true;
    int32_t multisample = 0;
    bool verticalSync = false;
};

class IDeviceCallback {
public:
    virtual ~IDeviceCallback() = default;
    virtual void OnDeviceLost() = 0;
    virtual void OnDeviceRestored() = 0;
};

// A text the renderer draws on top of the frame; the game changes it every frame.
class ITextObject {
public:
    virtual void SetText(const char* text) = 0;
    virtual void SetColor(uint32_t color) = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void Release() = 0;

protected:
    ~ITextObject() = default;
};

// The renderer's default resource object, kept and released by the game.
class IRenderResource {
public:
    virtual void Release() = 0;

protected:
    ~IRenderResource() = default;
};

// A resource to create on the device before the load that needs it runs.
class IDeviceResource;

// The renderer ("IRenderer_1.49") as the game object and the frame loop drive it.
class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual bool Init(void* window, const RenderMode& mode) = 0;
    // 0 on success; otherwise the old mode stays.
    virtual int32_t SetRenderMode(const RenderMode& mode) = 0;
    virtual void StartAfterInit() = 0;
    virtual void StartBeforeInit() = 0;
    // True when the rendering context must be re-bound on the main thread every frame.
    virtual bool NeedsContextRebind() = 0;
    virtual bool CheckDevice() = 0;
    virtual int32_t SetFrameValue(int32_t value) = 0;
    virtual bool SetStage(uint32_t stage) = 0;
    virtual int32_t PostProcess() = 0;
    virtual void FlipFrameParity() = 0;
    // 0 when the device is lost.
    virtual int32_t FinishFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void Present() = 0;
    virtual void SetCaptureSeries(bool last) = 0;
    // White is 0xFFFFFFFF; the game passes 1 and 2 for the two trailing arguments.
    virtual ITextObject* CreateText(const char* text, uint32_t color, float x, float y, int32_t a, int32_t b) = 0;
    virtual IRenderResource* CreateDefaultResource() = 0;
    // Appends to the list of resources to create on the device.
    virtual void AddDeviceResources(IDeviceResource* const* resources, size_t count) = 0;
    // Queues a capture of the next frame into the file; the save request (an asynchronous task
    // of the renderer, pending until the file is written) is handed back through request.
    virtual void SaveScreenshot(const char* path, int32_t a, int32_t b, common::AsyncData** request) = 0;
    // Bytes the textures take.
    virtual uint64_t GetTextureMemoryUsed() = 0;
    // Appends the renderer's memory report.
    virtual void GetMemoryInfo(std::vector<utils::MemoryUsageEntry>& entries) = 0;
    // The scale of the reduced-resolution target the frame is drawn into; with rebuild the
    // target is made again at once. Logs "!!!!!!!!!!!! set redirect scale from %f to %f".
    virtual void SetRedirectScale(float scale, bool rebuild) = 0;
    // The device made at start-up: kDeviceD3D9 or kDeviceGL.
    virtual int32_t GetDeviceType() = 0;

    static constexpr int32_t kDeviceD3D9 = 0;
    static constexpr int32_t kDeviceGL = 2;
};

}  // namespace zubo::render
