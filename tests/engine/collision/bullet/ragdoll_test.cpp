// Ragdolls over a small skeleton of the tests' own: construction from the description, the scene world's
// side, and the simulation against the same bodies and joints built and stepped in plain Bullet; numpy and
// scipy's Rotation (tests/fixtures/collision/make_ragdoll_expectations.py) stand behind the motion states.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/collision/bullet/frame_conversion.h"
#include "engine/collision/bullet/ragdoll.h"
#include "engine/collision/bullet/ragdoll_commands.h"
#include "engine/world/model/physics_description.h"
#include "tests/engine/collision/bullet/plain_ragdoll.h"
#include "tests/engine/collision/bullet/ragdoll_skeleton.h"
#include "tests/engine/collision/bullet/scene_world.h"
#include "tests/support/recording_log.h"

#include "ragdoll_expectations.inc"

namespace zubo::collision {
namespace {

using testing::SceneWorld;
using world::PhysicsDescription;
using zubo::testing::RagdollBody;
using zubo::testing::RagdollJoint;

using FakeModel = testing::RagdollSkeleton;

// Bone placements in the tests are pure translations in engine space. Physics space has z the
// other way round, so a bone at (1, 2, 3) is the body position (1, 2, -3).
Matrix At(float x, float y, float z) { return Matrix::MakeTranslation(x, y, z); }

// Three bodies: a box pelvis, a capsule spine above it on a hinge, a sphere arm on a cone and a leg on a
// point joint; placed a few metres up.
PhysicsDescription ThreeJoints() {
    // A joint names its two bodies by their place in this list: 0 pelvis, 1 spine, 2 arm, 3 leg.
    // Reordering the bodies means renumbering the joints, and the tests that index parts and
    // constraints rely on the order too.
    PhysicsDescription d;
    d.bodies = {RagdollBody("Box", "pelvis", {0.3f, 0.2f, 0.2f}, 10.0f),
                RagdollBody("Capsule", "spine", {0.15f, 0.4f, 0}, 8.0f),
                RagdollBody("Sphere", "arm", {0.12f, 0, 0}, 2.0f), RagdollBody("Sphere", "leg", {0.15f, 0, 0}, 3.0f)};
    // The last two vectors are the joint's anchor on each body, and they meet when the bodies sit
    // at the fixture's bones. The hinge is at 3 + 0.2 = 3.2 from the pelvis and 3.6 - 0.4 = 3.2
    // from the spine; the leg's joint is at 3 - 0.2 = 2.6 + 0.2 = 2.8. The simulation so starts
    // without a joint pulling its bodies together. Move a bone or a body and the anchors have to
    // follow.
    d.constraints = {RagdollJoint("HingeConstraint", 0, 1, {-0.5f, 0.5f, 0}, {0, 0.2f, 0}, {0, -0.4f, 0}),
                     RagdollJoint("ConeConstraint", 1, 2, {1, 2, 8}, {0.3f, 0.3f, 0}, {-0.1f, 0, 0}),
                     RagdollJoint("PointConstraint", 0, 3, {}, {0, -0.2f, 0}, {0, 0.2f, 0})};
    return d;
}

// Holds one skeleton, one scene world and at most one ragdoll for a test. The skeleton starts out
// in pending, and Make moves it into the ragdoll, while model still points at it so that a test
// can change bones, node, scale or scene and watch what the ragdoll writes back. A test picks its
// starting point: Make alone leaves the ragdoll disabled and outside any scene, MakeInScene puts
// it into world.
class RagdollTest : public ::testing::Test {
protected:
    // The raw pointer is taken before the move, since the tests need the skeleton after its
    // ownership has passed on. Bones 0 to 3 get the heights that ThreeJoints' anchors were worked
    // out for.
    RagdollTest() {
        auto fake = std::make_unique<FakeModel>();
        model = fake.get();
        pending = std::move(fake);
        model->bones = {{0, At(0, 3, 0)}, {1, At(0, 3.6f, 0)}, {2, At(0.4f, 3.9f, 0)}, {3, At(0, 2.6f, 0)}};
    }
    // The body of a destructor runs before the members go, so the ragdoll is released while the
    // world, the description and the log are still there.
    ~RagdollTest() override {
        if (ragdoll != nullptr)
            ragdoll->Release();
    }

    Ragdoll* Make(const PhysicsDescription& d) {
        // Create gets a pointer, so the description is copied into a member first; a temporary
        // passed by the test would be gone after the call.
        description = d;
        // The move leaves pending null, so Make works once per test. Tests that need several
        // ragdolls create a skeleton for each.
        ragdoll = Ragdoll::Create(std::move(pending), &description);
        return ragdoll;
    }
    Ragdoll* MakeInScene(const PhysicsDescription& d) {
        // The scene has to be on the model before SetEnabled, which without one sets only the flag
        // and adds nothing to a world.
        model->scene = &world.scene;
        if (Make(d) != nullptr)
            ragdoll->SetEnabled(true);
        return ragdoll;
    }

