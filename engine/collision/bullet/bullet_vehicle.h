#pragma once

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/collision/bullet/col_user_data.h"
#include "engine/collision/bullet/model_motion_state.h"
#include "engine/collision/interface/script_wrapper_slot.h"
#include "engine/math3d/bounding_box.h"
#include "engine/math3d/quaternion.h"
#include "engine/world/space/i_space_object.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace zubo::render {
class ITextObject;
}
namespace zubo::world {
class Model;
}

namespace zubo::collision {

class SceneCol;
class SmoothVehicleRaycaster;

// A ray-cast car made of a model: a compound chassis body that follows and drives the model's own
// transform, wheels cast as rays each step by the library's vehicle, and the two stabilising impulses of
// its update. It is the model's physics listener; enabled, its chassis and action are in the collision
// world of the model's scene. Main thread, but for the casts inside the world's step.
class BulletVehicle final : public world::ISpaceObject::IPhysicsListener {
public:
    static constexpr float kDefaultMass = 800.0f;
    // Finds a wheel's model (null once it is gone); what it holds is kept while its wheel exists and
    // dropped with the wheel.
    using WheelModel = std::function<world::Model*()>;

    // Null without a model.
    static BulletVehicle* Create(world::Model* model);
    ~BulletVehicle();

    // The listener.
    void Release() override { delete this; }
    void OnEnterScene(world::INodeScene*) override {}
    void OnLeaveScene(world::INodeScene*) override {}
    // Finds the world of the model's scene again, then joins or leaves it.
    void SetEnabled(bool on) override;
    bool IsEnabled() const override { return added; }
    void GetBoundingBox(math3d::BoundingBox& out) const override { out = box; }
    // Wheel and chassis poses into the models.
    void ApplyToModel() override;
    void SetMaskAndGroup(uint16_t mask, uint16_t group) override;

    // Its world goes: out of it, with no library vehicle left over it.
    void OnWorldDestroyed();

    void ApplyEngineForce(float force, int wheel);
    // At a bone of the model (its world translation) or at a point of the chassis (engine frame); false
    // without a ray-cast vehicle or an unknown bone.
    bool AddWheel(WheelModel wheelModel, const std::string& bone, float radius, float restLength, bool front);
    bool AddWheel(WheelModel wheelModel, const Vector3& point, float radius, float restLength, bool front);
    float GetSpeedKmh() const;
    Vector3 GetForwardVector() const;
    Vector3 GetUpVector() const;
    int GetNumWheels() const;
    float GetSteeringValue(int wheel) const;
    void Reset(const Vector3& position, const Quaternion& rotation);
    void SetBrake(float brake, int wheel);
    void SetPitchControl(float value);
    void SetSteeringValue(float degrees, int wheel);
    void SetCoordinate(const Vector3& up);
    void SetMass(float mass);
    void AddSubShape(int type, const Vector3& origin, const Vector3& size);
    // The world's post-step: impulses, box, poses, the node's box and the debug text.
    void Update();
    void EnableSmooth(bool on);

    // Per-wheel tuning: a negative index changes every wheel there is, another that one.
    enum class WheelSetting {
        kMaxSuspensionTravelCm,
        kSuspensionStiffness,
        kDampingRelaxation,
        kDampingCompression,
        kFrictionSlip,
        kRollInfluence,
        kMaxSuspensionForce
    };
    void SetWheelSetting(WheelSetting setting, int wheel, float value);

    const ColUserData& GetUserData() const { return userData; }
    btRaycastVehicle* GetRaycastVehicle() const { return vehicle.get(); }
    btRigidBody* GetChassis() const { return chassis.get(); }
    world::Model* GetModel() const { return model; }
    SceneCol* GetScene() const { return scene; }
    const std::string& GetDebugText() const { return debugText; }
    ScriptWrapperSlot& GetScriptWrapper() { return scriptWrapper; }

    float verticalImpulseSpeed = 100.0f;
    float verticalImpulseRatio = 0.8f;
    float verticalImpulseMax = 1000.0f;
    bool verticalImpulse = false;
    float dragSpeed = 60.0f;
    float dragRatio = 0.0f;

    // The impulses the update gives the chassis at a speed (km/h): along -up and along forward.
    float VerticalImpulseAt(float speed) const;
    float DragImpulseAt(float speed) const;

private:
    BulletVehicle(world::Model* model, std::unique_ptr<btCompoundShape> shape);
    // The collision world of the model's scene, or null.
    SceneCol* FindScene() const;
    // A new library vehicle (no wheels) over the world, which keeps the vehicle in mind.
    void MakeVehicle(SceneCol* world);
    void LeaveScene();
    void AddToWorld();
    void RemoveFromWorld();
    void UpdateBox();
    bool ValidWheel(int wheel, const char* failure) const;

    world::Model* model;
    std::unique_ptr<btCompoundShape> chassisShape;
    std::vector<std::unique_ptr<btCollisionShape>> subShapes;
    ModelMotionState motionState;
    std::unique_ptr<btRigidBody> chassis;
    SceneCol* scene = nullptr;
    ColUserData userData;
    bool added = false;
    bool smooth = false;
    math3d::BoundingBox box;
    float mass = kDefaultMass;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<SmoothVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::map<int, WheelModel> wheels;
    std::string debugText;
    // The speed line on the screen, made through the renderer when there is one.
    render::ITextObject* debugTextObject = nullptr;
    ScriptWrapperSlot scriptWrapper;
};

}  // namespace zubo::collision
