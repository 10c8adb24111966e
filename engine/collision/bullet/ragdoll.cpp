// A ragdoll's construction from the model's description, its motion states and the operations the model
// and its scripts call.
#include "engine/collision/bullet/ragdoll.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/collision/bullet/frame_conversion.h"
#include "engine/audio/i_audio.h"
#include "engine/collision/bullet/scene_col.h"
#include "engine/game/engine_interfaces.h"
#include "engine/math3d/random.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/physics_description.h"

namespace zubo::collision {
namespace {

// The two limits sit next to each other: a value at or beyond kPi is replaced by kLimit, which is
// slightly smaller. A clamped joint limit therefore ends just inside half a turn and never on it,
// where plus and minus would mean the same angle.
constexpr double kPi = double(3.1415927f);
constexpr btScalar kLimit = btScalar(3.1415925);
constexpr btScalar kJointDamping = btScalar(0.9);

// The nine values are read row by row, so values[5] lands in m[1][2].
math3d::Matrix3 RotationOf(const float* values) {
    math3d::Matrix3 rotation;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            rotation.m[i][j] = values[i * 3 + j];
    }
    return rotation;
}

// Builds a matrix with no scale as long as the rotation has none; RigidInverse depends on that.
Matrix Placement(const math3d::Matrix3& rotation, const Vector3& position) {
    Matrix out = rotation.ToMatrix4();
    out.SetTranslation(position);
    return out;
}

// The inverse of a rotation and translation (row vectors).
Matrix RigidInverse(const Matrix& m) {
    // The transpose undoes the rotation only when the rows are unit length and at right angles. A
    // matrix with scale must go through UnitRotation first.
    Matrix out;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            out.m[i][j] = m.m[j][i];
    }
    const Vector3 t = m.GetTranslation();
    // Uses the transposed rotation already in out, so it must come after the loop above. With no
    // rotation, a translation of (2, 0, 0) becomes (-2, 0, 0).
    for (int j = 0; j < 3; ++j)
        out.m[3][j] = -(t.x * out.m[0][j] + t.y * out.m[1][j] + t.z * out.m[2][j]);
    return out;
}

// The rotation of a matrix that may carry scale, rows made unit.
math3d::Matrix3 UnitRotation(const Matrix& m) {
    Vector3 position;
    Vector3 scale;
    Matrix rotation;
    m.Decompose(position, rotation, scale);
    return math3d::Matrix3::FromMatrix4(rotation);
}

// Bullet's transforms are meant to carry rotation and translation only, so any scale is dropped
// here while the translation is kept as it stands. This is also where engine frame turns into
// physics frame.
btTransform BodyPlacement(const Matrix& placement) {
    return btTransform(collision::ToPhysics(UnitRotation(placement)), collision::ToPhysics(placement.GetTranslation()));
}

Vector3 Times(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// Clamps instead of wrapping: 3.5 becomes 3.1415925, not the equal angle -2.78. Values inside the
// range pass unchanged.
btScalar ClampAngle(btScalar value) {
    if (double(value) >= kPi)
        return kLimit;
    if (double(value) <= -kPi)
        return -kLimit;
    return value;
}

// The angle about z of body A's origin seen from frame A; 0 when it lies on the z axis.
btScalar RestAngle(const btTransform& frameA) {
    // The inverse of frame A has body A's origin, as seen from the frame, as its translation. With
    // no rotation and the frame at (0, 1, 0), that point is (0, -1, 0) and the result is a quarter
    // turn, negative.
    btVector3 p = frameA.inverse().getOrigin();
    p.setZ(0);
    const btScalar length = p.length();
    if (!(length > SIMD_EPSILON))
        return 0;
    p /= length;
    // Rounding can push x a little past 1 after the division, and acos would then give NaN, hence
    // the clamp. acos covers only 0 to half a turn; the sign of y picks the side.
    const btScalar angle = std::acos(std::clamp(p.x(), btScalar(-1), btScalar(1)));
    return p.y() < 0 ? -angle : angle;
}

// The meaning of size depends on the type: radius for a sphere, half extents for a box, and radius
// then the distance between the cap centres for a capsule. An unknown type gives null, which makes
// Build give up the whole ragdoll.
std::unique_ptr<btCollisionShape> MakeShape(const std::string& type, const Vector3& size) {
    if (type == "Sphere")
        return std::make_unique<btSphereShape>(size.x);
    if (type == "Box")
        return std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z));
    if (type == "Capsule")
        return std::make_unique<btCapsuleShape>(size.x, size.y);
    return nullptr;
}