    // Declared before world, so it is in place when the world is built and goes only after the
    // world has been torn down.
    zubo::testing::EngineWideLog log;
    SceneWorld world;
    // Not owned. It is valid while pending or the ragdoll holds the skeleton.
    FakeModel* model = nullptr;
    std::unique_ptr<RagdollModel> pending;
    PhysicsDescription description;
    // Null until Make succeeds. The destructor releases it, so a test must not release it itself.
    Ragdoll* ragdoll = nullptr;
};

// An unknown bone costs only its own body and the joints on that body; the rest of the ragdoll is
// made as usual.
TEST_F(RagdollTest, BodiesOfUnknownBonesAreSkippedAndJointsToThemToo) {
    PhysicsDescription d = ThreeJoints();
    // The skeleton has no bone of this name, so body 1 is skipped while the joint records go on
    // counting it.
    d.bodies[1].boneName = "tail";
    // A joint of a type of its own is left out; the ragdoll is still made.
    d.constraints.push_back(RagdollJoint("SliderConstraint", 0, 2, {}));
    // A record beyond the list, as the reader leaves one of index -1.
    PhysicsDescription::Constraint beyond = RagdollJoint("PointConstraint", 0, 7, {});
    // The second body index, 7, lies past the four bodies, and the flag marks the record as one
    // not to be used.
    beyond.complete = false;
    d.constraints.push_back(beyond);
    ASSERT_NE(Make(d), nullptr);
    ASSERT_EQ(ragdoll->GetPartCount(), 3u);
    // GetPartIndex goes from bone number to part number. Parts close up over the skipped body, so
    // bones 0, 2 and 3 become parts 0, 1 and 2. A bone without a part and a number beyond the
    // skeleton both give kNoPart.
    EXPECT_EQ(ragdoll->GetPartIndex(0), 0);
    EXPECT_EQ(ragdoll->GetPartIndex(1), Ragdoll::kNoPart);
    EXPECT_EQ(ragdoll->GetPartIndex(2), 1);
    EXPECT_EQ(ragdoll->GetPartIndex(3), 2);
    EXPECT_EQ(ragdoll->GetPartIndex(300), Ragdoll::kNoPart);
    // The hinge and the cone named the skipped spine: only the point joint (records 0 and 3) stands,
    // between parts 0 and 2.
    ASSERT_EQ(ragdoll->GetConstraintCount(), 1u);
    // Kept joints are numbered without gaps as well: record 3 of the description is constraint 0
    // here.
    const btTypedConstraint* point = ragdoll->GetConstraint(0);
    EXPECT_EQ(point->getConstraintType(), POINT2POINT_CONSTRAINT_TYPE);
    EXPECT_EQ(&point->getRigidBodyA(), ragdoll->GetPart(0));
    EXPECT_EQ(&point->getRigidBodyB(), ragdoll->GetPart(2));
    for (size_t i = 0; i < ragdoll->GetPartCount(); ++i) {
        const RagdollPart* part = ragdoll->GetPart(i);
        EXPECT_EQ(part->GetType(), ColUserData::kRagdollPartType);
        EXPECT_EQ(part->GetRagdoll(), ragdoll);
        // In this state Bullet does not put a body to sleep, so the parts go on being simulated
        // when they lie still. The thresholds are set all the same.
        EXPECT_EQ(part->getActivationState(), DISABLE_DEACTIVATION);
        EXPECT_FLOAT_EQ(part->getLinearSleepingThreshold(), 4.0f);
        EXPECT_FLOAT_EQ(part->getAngularSleepingThreshold(), 2.5f);
    }
    // Placed at their bones.
    EXPECT_NEAR(ragdoll->GetPart(0)->getWorldTransform().getOrigin().y(), 3.0f, 1e-6f);
    EXPECT_NEAR(ragdoll->GetPart(2)->getWorldTransform().getOrigin().y(), 2.6f, 1e-6f);
    // Creation binds nothing, as the model has no scene yet; joining a world is SetEnabled's work.
    EXPECT_FALSE(ragdoll->IsEnabled());
    EXPECT_EQ(ragdoll->GetScene(), nullptr);
}

// Unlike an unknown bone, a body with a bad size or type makes the whole creation fail with null,
// and so do an empty or a missing description and a missing model.
TEST_F(RagdollTest, DescriptionsThatMakeNoRagdoll) {
    struct Case {
        const char* name;
        PhysicsDescription::Body body;
    };
    const Case cases[] = {
        {"a negative size", RagdollBody("Box", "pelvis", {1, -0.1f, 1}, 1)},
        {"a type of its own", RagdollBody("Cylinder", "pelvis", {1, 1, 1}, 1)},
        {"a type in another case", RagdollBody("BOX", "pelvis", {1, 1, 1}, 1)},
    };
    for (const Case& c : cases) {
        // ThreeJoints makes a ragdoll by itself in the other tests, so the null comes from the
        // body added at the end.
        PhysicsDescription d = ThreeJoints();
        d.bodies.push_back(c.body);
        auto fake = std::make_unique<FakeModel>();
        EXPECT_EQ(Ragdoll::Create(std::move(fake), &d), nullptr) << c.name;
    }
    // No bodies at all is a failure, whereas a list whose bodies are all skipped still gives a
    // ragdoll, one with no parts.
    PhysicsDescription none;
    EXPECT_EQ(Ragdoll::Create(std::make_unique<FakeModel>(), &none), nullptr);
    EXPECT_EQ(Ragdoll::Create(std::make_unique<FakeModel>(), nullptr), nullptr);
    EXPECT_EQ(Ragdoll::Create(nullptr, &description), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << "failures are silent";
}

TEST_F(RagdollTest, BonesNumberedFromTheMapsSizeAreLeftOutWithALine) {
    // With 400 bones, 255 and 300 are numbers this skeleton really has, so it is the ragdoll's own
    // bone map that sets the limit.
    model->boneCount = 400;
    model->names["finger"] = 300;
    // The edge of the range: 255 is already out, being also the number by which a motion state
    // means the model itself.
    model->names["toe"] = 255;
    PhysicsDescription d;
    d.bodies = {RagdollBody("Sphere", "finger", {0.1f, 0, 0}, 1), RagdollBody("Sphere", "toe", {0.1f, 0, 0}, 1),
                RagdollBody("Sphere", "pelvis", {0.1f, 0, 0}, 1)};
    ASSERT_NE(Make(d), nullptr);
    ASSERT_EQ(ragdoll->GetPartCount(), 1u);
    // The pelvis was listed last and is now part 0, since the two bodies before it were left out.
    // The motion states are numbered like the parts.
    EXPECT_EQ(ragdoll->GetMotionState(0).GetBone(), 0);
    EXPECT_EQ(ragdoll->GetPartIndex(255), Ragdoll::kNoPart);
    EXPECT_TRUE(log.Contains("finger"));
    EXPECT_TRUE(log.Contains("toe"));
}

// A hinge's limits are shifted by the angle at which body A rests, and a cone's three angles are
// halved into limits on both sides of zero. Either result is then kept just inside pi.
TEST_F(RagdollTest, HingeAndConeLimitsTakeTheRestAngleAndTheClamp) {
    // Body A's origin seen from the hinge's frame lies at 3.0 radians about z.
    const float rest = 3.0f;
    struct Case {
        const char* name;
        PhysicsDescription::Constraint joint;
        btVector3 lower;
        btVector3 upper;
    };
    // First hinge: the origin seen from the anchor is (cos 3, sin 3), so the rest angle is 3.0 and
    // the limits are 3.0 - 0.5 = 2.5 and 3.5, the latter cut to 3.1415925. Uncut, Bullet would
    // wrap 3.5 round to about -2.78, below the lower limit. Second: an anchor on the z axis has no
    // angle about z, so the limits stay at -0.5 and 0.5. Cone: 1, 2 and 8 halve to 0.5, 1 and 4,
    // and the 4 is cut.
    const Case cases[] = {
        {"hinge at 3.0", RagdollJoint("HingeConstraint", 0, 1, {-0.5f, 0.5f, 0}, {-std::cos(rest), -std::sin(rest), 0}),
         btVector3(0, 0, 2.5f), btVector3(0, 0, 3.1415925f)},
        {"hinge on the z axis", RagdollJoint("HingeConstraint", 0, 1, {-0.5f, 0.5f, 0}, {0, 0, 2}),
         btVector3(0, 0, -0.5f), btVector3(0, 0, 0.5f)},
        {"cone", RagdollJoint("ConeConstraint", 0, 1, {1, 2, 8}), btVector3(-0.5f, -1, -3.1415925f),
         btVector3(0.5f, 1, 3.1415925f)},
    };
    for (const Case& c : cases) {
        PhysicsDescription d;
        d.bodies = {RagdollBody("Box", "pelvis", {0.3f, 0.2f, 0.2f}, 10),
                    RagdollBody("Box", "spine", {0.3f, 0.2f, 0.2f}, 5)};
        d.constraints = {c.joint};
        auto fake = std::make_unique<FakeModel>();
        Ragdoll* made = Ragdoll::Create(std::move(fake), &d);
        ASSERT_NE(made, nullptr) << c.name;
        ASSERT_EQ(made->GetConstraintCount(), 1u) << c.name;
        // Hinge and cone both become this one Bullet type and differ only in their limits; the
        // point joint alone has a type of its own.
        auto* spring = dynamic_cast<btGeneric6DofSpring2Constraint*>(made->GetConstraint(0));
        ASSERT_NE(spring, nullptr) << c.name;
        btVector3 lower;
        btVector3 upper;
        spring->getAngularLowerLimit(lower);
        spring->getAngularUpperLimit(upper);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(lower[k], c.lower[k], 1e-5f) << c.name << " " << k;
            EXPECT_NEAR(upper[k], c.upper[k], 1e-5f) << c.name << " " << k;
        }
        spring->getLinearLowerLimit(lower);
        spring->getLinearUpperLimit(upper);
        // Equal lower and upper limits lock an axis in Bullet, so with both at zero the bodies can
        // turn about the anchor but not slide away from it.
        EXPECT_TRUE(lower.isZero() && upper.isZero()) << c.name;
        // Motor 2 is the one about z. In servo mode it drives towards a target angle, with the
        // target velocity as its speed, here half a turn a second.
        EXPECT_TRUE(spring->getRotationalLimitMotor(2)->m_enableMotor) << c.name;
        EXPECT_TRUE(spring->getRotationalLimitMotor(2)->m_servoMotor) << c.name;
        EXPECT_FLOAT_EQ(spring->getRotationalLimitMotor(2)->m_targetVelocity, 3.1415927f) << c.name;
        // Released inside the loop because d, whose address Create was given, ends with each pass.
        made->Release();
    }
}

// Runs a motion state both ways: bone to body through getWorldTransform, then the same placement
// back through setWorldTransform, which has to give the expected bone matrix.
TEST_F(RagdollTest, MotionStatesPlaceThePartAtItsOffsetFromTheBoneAndGiveTheBoneBack) {
    for (const PlacementCase& c : kPlacementCases) {
        Matrix bone;
        std::copy(c.bone, c.bone + 16, bone.Data());
        // The bone has to be in the skeleton before Init is called on the state below.
        model->bones[0] = bone;
        math3d::Matrix3 rotation;
        // Nine numbers row by row: number 5 goes to row 1, column 2.
        for (int i = 0; i < 9; ++i)
            rotation.m[i / 3][i % 3] = c.rotation[i];
        BoneMotionState state(model, 0, rotation, Vector3(c.position[0], c.position[1], c.position[2]));
        state.Init();
        // The scale comes after Init and before the placement is read, as the expected origin
        // belongs to the scaled offset.
        state.ScaleBy(c.scale);
        btTransform placed;
        state.getWorldTransform(placed);
        const btVector3 origin(c.origin[0], c.origin[1], c.origin[2]);
        EXPECT_LT((placed.getOrigin() - origin).length(), 1e-4f);
        const btQuaternion expected(c.quaternion[0], c.quaternion[1], c.quaternion[2], c.quaternion[3]);
        // A quaternion and its negative are the same rotation, so the size of the dot product is
        // compared with 1 and its sign is ignored.
        EXPECT_GT(std::fabs(placed.getRotation().dot(expected)), 1.0f - 1e-5f);

        // Feeding back the very placement just read makes this a round trip, with no simulation in
        // between.
        state.setWorldTransform(placed);
        const Matrix& back = state.GetLastBoneMatrix();
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(back.Data()[i], c.back[i], 1e-4f) << i;
    }
    // The model's own transform for bone 255.
    model->nodeMatrix = At(1, 2, 3);
    // The offset (0, 1, 0) on a node at (1, 2, 3) gives (1, 3, 3) in engine space and (1, 3, -3)
    // in physics space.
    BoneMotionState own(model, BoneMotionState::kModelBone, math3d::Matrix3(), Vector3(0, 1, 0));
    own.Init();
    btTransform placed;
    own.getWorldTransform(placed);
    EXPECT_EQ(placed.getOrigin(), btVector3(1, 3, -3));
}

// Without Init both directions still return, and each writes a line naming the call that came too
// early.
TEST_F(RagdollTest, AMotionStateUsedBeforeItsInitSaysSo) {
    BoneMotionState state(model, 0, math3d::Matrix3(), Vector3(0, 0, 0));
    btTransform placed;
    state.getWorldTransform(placed);
    state.setWorldTransform(placed);
    EXPECT_TRUE(log.Contains("BoneMotionState::Init should be called prior to BoneMotionState::getWorldTransform!"));
    EXPECT_TRUE(log.Contains("BoneMotionState::Init should be called prior to BoneMotionState::setWorldTransform!"));
}

// Walks the enabled flag and the world membership through their combinations: without a scene,
// disabled twice, enabled twice, and disabled again.
TEST_F(RagdollTest, EnablingJoinsTheWorldOnceAndOnlyInAScene) {
    model->node = false;
    ASSERT_NE(Make(ThreeJoints()), nullptr);
    ragdoll->SetEnabled(true);
    EXPECT_TRUE(ragdoll->IsEnabled());
    EXPECT_FALSE(ragdoll->IsInWorld()) << "no scene: the flag only";
    // Switched off before the scene is bound, so that the SetEnabled(true) further down is a real
    // change from disabled to enabled.
    ragdoll->SetEnabled(false);

    model->node = true;
    model->scene = &world.scene;
    ragdoll->SetEnabled(false);
    EXPECT_EQ(world.scene.GetWorldObjectCount(), 0) << "disabling a disabled ragdoll removes nothing";
    ragdoll->SetEnabled(true);
    // The second call must not add the bodies again; the counts below stay at one ragdoll's four
    // bodies and three joints.
    ragdoll->SetEnabled(true);
    EXPECT_EQ(world.scene.GetWorldObjectCount(), 4);
    EXPECT_EQ(world.scene.GetDynamicsWorld().getNumConstraints(), 3);
    EXPECT_EQ(world.scene.GetRagdollCount(), 1);
    // Entering a world requests the check that pushes the ragdoll out of whatever it was enabled
    // inside of; CheckStuck clears the request.
    EXPECT_TRUE(ragdoll->IsStuckCheckPending());
    for (size_t i = 0; i < ragdoll->GetPartCount(); ++i) {
        EXPECT_EQ(ragdoll->GetPart(i)->GetMask(), 0x0020);
        EXPECT_EQ(ragdoll->GetPart(i)->GetGroup(), 0xFFFB);
        EXPECT_FLOAT_EQ(ragdoll->GetPart(i)->getFriction(), 0.8f);
    }
    // The skeleton records which bones were handed to physics: on for each bone with a part when
    // enabled, and off for the same bones when disabled.
    EXPECT_EQ(model->physics, (std::map<uint16_t, bool>{{0, true}, {1, true}, {2, true}, {3, true}}));
    // A ray finds no part: queries pass ragdolls by.
    EXPECT_FALSE(world.scene.HitByRay({0, 10, 0}, {0, -10, 0}, 0, 0, 0, FilterType::kExclude).IsHit());

    ragdoll->SetEnabled(false);
    EXPECT_EQ(world.scene.GetWorldObjectCount(), 0);
    EXPECT_EQ(world.scene.GetDynamicsWorld().getNumConstraints(), 0);
    EXPECT_EQ(world.scene.GetRagdollCount(), 0);
    EXPECT_EQ(model->physics, (std::map<uint16_t, bool>{{0, false}, {1, false}, {2, false}, {3, false}}));
    EXPECT_EQ(ragdoll->GetScene(), &world.scene) << "disabled, it stays bound to the scene";
}

// A rescale takes effect relative to the scale already applied, so a repeat with nearly the same
// scale leaves the ragdoll as it is.
TEST_F(RagdollTest, RescalingMultipliesMassesAndJointFramesOnce) {
    ASSERT_NE(Make(ThreeJoints()), nullptr);
    std::vector<float> masses;
    // Bullet stores the inverse mass, so the mass is read back as its reciprocal.
    for (size_t i = 0; i < ragdoll->GetPartCount(); ++i)
        masses.push_back(1.0f / ragdoll->GetPart(i)->getInvMass());
    // The static casts are unchecked and rely on the order in ThreeJoints, where the hinge is
    // record 0 and the point joint record 2.
    auto* hinge = static_cast<btGeneric6DofSpring2Constraint*>(ragdoll->GetConstraint(0));
    auto* point = static_cast<btPoint2PointConstraint*>(ragdoll->GetConstraint(2));
    // Copied by value before the rescale, as the constraint's own frame is changed by it.
    const btVector3 hingeA = hinge->getFrameOffsetA().getOrigin();
    const btVector3 pivot = point->getPivotInA();

    // Three unequal numbers end in one uniform scale of 2; the 3 and the 2.5 leave no trace in the
    // shapes or the motion states.
    model->scale = {2.0f, 3.0f, 2.5f};
    ragdoll->Rescale();
    EXPECT_FLOAT_EQ(ragdoll->GetAppliedScale(), 2.0f);
    for (size_t i = 0; i < ragdoll->GetPartCount(); ++i) {
        // Mass goes with volume, so a scale of 2 multiplies it by 2 * 2 * 2 = 8: the pelvis goes
        // from 10 to 80. The tolerance grows with the mass.
        EXPECT_NEAR(1.0f / ragdoll->GetPart(i)->getInvMass(), masses[i] * 8.0f, masses[i] * 1e-5f) << i;
        EXPECT_EQ(ragdoll->GetPart(i)->getCollisionShape()->getLocalScaling(), btVector3(2, 2, 2));
        EXPECT_EQ(ragdoll->GetMotionState(i).GetScale(), Vector3(2, 2, 2));
    }
    EXPECT_NEAR((hinge->getFrameOffsetA().getOrigin() - hingeA * 2).length(), 0.0f, 1e-6f);
    EXPECT_EQ(point->getPivotInA(), pivot) << "point pivots are kept";

    // The difference from the applied scale is 0.00005, half the smallest change that counts.
    model->scale = {2.00005f, 2.00005f, 2.00005f};
    ragdoll->Rescale();
    EXPECT_FLOAT_EQ(ragdoll->GetAppliedScale(), 2.0f) << "a change below 0.0001 does nothing";
    model->node = false;
    ragdoll->Rescale();
    EXPECT_FLOAT_EQ(ragdoll->GetAppliedScale(), 1.0f) << "without a node the scale is 1";
}

TEST_F(RagdollTest, PinsComeAndGoByIndex) {
    ASSERT_NE(MakeInScene(ThreeJoints()), nullptr);
    // Pins a bone's part to a point given in engine space. Each pin is one more constraint in the
    // dynamics world.
    ragdoll->LockBone(0, Vector3(0, 3, 0));
    ragdoll->LockBone(7, Vector3(0, 3, 0));
    EXPECT_EQ(ragdoll->GetPinCount(), 1u) << "a bone without a part pins nothing";
    const int constraints = world.scene.GetDynamicsWorld().getNumConstraints();
    // With a single pin only index 0 is in range, and these are the numbers on either side of it.
    // Both calls must leave the pin alone.
    for (int32_t index : {-1, 1}) {
        EXPECT_FALSE(ragdoll->UnlockBone(index));
        ragdoll->SetLockTransform(index, At(5, 5, 5));
    }
    EXPECT_EQ(ragdoll->GetPinCount(), 1u);
    // The result is false here as well although the pin is removed, so the two counts are what
    // show the removal.
    EXPECT_FALSE(ragdoll->UnlockBone(0));
    EXPECT_EQ(ragdoll->GetPinCount(), 0u);
    EXPECT_EQ(world.scene.GetDynamicsWorld().getNumConstraints(), constraints - 1);

    // A pinned pelvis hangs where it was pinned while the world falls.
    world.scene.SetGravity({0, -9.8f, 0});
    ragdoll->LockBone(0, Vector3(0, 3, 0));
    // One second of steps. A free fall would take the pelvis about 4.9 m down, so staying within
    // 0.05 m can only be the pin's doing.
    for (int i = 0; i < 60; ++i)
        world.scene.Step(1.0f / 60.0f);
    EXPECT_NEAR(ragdoll->GetPart(0)->getWorldTransform().getOrigin().y(), 3.0f, 0.05f);
    ragdoll->SetEnabled(false);
    EXPECT_EQ(ragdoll->GetPinCount(), 0u) << "leaving the world drops the pins";
}

// First half: the ragdoll has no scene. Second half: it is in one, and the numbers are not finite,
// zero or ordinary.
TEST_F(RagdollTest, OperationsOutsideASceneAndOnBadNumbersChangeNothing) {
    ASSERT_NE(Make(ThreeJoints()), nullptr);
    // A value no centre of these bodies could have, so it shows that the output was left
    // untouched.
    Vector3 centre(7, 7, 7);
    ragdoll->GetCenterOfMass(centre);
    EXPECT_EQ(centre, Vector3(7, 7, 7));
    ragdoll->Explode({0, 0, 0}, 10, 10);
    ragdoll->Kick({1, 0, 0});
    EXPECT_TRUE(ragdoll->GetPart(0)->getLinearVelocity().isZero());
    ragdoll->Record(1.0f);
    ragdoll->Rewind();
    ragdoll->StopRecorder();

    model->scene = &world.scene;
    ragdoll->SetEnabled(true);
    // A queued explosion takes a slot in the pool. An unchanged count shows that each call below,
    // with one bad argument apiece, was turned away without keeping one.
    const int live = ExplodeRagdollCommandPool::Instance().GetLiveCount();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ragdoll->Explode({nan, 0, 0}, 10, 10);
    ragdoll->Explode({0, 0, 0}, inf, 10);
    ragdoll->Explode({0, 0, 0}, 10, nan);
    EXPECT_EQ(ExplodeRagdollCommandPool::Instance().GetLiveCount(), live);
    // Taken as a copy; Bullet's getter returns a reference, which would follow the change it is
    // meant to detect.
    const btVector3 gravity = ragdoll->GetPart(0)->getGravity();
    ragdoll->SetGravityScale(nan);
    ragdoll->SetGravityScale(inf);
    EXPECT_EQ(ragdoll->GetPart(0)->getGravity(), gravity);
    ragdoll->SetGravityScale(0.5f);
    EXPECT_NEAR((ragdoll->GetPart(0)->getGravity() - world.scene.GetDynamicsWorld().getGravity() * 0.5f).length(), 0.0f,
                1e-6f);

    // A zero kick gives no direction: the parts only turn.
    ragdoll->Kick({0, 0, 0});
    for (size_t i = 0; i < ragdoll->GetPartCount(); ++i) {
        EXPECT_TRUE(ragdoll->GetPart(i)->getLinearVelocity().isZero()) << i;
        // Each axis gets a turn of its own from 1 to 10, so only the range can be tested and not a
        // value.
        const btVector3 turn = ragdoll->GetPart(i)->getAngularVelocity();
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(turn[k] >= 1.0f && turn[k] <= 10.0f) << i << " " << k;
    }
    // A kick of length 2 along engine -z gives 0.1 * 2.5 * 2 = 0.5 up to 1 * 2.5 * 2 = 5 along
    // physics +z.
    ragdoll->Kick({0, 0, -2});
    for (size_t i = 0; i < ragdoll->GetPartCount(); ++i) {
        const btVector3 v = ragdoll->GetPart(i)->getLinearVelocity();
        // Along the physics frame's +z, between 0.1 and 1 times 2.5 |v|.
        EXPECT_TRUE(v.z() >= 0.5f && v.z() <= 5.0f && v.x() == 0 && v.y() == 0) << i;
    }
    // The velocity is replaced and not added to: the kick's z is gone and exactly the given vector
    // is left, with z turned round.
    ragdoll->ApplyLinearVelocity({1, 2, 3});
    EXPECT_EQ(ragdoll->GetPart(1)->getLinearVelocity(), btVector3(1, 2, -3));
    // Each axis has its own factor: (1, 2, -3) times (2, 0, 1) is (2, 0, -3). Factors are not
    // directions, so their z keeps its sign.
    ragdoll->ScaleVelocity({2, 0, 1});
    EXPECT_EQ(ragdoll->GetPart(1)->getLinearVelocity(), btVector3(2, 0, -3));
    ragdoll->SetDamping(0.25f, 0.75f);
    EXPECT_FLOAT_EQ(ragdoll->GetPart(2)->getLinearDamping(), 0.25f);
    EXPECT_FLOAT_EQ(ragdoll->GetPart(2)->getAngularDamping(), 0.75f);
}

TEST_F(RagdollTest, SoundNamesLongerThanTheirBuffersAreCut) {
    PhysicsDescription d = ThreeJoints();
    // Both lengths have to stay above the buffers' sizes, or nothing is cut and the comparisons
    // below fail.
    d.activeSound = std::string(300, 'a');
    d.bodies[0].sound = std::string(400, 'b');
    d.bodies[1].sound = "sound/fall.fev:event/thud";
    ASSERT_NE(Make(d), nullptr);
    // One character fewer than the buffer holds, since the last one is the terminating zero.
    EXPECT_EQ(std::string(ragdoll->GetActiveSound()), std::string(Ragdoll::kActiveSoundSize - 1, 'a'));
    EXPECT_EQ(std::string(ragdoll->GetPart(0)->GetSound()), std::string(RagdollPart::kSoundSize - 1, 'b'));
    EXPECT_STREQ(ragdoll->GetPart(1)->GetSound(), "sound/fall.fev:event/thud");
}

TEST_F(RagdollTest, ABoxWithoutMotionStatesAndTheProbeShape) {
    PhysicsDescription d;
    // The only body names an unknown bone, which leaves a ragdoll with no parts and thus nothing
    // to build a box from.
    d.bodies = {RagdollBody("Sphere", "tail", {0.1f, 0, 0}, 1)};
    ASSERT_NE(Make(d), nullptr);
    EXPECT_EQ(ragdoll->GetPartCount(), 0u);
    // With no parts to enclose, the box must come out as a unit box about the origin.
    ragdoll->UpdateBoundingBox();
    math3d::BoundingBox box;
    ragdoll->GetBoundingBox(box);
    EXPECT_EQ(box.GetCenter(), Vector3(0, 0, 0));
    EXPECT_EQ(box.halfExtents, Vector3(1, 1, 1));

    btBoxShape& probe = StuckCheckBoxShape();
    // The shape is handed out by reference, so its scaling is noted here and put back at the end
    // for later users.
    const btVector3 scaling = probe.getLocalScaling();
    // At scaling 1 the half extents, margin included, are exactly 1, so a scaling vector can be
    // read directly as half extents.
    probe.setLocalScaling(btVector3(1, 1, 1));
    EXPECT_EQ(probe.getHalfExtentsWithMargin(), btVector3(1, 1, 1));
    EXPECT_FLOAT_EQ(probe.getMargin(), CONVEX_DISTANCE_MARGIN);
    probe.setLocalScaling(scaling);
}

// Steps the scene and a plain Bullet world side by side from the same start. Agreement at every
// step shows that the ragdoll's construction adds nothing to the bodies and joints described.
TEST_F(RagdollTest, ItFallsAsTheSameBodiesAndJointsDoInPlainBullet) {
    world.scene.SetGravity({0, -9.8f, 0});
    // Half a metre thick on either side of y = -0.5, so the top of the floor is at y = 0.
    ColObject* floor = world.AddBox({5, 0.5f, 5}, {0, -0.5f, 0});
    // All group and mask bits, so that the floor meets the parts whatever bits those carry.
    floor->SetMask(0xFFFF);
    floor->SetGroup(0xFFFF);
    ASSERT_NE(MakeInScene(ThreeJoints()), nullptr);
    // Taken before the first step, so the plain bodies start from the very transforms the
    // ragdoll's parts have.
    std::vector<btTransform> placements;
    for (size_t i = 0; i < ragdoll->GetPartCount(); ++i)
        placements.push_back(ragdoll->GetPart(i)->getWorldTransform());
    zubo::testing::PlainRagdollWorld plain(btVector3(0, -9.8f, 0));
    // The module's boxes keep its default margin.
    plain.AddFloor(btVector3(5, 0.5f, 5), btVector3(0, -0.5f, 0), ColSystem::Instance().GetDefaultMargin());
    // The floor is a body of the plain world too, so part i is found there at first + i.
    const size_t first = plain.AddRagdoll(placements, description);
    // Two seconds. The fall from 3 m takes about 0.8 s, which leaves time for impact and settling,
    // where a difference between the two would show most.
    for (int step = 0; step < 120; ++step) {
        world.scene.Step(1.0f / 60.0f);
        world.scene.PostStep();
        plain.Step();
        for (size_t i = 0; i < ragdoll->GetPartCount(); ++i) {
            const btTransform& ours = ragdoll->GetPart(i)->getWorldTransform();
            const btTransform& theirs = plain.Body(first + i).getWorldTransform();
            // Stops at the first step that differs; later ones would only repeat a difference that
            // grows.
            ASSERT_LT((ours.getOrigin() - theirs.getOrigin()).length(), 1e-4f) << step << " " << i;
            ASSERT_LT((ours.getRotation() - theirs.getRotation()).length(), 1e-4f) << step << " " << i;
        }
    }
    // It came down onto the floor, and its box, bones and node box followed the bodies.
    EXPECT_LT(ragdoll->GetPart(0)->getWorldTransform().getOrigin().y(), 1.0f);
    math3d::BoundingBox box;
    ragdoll->GetBoundingBox(box);
    EXPECT_GT(box.min.y, -0.1f);
    EXPECT_EQ(model->nodeBox.GetCenter(), box.GetCenter());
    // One refresh of the model for each of the 120 rounds of Step and PostStep.
    EXPECT_EQ(model->refreshes, 120);
    // Checked before the lookup below, because operator[] would add an empty entry for a bone that
    // was never written.
    ASSERT_TRUE(model->written.contains(0));
    const btVector3 pelvis = ragdoll->GetPart(0)->getWorldTransform().getOrigin();
    EXPECT_NEAR((ToPhysics(model->written[0].GetTranslation()) - pelvis).length(), 0.0f, 1e-5f);
    Vector3 centre;
    ragdoll->GetCenterOfMass(centre);
    btVector3 sum(0, 0, 0);
    float mass = 0;
    for (size_t i = 0; i < ragdoll->GetPartCount(); ++i) {
        // Position divided by inverse mass is position times mass. The masses are 10, 8, 2 and 3,
        // so the sum is divided by 23. The plain bodies supply both, which keeps the expected
        // centre independent of the ragdoll.
        sum += plain.Body(first + i).getWorldTransform().getOrigin() / plain.Body(first + i).getInvMass();
        mass += 1 / plain.Body(first + i).getInvMass();
    }
    EXPECT_LT((ToPhysics(centre) - sum / mass).length(), 1e-4f);
}

// The explosion's pushes on a part as the same pair test made directly in Bullet gives them.
btVector3 DirectExplosionVelocity(btCollisionWorld& world, btRigidBody& part, const btVector3& centre, float radius,
                                  float force) {
    // Shape and probe can live on the stack: the pair test reports its contacts before it returns
    // and does not need the probe in the world. The centre is expected in physics space.
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.getWorldTransform().setOrigin(centre);
    struct Pushes : btCollisionWorld::ContactResultCallback {
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            // Bullet may report the pair in either order, so the point on the part's surface is
            // chosen by asking which side is the part.
            const btVector3 on =
                a->getCollisionObject() == body ? point.getPositionWorldOnA() : point.getPositionWorldOnB();
            const btVector3 d = on - centre;
            // Each contact point within the radius adds one push of force over mass away from the
            // centre. With a force of 3 the arm, of mass 2, gains 1.5 per point.
            if (d.length() <= radius)
                velocity += d.normalized() * force * body->getInvMass();
            return 0;
        }
        const btRigidBody* body = nullptr;
        btVector3 centre;
        btScalar radius = 0;
        btScalar force = 0;
        btVector3 velocity{0, 0, 0};
    } pushes;
    pushes.body = &part;
    pushes.centre = centre;
    pushes.radius = radius;
    pushes.force = force;
    world.contactPairTest(&probe, &part, pushes);
    return pushes.velocity;
}

TEST_F(RagdollTest, ExplosionsPushThePartsTheSphereReachesAsBulletsContactsSay) {
    // Without gravity the parts are at rest, so each velocity seen later stems from the explosion.
    world.scene.SetGravity({0, 0, 0});
    ASSERT_NE(MakeInScene(ThreeJoints()), nullptr);
    // Near the arm (0.4, 3.9, 0), far from the leg (0, 2.6, 0).
    const Vector3 centre(0.6f, 4.0f, 0.1f);
    const float radius = 0.5f;
    const float force = 3.0f;
    // Worked out before the explosion, with the parts still where ExplodeSync will find them; the
    // pair test itself moves nothing.
    std::vector<btVector3> expected;
    for (size_t i = 0; i < ragdoll->GetPartCount(); ++i)
        expected.push_back(DirectExplosionVelocity(world.scene.GetDynamicsWorld(), *ragdoll->GetPart(i),
                                                   ToPhysics(centre), radius, force));
    // Guards the comparison below: one part must be pushed and one must not, or matching zeros
    // would pass. The centre is about 0.24 from the arm and about 1.5 from the leg, against a
    // radius of 0.5.
    ASSERT_FALSE(expected[2].isZero()) << "the sphere reaches the arm";
    ASSERT_TRUE(expected[3].isZero()) << "and not the leg";
    // Takes effect during the call, whereas Explode waits for the next step.
    ragdoll->ExplodeSync(centre, radius, force);
    for (size_t i = 0; i < ragdoll->GetPartCount(); ++i)
        EXPECT_LT((ragdoll->GetPart(i)->getLinearVelocity() - expected[i]).length(), 1e-5f) << i;

    // Queued, it runs at the start of the next step and its slot goes back to the pool.
    const int live = ExplodeRagdollCommandPool::Instance().GetLiveCount();
    ragdoll->Explode(centre, radius, force);
    EXPECT_EQ(ExplodeRagdollCommandPool::Instance().GetLiveCount(), live + 1);
    const btVector3 before = ragdoll->GetPart(2)->getLinearVelocity();
    world.scene.Step(1.0f / 60.0f);
    EXPECT_EQ(ExplodeRagdollCommandPool::Instance().GetLiveCount(), live);
    // The threshold is far below the 1.5 of one contact point, as the joints pass part of the push
    // on to the other bodies within the same step.
    EXPECT_GT((ragdoll->GetPart(2)->getLinearVelocity() - before).length(), 0.1f);
}

TEST_F(RagdollTest, AStuckRagdollMovesAsBulletsContactTestsPushItsProbeOut) {
    world.scene.SetGravity({0, 0, 0});
    // A wall the pelvis and the spine stand half inside.
    ColObject* wall = world.AddBox({1, 2, 1}, {-0.9f, 3, 0});
    wall->SetMask(0xFFFF);
    wall->SetGroup(0xFFFF);
    ASSERT_NE(MakeInScene(ThreeJoints()), nullptr);
    ASSERT_TRUE(ragdoll->IsStuckCheckPending());
    // Noted before CheckStuck, which moves the parts themselves.
    std::vector<btVector3> before;
    for (size_t i = 0; i < ragdoll->GetPartCount(); ++i)
        before.push_back(ragdoll->GetPart(i)->getWorldTransform().getOrigin());

    // The same passes made directly: a box of 0.8 the ragdoll's half extents, pushed out up to three times.
    ragdoll->UpdateBoundingBox();
    math3d::BoundingBox box;
    ragdoll->GetBoundingBox(box);
    btBoxShape shape(btVector3(0.8f * box.halfExtents.x, 0.8f * box.halfExtents.y, 0.8f * box.halfExtents.z));
    shape.setMargin(CONVEX_DISTANCE_MARGIN);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.getWorldTransform().setOrigin(ToPhysics(box.GetCenter()));
    const btVector3 start = probe.getWorldTransform().getOrigin();
    struct Deepest : btCollisionWorld::ContactResultCallback {
        // Replaces Bullet's filter by group and mask, so the probe sees the wall alone and not the
        // ragdoll's own parts inside it.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return object == wall;
        }
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            // A negative distance means overlap. Starting from 0, touching or separate points are
            // passed over and a deeper one replaces a shallower one.
            if (point.getDistance() < depth) {
                depth = point.getDistance();
                const btVector3 n = point.m_normalWorldOnB.normalized();
                // Bullet's normal points from B towards A. It is used as it stands when the probe
                // is A and turned round when it is B; a distance of -0.3 becomes a push of 0.3
                // away from the wall.
                push = (a->getCollisionObject() == probe ? n : -n) * -depth;
                hit = true;
            }
            return 0;
        }
        const btCollisionObject* wall = nullptr;
        const btCollisionObject* probe = nullptr;
        btScalar depth = 0;
        btVector3 push{0, 0, 0};
        bool hit = false;
    };
    // Each pass starts with a fresh record, as the depth found before the last move no longer
    // holds. The loop ends early once the probe is free.
    for (int pass = 0; pass < 3; ++pass) {
        Deepest deepest;
        deepest.wall = wall;
        deepest.probe = &probe;
        world.scene.GetDynamicsWorld().contactTest(&probe, deepest);
        if (!deepest.hit)
            break;
        probe.getWorldTransform().setOrigin(probe.getWorldTransform().getOrigin() + deepest.push);
    }
    const btVector3 delta = probe.getWorldTransform().getOrigin() - start;
    // Ensures there is a real shift to compare; with none, a CheckStuck that did nothing would
    // pass too.
    ASSERT_GT(delta.length(), 0.05f);

    ragdoll->CheckStuck();
    EXPECT_FALSE(ragdoll->IsStuckCheckPending());
    // All parts move by the same vector, which keeps the pose and leaves the joints' anchors
    // together.
    for (size_t i = 0; i < ragdoll->GetPartCount(); ++i) {
        const btVector3 moved = ragdoll->GetPart(i)->getWorldTransform().getOrigin() - before[i];
        EXPECT_LT((moved - delta).length(), 1e-4f) << i;
    }
}

TEST_F(RagdollTest, TheWorldGoingTakesTheRagdollOutFirst) {
    // Made with new so that the test can end this world while the ragdoll lives on; the fixture's
    // world would outlast it.
    auto* other = new SceneWorld();
    model->scene = &other->scene;
    ASSERT_NE(Make(ThreeJoints()), nullptr);
    ragdoll->SetEnabled(true);
    ASSERT_TRUE(ragdoll->IsInWorld());
    delete other;
    // The skeleton's pointer would dangle now, and the ragdoll may ask for the scene again in the
    // calls below.
    model->scene = nullptr;
    EXPECT_FALSE(ragdoll->IsInWorld());
    EXPECT_EQ(ragdoll->GetScene(), nullptr);
    EXPECT_EQ(ragdoll->GetConstraintCount(), 3u) << "its joints are its own still";
    // Disabling after the world is gone must also work, as there is nothing left to remove the
    // parts from.
    ragdoll->SetEnabled(false);
}

}  // namespace
}  // namespace zubo::collision
