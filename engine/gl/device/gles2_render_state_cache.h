#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/device/device_records.h"
#include "engine/math3d/rect.h"

namespace zubo::fx {
class States;
}

namespace zubo::device {

// Pending render states grouped by the GL call that consumes them, and what was last sent to GL.
// A flush sends only the groups whose inputs changed; rectangles are in the engine's top-left
// convention and are flipped to GL's bottom-left origin against the target height.
class GLES2RenderStateCache {
public:
    GLES2RenderStateCache();
    ~GLES2RenderStateCache();

    // False for an index the device does not know.
    bool Set(unsigned state, uint32_t value);
    // Everything is sent again by the next flush.
    void Invalidate();

    void SetScissorRect(const math3d::_Rect<int>& rect) { pendingScissor = rect; }
    void SetViewport(const Viewport& viewport) { pendingViewport = viewport; }
    const Viewport& GetViewport() const { return pendingViewport; }
    // A new target: scissor and viewport cover it and are sent again.
    void CoverTarget(int width, int height);
    // The viewport GL already has, after a back-buffer resize.
    void SetAppliedViewport(const Viewport& viewport) { appliedViewport = viewport; }

    // Everything, in the order the groups depend on each other.
    void Flush(int targetWidth, int targetHeight);
    // The groups a clear honours.
    void FlushScissorAndViewport(int targetWidth, int targetHeight);
    void FlushWriteMasks();
    // A clear covers the viewport and, with the scissor test on, the scissor rectangle too, as the
    // engine's devices clear; GL's clear ignores the viewport. Bounds it (after the flush) when that
    // area is less than the whole target; EndBoundedClear gives GL back the applied scissor.
    bool BeginBoundedClear(int targetWidth, int targetHeight);
    void EndBoundedClear(int targetHeight);
    // Whether the blend enable GL last received is on.
    bool IsBlendApplied() const { return appliedSingles[kBlendEnable].value_or(0) != 0; }

private:
    enum Block : unsigned {
        kDepthBias,
        kStencilEnable,
        kStencilFunc,
        kStencilOp,
        kStencilMask,
        kBlendEquation,
        kBlendFunc,
        kCull,
        kBlockCount
    };
    enum Single : unsigned {
        kDepthTest,
        kDepthFunc,
        kDepthWrite,
        kBlendEnable,
        kBlendColor,
        kScissorTest,
        kColorMask,
        kFillMode,
        kSingleCount
    };

    // Stores the block's key as applied; false when it equals what was applied.
    bool BlockChanged(Block block);
    // Stores the single value as applied; false when it equals what was applied.
    bool SingleChanged(Single single);
    uint32_t Read(Block block, unsigned state, uint32_t fallback) const;

    void FlushDepth();
    void FlushStencil();
    void FlushBlend();
    void FlushRaster();

    std::array<std::unique_ptr<fx::States>, kBlockCount> blocks;
    std::array<uint32_t, kSingleCount> singles{};
    // Empty marks an entry that must be sent.
    std::array<std::optional<uint64_t>, kBlockCount> appliedKeys;
    std::array<std::optional<uint32_t>, kSingleCount> appliedSingles;
    math3d::_Rect<int> pendingScissor;
    std::optional<math3d::_Rect<int>> appliedScissor;
    // Whether the clear being bounded sent GL a scissor of its own.
    bool boundedScissorSent = false;
    Viewport pendingViewport;
    std::optional<Viewport> appliedViewport;
};

}  // namespace zubo::device
