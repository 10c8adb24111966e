#pragma once

#include <cstdint>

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
};

}  // namespace zubo::render
