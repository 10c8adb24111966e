#pragma once

#include "engine/render/render_target.h"

namespace zubo::render {

// Draws into a texture (or one face of a cube texture); a separate render texture, such as a
// multisampled one, is copied into the destination after drawing.
class RenderTargetTexture : public RenderTarget {
public:
    RenderTargetTexture(RenderTargetMgr& registry, uint8_t id, std::string name, ITexture* destination,
                        ITexture* renderTexture, image::PixelFormat depthFormat, uint8_t cubeFace);
    ~RenderTargetTexture() override;

    ITexture* GetTexture() override { return destination; }
    bool Create() override;
    void EndRender() override;
    void UpdateSize() override;

protected:
    void DumpExtra(utils::IXmlDoc& record) override;

private:
    ITexture* renderTexture;
    ITexture* destination;
    uint8_t cubeFace;
};

}  // namespace zubo::render
