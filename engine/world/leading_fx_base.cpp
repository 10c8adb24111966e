/*
 * Works out, once per frame, where a leading effect ends in world space and which way that end
 * points. A followed model's bone or socket is asked first; without one, or when the lookup fails,
 * the stored offset is read by its position type. Following registers the member listener on the
 * model's node, and that listener detaches when the node is destroyed or leaves its scene, so the
 * borrowed pointers are dropped in time.
 */
#include "engine/world/leading_fx_base.h"

#include "engine/math3d/bounding_box.h"
#include "engine/world/fx_group.h"
#include "engine/world/i_sfx_scene.h"
#include "engine/world_sfx/leading_fx_data.h"

namespace zubo::world {

// The followed node holds the address of the member listener, so it must be unregistered before
// this object's memory goes.
LeadingFxBase::~LeadingFxBase() { EndPosDetach(); }

bool LeadingFxBase::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (!SfxBase::InitFromData(data, flags))
        return false;
    const auto& described = *static_cast<const LeadingFxBaseData*>(data);
    endPos = described.endPos;
    endPosType = static_cast<int32_t>(described.endPosType);
    zBuffer = described.enableZBuffer;
    alongEndDir = described.alongEndDir;
    alongStartDir = described.alongStartDir;
    return true;
}

uint32_t LeadingFxBase::GetMemSize() const {
    return SfxBase::GetMemSize() + static_cast<uint32_t>(sizeof(LeadingFxBase) - sizeof(SfxBase));
}

void LeadingFxBase::OnExpire() {
    EndPosDetach();
    SfxBase::OnExpire();
}

void LeadingFxBase::Follow(ISfxHostModel* model, ISpaceNode* modelNode, bool resetOffset) {
    // The old node loses the listener before the pointer changes; afterwards nothing here could
    // reach that node to unregister.
    if (followedNode != nullptr)
        followedNode->RemoveListener(&listener);
    followed = model;
    followedNode = modelNode;
    if (resetOffset)
        endPos = {};
    if (followedNode != nullptr)
        followedNode->AddListener(&listener);
}

void LeadingFxBase::EndPosAttach(ISfxHostModel* model, ISpaceNode* modelNode, int32_t socket, bool resetOffset) {
    Follow(model, modelNode, resetOffset);
    socketIndex = socket;
    // UpdateEndPos takes the bone whenever its index is not -1, so a leftover bone index would
    // override the socket.
    boneIndex = -1;
}

void LeadingFxBase::EndPosBoneAttach(ISfxHostModel* model, ISpaceNode* modelNode, int32_t bone, bool resetOffset) {
    Follow(model, modelNode, resetOffset);
    boneIndex = bone;
    socketIndex = -1;
}

void LeadingFxBase::EndPosDetach() {
    if (followedNode != nullptr)
        followedNode->RemoveListener(&listener);
    followedNode = nullptr;
    followed = nullptr;
    socketIndex = -1;
    boneIndex = -1;
}

void LeadingFxBase::UpdateFrame() {
    SfxBase::UpdateFrame();
    UpdateEndPos();
}

void LeadingFxBase::UpdateEndPos() {
    if (followed != nullptr) {
        Matrix matrix;
        const bool found = boneIndex != -1 ? followed->GetBoneWorldMatrix(boneIndex, matrix)
                                           : followed->GetSocketWorldMatrix(socketIndex, matrix);
        if (found) {
            // The offset is added along world axes, unturned by the bone: a bone at (10, 0, 0)
            // with offset (5, 0, 0) ends at (15, 0, 0) whatever its rotation.
            worldEndPos = matrix.GetTranslation() + endPos;
            endDir = matrix.GetRow(2);
            return;
        }
    }
    endDir = {};
    ISpaceNode* node = GetSpaceNode();
    ISpaceNode* groupNode = group != nullptr ? group->GetSpaceNode() : nullptr;
    // Type 0 with a zero offset ends at the effect's own node, while type 0 with (5, 0, 0) is the
    // world point (5, 0, 0).
    if (endPosType == 1 || (endPosType == 0 && endPos.IsZero()))
        worldEndPos = node != nullptr ? endPos * node->GetWorldMatrix() : endPos;
    else if (endPosType == 2)
        worldEndPos = groupNode != nullptr ? endPos * groupNode->GetWorldMatrix() : endPos;
    else
        worldEndPos = endPos;
}

void LeadingFxBase::UpdateBoundingBox() {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr)
        return;
    const Vector3& start = node->GetWorldPosition();
    const Vector3 grow{boundsRadius, boundsRadius, boundsRadius};
    math3d::BoundingBox box;
    box.min =
        Vector3{std::min(start.x, worldEndPos.x), std::min(start.y, worldEndPos.y), std::min(start.z, worldEndPos.z)} -
        grow;
    box.max =
        Vector3{std::max(start.x, worldEndPos.x), std::max(start.y, worldEndPos.y), std::max(start.z, worldEndPos.z)} +
        grow;
    box.halfExtents = (box.max - box.min) * 0.5f;
    box.valid = 1;
    node->SetBoundingBox(box, kWorldSpace);
}

}  // namespace zubo::world
