/*
 * Simulates a ray-cast car with Bullet and copies its poses to engine models. SetEnabled looks up
 * the collision world of the model's scene, builds a library vehicle over it when that world has
 * changed, and puts chassis and vehicle in or out of it. Wheels, engine force, brakes and steering
 * live in that library vehicle, so the calls for them check it first. While the car is in the
 * world, Update gives the chassis its speed-dependent impulses, then refreshes the bounding box,
 * the model poses and the debug text. The chassis body outlives the library vehicle, which can be
 * rebuilt around it.
 */
#include "engine/collision/bullet/bullet_vehicle.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/collision/bullet/frame_conversion.h"
#include "engine/collision/bullet/scene_col.h"
#include "engine/collision/bullet/vehicle_raycaster.h"
#include "engine/game/engine_interfaces.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/log_front.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/i_scene_content_host.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::collision {
namespace {

constexpr int32_t kVehicleType = 5;
constexpr int kNeverSleep = 4;
constexpr float kKmhPerMetreSecond = 3.6f;
constexpr float kDragScale = 0.0625f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr btScalar kWheelRollInfluence = btScalar(0.1);
constexpr btScalar kWheelMaxSuspensionForce = btScalar(100000);
constexpr uint32_t kDebugTextColour = 0xFF00FF00;
constexpr float kDebugTextX = 10.0f;
constexpr float kDebugTextY = 60.0f;

// Negating x and y gives the same rotation seen with the z axis mirrored; the length does not
// change, so a unit quaternion stays one.
btQuaternion ToPhysics(const Quaternion& q) { return btQuaternion(-q.x, -q.y, q.z, q.w); }

bool HasNan(const btVector3& v) { return std::isnan(v.x()) || std::isnan(v.y()) || std::isnan(v.z()); }

}  // namespace

BulletVehicle* BulletVehicle::Create(world::Model* model) {
    if (model == nullptr)
        return nullptr;
    return new BulletVehicle(model, std::make_unique<btCompoundShape>(true, 0));
}

