#include "engine/render/render_target_texture.h"

#include "engine/device/device_render_surface.h"
#include "engine/device/device_render_target.h"
#include "engine/device/device_texture.h"
#include "engine/device/zubo_device.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_target_mgr.h"
#include "engine/utils/i_xml_doc.h"

namespace zubo::render {

RenderTargetTexture::RenderTargetTexture(RenderTargetMgr& registry, uint8_t id, std::string name, ITexture* destination,
                                         ITexture* renderTexture, image::PixelFormat depthFormat, uint8_t cubeFace)
    : RenderTarget(registry, id, RenderTargetKind::Texture, std::move(name), depthFormat),
      renderTexture(renderTexture != nullptr ? renderTexture : destination),
      destination(destination),
      cubeFace(cubeFace) {
    this->renderTexture->AddRef();
    this->destination->AddRef();
}

RenderTargetTexture::~RenderTargetTexture() {
    ReleaseResources();
    renderTexture->Release();
    destination->Release();
}

// A depth surface that cannot be made leaves nothing to draw into: creation fails.
bool RenderTargetTexture::Create() {
    if (!colorSurfaces.empty()) {
        return true;
    }
    deviceTarget.Reset();
    device::ZuboDevice* device = registry.GetOwner().GetDevice();
    device::DeviceTexture* texture = renderTexture->GetDeviceTexture();
    if (device == nullptr || texture == nullptr) {
        RecomputeClearFlags();
        RefreshScissor();
        return true;
    }
    dirty = true;
    const unsigned face = texture->GetKind() == device::TextureKind::Cube ? cubeFace : 0;
    colorSurfaces.emplace_back(device->CreateRenderSurface(texture, 0, face));
    InitSurface(colorSurfaces.back());
    if (depthFormat.value == 0) {
        depthSurface.Reset();
    } else if (depthTexture == nullptr) {
        depthSurface = registry.CreateDepthSurface(colorSurfaces.front(), depthFormat);
        if (!depthSurface) {
            DropDeviceObjects();
            return false;
        }
    } else {
        TakeDepthTextureSurface();
    }
    RecomputeClearFlags();
    RefreshScissor();
    return true;
}

void RenderTargetTexture::EndRender() {
    if (destination != renderTexture) {
        CopyToTexture(destination);
    }
}

void RenderTargetTexture::UpdateSize() {
    const device::DeviceTexture* texture = renderTexture->GetDeviceTexture();
    width = texture != nullptr ? texture->GetWidth() : 0;
    height = texture != nullptr ? texture->GetHeight() : 0;
}

void RenderTargetTexture::DumpExtra(utils::IXmlDoc& record) {
    record.SetAttrString("", "rt_tex", renderTexture != nullptr ? renderTexture->GetName() : "");
    record.SetAttrString("", "dest_tex", destination != nullptr ? destination->GetName() : "");
}

}  // namespace zubo::render
