/*
 * Wraps one renderer-made primitive set as a scene object. Create obtains the primitives, Allocate
 * gives them their size, and Submit passes the node's matrix on and queues the draw. The material
 * is either a built-in one, chosen from the vertex layout and released here, or one handed in
 * through SetMaterialSource, which ends the object's own choice for good.
 */
#include "engine/world/objects/prim_object.h"

#include "engine/game/engine_interfaces.h"
#include "engine/render/i_material.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/primitives/i_primitives.h"
#include "engine/render/primitives/primitive_layout.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/world/objects/prim_object_mgr.h"

namespace zubo::world {
namespace {

constexpr render::RenderStateDesc kPrimDefaultDesc = {1, 1, 1, 0, 1, 1, 0, 0, 0};
// Entries 0 and 2 are set to 0 for layouts with screen positions.
constexpr PrimObject::DepthSettings kPrimDefaultDepth = {1, 0, 1};
// The built-in materials: screen modes 0 (world positions) and 1 (screen positions); kinds 1 (the
// vertex colour) and 4 (the vertex colour times the texture).
constexpr int32_t kPrimColourKind = 1;
constexpr int32_t kPrimTexturedKind = 4;
// The transparent mode of a material that the primitive queues as blended.
constexpr uint8_t kBlendedTransparentMode = 1;

render::IRenderer* PrimRenderer() { return GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer); }

}  // namespace

// Gives null when there is no renderer or it makes no primitives, so the constructor can rely on a
// valid pointer.
PrimObject* PrimObject::Create(uint32_t primitiveType, uint32_t layout, uint8_t flag, bool ownRenderData) {
    render::IRenderer* renderer = PrimRenderer();
    render::IPrimitives* made = renderer != nullptr ? renderer->CreatePrimitives(primitiveType, layout, flag) : nullptr;
    return made != nullptr ? new PrimObject(made, ownRenderData) : nullptr;
}

PrimObject::PrimObject(render::IPrimitives* primitives, bool ownRenderData)
    : primitives(primitives), ownRenderData(ownRenderData) {
    if (ownRenderData)
        BuildRenderData();
}

// The creator is told first, so that it does not keep a pointer to a dead object. The primitives
// go before the material they were given.
PrimObject::~PrimObject() {
    if (creator != nullptr)
        creator->Forget(this);
    if (render::IRenderer* renderer = PrimRenderer())
        renderer->DestroyPrimitives(primitives);
    ReleaseRenderData();
}

// Derives states, depth settings and material from the layout bits. Screen positions with colour
// and texture coordinates give mode 1 and kind 4; world positions with colour alone give mode 0
// and kind 1. Without a vertex colour it stays at 0 and 1, even with texture coordinates.
void PrimObject::BuildRenderData() {
    const uint32_t layout = primitives->GetLayoutUnion();
    builtLayout = layout;
    renderStateDesc = kPrimDefaultDesc;
    depthSettings = kPrimDefaultDepth;
    if ((layout & render::kLayoutPosition) != 0) {
        renderStateDesc[0] = renderStateDesc[1] = renderStateDesc[2] = 1;
    } else if ((layout & render::kLayoutPositionT) != 0) {
        // Screen positions are neither depth tested nor written.
        renderStateDesc[0] = renderStateDesc[1] = renderStateDesc[2] = 0;
        depthSettings[0] = depthSettings[2] = 0;
    }
    int32_t screenMode = 0;
    int32_t kind = kPrimColourKind;
    if ((layout & render::kLayoutDiffuse) != 0) {
        screenMode = (layout & render::kLayoutPositionT) != 0 ? 1 : 0;
        if ((layout & render::kLayoutTexCoordPairs) != 0)
            kind = kPrimTexturedKind;
    }
    if (renderData == nullptr) {
        if (render::IRenderer* renderer = PrimRenderer())
            renderData = renderer->GetBuiltinMaterial(screenMode, kind);
        primitives->SetMaterial(renderData);
    }
    primitives->SetDepthDesc(depthSettings.data());
}

void PrimObject::ReleaseRenderData() {
    if (renderData != nullptr)
        renderData->Release();
    // Cleared so that a second call, such as the destructor's after SetMaterialSource, releases
    // nothing twice.
    renderData = nullptr;
}

void PrimObject::Allocate(int32_t primitiveCount, int32_t vertexCount, int32_t unused, bool indexed) {
    primitives->Create(primitiveCount, vertexCount, unused, indexed);
    // Creating the buffers can change the layout, and the settings built from the old one would no
    // longer fit.
    if (ownRenderData && primitives->GetLayoutUnion() != builtLayout)
        BuildRenderData();
}

void PrimObject::SetMaterialSource(render::IMaterial* material) {
    ReleaseRenderData();
    if (material != nullptr) {
        hasAlpha = material->GetTransparentMode() == kBlendedTransparentMode;
    } else {
        // Without a material the primitive's own blend switch tells.
        const uint32_t* blend = primitives->GetBlendDesc();
        hasAlpha = blend != nullptr && blend[0] != 0;
    }
    primitives->SetMaterial(material);
    // From now on Allocate leaves the settings alone and cannot put a built-in material over this
    // one.
    ownRenderData = false;
}

// The matrix is set before PrepareDraw builds the item. Without a node the primitives keep the
// matrix they had, and a null item queues nothing.
void PrimObject::Submit(render::ISceneContext& context, const std::vector<render::ILightBase*>&) {
    if (ISpaceNode* node = GetSpaceNode())
        primitives->SetWorldMatrix(node->GetWorldMatrix().Data());
    if (render::RenderContext* item = primitives->PrepareDraw(-1, -1))
        context.AddRenderContext(item);
}

}  // namespace zubo::world