BulletVehicle::BulletVehicle(world::Model* owner, std::unique_ptr<btCompoundShape> shape)
    : model(owner), chassisShape(std::move(shape)), motionState(owner) {
    btVector3 inertia(0, 0, 0);
    // The compound has no children yet, so this inertia is provisional; AddSubShape works it out
    // again after each child.
    chassisShape->calculateLocalInertia(mass, inertia);
    // The body keeps plain pointers to the motion state and the shape, so both must outlive it.
    btRigidBody::btRigidBodyConstructionInfo info(mass, &motionState, chassisShape.get(), inertia);
    chassis = std::make_unique<btRigidBody>(info);
    userData.type = kVehicleType;
    userData.mask = 0xFFFF;
    userData.group = 1;
    userData.id = NextObjectId();
    chassis->setUserPointer(&userData);
    // Set before MakeVehicle and AddWheel use it: the library copies these values into each wheel
    // as it is added, so a later change here would not reach existing wheels.
    tuning.m_suspensionStiffness = btScalar(5.88);
    tuning.m_suspensionCompression = btScalar(0.83);
    tuning.m_suspensionDamping = btScalar(0.88);
    tuning.m_maxSuspensionTravelCm = btScalar(500);
    tuning.m_frictionSlip = btScalar(10.5);
    tuning.m_maxSuspensionForce = btScalar(6000);
    box = math3d::BoundingBox::FromCenter({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    // Built at once so that wheels can be added before the car is enabled; the chassis does not
    // join the world yet.
    if (SceneCol* world = FindScene())
        MakeVehicle(world);
    if (auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer))
        debugTextObject = renderer->CreateText("", kDebugTextColour, kDebugTextX, kDebugTextY, 1, 2);
}

// Users go before what they use: the car leaves the world while the scene pointer is still set,
// then the vehicle goes before the raycaster and chassis it points to, and the chassis before its
// shapes.
BulletVehicle::~BulletVehicle() {
    scriptWrapper.Detach();
    if (debugTextObject != nullptr)
        debugTextObject->Release();
    if (added)
        RemoveFromWorld();
    LeaveScene();
    // Another listener may have taken the place since, and that one must stay.
    if (model != nullptr && model->GetPhysicsListener() == this)
        model->SetPhysicsListener(nullptr);
    wheels.clear();
    vehicle.reset();
    raycaster.reset();
    chassis.reset();
    chassisShape.reset();
    subShapes.clear();
}

// Any missing link on the way from model to collision world gives null, and so does a world of
// another type.
SceneCol* BulletVehicle::FindScene() const {
    world::ISpaceNode* node = model != nullptr ? model->GetSpaceNode() : nullptr;
    world::INodeScene* nodeScene = node != nullptr ? node->GetScene() : nullptr;
    world::ISceneContentHost* host = nodeScene != nullptr ? nodeScene->GetContentHost() : nullptr;
    return host != nullptr ? dynamic_cast<SceneCol*>(host->GetCollisionWorld()) : nullptr;
}

// The chassis must be out of the old world already, because RemoveFromWorld reaches that world
// through the scene pointer replaced here.
void BulletVehicle::MakeVehicle(SceneCol* world) {
    LeaveScene();
    scene = world;
    scene->BindVehicle(this);
    // The old vehicle points to the old raycaster, so it goes before the raycaster is replaced.
    vehicle.reset();
    raycaster = std::make_unique<SmoothVehicleRaycaster>(&world->GetDynamicsWorld(), smooth, userData);
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
    // The wheels went with the old vehicle, and their models with them.
    wheels.clear();
}

// A change of world rebuilds the vehicle and so drops its wheels, which must be added again; with
// the same world they are kept. Without a world AddToWorld returns early, so IsEnabled stays false
// even after a call with true.
void BulletVehicle::SetEnabled(bool on) {
    SceneCol* found = FindScene();
    if (found != nullptr && found != scene) {
        if (added)
            RemoveFromWorld();
        MakeVehicle(found);
    } else if (found == nullptr) {
        if (added)
            RemoveFromWorld();
        LeaveScene();
    }
    if (on && !added)
        AddToWorld();
    else if (!on && added)
        RemoveFromWorld();
}

// Only undoes the binding; callers take the chassis out first if it was added. A second call does
// nothing.
void BulletVehicle::LeaveScene() {
    if (scene != nullptr)
        scene->UnbindVehicle(this);
    scene = nullptr;
}

// The raycaster was built on the dynamics world, so it cannot stay behind. The chassis stays, and
// a later SetEnabled can build a new vehicle around it.
void BulletVehicle::OnWorldDestroyed() {
    if (added)
        RemoveFromWorld();
    LeaveScene();
    wheels.clear();
    vehicle.reset();
    raycaster.reset();
}

void BulletVehicle::AddToWorld() {
    if (scene == nullptr || vehicle == nullptr)
        return;
    scene->AddRigidBody(chassis.get());
    btTransform pose;
    // The pose is read from the motion state, handed back to it and put on the body, so that both
    // start the simulation from the same place.
    motionState.getWorldTransform(pose);
    motionState.setWorldTransform(pose);
    chassis->setWorldTransform(pose);
    // Unlike the call before it, this also sets the interpolation pose and refreshes the world
    // inertia tensor.
    chassis->setCenterOfMassTransform(pose);
    // The library only stores engine force on the wheel, which would not wake a sleeping chassis.
    chassis->forceActivationState(kNeverSleep);
    scene->AddVehicle(this);
    added = true;
}

void BulletVehicle::RemoveFromWorld() {
    if (scene != nullptr) {
        // Reverse order of AddToWorld, so the vehicle is not left in the world without its
        // chassis.
        scene->RemoveVehicle(this);
        scene->RemoveRigidBody(chassis.get());
    }
    added = false;
}

void BulletVehicle::SetMaskAndGroup(uint16_t mask, uint16_t group) {
    userData.mask = mask;
    userData.group = group;
    // The body has a proxy only while it is in a world; outside one, just the user data changes.
    if (btBroadphaseProxy* proxy = chassis->getBroadphaseHandle()) {
        proxy->m_collisionFilterMask = mask;
        proxy->m_collisionFilterGroup = group;
    }
}

// Accepts 0 up to the wheel count less one: with four wheels, 3 passes while 4 and -1 are logged
// and refused. Without a library vehicle every index is refused.
bool BulletVehicle::ValidWheel(int wheel, const char* failure) const {
    if (vehicle != nullptr && wheel >= 0 && wheel < vehicle->getNumWheels())
        return true;
    common::LogError("%s", failure);
    return false;
}

void BulletVehicle::ApplyEngineForce(float force, int wheel) {
    if (ValidWheel(wheel, "ApplyEngineForce() error! invalid idx!"))
        vehicle->applyEngineForce(force, wheel);
}

void BulletVehicle::SetBrake(float brake, int wheel) {
    if (ValidWheel(wheel, "SetBrake() error! invalid idx!"))
        vehicle->setBrake(brake, wheel);
}

void BulletVehicle::SetSteeringValue(float degrees, int wheel) {
    // The library takes radians: 30 degrees becomes about 0.524.
    if (ValidWheel(wheel, "SetSteeringValue() error! invalid idx!"))
        vehicle->setSteeringValue(degrees * kDegreesToRadians, wheel);
}

float BulletVehicle::GetSteeringValue(int wheel) const {
    // The value comes back as the library holds it, in radians.
    return ValidWheel(wheel, "GetSteeringValue() error! invalid idx!") ? vehicle->getSteeringValue(wheel) : 0.0f;
}

bool BulletVehicle::AddWheel(WheelModel wheelModel, const std::string& bone, float radius, float restLength,
                             bool front) {
    if (vehicle == nullptr || model == nullptr)
        return false;
    const int32_t index = model->FindBone(bone.c_str());
    Matrix matrix;
    // The sign is tested before the cast, which would turn -1 into 65535.
    if (index < 0 || !model->GetBoneMatrix(uint16_t(index), matrix))
        return false;
    return AddWheel(std::move(wheelModel), matrix.GetTranslation(), radius, restLength, front);
}

bool BulletVehicle::AddWheel(WheelModel wheelModel, const Vector3& point, float radius, float restLength, bool front) {
    if (vehicle == nullptr)
        return false;
    // Suspension points down and the axle along x, both in the chassis frame. The returned
    // reference points into the library's wheel array, which may move when another wheel is added,
    // so it is used only here.
    btWheelInfo& wheel =
        vehicle->addWheel(ToPhysics(point), btVector3(0, -1, 0), btVector3(1, 0, 0), restLength, radius, tuning, front);
    wheel.m_clientInfo = nullptr;
    wheel.m_rollInfluence = kWheelRollInfluence;
    // Replaces the 6000 that the wheel has just received from the tuning.
    wheel.m_maxSuspensionForce = kWheelMaxSuspensionForce;
    // The library appends wheels, so the newest has the last index: the first wheel is stored
    // under 0, the second under 1.
    wheels[vehicle->getNumWheels() - 1] = std::move(wheelModel);
    return true;
}

// Measures only the part of the velocity along the forward axis, without sign: 20 m/s straight
// ahead or straight back gives 72, and a pure sideways slide gives 0.
float BulletVehicle::GetSpeedKmh() const {
    if (vehicle == nullptr)
        return 0.0f;
    const btVector3 forward = vehicle->getForwardVector();
    const btScalar length = forward.length();
    // Written as a negation so that a length that is not a number also ends here.
    if (!(length > 0))
        return 0.0f;
    return std::fabs(chassis->getLinearVelocity().dot(forward)) / length * kKmhPerMetreSecond;
}

Vector3 BulletVehicle::GetForwardVector() const {
    return vehicle != nullptr ? FromPhysics(vehicle->getForwardVector()) : Vector3(0.0f, 0.0f, 0.0f);
}

Vector3 BulletVehicle::GetUpVector() const {
    if (vehicle == nullptr)
        return {0.0f, 0.0f, 0.0f};
    const btMatrix3x3& basis = chassis->getWorldTransform().getBasis();
    const int up = vehicle->getUpAxis();
    return FromPhysics(btVector3(basis[0][up], basis[1][up], basis[2][up]) * btScalar(-1));
}

int BulletVehicle::GetNumWheels() const { return vehicle != nullptr ? vehicle->getNumWheels() : 0; }

// Stops the car at a new pose: velocities, suspension, engine force and brakes are cleared, while
// steering and wheel tuning stay as they were.
void BulletVehicle::Reset(const Vector3& position, const Quaternion& rotation) {
    if (vehicle == nullptr)
        return;
    chassis->setCenterOfMassTransform(btTransform(ToPhysics(rotation), ToPhysics(position)));
    chassis->setLinearVelocity(btVector3(0, 0, 0));
    chassis->setAngularVelocity(btVector3(0, 0, 0));
    vehicle->resetSuspension();
    for (int i = 0; i < vehicle->getNumWheels(); ++i) {
        vehicle->applyEngineForce(0, i);
        vehicle->setBrake(0, i);
        vehicle->updateWheelTransform(i, true);
    }
}

void BulletVehicle::SetPitchControl(float value) {
    if (vehicle != nullptr)
        vehicle->setPitchControl(value);
}

// Accepts exactly y up (z forward) or z up (y forward); any other vector is logged and changes
// nothing. The axes are kept in the library vehicle, so one newly made by MakeVehicle starts with
// the library's defaults again.
void BulletVehicle::SetCoordinate(const Vector3& up) {
    if (vehicle == nullptr)
        return;
    if (up.x == 0.0f && up.y == 1.0f && up.z == 0.0f)
        vehicle->setCoordinateSystem(0, 1, 2);
    else if (up.x == 0.0f && up.y == 0.0f && up.z == 1.0f)
        vehicle->setCoordinateSystem(0, 2, 1);
    else
        common::LogError("SetCoordinate() error! invalid up axis vector!");
}

void BulletVehicle::SetMass(float value) {
    // The negated test also refuses NaN. A mass of zero would make the body static for Bullet, and
    // an infinite one would leave no usable inertia.
    if (!(value > 0.0f) || !std::isfinite(value)) {
        common::LogError("Cannot set vehicle's mass less than 0");
        return;
    }
    mass = value;
    btVector3 inertia(0, 0, 0);
    chassisShape->calculateLocalInertia(mass, inertia);
    chassis->setMassProps(mass, inertia);
    // setMassProps stores the inertia in the body's own frame; the world tensor has to be derived
    // from it again.
    chassis->updateInertiaTensor();
}

void BulletVehicle::AddSubShape(int type, const Vector3& origin, const Vector3& size) {
    std::unique_ptr<btCollisionShape> child;
    switch (type) {
        case 0:
            child = std::make_unique<btSphereShape>(size.x);
            break;
        case 1:
            // Bullet takes half extents, so a size of (1, 0.5, 2) makes a box of 2 by 1 by 4.
            child = std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z));
            break;
        case 2:
            // Lies along z, with x as the radius and y as the distance between the cap centres:
            // 0.5 and 1 give a total length of 2.
            child = std::make_unique<btCapsuleShapeZ>(size.x, size.y);
            break;
        case 3:
            child = std::make_unique<btCylinderShapeZ>(btVector3(size.x, size.y, size.x));
            break;
        default:
            common::LogError("Unsupported shape type for vehicle: %d", type);
            return;
    }
    btTransform place;
    place.setIdentity();
    place.setOrigin(ToPhysics(origin));
    chassisShape->addChildShape(place, child.get());
    // The compound keeps only a plain pointer, so the child is owned here; moving the unique_ptr
    // does not move the shape itself.
    subShapes.push_back(std::move(child));
    // The mass is unchanged, but the inertia depends on the children and must be computed again.
    SetMass(mass);
}

