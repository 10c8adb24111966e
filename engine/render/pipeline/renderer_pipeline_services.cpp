/*
 * Answers the post-process pipeline's requests by passing them to the renderer, the device owner,
 * the target manager and the depth step. The device is asked for anew on each call that needs it;
 * while there is none, the facts are defaults and quads and boxes are not drawn. Quad and box
 * drawing share one drawer, made at first use and kept from then on.
 */
#include "engine/render/pipeline/renderer_pipeline_services.h"

#include "engine/device/device_caps.h"
#include "engine/device/zubo_device.h"
#include "engine/material/i_draw_host.h"
#include "engine/material/material_instance.h"
#include "engine/material/material_values.h"
#include "engine/render/pipeline/effect_quad_drawer.h"
#include "engine/render/d3d_device.h"
#include "engine/render/ext/depth_buffer_step.h"
#include "engine/render/ext/ext_params.h"
#include "engine/render/i_material.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/i_weather_step.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

namespace {

// The renderer's default effect, as the copy stages ask for it.
constexpr int32_t kDefaultEffectKind = 1;
// Handed with the kind above to CreateSimpleTechnique when no effect is named.
constexpr int32_t kDefaultEffectVariant = 2;
// The technique looked for in an effect file that is named without "::".
constexpr const char* kEffectTechnique = "TShader";

}  // namespace

// All four are kept by reference and must outlive this object.
RendererPipelineServices::RendererPipelineServices(Renderer& renderer, D3DDevice& owner, RenderTargetMgr& targets,
                                                   DepthBufferStep& depth)
    : renderer(renderer), owner(owner), targets(targets), depth(depth) {}

// Defaulted here, where EffectQuadDrawer is a complete type and the owned drawer can be deleted.
RendererPipelineServices::~RendererPipelineServices() = default;

// Without a device the caller gets the defaults of PipelineDeviceFacts, not an error.
PipelineDeviceFacts RendererPipelineServices::DeviceFacts() {
    PipelineDeviceFacts facts;
    device::ZuboDevice* device = owner.GetDevice();
    if (device == nullptr) {
        return facts;
    }
    const device::DeviceCaps& caps = device->GetCaps();
    // Every device type other than Direct3D 9 is treated as OpenGL here, and the half-pixel
    // offset, texture origin and multisample facts below follow from it.
    const bool openGL = owner.GetDeviceType() != device::kDeviceTypeD3D9;
    facts.formats.defaultTarget = device->GetDefaultColorFormat(true);
    facts.formats.floatTargets = caps.FurtherFlag(device::kCapFloatTextures);
    facts.depthTextures = caps.FurtherFlag(device::kCapDepthTextures);
    facts.halfPixelOffset = !openGL;
    facts.textureOriginBottom = openGL;
    facts.multisampleRedirect = openGL;
    facts.maxSamples = caps.maxSamples;
    // A reported limit of 0 is taken as unknown and leaves the default in place.
    if (caps.maxTextureSize != 0) {
        facts.maxTargetSize = caps.maxTextureSize;
    }
    return facts;
}

// A mode must be set, as it is read unconditionally. Each side falls back by itself: a
// backBufferWidth of 0 with a width of 1280 gives 1280, whatever the height does.
void RendererPipelineServices::GetBackBufferSize(uint32_t& width, uint32_t& height) {
    const RenderMode* mode = owner.GetMode();
    width = static_cast<uint32_t>(mode->backBufferWidth != 0 ? mode->backBufferWidth : mode->width);
    height = static_cast<uint32_t>(mode->backBufferHeight != 0 ? mode->backBufferHeight : mode->height);
}

float RendererPipelineServices::GetRedirectScale() { return renderer.GetRedirectScale(); }

ITexture* RendererPipelineServices::CreateTargetTexture(const std::string& name, uint32_t width, uint32_t height,
                                                        image::PixelFormat format) {
    ITargetTextureFactory* factory = targets.GetTextureFactory();
    // Null both when there is no factory and when the factory makes nothing; the id is set only on
    // a real texture.
    ITexture* texture = factory != nullptr ? factory->CreateEmptyTexture(width, height, format, 1, 0) : nullptr;
    if (texture != nullptr) {
        texture->SetId(name.c_str());
    }
    return texture;
}

