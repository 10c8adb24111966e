#pragma once

#include "engine/render/interface/i_render_operation.h"

namespace zubo::render {

// The operations apply to the process's current device; without one they do nothing.

class ClearRenderTargetOp : public IRenderOperation {
public:
    uint32_t flags = 0;
    uint32_t color = 0;
    float depth = 0.0f;
    uint32_t stencil = 0;

    uint32_t GetKind() const override { return kClearRenderTargetOp; }
    void Apply() override;
    void Reset() override;
    void SetDepthClear(bool enable, float clearDepth);
};

class ScissorOp : public IRenderOperation {
public:
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    uint32_t GetKind() const override { return kScissorOp; }
    void Apply() override;
    void Reset() override;
};

class ViewportOp : public IRenderOperation {
public:
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    float minDepth = 0.0f;
    float maxDepth = 0.0f;

    uint32_t GetKind() const override { return kViewportOp; }
    void Apply() override;
    void Reset() override;
};

}  // namespace zubo::render
