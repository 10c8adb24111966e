#pragma once

namespace zubo::render {

// What the renderer calls of a render manager at the points of its frame, device loss and reset,
// and shut-down. A manager answers the calls it has work for; the rest stay empty.
class IRenderManager {
public:
    // Once the renderer's device is made, in its start order.
    virtual void Start() {}
    // Once per game update, before the world draws.
    virtual void Update() {}
    virtual void OnFrameStart() {}
    virtual void OnFrameEnd() {}
    // The frame's vertex and instance data go to the device before any step draws.
    virtual void FlushFrameData() {}
    // After the frame's steps.
    virtual void OnStepsDone() {}
    virtual void OnDeviceLost() {}
    virtual void OnDeviceReset() {}
    virtual void Shutdown() {}

protected:
    ~IRenderManager() = default;
};

// The managers the renderer drives, by role.
enum class RenderManagerRole {
    PostProcessPipeline,
    RenderTargets,
    TextDrawer,
    TextureManager,
    EffectManager,
    DepthBufferStep,
    SkyBoxStep,
    PrimitivesManager,
    VertexBufferManager,
    TechniqueExtensions,
    ShadowMapManager,
    PlanarMirrors,
    InstanceDataManager,
    InstanceInfoManager,
    GpuSkinCache,
    MaterialGroupManager,
    MaterialManager,
    TechniqueManager,
    TextureSizeCache,
    Count
};

}  // namespace zubo::render
