#pragma once

#include <cstdint>

namespace zubo::render {

class ITexture;

// A named render target of the renderer's registry.
class IRenderTarget {
public:
    virtual ITexture* GetTexture() = 0;
    // Kept in the record of the target's texture.
    virtual void SetTextureRecordFlag(bool flag) = 0;
    // The colour (0xAARRGGBB) the target is cleared to.
    virtual void SetClearColor(uint32_t argb) = 0;
    virtual void SetViewport(float x, float y, float width, float height, float minDepth, float maxDepth) = 0;
    // Marks the target as a region of the back buffer.
    virtual void SetBackBufferViewport(bool on) = 0;
    // Whether the post-process pipeline runs on the target.
    virtual void SetNeedPostProcess(bool on) = 0;

protected:
    virtual ~IRenderTarget() = default;
};

}  // namespace zubo::render
