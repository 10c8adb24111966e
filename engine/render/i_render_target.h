#pragma once

namespace zubo::render {

class ITexture;

// A named render target of the renderer's registry.
class IRenderTarget {
public:
    virtual ITexture* GetTexture() = 0;
    // Kept in the record of the target's texture.
    virtual void SetTextureRecordFlag(bool flag) = 0;

protected:
    virtual ~IRenderTarget() = default;
};

}  // namespace zubo::render
