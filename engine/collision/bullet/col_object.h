#pragma once

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <atomic>
#include <memory>

#include "engine/collision/bullet/col_user_data.h"
#include "engine/collision/interface/i_col_object.h"
#include "engine/collision/interface/script_wrapper_slot.h"
#include "engine/world/space/i_scene_content_host.h"

class btDynamicsWorld;

namespace zubo::collision {

class MeshData;
class SceneCol;

// The engine's handle on one rigid body, in engine coordinates outside and the physics frame inside;
// also the world's collision body of models and scene nodes. Made without a motion state; static for a
// mass of 0 or less. Counted from 1.
class ColObject : public btRigidBody, public IColObject, public world::ICollisionBody {
public:
    // A plain object of its own shape (owned).
    ColObject(std::unique_ptr<btCollisionShape> shape, float mass, const btVector3& inertia);

    void AddRef() override;
    void Release() override;
    void SetPosition(const Vector3& position) override;
    Vector3 GetPosition() const override;
    void SetRotationMatrix(const math3d::Matrix3& rotation) override;
    math3d::Matrix3 GetRotationMatrix() const override;
    void SetTransform(const Matrix& transform) override;
    void SetMask(uint16_t mask) override;
    uint16_t GetMask() const override { return userData.mask; }
    void SetGroup(uint16_t group) override;
    uint16_t GetGroup() const override { return userData.group; }
    int32_t GetType() const override { return userData.type; }
    void SetMargin(float margin) override;
    ISceneCol* GetScene() const override;
    Matrix GetBoneMatrix() const override { return boneMatrix; }
    void SetBoneMatrix(const Matrix& matrix) override { boneMatrix = matrix; }

    // The world's view: the body follows the carrying node or bone by the bone matrix, taking its
    // position and rotation but never its scale.
    void SetWorldMatrix(const Matrix& matrix) override;
    void SetLocalMatrix(const Matrix& local) override { boneMatrix = local; }
    const Matrix& GetLocalMatrix() const override { return boneMatrix; }

    const ColUserData& GetUserData() const { return userData; }
    // The coloured triangles of a mesh object; null for other kinds.
    virtual const MeshData* GetTriangleData() const { return nullptr; }
    SceneCol* GetSceneCol() const { return scene; }
    // The scene world's hooks: entering re-applies the object's mask and group to its new broadphase
    // proxy; leaving takes the constraints still on the body out of the world and destroys them.
    void OnAddedToScene(SceneCol& world);
    void OnRemovedFromScene(btDynamicsWorld& world);

    // The object's one script object; detached as the object goes.
    ScriptWrapperSlot& GetScriptWrapper() { return scriptWrapper; }

    // The object behind a library body, or null for a body the module did not make.
    static ColObject* Of(const btCollisionObject* body);

protected:
    // A kind of its own (meshes, terrain bodies) with a shape it keeps itself, which may come later.
    ColObject(btCollisionShape* shape, float mass, int32_t type);
    // A kind of its own over its own shape (owned) and the library's full construction data.
    ColObject(std::unique_ptr<btCollisionShape> shape, const btRigidBody::btRigidBodyConstructionInfo& info,
              int32_t type);
    ~ColObject() override;

private:
    // Wakes the body; its world's queries see it at once.
    void Moved();

    ColUserData userData;
    SceneCol* scene = nullptr;
    std::atomic<int32_t> references{1};
    Matrix boneMatrix;
    std::unique_ptr<btCollisionShape> ownedShape;
    ScriptWrapperSlot scriptWrapper;
};

}  // namespace zubo::collision
