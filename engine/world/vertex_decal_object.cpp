/*
 * Connects a scene node to a renderer decal: node movement steers the decal's projector, and
 * submitting draws the decal. The renderer decal may be null, in which case these steps do
 * nothing.
 */
#include "engine/world/vertex_decal_object.h"

#include "engine/math3d/bounding_box.h"
#include "engine/render/decal/i_decal.h"
#include "engine/render/i_camera_base.h"
#include "engine/world/decal_factory.h"
#include "engine/world/decal_projector_pose.h"
#include "engine/world/i_space_node.h"

namespace zubo::world {

VertexDecalObject::VertexDecalObject(render::IDecal* decal) : decal(decal) {}

VertexDecalObject::~VertexDecalObject() {
    if (decal != nullptr)
        decal->Release();
}

void VertexDecalObject::Release() {
    // Leaves the factory first, while the object still exists; the base Release may end it.
    DecalObjFactory::Instance().Forget(this);
    VisibleObject<IDecalObject>::Release();
}

void VertexDecalObject::SetSpaceNode(ISpaceNode* node) {
    VisibleObject<IDecalObject>::SetSpaceNode(node);
    if (node == nullptr)
        return;
    // The box runs from -0.5 to 0.5 on each axis in local space, so the node's transform gives it
    // its real size.
    node->SetBoundingBox(math3d::BoundingBox::FromCenter({0, 0, 0}, {0.5f, 0.5f, 0.5f}), kLocalSpace);
}

void VertexDecalObject::NotifyMoved() {
    ISpaceNode* node = GetSpaceNode();
    render::ICameraBase* projector = decal != nullptr ? decal->GetCamera() : nullptr;
    if (node == nullptr || projector == nullptr)
        return;
    // View and projection come from the same pose and must be set together to match the box.
    const DecalProjectorPose pose = AlignDecalProjector(node->GetWorldMatrix());
    projector->SetViewMatrix(pose.view);
    projector->SetOrthographic(pose.width, pose.height, pose.nearZ, pose.farZ);
}

void VertexDecalObject::SetRenderLevel(int8_t level) {
    // The cast wraps negative levels: -1 becomes 255.
    if (decal != nullptr)
        decal->SetQueueOffset(static_cast<uint8_t>(level));
}

bool VertexDecalObject::Clip(uint8_t*, uint32_t, uint32_t* count) {
    // A quad is written by the manager itself; nothing is cut.
    *count = 0;
    return false;
}

void VertexDecalObject::Submit(render::ISceneContext& context, const std::vector<render::ILightBase*>&) {
    if (drawEnabled && decal != nullptr)
        decal->Render(context);
}

void VertexDecalObject::SetDrawEnabled(bool on) {
    // Switching on again does not bring back the cleared pieces; they have to be written anew.
    drawEnabled = on;
    if (!on && decal != nullptr)
        decal->ClearPieces();
}

}  // namespace zubo::world