// strncpy writes no terminator when the text fills the space, so the last byte is set by hand. A
// buffer of 260 holds at most 259 characters. Null text counts as empty, and size must be at least
// 1.
void CopyCut(char* buffer, size_t size, const char* text) {
    std::strncpy(buffer, text != nullptr ? text : "", size - 1);
    buffer[size - 1] = '\0';
}

}  // namespace

// Motion states.

BoneMotionState::BoneMotionState(RagdollModel* model, uint16_t bone, const math3d::Matrix3& localRotation,
                                 const Vector3& localPosition)
    : model(model), bone(bone), localRotation(localRotation), localPosition(localPosition) {}

// Must run before the library reads or writes through this state; the two transform methods log an
// error otherwise, but still go on. The offset stored here has the position as constructed,
// without later changes from ScaleBy.
void BoneMotionState::Init() {
    initialised = true;
    offset = Placement(localRotation, localPosition);
    inverseOffset = RigidInverse(offset);
}

// Only the position follows the scale. The rotation stays unit, so the result can still be
// inverted by RigidInverse. It is computed on each call, so ScaleBy takes effect without another
// Init.
Matrix BoneMotionState::ScaledOffset() const { return Placement(localRotation, Times(localPosition, scale)); }

// Body pose = offset * bone pose; with row vectors the offset applies first, in the bone's own
// space. setWorldTransform does the reverse.
void BoneMotionState::getWorldTransform(btTransform& out) const {
    if (!initialised)
        common::LogError("BoneMotionState::Init should be called prior to BoneMotionState::getWorldTransform!");
    Matrix pose;
    if (bone == kModelBone) {
        pose = model->GetNodeWorldMatrix();
    } else if (!model->GetBoneWorldMatrix(bone, pose)) {
        // A bone without a matrix counts as identity, which puts the body at its offset from the
        // world origin.
        pose = Matrix::Identity();
    }
    // The pose's scale is taken out before the multiplication because Build has already multiplied
    // it into the local position; leaving it in would apply it twice.
    const Matrix rigid = Placement(UnitRotation(pose), pose.GetTranslation());
    out = BodyPlacement(ScaledOffset() * rigid);
}

// Called by the library with the simulated pose. The result is only stored here; the model changes
// when ApplyToModel reads it.
void BoneMotionState::setWorldTransform(const btTransform& transform) {
    if (!initialised)
        common::LogError("BoneMotionState::Init should be called prior to BoneMotionState::setWorldTransform!");
    lastPosition = collision::FromPhysics(transform.getOrigin());
    lastRotation = collision::FromPhysics(transform.getBasis());
    const Matrix body = Placement(lastRotation, lastPosition);
    // Solves body = offset * bone for the bone. With a local position of (0, 1, 0), a scale of 2
    // and no rotation, the scaled offset is (0, 2, 0), so a body at (0, 5, 0) puts the bone at (0,
    // 3, 0). The scaling stands on the left so that it acts in the bone's own axes and leaves the
    // translation alone.
    lastBone = Matrix::MakeScaling(scale.x, scale.y, scale.z) * (RigidInverse(ScaledOffset()) * body);
}

// Parts.

RagdollPart::RagdollPart(std::unique_ptr<btCollisionShape> shape, const btRigidBody::btRigidBodyConstructionInfo& info)
    : ColObject(std::move(shape), info, ColUserData::kRagdollPartType) {}

RagdollPart::~RagdollPart() = default;

void RagdollPart::SetSound(const char* name) { CopyCut(sound.data(), sound.size(), name); }

// Construction.

class RagdollBuilder {
public:
    static Ragdoll* Build(std::unique_ptr<RagdollModel> model, const world::PhysicsDescription& description);
};

// Takes the model over in every case: when null is returned, the model is destroyed with the
// parameter.
Ragdoll* Ragdoll::Create(std::unique_ptr<RagdollModel> model, const world::PhysicsDescription* description) {
    if (model == nullptr || description == nullptr || description->bodies.empty())
        return nullptr;
    return RagdollBuilder::Build(std::move(model), *description);
}

