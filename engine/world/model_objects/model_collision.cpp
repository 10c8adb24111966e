// A model's own collision object, the collision objects bound to it, its physics switch and its
// collision filters.
#include <atomic>

#include "engine/utils/log_front.h"
#include "engine/world/space/i_model_collision.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/i_scene_content_host.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"

namespace zubo::world {
namespace {

// Null until SetModelCollision stores something. Readers load it once and test their local copy,
// so an exchange on another thread cannot turn the pointer null between the test and the use.
std::atomic<IModelCollision*> g_modelCollision{nullptr};

}  // namespace

void SetModelCollision(IModelCollision* collision) { g_modelCollision.store(collision); }

IModelCollision* GetModelCollision() { return g_modelCollision.load(); }

// Walks node, scene, content host and world; a missing link anywhere gives null, so callers have
// one pointer to test.
ICollisionWorld* Model::SceneCollisionWorld() const {
    const ISpaceNode* node = GetSpaceNode();
    return CollisionWorldOf(node != nullptr ? node->GetScene() : nullptr);
}

ICollisionWorld* Model::CollisionWorldOf(INodeScene* scene) {
    ISceneContentHost* host = scene != nullptr ? scene->GetContentHost() : nullptr;
    return host != nullptr ? host->GetCollisionWorld() : nullptr;
}

// The model's own object is made at the first enabling that finds a collider mesh in the first
// segment, and later calls use it again. Without a node the call changes nothing, not even
// collisionActive.
void Model::ActiveCollision(bool enable) {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr) {
        common::LogError("Model::ActiveCollision failed: model does not have node!");
        return;
    }
    // Recorded before the world is looked up: an object that has no world yet is added later by
    // JoinCollisionWorld, which reads this flag.
    collisionActive = enable;
    ICollisionWorld* world = SceneCollisionWorld();
    IModelCollision* maker = GetModelCollision();
    if (enable && colObject == nullptr && !physicsCreated && maker != nullptr && !segments.empty()) {
        if (ICollisionMesh* collider = segments.front()->GetMeshData()->GetColliderMeshData(true))
            colObject = maker->CreateObject(*collider);
    }
    if (colObject == nullptr || world == nullptr)
        return;
    if (enable) {
        // A second enabling only places the object again; the world holds it once.
        if (colObjectWorld != world) {
            // colObjectWorld can name one world only, so the object must leave the old one before
            // the new one is recorded.
            LeaveCollisionWorld();
            world->AddBody(colObject);
            colObjectWorld = world;
        }
        colObject->SetLocalMatrix(Matrix::Identity());
        colObject->SetWorldMatrix(node->GetWorldMatrix());
    } else {
        LeaveCollisionWorld();
    }
}

// Lends pointers into the first segment's mesh data instead of copying. The outputs are written
// only when the answer is true, and the colours may still be null then, because only positions and
// indices are tested.
bool Model::GetCollisionMeshData(const float** positions, uint32_t* vertexCount, const uint16_t** indices,
                                 uint32_t* indexCount, const uint32_t** colours) const {
    if (segments.empty())
        return false;
    const UsageMesh& mesh = segments.front()->GetMeshData()->GetUsageMesh(0);
    if (mesh.source == UsageMesh::kAbsent || mesh.positions == nullptr || mesh.indices == nullptr)
        return false;
    *positions = mesh.positions;
    *vertexCount = mesh.vertexCount;
    *indices = mesh.indices;
    *indexCount = mesh.indexCount;
    *colours = mesh.colours;
    return true;
}

bool Model::GetColliderTriangles(CollisionTriangles& out) const {
    out = {};
    if (GetCollisionMeshData(&out.positions, &out.vertexCount, &out.indices, &out.indexCount, &out.colours))
        return true;
    out = {};
    return false;
}

// Takes the triangles from the vertex data of the first segment. The array sizes are checked
// against the counts first: 4 vertices and 2 triangles need at least 12 floats and 6 indices, and
// indexCount becomes 6. The colours stay as the clearing left them.
bool Model::GetFirstMeshTriangles(CollisionTriangles& out) const {
    out = {};
    const MeshVertexData* geometry = segments.empty() ? nullptr : segments.front()->GetMeshData()->GetVertexData();
    if (geometry == nullptr || geometry->GetVertexCount() == 0 || geometry->GetTriangleCount() == 0 ||
        geometry->GetPositions().size() < size_t{geometry->GetVertexCount()} * 3 ||
        geometry->GetIndices().size() < size_t{geometry->GetTriangleCount()} * 3)
        return false;
    out.positions = geometry->GetPositions().data();
    out.vertexCount = geometry->GetVertexCount();
    out.indices = geometry->GetIndices().data();
    out.indexCount = geometry->GetTriangleCount() * 3;
    return true;
}

// The collider mesh is preferred; the drawn geometry is asked only when there is none.
bool Model::GetCollisionTriangles(CollisionTriangles& out) const {
    return GetColliderTriangles(out) || GetFirstMeshTriangles(out);
}

// Appends at most one entry and never clears the list, so one list can gather several models.
void Model::GetCollisionMeshes(std::vector<Mesh>& out) const {
    constexpr int32_t kCollidesSceneFlag = 0x10;
    const ISpaceNode* node = GetSpaceNode();
    CollisionTriangles triangles;
    if (node == nullptr || (node->GetSceneFlag() & kCollidesSceneFlag) == 0 || !GetCollisionTriangles(triangles))
        return;
    out.push_back({GetFilename(), triangles.vertexCount, triangles.indexCount});
}

