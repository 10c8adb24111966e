/*
 * Forwards a decal object's settings to the renderer decal it holds, and keeps that decal's
 * projector in step with the scene node. Texture, material, texture rectangle and projector live
 * in the renderer decal, while the colour and the draw switch are kept here. The renderer decal
 * may be null, in which case setters that only forward do nothing and getters answer null or
 * false.
 */
#include "engine/world/effects/vertex_decal_object.h"

#include "engine/render/decal/i_decal.h"
#include "engine/render/i_camera_base.h"
#include "engine/world/effects/decal_projector_pose.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/sfx/sfx_render_res.h"

namespace zubo::world {

VertexDecalObject::VertexDecalObject(render::IDecal* decal) : decal(decal) {}

VertexDecalObject::~VertexDecalObject() {
    // Gives back the reference handed to the constructor, which adds none of its own.
    if (decal != nullptr)
        decal->Release();
}

void VertexDecalObject::NotifyMoved() {
    ISpaceNode* node = GetSpaceNode();
    render::ICameraBase* projector = GetProjector();
    // Both are needed: the node gives the box and the projector receives it. Without either, the
    // move is still marked and passed to the base.
    if (node != nullptr && projector != nullptr) {
        const DecalProjectorPose pose = AlignDecalProjector(node->GetWorldMatrix());
        projector->SetViewMatrix(pose.view);
        projector->SetOrthographic(pose.width, pose.height, pose.nearZ, pose.farZ);
    }
    MarkStale();
    DecalObjectBase::NotifyMoved();
}

void VertexDecalObject::SetRenderLevel(int8_t level) {
    // The level is signed and the offset is not, so -1 arrives as 255.
    if (decal != nullptr)
        decal->SetQueueOffset(static_cast<uint8_t>(level));
}

bool VertexDecalObject::Clip(uint8_t*, uint32_t, uint32_t* count) {
    // A quad is written by the manager itself; nothing is cut.
    *count = 0;
    return false;
}

void VertexDecalObject::Submit(render::ISceneContext& context, const std::vector<render::ILightBase*>&) {
    if (!drawEnabled)
        return;
    if (decal != nullptr)
        decal->Render(context);
    DrawDebugBox();
}

void VertexDecalObject::SetTexture(render::ITexture* texture) {
    if (decal != nullptr)
        decal->SetTexture(texture);
}

render::ITexture* VertexDecalObject::GetTexture() { return decal != nullptr ? decal->GetTexture() : nullptr; }

void VertexDecalObject::SetEffect(render::ITechnique* effect) {
    DecalObjectBase::SetEffect(effect);
    // Read back after the base call, so the renderer decal gets the technique the base holds
    // rather than the raw argument.
    if (decal != nullptr)
        decal->SetTechnique(GetEffect());
}

void VertexDecalObject::SetEffectFile(const char* path) {
    DecalObjectBase::SetEffectFile(path);
    if (decal != nullptr)
        decal->SetTechnique(GetEffect());
}

render::IMaterial* VertexDecalObject::GetMaterial() { return decal != nullptr ? decal->GetMaterial() : nullptr; }

bool VertexDecalObject::SetUVRect(const Vector2& minimum, const Vector2& maximum) {
    if (decal == nullptr)
        return false;
    const float low[2] = {minimum.x, minimum.y};
    const float high[2] = {maximum.x, maximum.y};
    decal->SetTextureRect(low, high);
    return true;
}

bool VertexDecalObject::GetUVRect(Vector2* minimum, Vector2* maximum) {
    // The outputs are left untouched here, so callers must look at the result before using them.
    if (decal == nullptr)
        return false;
    float low[2] = {};
    float high[2] = {};
    decal->GetTextureRect(low, high);
    *minimum = {low[0], low[1]};
    *maximum = {high[0], high[1]};
    return true;
}

render::ICameraBase* VertexDecalObject::GetProjector() { return decal != nullptr ? decal->GetCamera() : nullptr; }

void VertexDecalObject::SetBlendMode(int32_t mode) {
    if (decal != nullptr)
        decal->SetBlendMode(static_cast<uint32_t>(SfxRenderRes::GetBlendGroup(mode)));
}

void VertexDecalObject::SetDrawEnabled(bool on) {
    drawEnabled = on;
    // Switching on only sets the flag; the pieces cleared here are not brought back by it.
    if (!on && decal != nullptr)
        decal->ClearPieces();
}

}  // namespace zubo::world