// Nothing up to and including the threshold speed, then proportional to speed up to a cap. With
// the default numbers and the switch on, 120 km/h gives 96, and the cap of 1000 is reached at 1250
// km/h.
float BulletVehicle::VerticalImpulseAt(float speed) const {
    return verticalImpulse && speed > verticalImpulseSpeed ? std::min(verticalImpulseRatio * speed, verticalImpulseMax)
                                                           : 0.0f;
}

// Grows with the square of the speed above the threshold: a ratio of 0.5 at 80 km/h gives 0.5 *
// 6400 * 0.0625 = 200. The default ratio of 0 turns it off.
float BulletVehicle::DragImpulseAt(float speed) const {
    return speed > dragSpeed ? dragRatio * speed * speed * kDragScale : 0.0f;
}

void BulletVehicle::UpdateBox() {
    const btVector3 origin = chassis->getWorldTransform().getOrigin();
    // A position that is not a number would spoil the box, so the last good one is kept.
    if (HasNan(origin)) {
        chassis->forceActivationState(kNeverSleep);
        return;
    }
    btVector3 low;
    btVector3 high;
    chassisShape->getAabb(chassis->getWorldTransform(), low, high);
    const btVector3 centre = (low + high) * btScalar(0.5);
    const btVector3 half = (high - low) * btScalar(0.5);
    // Only the centre changes frame; half extents are sizes without a sign.
    box = math3d::BoundingBox::FromCenter(FromPhysics(centre), {half.x(), half.y(), half.z()});
}

