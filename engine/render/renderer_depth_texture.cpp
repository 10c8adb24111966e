/*
 * Keeps a second copy of a render target's depth so that the depth can be sampled through a
 * texture of its own. CopySceneDepth fills the copy and records which target it came from, and
 * GetSampledDepth then hands out the copy for that target and the target's own depth texture for
 * others. The copy is kept between calls and made again only when the source no longer matches it.
 */
#include "engine/device/device_texture.h"
#include "engine/device/zubo_device.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_depth_texture_step.h"
#include "engine/render/i_post_process_pipeline.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"

namespace zubo::render {

void Renderer::SetDepthTextureEnabled(bool enable) {
    if (depthTextureStep != nullptr) {
        depthTextureStep->SetEnabled(enable);
    }
}

bool Renderer::IsDepthTextureEnabled() { return depthTextureStep != nullptr && depthTextureStep->IsEnabled(); }

// CopySceneDepth uses this as its gate, so both the enabled step and the pipeline's scene depth
// texture are needed before anything is copied.
bool Renderer::SupportsSoftParticles() {
    return IsDepthTextureEnabled() && postProcess != nullptr && postProcess->GetSceneDepthTexture() != nullptr;
}

void Renderer::CopySceneDepth(RenderTarget* target) {
    // Cleared first so that each early return below leaves GetSampledDepth on the target's own
    // depth instead of an outdated copy.
    sceneDepthSource = nullptr;
    ITexture* depth = target != nullptr ? target->GetDepthTexture() : nullptr;
    device::DeviceTexture* source = depth != nullptr ? depth->GetDeviceTexture() : nullptr;
    device::ZuboDevice* device = owner.GetDevice();
    if (source == nullptr || device == nullptr || !SupportsSoftParticles()) {
        return;
    }
    // Made again when the target's depth changed size or format.
    device::DeviceTexture* copy = sceneDepthCopy != nullptr ? sceneDepthCopy->GetDeviceTexture() : nullptr;
    // For example, a 1280x720 copy fails the width test against a 1920x1080 source and is
    // replaced, while an equal size and format reuses it.
    if (copy == nullptr || copy->GetWidth() != source->GetWidth() || copy->GetHeight() != source->GetHeight() ||
        copy->GetFormat() != source->GetFormat()) {
        ReleaseSceneDepthCopy();
        sceneDepthCopy =
            CreateEmptyTexture("scene_depth_copy", static_cast<int32_t>(source->GetWidth()),
                               static_cast<int32_t>(source->GetHeight()), source->GetFormat().value, true, 1, 0, 0);
        copy = sceneDepthCopy != nullptr ? sceneDepthCopy->GetDeviceTexture() : nullptr;
        if (copy == nullptr) {
            return;
        }
    }
    device->CopyTargetToTexture(2, {}, copy, 0, 0, false);
    // Recorded only after the copy is issued, since this pointer is what makes GetSampledDepth
    // choose the copy.
    sceneDepthSource = target;
}

ITexture* Renderer::GetSampledDepth(const RenderTarget* target) const {
    // Without this test a null target would equal a cleared sceneDepthSource and be given the
    // copy.
    if (target == nullptr) {
        return nullptr;
    }
    return target == sceneDepthSource ? sceneDepthCopy : target->GetDepthTexture();
}

void Renderer::ReleaseSceneDepthCopy() {
    if (sceneDepthCopy != nullptr) {
        sceneDepthCopy->Release();
        sceneDepthCopy = nullptr;
    }
    // A source left set here would make GetSampledDepth return the null copy for that target.
    sceneDepthSource = nullptr;
}

}  // namespace zubo::render