// Returns the depth step's texture for this scale with a reference added, which the caller has to
// release.
ITexture* RendererPipelineServices::TakeDepthTexture(float scale, uint32_t width, uint32_t height) {
    ITexture* texture = depth.GetDepthTexture(scale);
    if (texture == nullptr) {
        return nullptr;
    }
    uint32_t madeWidth = 0;
    uint32_t madeHeight = 0;
    texture->GetSize(&madeWidth, &madeHeight);
    // The size must match exactly: a 1024x512 texture for a 1024x576 target is refused with a
    // warning, and no reference is taken.
    if (madeWidth != width || madeHeight != height) {
        common::LogWarning("depth texture %ux%u does not fit target %ux%u", madeWidth, madeHeight, width, height);
        return nullptr;
    }
    texture->AddRef();
    return texture;
}

IMaterial* RendererPipelineServices::LoadMaterial(const std::string& name) {
    return renderer.LoadMaterial(name.c_str());
}

// The form of the name picks the technique: empty means the default one, a name containing "::" is
// passed whole as a full technique name, and any other is an effect file.
IMaterial* RendererPipelineServices::CreateEffectMaterial(const std::string& effect) {
    ITechnique* technique = nullptr;
    if (effect.empty()) {
        technique = renderer.CreateSimpleTechnique(kDefaultEffectKind, kDefaultEffectVariant);
    } else if (effect.find("::") != std::string::npos) {
        technique = renderer.CreateTechniqueByFullName(effect.c_str());
    } else {
        // A description names the effect file; its technique is the engine's usual one.
        technique = renderer.CreateTechnique(effect.c_str(), kEffectTechnique, nullptr, false, "");
    }
    if (technique == nullptr) {
        return nullptr;
    }
    IMaterial* material = renderer.CreateMaterialFromTechnique(technique);
    // Gives up this function's own reference, whether or not a material was made.
    technique->Release();
    return material;
}

bool RendererPipelineServices::IsMaterialSupported(IMaterial* material) {
    // A placeholder technique counts as unsupported, and so does a missing material or technique.
    ITechnique* technique = material != nullptr ? material->GetTechnique() : nullptr;
    return technique != nullptr && !technique->IsPlaceholder();
}

// The drawer is built on the device present at the first call and returned by later ones. With no
// device the result is null even if a drawer exists, so callers test it.
EffectQuadDrawer* RendererPipelineServices::Drawer() {
    device::ZuboDevice* device = owner.GetDevice();
    if (device == nullptr) {
        return nullptr;
    }
    if (!quads) {
        quads = std::make_unique<EffectQuadDrawer>(*device);
    }
    return quads.get();
}

void RendererPipelineServices::DrawQuads(const QuadDraw& draw) {
    if (EffectQuadDrawer* drawer = Drawer()) {
        drawer->Draw(draw);
    }
}

// Uses the member instead of Drawer(), so that releasing never creates a drawer and still works
// when the device is gone. It must be given the same vertex list that was drawn, since buffers are
// found by it.
void RendererPipelineServices::ReleaseQuads(const std::vector<QuadVertex>& vertices) {
    if (quads) {
        quads->Release(vertices);
    }
}

void RendererPipelineServices::DrawBox(IMaterial* material, const std::array<ITexture*, 8>& textures) {
    if (EffectQuadDrawer* drawer = Drawer()) {
        drawer->DrawBox(material, textures);
    }
}

// False means that the material has no values or that neither form is stored under the name. The
// matrix is tried first, and the float array only if that fails.
bool RendererPipelineServices::GetMaterialMatrix(IMaterial* material, const char* name, float out[16]) {
    MaterialInstance* values = ValuesOf(material);
    if (values == nullptr) {
        return false;
    }
    // The glow extension sets the box as sixteen floats; a document gives it as a matrix.
    const uint32_t key = common::HashString(name);
    return values->GetMatrix(key, out) || values->GetFloatArray(key, out, 16);
}

// The target is not used because RenderContainers has applied it already. Queues are prepared
// once, then drawn in ascending order.
void RendererPipelineServices::DrawContainer(ISceneContext& scene, RenderTarget&) {
    scene.PrepareQueues();
    // Covers 256 queues, 0 to 255. The counter is wider than a byte because a byte could never
    // exceed 0xFF and the loop would not end.
    for (uint32_t queue = 0; queue <= 0xFF; ++queue) {
        scene.DrawQueue(queue);
    }
}

// Reads 0.0 while there is no draw host.
double RendererPipelineServices::GetTime() {
    IDrawHost* host = IDrawHost::Get();
    return host != nullptr ? host->GetTime() : 0.0;
}

// Without a weather step the passes are left as they are.
void RendererPipelineServices::ApplySunShaft(const std::vector<IMaterial*>& passes) {
    if (IWeatherStep* weather = renderer.GetWeatherStep()) {
        weather->ApplySunShaft(passes);
    }
}

}  // namespace zubo::render
