// The round shadow under a model: a decal of the renderer's soft round texture on a child node.
#include "engine/math3d/bounding_box.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/decal_factory.h"
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/space/i_decal_object.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

// The name is how the other methods find the shadow again, since the model stores no pointer to
// it.
constexpr const char* kShadowNode = "ShadowRound";

// Null when the node, the shadow child or its object is absent. The type is checked before the
// static_cast, which is valid for a decal object only.
IDecalObject* ShadowDecalOf(ISpaceNode* node) {
    ISpaceNode* shadow = node != nullptr ? node->FindChild(kShadowNode) : nullptr;
    ISpaceObject* object = shadow != nullptr ? shadow->GetObject() : nullptr;
    if (object == nullptr || object->GetType() != kDecalObject)
        return nullptr;
    return static_cast<IDecalObject*>(object->AsVisibleObject());
}

}  // namespace

void Model::AddShadowRound(const Vector2* size) {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr) {
        common::LogError("Model::AddShadowRound failed: model has no space node!");
        return;
    }
    // At most one shadow per model: a second call returns here, and its size is ignored.
    if (node->FindChild(kShadowNode) != nullptr)
        return;
    render::IRenderer* renderer = EngineRenderer();
    IDecalObject* decal =
        renderer != nullptr ? DecalObjFactory::Instance().CreateDecal(renderer->GetDecalFalloffTexture()) : nullptr;
    if (decal == nullptr)
        return;
    decal->SetDecalFlag(false);
    const math3d::BoundingBox& box = node->GetBoundingBox(kLocalSpace);
    // Measured before the shadow node joins as a child.
    const Vector3 low = box.min;
    const Vector3 half = (box.max - box.min) * 0.5f;
    SpaceNode* shadow = SpaceNode::Create(kShadowNode);
    if (shadow == nullptr) {
        // No node has taken the decal yet, so it is released directly here.
        decal->Release();
        return;
    }
    shadow->AttachObject(decal);
    if (!node->AddChild(shadow, false)) {
        shadow->Release();
        return;
    }
    // Without a given size the shadow is square, its side the mean of the box's width and depth. A
    // box from (-1, 0, -2) to (1, 2, 2) has halves 1, 1 and 2, giving scale (3, 2, 3) and position
    // (0, 0.1, 0).
    const float across = half.x + half.z;
    shadow->SetScale(size != nullptr ? Vector3{size->x, 2.0f * half.y, size->y}
                                     : Vector3{across, 2.0f * half.y, across});
    // Centred in x and z, a tenth of the half height above the bottom.
    shadow->SetPosition({low.x + half.x, low.y + half.y - 0.9f * half.y, low.z + half.z});
}

IDecalObject* Model::GetShadowRound() const { return ShadowDecalOf(GetSpaceNode()); }

void Model::RemoveShadowRound() {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr) {
        common::LogError("Model::RemoveShadowRound failed: model has no space node!");
        return;
    }
    ISpaceNode* shadow = node->FindChild(kShadowNode);
    if (shadow == nullptr)
        return;
    // Taken off the parent first, so the parent no longer lists the node when it is released.
    shadow->RemoveFromParent();
    shadow->Release();
}

void Model::SetShadowAlpha(int32_t, uint8_t alpha) {
    // Alpha fills the top byte and the colour stays white: 128 gives 0x80FFFFFF.
    if (IDecalObject* decal = ShadowDecalOf(GetSpaceNode()))
        decal->SetColor(uint32_t{alpha} << 24 | 0xFFFFFF);
}

}  // namespace zubo::world
