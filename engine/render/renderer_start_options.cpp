/*
 * Carries the start options into the renderer's globals, its texture service, the post-process
 * pipeline and the shadow maps. The globals are set first, then the texture service is told of the
 * device and given its settings. The pipeline's choices are stored in pipelineStart before they
 * are applied, so they survive when no pipeline exists yet.
 */
#include "engine/render/i_post_process_pipeline.h"
#include "engine/render/i_renderer_textures.h"
#include "engine/render/i_shadow_map.h"
#include "engine/render/render_options.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_globals.h"

namespace zubo::render {
namespace {

// Starts from the defaults of RendererGlobals and copies the options over them; a
// vertexPoolIncStep of 0 or less leaves the default step standing.
RendererGlobals GlobalsOf(const RenderOptions& options) {
    RendererGlobals globals;
    globals.dynamicBatching = options.dynamicDPBatching.value;
    globals.classifiedVertexPool = options.useClassifiedVertexPool.value;
    // A step that grows nothing would make every segment full at once.
    if (options.vertexPoolIncStep.value > 0) {
        globals.vertexPoolIncStep = options.vertexPoolIncStep.value;
    }
    globals.textureLod = options.textureLod.value;
    globals.textureBudget = options.useTextureBudget.value;
    globals.effectTextureBudget = options.useEffectTextureBudget.value;
    globals.terrainTextureBudget = options.useTerrainTextureBudget.value;
    globals.oneLightOptimize = options.oneLightOptimize.value;
    return globals;
}

}  // namespace

void Renderer::ApplyStartOptions(const RenderMode& mode) {
    const RenderOptions& options = GetRenderOptions();
    SetRendererGlobals(GlobalsOf(options));
    if (textures != nullptr) {
        textures->OnDeviceCreated();
        // An empty option is not passed on, so it leaves the texture service's own setting
        // untouched; the same goes for the two that follow.
        if (!options.textureSuffix.value.empty()) {
            textures->SetSuffix(options.textureSuffix.value.c_str());
        }
        if (!options.withoutMakeMipmapFolder.value.empty()) {
            textures->SetNoMipmapFolder(options.withoutMakeMipmapFolder.value.c_str());
        }
        if (!options.textureAppendix.value.empty()) {
            textures->SetAppendix(options.textureAppendix.value.c_str());
        }
        // Needs both the option and support for the format; either one missing switches it off
        // explicitly.
        textures->SetUseAstc(options.useAstcTexture.value && IsAstcSupported());
    }
    pipelineStart.blendBuffer = options.enableBlendBuffer.value;
    pipelineStart.forcedRedirect = options.redirectBackbuffer.value;
    // Only the OpenGL device resolves a multisampled redirect; it then redirects whatever the option says.
    if (mode.multisample > 0 && GetDeviceType() == kDeviceGL) {
        // A mode with multisample 4 on OpenGL gives a sample count of 4 and a redirect even with
        // redirectBackbuffer off. On another device the count is not touched here.
        pipelineStart.sampleCount = static_cast<uint32_t>(mode.multisample);
        pipelineStart.forcedRedirect = true;
    }
    // Must be set before the call below, which returns at once while the options are undecided.
    pipelineOptionsDecided = true;
    ApplyPipelineStartOptions();
    if (IShadowMapMgr* shadows = GetShadowMapMgr()) {
        shadows->Start(options.enableShadowMap.value, options.enableDepthShadow.value, options.enableEsm.value);
    }
}

// Does nothing until both the pipeline and the decided options exist, so it can be called from
// whichever side is ready last. Repeating it hands over the same values again.
void Renderer::ApplyPipelineStartOptions() {
    if (postProcess == nullptr || !pipelineOptionsDecided) {
        return;
    }
    postProcess->SetBlendBuffer(pipelineStart.blendBuffer);
    postProcess->SetForcedRedirect(pipelineStart.forcedRedirect);
    // A count of 0 means none was chosen, and the pipeline keeps its own.
    if (pipelineStart.sampleCount > 0) {
        postProcess->SetSampleCount(pipelineStart.sampleCount);
    }
}

}  // namespace zubo::render
