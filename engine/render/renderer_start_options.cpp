#include "engine/render/i_renderer_textures.h"
#include "engine/render/i_shadow_map.h"
#include "engine/render/render_options.h"
#include "engine/render/renderer.h"

namespace zubo::render {

void Renderer::ApplyStartOptions() {
    const RenderOptions& options = GetRenderOptions();
    if (textures != nullptr) {
        textures->OnDeviceCreated();
        if (!options.textureSuffix.value.empty()) {
            textures->SetSuffix(options.textureSuffix.value.c_str());
        }
        if (!options.withoutMakeMipmapFolder.value.empty()) {
            textures->SetNoMipmapFolder(options.withoutMakeMipmapFolder.value.c_str());
        }
        if (!options.textureAppendix.value.empty()) {
            textures->SetAppendix(options.textureAppendix.value.c_str());
        }
        textures->SetUseAstc(options.useAstcTexture.value && IsAstcSupported());
    }
    if (IShadowMapMgr* shadows = GetShadowMapMgr()) {
        shadows->Start(options.enableShadowMap.value, options.enableDepthShadow.value, options.enableEsm.value);
    }
}

}  // namespace zubo::render