void BulletVehicle::Update() {
    if (!added)
        return;
    if (vehicle != nullptr) {
        const float speed = std::fabs(GetSpeedKmh());
        const btMatrix3x3& basis = chassis->getWorldTransform().getBasis();
        const int up = vehicle->getUpAxis();
        const btVector3 upAxis(basis[0][up], basis[1][up], basis[2][up]);
        // Pushes the chassis against its up axis. The impulse is given once per update and is not
        // scaled by the step time.
        if (const float press = VerticalImpulseAt(speed); press > 0.0f)
            chassis->applyCentralImpulse(-upAxis * press);
        if (const float drag = DragImpulseAt(speed); drag > 0.0f)
            chassis->applyCentralImpulse(vehicle->getForwardVector() * drag);
    }
    // The box must be current before it is handed to the node below.
    UpdateBox();
    ApplyToModel();
    if (world::ISpaceNode* node = model->GetSpaceNode())
        node->SetBoundingBox(box, world::IModelBase::kWorldSpace);
    float frontEngine = 0.0f;
    float backEngine = 0.0f;
    float frontBrake = 0.0f;
    float backBrake = 0.0f;
    // Wheels of one axle share a variable, so the last one wins: front wheels with 100 and 200
    // show 200.
    for (int i = 0; vehicle != nullptr && i < vehicle->getNumWheels(); ++i) {
        const btWheelInfo& wheel = vehicle->getWheelInfo(i);
        (wheel.m_bIsFrontWheel ? frontEngine : backEngine) = wheel.m_engineForce;
        (wheel.m_bIsFrontWheel ? frontBrake : backBrake) = wheel.m_brake;
    }
    char text[160];
    // Very large values can make the line longer than the buffer; snprintf then cuts it and still
    // terminates it.
    std::snprintf(
        text, sizeof(text), "Vehicle Speed(km/h): %f FrontEng: %.2f BackEng: %.2f FrontBrake: %.2f BackBrake: %.2f",
        double(GetSpeedKmh()), double(frontEngine), double(backEngine), double(frontBrake), double(backBrake));
    debugText = text;
    if (debugTextObject != nullptr)
        debugTextObject->SetText(text);
}

