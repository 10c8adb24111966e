#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/skeletal_anim.h"
#include "tests/engine/world/anim/recording_anim_model.h"

namespace zubo::world {
namespace {

namespace expected {
#include "anim_component_expectations.inc"
}

using testing::ComponentRig;
using testing::RecordingMesh;

Vector3 V(const float* v) { return {v[0], v[1], v[2]}; }

float Angle(const Vector3& a, const Vector3& b) {
    return std::acos(std::clamp(a.Normalized().Dot(b.Normalized()), -1.0f, 1.0f));
}

// The leg of comp44.gis standing (Stand: the bind placement), its node moved to (10, 0, 0).
class ComponentBoneControls : public ::testing::Test, public ComponentRig {
protected:
    ComponentBoneControls() {
        model.world = Matrix::MakeTranslation(10.0f, 0.0f, 0.0f);
        EXPECT_TRUE(component->PlayAnimation(kStand, 0.0f, 0, 0.0f, 4, 1.0f, 1));
        Frame();
    }
    Vector3 ModelPosition(uint16_t bone) {
        Matrix m;
        EXPECT_TRUE(component->GetBoneMatrix(bone, m, AnimationComponent::kSpaceLocal, -1.0f));
        return m.GetTranslation();
    }
    Quaternion ModelRotation(uint16_t bone) {
        Matrix m;
        EXPECT_TRUE(component->GetBoneMatrix(bone, m, AnimationComponent::kSpaceLocal, -1.0f));
        Quaternion q = Quaternion::FromRotationMatrix(m);
        return q.w < 0.0f ? q * -1.0f : q;
    }
    static Vector3 World(const Vector3& model) { return model + Vector3{10.0f, 0.0f, 0.0f}; }
    void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
    }
};

TEST_F(ComponentBoneControls, TwoBoneIkAgainstNumpysForwardKinematics) {
    struct Case {
        const char* name;
        const float* target;
        const float (*result)[3];
    };
    const Case cases[] = {
        {"reaching", expected::kIkReachTarget, expected::kIkReach},
        {"aside", expected::kIkSideTarget, expected::kIkSide},
        {"beyond reach", expected::kIkFarTarget, expected::kIkFar},
    };
    for (const Case& c : cases) {
        Anim().ClearBoneOverrides();
        Frame();
        ExpectNear(ModelPosition(kFoot), {0.0f, 0.0f, 0.0f}, "standing");
        ASSERT_TRUE(component->TwoBoneIK(kFoot, World(V(c.target)), AnimationComponent::kReplace)) << c.name;
        ExpectNear(ModelPosition(kKnee), V(c.result[0]), c.name);
        ExpectNear(ModelPosition(kFoot), V(c.result[1]), c.name);
        ExpectNear(ModelPosition(kHip), {0.0f, 3.0f, 0.0f}, c.name);
    }
    // Missing ancestors and a target on the upper bone change nothing.
    EXPECT_FALSE(component->TwoBoneIK(kKnee, World({0.0f, 1.0f, 1.0f}), AnimationComponent::kReplace));
    EXPECT_FALSE(component->TwoBoneIK(kFoot, World({0.0f, 3.0f, 0.0f}), AnimationComponent::kReplace));
    EXPECT_FALSE(component->TwoBoneIK(300, World({0.0f, 1.0f, 1.0f}), AnimationComponent::kReplace));
    ExpectNear(ModelPosition(kFoot), V(expected::kIkFar[1]), "unchanged");
}

TEST_F(ComponentBoneControls, AQueryReportsTheSolutionAndKeepsThePose) {
    math3d::TransInfo out[3];
    const Vector3 target = World(V(expected::kIkReachTarget));
    ASSERT_TRUE(component->QueryTwoBoneIK(kFoot, AnimationComponent::kNone, -1.0f, target, out));
    ExpectNear(ModelPosition(kFoot), {0.0f, 0.0f, 0.0f}, "kept");
    ExpectNear(ModelPosition(kKnee), {0.0f, 1.5f, 0.3f}, "kept");
    // The solver itself gives the records the query reported.
    ASSERT_TRUE(component->TwoBoneIK(kFoot, target, AnimationComponent::kReplace));
    const uint16_t bones[] = {kHip, kKnee, kFoot};
    for (int i = 0; i < 3; ++i) {
        Vector3 position;
        Quaternion rotation;
        Anim().GetBonePRS(bones[i], &position, &rotation, nullptr);
        ExpectNear(position, out[i].position, "position");
        EXPECT_NEAR(std::fabs(rotation.Dot(out[i].rotation)), 1.0f, 1e-5f) << i;
    }
    ExpectNear(ModelPosition(kFoot), V(expected::kIkReach[1]), "solved");
    // At a frame of Walk the leg stands on the moved root; the pose stays.
    Anim().ClearBoneOverrides();
    Frame();
    ASSERT_TRUE(component->QueryTwoBoneIK(kFoot, kWalk, 250.0f, World(Vector3{2.5f, 1.75f, 1.8f}), out));
    ExpectNear(ModelPosition(kFoot), {0.0f, 0.0f, 0.0f}, "kept at a frame");
    EXPECT_FALSE(component->QueryTwoBoneIK(kHip, AnimationComponent::kNone, -1.0f, target, out));
}

TEST_F(ComponentBoneControls, FootPlacementKeepsTheKneeWithinItsLimits) {
    const Vector3 knee = ModelPosition(kKnee);
    const Vector3 hip = ModelPosition(kHip);
    const Vector3 shin = ModelPosition(kFoot) - knee;
    // The reference: the shin's angle to the thigh, 2.747 rad standing.
    const float reference = Angle(shin, hip - knee);
    struct Case {
        Vector3 towards;
        bool limit;
        float minAngle;
        float maxAngle;
        float turn;
    };
    const Vector3 back{0.0f, 1.0f, -1.0f};
    const Vector3 forward{0.0f, -1.0f, 1.0f};
    const Case cases[] = {
        {back, false, 0.0f, 0.0f, Angle(shin, back)},
        // Folding up behind would leave 0.588 rad at the knee; the minimum keeps 1.
        {back, true, 1.0f, 4.0f, reference - 1.0f},
        // Turning forward the signed reference is negative; the maximum -2 holds it at -2.
        {forward, true, -4.0f, -2.0f, -2.0f + reference},
        {forward, true, -4.0f, 0.0f, Angle(shin, forward)},
    };
    for (const Case& c : cases) {
        Anim().ClearBoneOverrides();
        Frame();
        ASSERT_TRUE(component->FootPlacement(kFoot, World(knee + c.towards), c.limit, c.minAngle, c.maxAngle));
        const Vector3 placed = ModelPosition(kFoot) - knee;
        EXPECT_NEAR(Angle(shin, placed), c.turn, 1e-3f) << c.minAngle << " " << c.maxAngle;
        ExpectNear(ModelPosition(kKnee), knee, "the knee stays");
        if (c.limit && c.minAngle > 0.0f) {
            EXPECT_NEAR(Angle(placed, hip - knee), c.minAngle, 1e-3f);
        }
    }
    EXPECT_FALSE(component->FootPlacement(kRoot, World(knee), false, 0.0f, 0.0f));
}

TEST_F(ComponentBoneControls, LookAtStepsEasesAndHolds) {
    const Vector3 head = ModelPosition(kHead);
    const auto targetAt = [&](float angle) {
        return World(head + Vector3{std::sin(angle), 0.0f, std::cos(angle)} * 5.0f);
    };
    struct Case {
        float maxStep;
        const float (*rotations)[4];
    };
    // numpy and scipy's Slerp: each tick moves 0.095 of the way to the step-limited rotation.
    for (const Case& c : {Case{0.1f, expected::kLookAtLimited}, Case{3.0f, expected::kLookAtEased}}) {
        Anim().ClearBoneOverrides();
        component->ResetLookAt();
        for (int tick = 0; tick < 3; ++tick) {
            const Vector3 target = targetAt(0.5f);
            component->SetLookAt(kHead, &target, c.maxStep, 1.0f, false);
            Frame();
            const Quaternion q = ModelRotation(kHead);
            EXPECT_NEAR(q.x, c.rotations[tick][0], 1e-5f) << tick;
            EXPECT_NEAR(q.y, c.rotations[tick][1], 1e-5f) << tick;
            EXPECT_NEAR(q.z, c.rotations[tick][2], 1e-5f) << tick;
            EXPECT_NEAR(q.w, c.rotations[tick][3], 1e-5f) << tick;
        }
    }
    // Beyond the threshold the bone keeps its pose and counts as reached; within 0.2 rad inside it
    // stays so; further in it turns again.
    Anim().ClearBoneOverrides();
    component->ResetLookAt();
    Frame();
    const Vector3 animated = ModelRotation(kHead).GetForward();
    struct Hold {
        float angle;
        bool reached;
        float turned;
    };
    for (const Hold& h : {Hold{0.65f, true, 0.0f}, Hold{0.5f, true, 0.0f}, Hold{0.3f, false, 0.095f * 0.3f}}) {
        const Vector3 before = ModelRotation(kHead).GetForward();
        const Vector3 target = targetAt(h.angle);
        component->SetLookAt(kHead, &target, 3.0f, 0.6f, false);
        Frame();
        EXPECT_EQ(component->IsLookAtReached(), h.reached) << h.angle;
        EXPECT_NEAR(Angle(before, ModelRotation(kHead).GetForward()), h.turned, 1e-4f) << h.angle;
    }
    // A bone from 256 up or no target is no request: the next step leaves the head as animated.
    const Vector3 target = targetAt(0.3f);
    component->SetLookAt(300, &target, 3.0f, 0.6f, false);
    component->SetLookAt(kHead, nullptr, 3.0f, 0.6f, false);
    Frame();
    EXPECT_NEAR(Angle(animated, ModelRotation(kHead).GetForward()), 0.0f, 1e-6f);
}

TEST_F(ComponentBoneControls, BoneMatricesInTheirSpacesAndAtFrames) {
    model.local = Matrix::MakeTranslation(1.0f, 2.0f, 3.0f);
    Matrix m;
    struct Case {
        uint16_t bone;
        int32_t space;
        Vector3 position;
    };
    const Case cases[] = {
        {kKnee, AnimationComponent::kSpaceLocal, {0.0f, 1.5f, 0.3f}},
        {kKnee, AnimationComponent::kSpaceWorld, {10.0f, 1.5f, 0.3f}},
        {kKnee, AnimationComponent::kSpaceParent, {0.0f, -1.5f, 0.3f}},
        // The root, relative to its parent, is placed by the node's local matrix.
        {kRoot, AnimationComponent::kSpaceParent, {1.0f, 2.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(component->GetBoneMatrix(c.bone, m, c.space, -1.0f));
        ExpectNear(m.GetTranslation(), c.position, "space");
    }
    EXPECT_FALSE(component->GetBoneMatrix(5, m, AnimationComponent::kSpaceLocal, -1.0f));
    // Walk at 250 ms: the root halfway between its keys 2 and 3, the leg's offsets summing to 0.
    Vector3 foot;
    ASSERT_TRUE(component->GetBonePositionAtFrame(kFoot, kWalk, 250.0f, foot));
    ExpectNear(foot, {12.5f, 1.25f, 0.625f}, "Walk");
    ASSERT_TRUE(component->GetBonePositionAtFrame(kHead, AnimationComponent::kNone, 100.0f, foot));
    ExpectNear(foot, {10.0f, 4.0f, 0.0f}, "Stand");
    EXPECT_FALSE(component->GetBonePositionAtFrame(kFoot, 40, 100.0f, foot));
    // The current pose at a time of the current animation.
    ASSERT_TRUE(component->PlayAnimation(kRun, 0.0f, 0, 0.0f, 4, 1.0f, 1));
    ASSERT_TRUE(component->GetBoneMatrix(kFoot, m, AnimationComponent::kSpaceLocal, 50.0f));
    ExpectNear(m.GetTranslation(), {1.0f, 0.5f, 0.25f}, "Run");
}

TEST_F(ComponentBoneControls, BodyPartsNameMeshesByWord) {
    RecordingMesh main("main_body", 5);
    RecordingMesh face("the_face", 5);
    RecordingMesh sword("weapon_sword", 5);
    model.meshes = {&main, &face, &sword};
    struct Case {
        int32_t part;
        size_t mesh;
    };
    // No mesh after the main one holds "hair" or "body": the part number stands.
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 2}, Case{0, 0}}) {
        EXPECT_EQ(component->FindBodyPartMesh(c.part), c.mesh) << c.part;
    }
}

// The twist settings reach the player: the chain from the end bone down to the root bone, the
// direction or the angles with their modes, the half-life, and a reset of the eased rotation when
// the twist is switched.
TEST_F(ComponentBoneControls, TwistSettingsReachThePlayer) {
    SkeletalAnim& anim = Anim();
    component->SetTwistBone("foot", "hip");
    EXPECT_EQ(anim.twist.rootBone, 3);
    EXPECT_EQ(anim.twist.bones, (std::vector<uint16_t>{1, 2, 3}));
    component->SetTwistDirection(Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(anim.twist.mode, Vector3(1.0f, 1.0f, 1.0f));
    component->SetTwistAngles(Vector3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(anim.twist.mode, Vector3(0.0f, 0.0f, 0.0f));
    component->SetTwistHalfLife(0.25f);
    EXPECT_FLOAT_EQ(anim.twist.halfLife, 0.25f);
    anim.twist.smoothed = Quaternion(0.0f, 0.7071f, 0.0f, 0.7071f);
    component->EnableSimpleTwist(true);
    EXPECT_EQ(anim.twist.smoothed, Quaternion());
}

}  // namespace
}  // namespace zubo::world
