#include "engine/render/i_depth_texture_step.h"
#include "engine/render/renderer.h"

namespace zubo::render {

void Renderer::SetDepthTextureEnabled(bool enable) {
    if (depthTextureStep != nullptr) {
        depthTextureStep->SetEnabled(enable);
    }
}

bool Renderer::IsDepthTextureEnabled() { return depthTextureStep != nullptr && depthTextureStep->IsEnabled(); }

}  // namespace zubo::render