void BulletVehicle::ApplyToModel() {
    for (const auto& [index, wheelModel] : wheels) {
        // The model is looked up anew on each call, so a wheel whose model has gone is just
        // skipped.
        world::Model* wheel = wheelModel ? wheelModel() : nullptr;
        world::ISpaceNode* node = wheel != nullptr ? wheel->GetSpaceNode() : nullptr;
        if (node == nullptr || vehicle == nullptr || index >= vehicle->getNumWheels())
            continue;
        const btTransform& pose = vehicle->getWheelInfo(index).m_worldTransform;
        node->SetWorldRotation(FromPhysics(pose.getBasis()));
        node->SetWorldPosition(FromPhysics(pose.getOrigin()));
    }
    world::ISpaceNode* node = model->GetSpaceNode();
    // Until the simulation has delivered a pose, the model keeps its own.
    if (node != nullptr && motionState.HasSimulatedPose()) {
        node->SetWorldRotation(motionState.GetLastRotation());
        node->SetWorldPosition(motionState.GetLastPosition());
    }
}

void BulletVehicle::EnableSmooth(bool on) {
    // Remembered even without a raycaster, because MakeVehicle passes it to the next one.
    smooth = on;
    if (raycaster != nullptr)
        raycaster->SetSmooth(on);
}

void BulletVehicle::SetWheelSetting(WheelSetting setting, int wheel, float value) {
    // An index past the end is ignored without a log entry.
    if (vehicle == nullptr || wheel >= vehicle->getNumWheels())
        return;
    // Both cases become one range: with four wheels, -1 covers 0 to 3 and 2 covers only 2.
    const int first = wheel < 0 ? 0 : wheel;
    const int last = wheel < 0 ? vehicle->getNumWheels() : wheel + 1;
    for (int i = first; i < last; ++i) {
        btWheelInfo& info = vehicle->getWheelInfo(i);
        switch (setting) {
            case WheelSetting::kMaxSuspensionTravelCm:
                info.m_maxSuspensionTravelCm = value;
                break;
            case WheelSetting::kSuspensionStiffness:
                info.m_suspensionStiffness = value;
                break;
            case WheelSetting::kDampingRelaxation:
                info.m_wheelsDampingRelaxation = value;
                break;
            case WheelSetting::kDampingCompression:
                info.m_wheelsDampingCompression = value;
                break;
            case WheelSetting::kFrictionSlip:
                info.m_frictionSlip = value;
                break;
            case WheelSetting::kRollInfluence:
                info.m_rollInfluence = value;
                break;
            case WheelSetting::kMaxSuspensionForce:
                info.m_maxSuspensionForce = value;
                break;
        }
    }
}

}  // namespace zubo::collision
