// A chunk's life in scenes: its node's place and box, and its collision object in the scene's
// collision world.
#include <algorithm>

#include "engine/collision/interface/i_col_object.h"
#include "engine/terrain/chunk_lod.h"
#include "engine/terrain/terrain_module_values.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/i_scene_content_host.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::terrain {
namespace {

// Null if the scene, its content host or the host's collision world is missing, so callers need
// only one test.
world::ICollisionWorld* CollisionWorldOf(world::INodeScene* scene) {
    world::ISceneContentHost* host = scene != nullptr ? scene->GetContentHost() : nullptr;
    return host != nullptr ? host->GetCollisionWorld() : nullptr;
}

// Null when there is no collision object, and also when the object is not a body that a collision
// world can take.
world::ICollisionBody* BodyOf(const ChunkData& data) {
    return dynamic_cast<world::ICollisionBody*>(data.GetCollisionObject());
}

}  // namespace

// The box is given in local space, so the node's position is what places it in the world. A null
// node means the chunk is being detached, and only the base class needs to know.
void ChunkLod::SetSpaceNode(world::ISpaceNode* node) {
    VisibleObject::SetSpaceNode(node);
    if (node == nullptr)
        return;
    node->SetPosition(origin);
    node->SetBoundingBox(data->GetBoundingBox(), world::kLocalSpace);
}

void ChunkLod::OnEnterScene(world::INodeScene* scene) {
    VisibleObject::OnEnterScene(scene);
    collision::IColObject* object = data->GetCollisionObject();
    if (object == nullptr)
        return;
    // Mesh objects are chunk-local; height fields are placed when they are made.
    if (!GetTerrainModuleValues().heightFieldCollision)
        object->SetPosition(origin);
    // The object gets its position above before its body joins the world, so it never appears
    // there at the wrong place.
    if (world::ICollisionWorld* collisionWorld = CollisionWorldOf(scene)) {
        if (world::ICollisionBody* body = BodyOf(*data))
            collisionWorld->AddBody(body);
    }
    if (world::ISpaceNode* node = GetSpaceNode()) {
        // Only the reflected bit is set or cleared to match the chunk's data; the node's other
        // flags pass through unchanged.
        const int32_t flag = node->GetSceneFlag();
        node->SetSceneFlag(data->GetNodeFlagByte() != 0 ? flag | kReflectedFlag : flag & ~kReflectedFlag);
    }
}

// Mirrors OnEnterScene in reverse: the body leaves the collision world before the base class takes
// the chunk out of the scene.
void ChunkLod::OnLeaveScene(world::INodeScene* scene) {
    world::ICollisionWorld* collisionWorld = CollisionWorldOf(scene);
    world::ICollisionBody* body = BodyOf(*data);
    if (collisionWorld != nullptr && body != nullptr)
        collisionWorld->RemoveBody(body);
    VisibleObject::OnLeaveScene(scene);
}

float ChunkLod::GetDistanceAlong(const Vector3& cameraPosition, const Vector3& viewDirection) {
    world::ISpaceNode* node = GetSpaceNode();
    if (node == nullptr)
        return GetBiasOffset();
    // Depth along the view, not straight distance. With a unit view direction of (1, 0, 0), a node
    // 30 ahead and 40 to the side counts as 30, not 50, and a bias of 5 makes it 35. A node behind
    // the camera counts as 0 plus the bias.
    return std::max(0.0f, (node->GetWorldPosition() - cameraPosition).Dot(viewDirection)) + GetBiasOffset();
}

}  // namespace zubo::terrain