// Works in three passes: bodies become parts with motion states, constraint records join those
// parts, and then each part is attached to its motion state and placed. parts[i] and
// motionStates[i] always belong together, and other methods index both with the same i.
Ragdoll* RagdollBuilder::Build(std::unique_ptr<RagdollModel> model, const world::PhysicsDescription& description) {
    Ragdoll* ragdoll = new Ragdoll(std::move(model), description);
    RagdollModel& bones = *ragdoll->model;
    const uint16_t boneCount = bones.GetBoneCount();
    // Constraints name records; skipped records have no part.
    std::vector<int32_t> partOfRecord(description.bodies.size(), -1);
    ragdoll->motionStates.reserve(description.bodies.size());
    for (size_t record = 0; record < description.bodies.size(); ++record) {
        const world::PhysicsDescription::Body& body = description.bodies[record];
        uint32_t bone = BoneMotionState::kModelBone;
        // A body without a bone name follows the model's own transform and keeps kModelBone.
        if (!body.boneName.empty()) {
            const int32_t found = bones.FindBone(body.boneName.c_str());
            if (found < 0 || found >= boneCount)
                continue;
            // The map has 255 entries, so 254 is the last usable bone. Index 255 would also be
            // mistaken for kModelBone.
            if (found >= int32_t(Ragdoll::kBoneMapSize)) {
                common::LogError("Ragdoll: bone %s (%d) is beyond the ragdoll's bones; its body is left out",
                                 body.boneName.c_str(), found);
                continue;
            }
            bone = uint32_t(found);
        }
        // A negative size abandons the whole ragdoll, whereas a bone that isn't found only drops
        // its own record. Release also frees the parts built so far. Zero is accepted.
        if (body.size[0] < 0 || body.size[1] < 0 || body.size[2] < 0) {
            ragdoll->Release();
            return nullptr;
        }
        // A body on the model's transform takes the node's scale alone. One on a bone takes the
        // bone's world scale times the record's own: world scale 2 and record scale 0.5 leave a
        // size of 3 at 3.
        Vector3 boneScale = bones.GetNodeScale();
        if (bone != BoneMotionState::kModelBone) {
            Matrix world;
            if (!bones.GetBoneWorldMatrix(uint16_t(bone), world))
                world = Matrix::Identity();
            boneScale = Times(world.GetScale(), {body.scale[0], body.scale[1], body.scale[2]});
        }
        const Vector3 size = Times({body.size[0], body.size[1], body.size[2]}, boneScale);
        std::unique_ptr<btCollisionShape> shape = MakeShape(body.type, size);
        if (shape == nullptr) {
            ragdoll->Release();
            return nullptr;
        }
        // Mass 0 makes a static body in Bullet, so a zero or negative mass gives a part that the
        // simulation does not move. Such parts are the ones FollowAnimation drives.
        const btScalar mass = body.mass > 0 ? body.mass : 0;
        btVector3 inertia(0, 0, 0);
        if (mass > 0)
            shape->calculateLocalInertia(mass, inertia);
        // The motion state is left null because it does not exist yet; the last loop attaches it.
        // The raw shape pointer must be read here, before ownership moves into the part below.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_friction = body.friction;
        info.m_restitution = body.restitution;
        auto* part = new RagdollPart(std::move(shape), info);
        part->setDamping(body.damping[0], body.damping[1]);
        part->setSleepingThresholds(Ragdoll::kLinearSleep, Ragdoll::kAngularSleep);
        // State 4 is Bullet's DISABLE_DEACTIVATION: the part does not fall asleep, and a later
        // activate call leaves this state in place.
        part->setActivationState(Ragdoll::kNeverSleep);
        part->SetBoneName(body.boneName);
        part->SetSound(body.sound.c_str());
        // Taken before push_back, so the current size is the index the new part is about to get.
        // The same holds for boneMap, where a later body on the same bone replaces the earlier
        // one.
        partOfRecord[record] = int32_t(ragdoll->parts.size());
        if (bone != BoneMotionState::kModelBone)
            ragdoll->boneMap[bone] = uint16_t(ragdoll->parts.size());
        ragdoll->parts.push_back(part);
        // The position is scaled like the shape, so the body keeps its place relative to a scaled
        // bone.
        BoneMotionState& state = ragdoll->motionStates.emplace_back(
            ragdoll->model.get(), uint16_t(bone), RotationOf(body.rotation),
            Times({body.position[0], body.position[1], body.position[2]}, boneScale));
        state.Init();
    }
    for (size_t record = 0; record < description.constraints.size(); ++record) {
        const world::PhysicsDescription::Constraint& joint = description.constraints[record];
        // A record naming a body beyond the list (-1 among them) joins nothing.
        if (!joint.complete || joint.bodyA >= partOfRecord.size() || joint.bodyB >= partOfRecord.size())
            continue;
        // Constraints count description records, not parts. If record 1 was skipped, record 2 is
        // part 1, and a joint naming record 1 is dropped here.
        const int32_t a = partOfRecord[joint.bodyA];
        const int32_t b = partOfRecord[joint.bodyB];
        if (a < 0 || b < 0)
            continue;
        RagdollPart& partA = *ragdoll->parts[size_t(a)];
        RagdollPart& partB = *ragdoll->parts[size_t(b)];
        const btTransform frameA(
            collision::ToPhysics(RotationOf(joint.rotationA)),
            collision::ToPhysics(Vector3(joint.positionA[0], joint.positionA[1], joint.positionA[2])));
        const btTransform frameB(
            collision::ToPhysics(RotationOf(joint.rotationB)),
            collision::ToPhysics(Vector3(joint.positionB[0], joint.positionB[1], joint.positionB[2])));
        std::unique_ptr<btTypedConstraint> made;
        const bool hinge = joint.type == "HingeConstraint";
        // Hinge and cone share one constraint class and differ only in their angular limits. Equal
        // lower and upper linear limits of 0 lock the two frame origins together.
        if (hinge || joint.type == "ConeConstraint") {
            auto spring = std::make_unique<btGeneric6DofSpring2Constraint>(partA, partB, frameA, frameB, RO_XYZ);
            spring->setLinearLowerLimit(btVector3(0, 0, 0));
            spring->setLinearUpperLimit(btVector3(0, 0, 0));
            if (hinge) {
                // The hinge turns about z only; x and y are locked at 0. The limits are shifted by
                // the rest angle: with a rest of 1.571, limits of -0.5 and 0.5 become 1.071 and
                // 2.071. An upper limit of 2 would reach 3.571 and is clamped to 3.1415925.
                const btScalar rest = RestAngle(frameA);
                spring->setAngularLowerLimit(btVector3(0, 0, ClampAngle(joint.limit[0] + rest)));
                spring->setAngularUpperLimit(btVector3(0, 0, ClampAngle(joint.limit[1] + rest)));
            } else {
                btVector3 lower;
                btVector3 upper;
                // A cone limit is the full width of the swing about an axis, split evenly to both
                // sides: 1.0 allows -0.5 to 0.5.
                for (int k = 0; k < 3; ++k) {
                    lower[k] = ClampAngle(btScalar(-0.5) * joint.limit[k]);
                    upper[k] = ClampAngle(btScalar(0.5) * joint.limit[k]);
                }
                spring->setAngularLowerLimit(lower);
                spring->setAngularUpperLimit(upper);
            }
            // Axes 0 to 2 are linear and 3 to 5 angular.
            for (int axis = 0; axis < 6; ++axis) {
                spring->enableSpring(axis, false);
                spring->setBounce(axis, 0);
            }
            // A hinge starts at k = 2, so only axis 5, its free one, gets a motor; a cone gets
            // motors on axes 3, 4 and 5. In servo mode the target velocity sets how fast the motor
            // moves towards its target, and the maximum force limits how hard.
            for (int k = hinge ? 2 : 0; k < 3; ++k) {
                spring->enableMotor(3 + k, true);
                spring->setServo(3 + k, true);
                spring->setDamping(3 + k, kJointDamping, true);
                spring->setTargetVelocity(3 + k, joint.targetVelocity[k]);
                spring->setMaxMotorForce(3 + k, joint.maxMotorForce[k]);
            }
            made = std::move(spring);
        } else if (joint.type == "PointConstraint") {
            // A point joint uses only the positions of the two frames; their rotations have no
            // effect.
            made = std::make_unique<btPoint2PointConstraint>(partA, partB, frameA.getOrigin(), frameB.getOrigin());
        } else {
            continue;
        }
        // Both maps are keyed by the record index of body B. A second joint with the same B
        // replaces the entry, while constraints keeps both. The pointer must be taken before the
        // move below empties made.
        ragdoll->joints[joint.bodyB] = made.get();
        ragdoll->jointIndices[joint.bodyB] = uint32_t(record);
        ragdoll->constraints.push_back(std::move(made));
    }
    // Runs after all motion states exist: the parts keep raw pointers into that vector, so it must
    // not grow or be reordered from here on.
    for (size_t i = 0; i < ragdoll->parts.size(); ++i) {
        RagdollPart& part = *ragdoll->parts[i];
        BoneMotionState& state = ragdoll->motionStates[i];
        part.SetRagdoll(ragdoll);
        state.SetRagdoll(ragdoll);
        part.setMotionState(&state);
        btTransform placed;
        state.getWorldTransform(placed);
        part.setWorldTransform(placed);
        // Bullet derives the pose it hands to motion states from the interpolation transform, so
        // it has to start at the same place as the body.
        part.setInterpolationWorldTransform(placed);
    }
    CopyCut(ragdoll->activeSound.data(), ragdoll->activeSound.size(), description.activeSound.c_str());
    return ragdoll;
}

