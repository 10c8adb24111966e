#pragma once

#include "engine/render/i_render_manager.h"

namespace zubo::render {

// The vertex buffer manager's frame passes and release as the renderer calls them.
class VertexBufferRenderManager final : public IRenderManager {
public:
    // Pools made from now on arrange their blocks as the renderer's start options say.
    void Start() override;
    void OnFrameStart() override;
    void FlushFrameData() override;
    void Shutdown() override;
};

// The per-instance chunks: emptied at the frame start, uploaded before the steps draw.
class InstanceDataRenderManager final : public IRenderManager {
public:
    void OnFrameStart() override;
    void FlushFrameData() override;
};

// The pooled instance infos: recycled at the frame start, released at shut-down.
class InstanceInfoRenderManager final : public IRenderManager {
public:
    void OnFrameStart() override;
    void Shutdown() override;
};

// The skin cache follows the device's frame number: its new records carry it, and records unused for
// six frames are dropped.
class GpuSkinCacheRenderManager final : public IRenderManager {
public:
    void OnFrameStart() override;
};

}  // namespace zubo::render
