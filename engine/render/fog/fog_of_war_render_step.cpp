/*
 * Draws a full-screen quad through the effect render method with a material made from an effect's
 * technique. Load leads to Init, which makes the material and fills the quad; textures and blend
 * factor are set next, and Draw moves the textures into the draw item before drawing. If loading
 * fails, Draw returns early for want of a quad or material. The second class holds three such
 * steps and hands out pointers to them.
 */
#include "engine/render/fog/fog_of_war_render_step.h"

#include "engine/device/zubo_device.h"
#include "engine/render/fog/fog_of_war_quad.h"
#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/render/primitives/i_primitives.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/primitives/primitive_layout.h"
#include "engine/render/render_context.h"
#include "engine/render/render_method.h"
#include "engine/render/render_overrides.h"
#include "engine/render/render_target.h"
#include "engine/utils/hashing.h"

namespace zubo::render {
namespace {

// Position, diffuse colour and one texture-coordinate pair: 24 bytes.
constexpr uint32_t kQuadLayout = kLayoutPosition | kLayoutDiffuse | 0x100;

}  // namespace

FogOfWarRenderStep::FogOfWarRenderStep(IRenderer& renderer) : renderer(renderer), item(RenderContext::New()) {}

// The renderer must outlive the step, since it destroys the quad. The item is deleted before the
// material reference is dropped, so it does not point at a freed material.
FogOfWarRenderStep::~FogOfWarRenderStep() {
    if (quad != nullptr) {
        renderer.DestroyPrimitives(quad);
    }
    RenderContext::Delete(item);
    if (material != nullptr) {
        material->Release();
    }
}

bool FogOfWarRenderStep::Load(const char* effectFile) {
    ITechnique* technique = renderer.CreateTechnique(effectFile, kTechnique, nullptr, false, nullptr);
    // Init takes over the reference CreateTechnique returned, so none is released here.
    return technique != nullptr && Init(technique);
}

bool FogOfWarRenderStep::Init(ITechnique* technique) {
    material = renderer.CreateMaterialFromTechnique(technique);
    // Dropped whether or not a material was made. The technique passed in must not be null, and
    // the caller needs a reference of its own to go on using it.
    technique->Release();
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    if (material == nullptr || device == nullptr) {
        return false;
    }
    quad = renderer.CreatePrimitives(kPrimitiveQuadList, kQuadLayout, 0);
    if (quad == nullptr) {
        return false;
    }
    quad->Create(1, -1, 0, true);
    const std::array<FogQuadVertex, 4> corners = FogOfWarQuadVertices(device->GetCaps());
    for (uint32_t v = 0; v < corners.size(); ++v) {
        const FogQuadVertex& c = corners[v];
        quad->SetVertexPosUV(v, c.x, c.y, c.z, c.u, c.v, c.color);
    }
    quad->UploadStream(0);
    return true;
}

// Textures stay set between draws, so a step drawn twice in one update, as the blur is, needs its
// sampler set again before the second draw.
void FogOfWarRenderStep::SetTexture(uint32_t sampler, ITexture* texture) {
    if (!overrides) {
        overrides = std::make_unique<RenderOverrides>();
    }
    overrides->SetTexture(sampler, texture);
}

void FogOfWarRenderStep::SetBlendFactor(float factor) {
    // Without a material the factor is dropped, not kept for later.
    if (material != nullptr) {
        material->SetFloatArray(common::HashString("blend_factor"), &factor, 1, "blend_factor");
    }
}

void FogOfWarRenderStep::Draw(const FogOfWarTarget& target) {
    RenderMethodEffect* method = RenderMethodEffect::GetEffect();
    if (!enabled || quad == nullptr || material == nullptr || method == nullptr) {
        return;
    }
    // With a null target the quad goes to whichever target is already applied.
    if (target.target != nullptr) {
        target.target->Apply();
    }
    item->SetMaterial(material);
    item->SetOverrides(overrides.get());
    // The effect method binds the item's texture list; the overrides keep the same textures.
    auto& textures = item->GetDrawInputs().textures;
    // Refilled on each draw, since the overrides may have changed after the last one.
    textures.clear();
    if (overrides) {
        textures = overrides->GetTextures();
    }
    // The quad's vertex format as the quad's own item holds it: the interface pointer is not the
    // format object the draw reads.
    item->GetGeometry().SetSource(quad->GetRenderContext()->GetGeometry().GetSource());
    DrawRange range{};
    range[1] = 2;
    range[3] = 4;
    range[4] = 0;
    item->GetGeometry().SetDrawRange(range);
    method->Draw(*item);
}

// A pass whose effect does not load is still handed out by Passes; its Draw does nothing while the
// others run.
FogOfWarRenderSteps::FogOfWarRenderSteps(IRenderer& renderer) : copy(renderer), blur(renderer), blend(renderer) {
    copy.Load("common/pipeline/fow_copy.fx");
    blur.Load("common/pipeline/fow_blur.fx");
    blend.Load("common/pipeline/fow_blend.fx");
}

// The pointers lead to members, so they are valid only as long as this object.
FogOfWarPasses FogOfWarRenderSteps::Passes() { return {&copy, &blur, &blend}; }

}  // namespace zubo::render