// Keeps the description's address, not a copy.
Ragdoll::Ragdoll(std::unique_ptr<RagdollModel> owner, const world::PhysicsDescription& description)
    : model(std::move(owner)), description(&description) {
    // The array starts zeroed, and 0 is a valid part index, so every entry must be set to "no
    // part" first.
    boneMap.fill(kNoPart);
    box = math3d::BoundingBox::FromCenter({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
}

// The order matters: leave the world while the scene is still known, then drop pins and
// constraints, which refer to the bodies, and only then release the parts.
Ragdoll::~Ragdoll() {
    if (inWorld)
        RemoveFromWorld();
    UnbindScene();
    pins.clear();
    constraints.clear();
    for (RagdollPart* part : parts) {
        // The motion states are members of this ragdoll, so a part must not go on pointing at one.
        part->setMotionState(nullptr);
        part->Release();
    }
    parts.clear();
}

// Clears the object's listener only if it is still this ragdoll; another listener set since then
// stays. The ragdoll is gone when this returns.
void Ragdoll::Release() {
    world::ISpaceObject* object = model != nullptr ? model->GetObject() : nullptr;
    if (object != nullptr && object->GetPhysicsListener() == this)
        object->SetPhysicsListener(nullptr);
    delete this;
}

// Scenes.

void Ragdoll::BindScene(SceneCol* world) {
    scene = world;
    scene->BindRagdoll(this);
}

void Ragdoll::UnbindScene() {
    if (scene != nullptr)
        scene->UnbindRagdoll(this);
    scene = nullptr;
}

// The scene comes from the model, not from the argument. Entering the bound scene again does
// nothing, and a different one is logged and refused until the first has been left. Parts join the
// world only if SetEnabled(true) came earlier.
void Ragdoll::OnEnterScene(world::INodeScene*) {
    SceneCol* found = model->FindSceneCol();
    if (found == nullptr)
        return;
    if (scene != nullptr) {
        if (scene != found)
            common::LogError("Ragdoll is already used in another scene!");
        return;
    }
    BindScene(found);
    if (enabled)
        AddToWorld();
}

// Has to run while the model still finds the scene it is leaving; on a mismatch the binding stays
// as it was.
void Ragdoll::OnLeaveScene(world::INodeScene*) {
    SceneCol* found = model->FindSceneCol();
    if (scene == nullptr || found != scene) {
        common::LogError("Remove ragdoll from scene failed!");
        return;
    }
    if (inWorld)
        RemoveFromWorld();
    UnbindScene();
}

// First brings the binding in line with the model's present scene, then adds or removes the parts.
// Without a scene only the flag changes, and OnEnterScene acts on it later.
void Ragdoll::SetEnabled(bool on) {
    SceneCol* found = model->FindSceneCol();
    if (found != scene) {
        if (inWorld)
            RemoveFromWorld();
        UnbindScene();
        if (found != nullptr)
            BindScene(found);
    }
    if (on && !inWorld && scene != nullptr)
        AddToWorld();
    else if (!on && inWorld)
        RemoveFromWorld();
    enabled = on;
}

// The enabled flag is kept, so entering another scene adds the parts again.
void Ragdoll::OnWorldDestroyed() {
    if (inWorld)
        RemoveFromWorld();
    UnbindScene();
}

// Operations.

void Ragdoll::ScaleVelocity(const Vector3& factors) {
    for (RagdollPart* part : parts)
        part->setLinearVelocity(part->getLinearVelocity() * btVector3(factors.x, factors.y, factors.z));
}

// Copies the poses stored by the last setWorldTransform to the model. A state on the model's own
// transform moves the node and ends the pass, so states after it are not written. Static parts are
// skipped because they take their pose from the bones.
void Ragdoll::ApplyToModel() {
    for (size_t i = 0; i < motionStates.size(); ++i) {
        const BoneMotionState& state = motionStates[i];
        if (state.GetBone() == BoneMotionState::kModelBone) {
            if (model->HasNode()) {
                model->SetNodeWorldTransform(state.GetLastPosition(), state.GetScale(), state.GetLastRotation());
                return;
            }
            continue;
        }
        if (!parts[i]->isStaticObject())
            model->SetBoneWorldMatrix(state.GetBone(), state.GetLastBoneMatrix());
    }
}

// Moves the static parts to their animated bones and drags the parts jointed to them along.
void Ragdoll::FollowAnimation(bool wake) {
    // The floor of 1/60 keeps the division below from blowing up. A move of 0.1 adds a speed of 5
    // at a step of 0.02, and at a step of 0.005 it adds 6 instead of 20.
    const btScalar step = std::max(btScalar(scene != nullptr ? scene->GetLastStepTime() : 0.0f), btScalar(1.0 / 60.0));
    for (size_t i = 0; i < parts.size(); ++i) {
        RagdollPart& part = *parts[i];
        if (!part.isStaticObject())
            continue;
        btTransform placed;
        motionStates[i].getWorldTransform(placed);
        // Must be read before the part is moved, or the difference would be zero.
        const btVector3 delta = placed.getOrigin() - part.getWorldTransform().getOrigin();
        part.setWorldTransform(placed);
        part.setInterpolationWorldTransform(placed);
        for (int c = 0; c < part.getNumConstraintRefs(); ++c) {
            btTypedConstraint* joint = part.getConstraintRef(c);
            // The part may be on either side of the joint, so the neighbour is whichever body it
            // is not.
            btRigidBody& other = &joint->getRigidBodyA() == &part ? joint->getRigidBodyB() : joint->getRigidBodyA();
            if (wake && !other.isActive())
                other.activate(true);
            other.getWorldTransform().setOrigin(other.getWorldTransform().getOrigin() + delta);
            other.setLinearVelocity(other.getLinearVelocity() + delta / step);
        }
    }
}

void Ragdoll::SetMaskAndGroup(uint16_t mask, uint16_t group) {
    for (RagdollPart* part : parts) {
        part->SetMask(mask);
        part->SetGroup(group);
    }
}

// Puts the parts back on the model's current pose. Velocities are not cleared, so a moving part
// goes on from there with its old speed.
void Ragdoll::ResetToBones() {
    for (size_t i = 0; i < parts.size() && i < motionStates.size(); ++i) {
        btTransform placed;
        motionStates[i].getWorldTransform(placed);
        parts[i]->setWorldTransform(placed);
        parts[i]->setInterpolationWorldTransform(placed);
        parts[i]->activate(true);
    }
}

void Ragdoll::SetDamping(float linear, float angular) {
    for (RagdollPart* part : parts)
        part->setDamping(linear, angular);
}

void Ragdoll::ApplyLinearVelocity(const Vector3& velocity) {
    const btVector3 converted = collision::ToPhysics(velocity);
    for (RagdollPart* part : parts) {
        part->setLinearVelocity(converted);
        part->activate(true);
    }
}

// kNoPart covers both a bone beyond the map and a bone without a body.
uint16_t Ragdoll::GetPartIndex(uint32_t bone) const { return bone < kBoneMapSize ? boneMap[bone] : kNoPart; }

// Scales the world's gravity, not the part's current one, so calling it twice with 0.5 still gives
// half.
void Ragdoll::SetGravityScale(float factor) {
    if (scene == nullptr || parts.empty() || !std::isfinite(factor))
        return;
    const btVector3 gravity = scene->GetDynamicsWorld().getGravity() * factor;
    for (RagdollPart* part : parts)
        part->setGravity(gravity);
}

// Averages the part origins weighted by mass: mass 1 at x = 0 and mass 3 at x = 4 give x = 3.
// Static parts have an inverse mass of 0 and are left out, as are parts heavier than 10000. If
// nothing counts, out keeps its old value.
void Ragdoll::GetCenterOfMass(Vector3& out) {
    if (scene == nullptr || parts.empty())
        return;
    btVector3 sum(0, 0, 0);
    btScalar total = 0;
    for (RagdollPart* part : parts) {
        if (part->getInvMass() < btScalar(0.0001))
            continue;
        const btScalar mass = 1 / part->getInvMass();
        sum += part->getWorldTransform().getOrigin() * mass;
        total += mass;
    }
    if (total > 0)
        out = collision::FromPhysics(sum / total);
}

void Ragdoll::ApplyImpulse(const Vector3& impulse) {
    RagdollPart* root = nullptr;
    for (RagdollPart* part : parts) {
        part->activate(true);
        // The part with the most joints serves as the root; on a tie the first one stays.
        if (root == nullptr || part->getNumConstraintRefs() > root->getNumConstraintRefs())
            root = part;
    }
    btScalar total = 0;
    int counted = 0;
    for (RagdollPart* part : parts) {
        if (part->getInvMass() >= btScalar(0.0001)) {
            total += 1 / part->getInvMass();
            ++counted;
        }
    }
    if (root == nullptr || counted == 0 || total < btScalar(0.0001))
        return;
    root->applyImpulse(collision::ToPhysics(impulse), btVector3(0, 0, 0));
    // This is the root's whole velocity after the impulse, including what it had before. Jointed
    // neighbours gain all of it, and parts without joints gain 0.7 of it.
    const btVector3 speed = root->getLinearVelocity();
    for (int c = 0; c < root->getNumConstraintRefs(); ++c) {
        btTypedConstraint* joint = root->getConstraintRef(c);
        btRigidBody& other = &joint->getRigidBodyA() == root ? joint->getRigidBodyB() : joint->getRigidBodyA();
        other.setLinearVelocity(other.getLinearVelocity() + speed);
    }
    for (RagdollPart* part : parts) {
        if (part->getNumConstraintRefs() == 0)
            part->setLinearVelocity(part->getLinearVelocity() + speed * btScalar(0.7));
    }
}

void Ragdoll::Kick(const Vector3& velocity) {
    if (scene == nullptr)
        return;
    // The engine's generator, used from the main thread only.
    static math3d::Random random;
    btVector3 direction = collision::ToPhysics(velocity);
    const btScalar length = direction.length();
    // A zero velocity has no direction: the parts only turn.
    direction = length > SIMD_EPSILON ? direction / length : btVector3(0, 0, 0);
    // The top speed is 2.5 times the given one, and each part draws its own between a tenth of
    // that and all of it. A velocity of length 4 gives speeds from 1 to 10, all in the same
    // direction.
    const float s = float(length) * 2.5f;
    for (RagdollPart* part : parts) {
        const float r = s > 0.0f ? random.GetFloat(0.1f * s, s) : 0.0f;
        part->setLinearVelocity(direction * r);
        part->setAngularVelocity(
            btVector3(random.GetFloat(1.0f, 10.0f), random.GetFloat(1.0f, 10.0f), random.GetFloat(1.0f, 10.0f)));
        part->activate(true);
    }
}

void Ragdoll::PlayActiveSound() {
    if (activeSound[0] == '\0')
        return;
    auto* audio = GetEngineInterface<audio::IAudio>(EngineInterface::kAudio);
    if (audio == nullptr)
        return;
    const Vector3 at = model->GetNodeWorldMatrix().GetTranslation();
    const float position[3] = {at.x, at.y, at.z};
    audio->PlayEvent(activeSound.data(), 1.0f, position, nullptr, nullptr, -1.0f);
}

// Child i sets the sound of parts[i]: matching goes by position, not by name. Surplus children are
// ignored, and parts beyond the last child keep their sound. The nodes fetched here are released
// after use.
void Ragdoll::LoadSounds(utils::IXmlDoc& section) {
    std::string name;
    section.GetAttrString(nullptr, "ActiveSound", &name, "");
    CopyCut(activeSound.data(), activeSound.size(), name.c_str());
    utils::IXmlDoc* bodies = section.GetNode("RigidBodys");
    if (bodies == nullptr)
        return;
    const int count = bodies->GetChildCount(nullptr);
    for (int i = 0; i < count && size_t(i) < parts.size(); ++i) {
        utils::IXmlDoc* child = bodies->GetChild(nullptr, i);
        if (child == nullptr)
            break;
        std::string sound;
        child->GetAttrString(nullptr, "Sound", &sound, "");
        parts[size_t(i)]->SetSound(sound.c_str());
        child->Release();
    }
    bodies->Release();
}

// Boxes.

void Ragdoll::UpdateBoundingBox() {
    if (motionStates.empty()) {
        box = math3d::BoundingBox::FromCenter({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
        return;
    }
    // Starts inside out, so the first part's box replaces both corners.
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    bool any = false;
    for (RagdollPart* part : parts) {
        const btVector3& origin = part->getWorldTransform().getOrigin();
        // A NaN position would spoil the whole box, so the part is left out. If no part is left,
        // the box shrinks to a point at the origin, unlike the box with extents of 1 used when
        // there are no motion states.
        if (std::isnan(origin.x()) || std::isnan(origin.y()) || std::isnan(origin.z())) {
            part->setActivationState(Ragdoll::kNeverSleep);
            continue;
        }
        btVector3 partLow;
        btVector3 partHigh;
        part->getCollisionShape()->getAabb(part->getWorldTransform(), partLow, partHigh);
        low.setMin(partLow);
        high.setMax(partHigh);
        any = true;
    }
    if (!any) {
        box = math3d::BoundingBox::FromCenter({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
        return;
    }
    const btVector3 half = (high - low) * btScalar(0.5);
    box = math3d::BoundingBox::FromCenter(collision::FromPhysics((high + low) * btScalar(0.5)),
                                          {half.x(), half.y(), half.z()});
}

// Uses one uniform factor, the smallest of the node's three. Scales that are zero, negative or not
// finite are ignored, which keeps appliedScale usable as a divisor next time.
void Ragdoll::Rescale() {
    const Vector3 scale = model->HasNode() ? model->GetNodeScale() : Vector3(1.0f, 1.0f, 1.0f);
    const float target = std::min({scale.x, scale.y, scale.z});
    if (!std::isfinite(target) || target <= 0.0f || std::fabs(target - appliedScale) < 0.0001f)
        return;
    const btScalar ratio = target / appliedScale;
    for (RagdollPart* part : parts) {
        btCollisionShape* shape = part->getCollisionShape();
        // Local scaling is absolute, so it takes the target, while masses, offsets and joint
        // frames are changed from their current values and take the ratio.
        shape->setLocalScaling(btVector3(target, target, target));
        if (part->getInvMass() > 0) {
            // Mass follows volume: going from scale 1 to 2 multiplies it by 8, and going back
            // divides it by 8.
            const btScalar mass = (1 / part->getInvMass()) * ratio * ratio * ratio;
            btVector3 inertia(0, 0, 0);
            shape->calculateLocalInertia(mass, inertia);
            part->setMassProps(mass, inertia);
            // setMassProps stores only the local inertia; this call refreshes the world-space
            // tensor that the solver uses.
            part->updateInertiaTensor();
        }
    }
    for (BoneMotionState& state : motionStates)
        state.ScaleBy(float(ratio));
    for (const std::unique_ptr<btTypedConstraint>& joint : constraints) {
        if (auto* spring = dynamic_cast<btGeneric6DofSpring2Constraint*>(joint.get())) {
            btTransform a = spring->getFrameOffsetA();
            btTransform b = spring->getFrameOffsetB();
            a.setOrigin(a.getOrigin() * ratio);
            b.setOrigin(b.getOrigin() * ratio);
            spring->setFrames(a, b);
        }
    }
    // Set last, because every ratio above is measured from the previous value.
    appliedScale = target;
}

// Built on first use and shared by all callers through the reference, so a scaling set by one is
// still there for the next.
btBoxShape& StuckCheckBoxShape() {
    static btBoxShape shape(btVector3(1, 1, 1));
    return shape;
}

}  // namespace zubo::collision