// Removes the object from the world recorded at joining, not from the scene's present one, which
// may already differ. Clearing the record makes a second call do nothing.
void Model::LeaveCollisionWorld() {
    if (colObjectWorld != nullptr)
        colObjectWorld->RemoveBody(colObject);
    colObjectWorld = nullptr;
}

// The map holds one reference for each bound object, given back by UnbindColObj or
// ReleaseCollision. A null bone is stored as an empty name, which makes the object follow the node
// itself. With no world at hand the object is still bound and enters one through
// JoinCollisionWorld.
bool Model::BindColObj(ICollisionBody* object, const char* bone) {
    if (object == nullptr)
        return false;
    if (boundColObjects.contains(object)) {
        common::LogError("col_obj already bound to model!");
        return false;
    }
    if (ICollisionWorld* world = SceneCollisionWorld())
        world->AddBody(object);
    boundColObjects.emplace(object, bone != nullptr ? bone : "");
    object->AddRef();
    return true;
}

bool Model::UnbindColObj(ICollisionBody* object) {
    const auto found = boundColObjects.find(object);
    if (found == boundColObjects.end()) {
        common::LogError("col_obj not bound to this model!");
        return false;
    }
    if (ICollisionWorld* world = SceneCollisionWorld())
        world->RemoveBody(object);
    // The entry goes before the reference does, so the map never holds a pointer that the release
    // may have freed.
    boundColObjects.erase(found);
    object->Release();
    return true;
}

// Bound objects have no record of their world, so every call adds them again: call this once for
// each world entered. The model's own object is added only when it is enabled and in no world.
void Model::JoinCollisionWorld(ICollisionWorld* world) {
    if (world == nullptr)
        return;
    for (auto& [object, bone] : boundColObjects)
        world->AddBody(object);
    if (colObject != nullptr && collisionActive && colObjectWorld == nullptr) {
        world->AddBody(colObject);
        colObjectWorld = world;
    }
}

void Model::LeaveCollisionWorlds(ICollisionWorld* world) {
    // The world goes with its scene: nothing of the model stays in it.
    if (world != nullptr) {
        for (auto& [object, bone] : boundColObjects)
            world->RemoveBody(object);
    }
    if (colObject != nullptr)
        LeaveCollisionWorld();
}

// The objects leave their world before their references are released, so that no world is left
// with a pointer to a freed object.
void Model::ReleaseCollision() {
    LeaveCollisionWorlds(SceneCollisionWorld());
    for (auto& [object, bone] : boundColObjects)
        object->Release();
    boundColObjects.clear();
    if (colObject != nullptr) {
        LeaveCollisionWorld();
        colObject->Release();
        colObject = nullptr;
    }
}

void Model::UpdateBoundColObjects() {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr)
        return;
    for (auto& [object, bone] : boundColObjects) {
        Matrix placement = node->GetWorldMatrix();
        if (!bone.empty()) {
            const int32_t index = FindBone(bone.c_str());
            // An object whose bone is not found, or has no matrix, keeps the placement it had.
            if (index < 0 || !GetBoneMatrix(static_cast<uint16_t>(index), placement))
                continue;
        }
        object->SetWorldMatrix(object->GetLocalMatrix() * placement);
    }
}

// The listener is switched even when the model has no collision object; only the part after it
// needs both an object and a world.
void Model::SetPhysicsEnable(bool on) {
    ISpaceObject::IPhysicsListener* listener = GetPhysicsListener();
    if (on)
        StopAllAnimations();
    if (listener != nullptr)
        listener->SetEnabled(on);
    ICollisionWorld* world = SceneCollisionWorld();
    if (colObject == nullptr || world == nullptr)
        return;
    if (on) {
        world->EnableBody(colObject);
    } else if (colObjectWorld == world) {
        LeaveCollisionWorld();
    }
}

bool Model::IsPhysicsEnabled() const {
    const ISpaceObject::IPhysicsListener* listener = GetPhysicsListener();
    return listener != nullptr && listener->IsEnabled();
}

// A model's own mask wins when it is not 0. As 0 means unset, a stored 0 falls through to the
// shared filters, picked by visibility when that filter is on.
uint16_t Model::GetCollisionMask() const {
    if (collisionMask != 0)
        return collisionMask;
    IModelCollision* collision = GetModelCollision();
    if (collision == nullptr)
        return 0;
    if (!collision->IsVisibilityFilterOn())
        return collision->GetDefaultFilter();
    return IsVisible() ? collision->GetVisibleFilter() : collision->GetHiddenFilter();
}

// Decided apart from the mask: with mask 4 and group 0 stored, the mask is 4 and the group still
// comes from the shared settings.
uint16_t Model::GetCollisionGroup() const {
    if (collisionGroup != 0)
        return collisionGroup;
    IModelCollision* collision = GetModelCollision();
    if (collision == nullptr)
        return 0;
    if (!collision->IsVisibilityFilterOn())
        return collision->GetDefaultGroup();
    return IsVisible() ? collision->GetVisibleGroup() : collision->GetHiddenGroup();
}

void Model::SetCollisionMaskAndGroup(uint16_t mask, uint16_t group) {
    collisionMask = mask;
    collisionGroup = group;
}

}  // namespace zubo::world
