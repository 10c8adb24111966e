// What the collision system makes of models: the static triangle meshes of a node's child models and
// the rigid bodies a model's description lists.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/collision/bullet/col_mesh.h"
#include "engine/collision/bullet/col_system.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/scene_node.h"
#include "engine/world/model/physics_description.h"

namespace zubo::collision {
namespace {

// Node flags: objects that collide, and those that collide while hidden.
constexpr int32_t kCollidesFlag = 0x10;
constexpr int32_t kCollidesHiddenFlag = 0x1;

// The child models of a node that take part in static collision: flagged to collide, visible or flagged
// to collide hidden, not animated, and not driven by a physics listener.
class ModelNeedCollision final : public world::ISpaceNode::IQueryChild {
public:
    // Every path returns true, for refused children as well as taken ones, so the outcome is read
    // from the models list and not from the return value.
    bool Visit(world::ISpaceNode* child) override {
        world::ISpaceObject* object = child->GetObject();
        if (object == nullptr || object->GetPhysicsListener() != nullptr)
            return true;
        const int32_t flags = child->GetSceneFlag();
        // The type is compared before the cast. Negative flags have the top bit set and refuse the
        // child even when its collide bit is set.
        if (object->GetType() != world::Model::kModelKind || flags < 0)
            return true;
        auto* model = dynamic_cast<world::Model*>(object);
        if (model == nullptr || (flags & kCollidesFlag) == 0)
            return true;
        // A hidden model needs both bits: it passes with 0x11 and is refused with 0x10, while a
        // visible one passes with either.
        if (!model->IsVisible() && (flags & kCollidesHiddenFlag) == 0)
            return true;
        if (!model->IsAnimated())
            models.push_back(model);
        return true;
    }

    std::vector<world::Model*> models;
};

// The models of one group and mask.
struct MeshEntry {
    // Both counts are sums over the models below, used to reserve room and to pass over an entry
    // with nothing to build.
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    uint16_t group = 0;
    uint16_t mask = 0;
    std::vector<world::Model*> models;
};

Matrix PlacementOf(const world::PhysicsDescription::Shape& shape) {
    math3d::Matrix3 rotation;
    for (int i = 0; i < 3; ++i) {
        // The nine numbers are stored row after row: rotation[5] goes to m[1][2].
        for (int j = 0; j < 3; ++j)
            rotation.m[i][j] = shape.rotation[i * 3 + j];
    }
    Matrix placement = rotation.ToMatrix4();
    placement.SetTranslation({shape.position[0], shape.position[1], shape.position[2]});
    return placement;
}

}  // namespace

// Works in two passes: the first sorts the models by group and mask and adds up their sizes, the
// second merges each set into one static mesh. One body has a single group and mask, so models
// that differ in either can't share it. Finished meshes are appended to out, and what it held
// before stays.
void ColSystem::CreateModelMeshes(world::ISpaceNode& node, std::vector<IColObject*>& out) {
    ModelNeedCollision query;
    node.QueryChildren(query);
    std::map<uint32_t, MeshEntry> entries;
    for (world::Model* model : query.models) {
        world::Model::CollisionTriangles triangles;
        model->GetCollisionTriangles(triangles);
        const uint16_t group = model->GetCollisionGroup();
        const uint16_t mask = model->GetCollisionMask();
        // The group fills the high 16 bits and the mask the low 16, so different pairs never share
        // a key: group 2 and mask 5 give 131077.
        MeshEntry& entry = entries[uint32_t(group) * 65536u + mask];
        entry.group = group;
        entry.mask = mask;
        entry.vertexCount += triangles.vertexCount;
        entry.triangleCount += triangles.indexCount / 3;
        entry.models.push_back(model);
    }
    for (auto& [key, entry] : entries) {
        // An entry with nothing to build leaves the later ones as they are.
        if (entry.vertexCount == 0 || entry.triangleCount == 0)
            continue;
        // The result needs no null test, as CreateColMesh refuses only a mass that is not finite.
        // The mass of 0 makes the mesh static.
        auto* mesh = static_cast<ColMesh*>(CreateColMesh(0.0f));
        // The sums are an upper bound, since the loop below may still leave models out.
        mesh->Reserve(entry.vertexCount, entry.triangleCount);
        for (world::Model* model : entry.models) {
            world::Model::CollisionTriangles triangles;
            // The triangles are fetched again because the first pass kept only their counts. A
            // model without usable ones is passed over and the rest of the entry goes on.
            if (!model->GetCollisionTriangles(triangles) || triangles.positions == nullptr ||
                triangles.indices == nullptr || triangles.vertexCount == 0 || triangles.indexCount < 3)
                continue;
            // One body can't hold a placement for each model, so every model's own world matrix
            // goes in with its triangles.
            const Matrix placement = model->GetWorldMatrix();
            if (!mesh->AddTriangles(reinterpret_cast<const Vector3*>(triangles.positions), triangles.colours,
                                    triangles.indices, triangles.vertexCount, triangles.indexCount / 3, &placement,
                                    GetDefaultTriangleColour()))
                common::LogError("collision triangles of %s are not finite points; the model is left out",
                                 model->GetFilename().c_str());
        }
        // Replaces the default group and filter that CreateColMesh put on the mesh.
        mesh->SetGroup(entry.group);
        mesh->SetMask(entry.mask);
        // If all its models were left out, the mesh has no triangles; it is then released without
        // a build.
        if (mesh->GetTriangleCount() > 0 && mesh->Build())
            out.push_back(mesh);
        else
            mesh->Release();
    }
}

void ColSystem::LoadSceneNodeCollision(world::SceneNode& node) {
    std::vector<IColObject*> bodies;
    CreateModelMeshes(node, bodies);
    // The cast to ColObject relies on CreateModelMeshes putting nothing but ColMesh objects in the
    // list.
    for (IColObject* body : bodies)
        node.AddCollisionBody(static_cast<ColObject*>(body));
}

// Makes a static body for each listed shape and binds it to the model. Type names are compared
// letter by letter, so "Box" would not match "BOX"; a shape of an unknown type or with a refused
// size is passed over and the others still get their bodies.
bool ColSystem::CreateRigidBodies(world::Model* model, const world::PhysicsDescription* description) {
    if (model == nullptr || description == nullptr)
        return false;
    for (const world::PhysicsDescription::Shape& shape : description->shapes) {
        IColObject* body = nullptr;
        if (shape.type == "Sphere")
            body = CreateSphere(shape.size[0], 0.0f);
        else if (shape.type == "BOX")
            body = CreateBox(shape.size[0], shape.size[1], shape.size[2], 0.0f);
        else if (shape.type == "Capsule")
            body = CreateCapsule(shape.size[0], shape.size[1], 0.0f);
        if (body == nullptr)
            continue;
        body->SetBoneMatrix(PlacementOf(shape));
        model->BindColObj(static_cast<ColObject*>(body), "");
        // Gives up the creator's reference once the model has the body, which must not be touched
        // here afterwards.
        body->Release();
    }
    // True tells that the description lists shapes, not that a body came of them.
    return !description->shapes.empty();
}

}  // namespace zubo::collision
