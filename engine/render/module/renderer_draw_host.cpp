/*
 * Answers the render methods' questions about the running frame by forwarding to the renderer, the
 * device and a few singletons. Install copies two options, takes the default textures and makes
 * this object the global host; Uninstall, which the destructor also runs, undoes the installation
 * and releases the textures. The environment and view getters refill a member and return a
 * reference to it, so a later call overwrites what an earlier caller still holds.
 */
#include "engine/render/module/renderer_draw_host.h"

#include <algorithm>

#include "engine/device/zubo_device.h"
#include "engine/material/render_effect.h"
#include "engine/render/i_post_process_pipeline.h"
#include "engine/render/i_scene_context.h"
#include "engine/material/technique_mgr.h"
#include "engine/render/d3d_device.h"
#include "engine/render/fog/fog_of_war_mgr.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_options.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/texture/texture_mgr.h"

namespace zubo::render {

RendererDrawHost::RendererDrawHost(Renderer& renderer, TextureMgr& textures) : renderer(renderer), textures(textures) {}

RendererDrawHost::~RendererDrawHost() { Uninstall(); }

void RendererDrawHost::Install() {
    const RenderOptions& options = GetRenderOptions();
    // Both options are copied, so a change made to them later takes effect here only after another
    // Install.
    linearDepth = options.linearDepth.value;
    // A negative limit becomes 0 before the cast; -1 would otherwise turn into 4294967295.
    maxPointLights = static_cast<uint32_t>(std::max(options.maxPointLight.value, 0));
    for (size_t i = 0; i < kDefaults.size(); ++i) {
        // A filled slot is kept, so repeated installs still match the single Release per slot in
        // Uninstall. A slot that stayed null is asked for again.
        if (defaults[i] == nullptr) {
            defaults[i] = textures.GetDefaultTexture(kDefaults[i][0], kDefaults[i][1]);
        }
    }
    IDrawHost::Install(this);
}

void RendererDrawHost::Uninstall() {
    // If another host has been installed since, it stays in place.
    if (IDrawHost::Get() == this) {
        IDrawHost::Install(nullptr);
    }
    for (ITexture*& texture : defaults) {
        if (texture != nullptr) {
            texture->Release();
            // Clearing the slot keeps a second call, such as the destructor's after an explicit
            // Uninstall, from releasing the texture twice.
            texture = nullptr;
        }
    }
}

device::ZuboDevice& RendererDrawHost::GetDevice() { return *device::ZuboDevice::GetInstance(); }

ICameraBase* RendererDrawHost::GetCurrentCamera() { return renderer.GetCurrentCamera(); }

ISceneContext* RendererDrawHost::GetCurrentSceneContext() { return renderer.GetCurrentSceneContext(); }

const SceneFrameValues* RendererDrawHost::GetSceneValues(const ISceneContext* context) {
    return context != nullptr ? context->GetFrameValues() : nullptr;
}

const ShadowLightValues* RendererDrawHost::GetShadowLight() {
    const ISceneContext* context = renderer.GetCurrentSceneContext();
    return context != nullptr ? context->GetShadowLightValues() : nullptr;
}

bool RendererDrawHost::PackLights(const std::vector<ILightBase*>& lights, uint32_t count, PackedLights* out) {
    return lightSet.Pack(lights, count, out);
}

void RendererDrawHost::CountDrawCall() { renderer.CountGeometryDraw(); }

const EnvironmentValues& RendererDrawHost::GetEnvironment() {
    environment.fogOfWar = FogOfWarMgr::Instance().GetFogTexture();
    const std::array<float, 3>* sun = renderer.GetSunLightDirection();
    environment.hasSunLight = sun != nullptr;
    if (sun != nullptr) {
        // Without a sun the previous direction stays in the struct, so readers must check
        // hasSunLight first.
        environment.sunLightDirection = *sun;
    }
    return environment;
}

const ViewValues& RendererDrawHost::GetViewValues() {
    const RenderMode* mode = D3DDevice::Instance().GetMode();
    view.screenWidth = static_cast<float>(mode->backBufferWidth);
    view.screenHeight = static_cast<float>(mode->backBufferHeight);
    view.targetWidth = view.screenWidth;
    view.targetHeight = view.screenHeight;
    const RenderTarget* target = renderer.GetCurrentTarget();
    view.targetDepthTexture = renderer.GetSampledDepth(target);
    IPostProcessPipeline* pipeline = renderer.GetPostProcessPipeline();
    view.sceneDepth = pipeline != nullptr ? pipeline->GetSceneDepthTexture() : nullptr;
    return view;
}

double RendererDrawHost::GetTime() { return renderer.GetFrameTime(); }

ITexture* RendererDrawHost::GetScreenOpaqueMap() { return renderer.GetActiveScreenOpaqueMap(); }

int32_t RendererDrawHost::GetShaderDebugMode() { return static_cast<int32_t>(renderer.GetDebugMode()); }

bool RendererDrawHost::GetForceFlush() { return renderer.GetFlushTransparentDrawCall(); }

bool RendererDrawHost::IsGLDepth() { return renderer.GetDeviceType() == IRenderer::kDeviceGL; }

ITexture* RendererDrawHost::GetDefaultTexture(uint32_t value, uint32_t kind) {
    // The index in kDefaults is also the index in defaults: value 255 with kind 1 matches the
    // third pair and returns defaults[2]. A listed pair also gives null before Install and after
    // Uninstall. No reference is added for the caller; the host keeps its own until Uninstall.
    for (size_t i = 0; i < kDefaults.size(); ++i) {
        if (kDefaults[i][0] == value && kDefaults[i][1] == kind) {
            return defaults[i];
        }
    }
    return nullptr;
}

bool RendererDrawHost::EvaluateUniformExpressions(Effect& effect, MaterialParamSet& set) {
    return effect.UpdateUniformExpressions(set);
}

ITechnique* RendererDrawHost::GetDebugTechnique(uint32_t debugKind) {
    return TechniqueMgr::Instance().GetDebugTechnique(static_cast<int32_t>(debugKind));
}

ITexture* RendererDrawHost::GetMipmapDebugTexture() { return TechniqueMgr::Instance().GetMipmapDebugTexture(); }

}  // namespace zubo::render
