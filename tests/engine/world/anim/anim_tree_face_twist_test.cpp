// Face-to-world twists and the swing-twist split against scipy's Rotation: the expected values come
// from tests/fixtures/anim/make_twist_expectations.py, which finds each twist as the rotation about
// the axis closest to the rotation.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/world/anim/face_to_world_twist_node.h"
#include "engine/world/anim/twist_chain.h"
#include "twist_expectations.inc"
#include "tests/engine/world/anim/anim_tree_support.h"

namespace zubo::world {
namespace {

constexpr float kPi = 3.14159265358979f;

// The rows store quaternions as x, y, z, w, the order of the constructor.
Quaternion QuatAt(const float* values) { return {values[0], values[1], values[2], values[3]}; }
Vector3 VecAt(const float* values) { return {values[0], values[1], values[2]}; }

// Equal as rotations: q and -q are one rotation.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected, float tolerance, const char* what) {
    // Works for unit quaternions; the dot product of two others would depend on their lengths.
    EXPECT_NEAR(std::fabs(actual.Dot(expected)), 1.0f, tolerance)
        << what << ": " << actual.x << ' ' << actual.y << ' ' << actual.z << ' ' << actual.w << " vs " << expected.x
        << ' ' << expected.y << ' ' << expected.z << ' ' << expected.w;
}

// spine, arm and hand twisted toward the world; the input sets every bone.
class FaceTwistTest : public testing::TreeTest {
protected:
    FaceTwistTest() {
        input = Fixed();
        // Clears the whole array first, so that only entries of bones the skeleton has carry a
        // weight.
        input->pose.weights.fill(0.0f);
        for (int b = 0; b < kBones; ++b) {
            input->pose.weights[b] = 1.0f;
        }
    }

    // Builds the node by its type name and sets the chain from spine to hand before the caller
    // activates it. The cast also accepts the position node, which derives from the direction
    // node.
    FaceToWorldDirTwistNode* Make(const char* kind) {
        auto* node = dynamic_cast<FaceToWorldDirTwistNode*>(animator->CreateNode(kind, ""));
        node->startBone = "spine";
        node->endBone = "hand";
        node->pointingBone = "hand";
        node->AddChild(input);
        return node;
    }

    // What the chain turns by, from the spine down.
    Quaternion Evaluate(IAnimationNode* node) {
        // Writes into the fixture's pose, so a test can look at single bones afterwards.
        node->EvaluatePose(pose, nullptr);
        // The root is left out: it does not belong to the chain, and the product is what the chain
        // itself adds.
        return pose.bones[1].rotation * pose.bones[2].rotation * pose.bones[3].rotation;
    }

    testing::FixedPoseNode* input = nullptr;
    AnimationPose pose;
};

TEST(TwistAngles, WrapIntoHalfOpenTurn) {
    // The range leaves out -pi and includes pi, so -pi becomes pi. 10 needs two turns taken off,
    // because one turn leaves 3.72, still above pi.
    const struct {
        float in;
        float out;
    } cases[] = {{kPi, kPi},
                 {-kPi, kPi},
                 {4.0f, 4.0f - 2 * kPi},
                 {-4.0f, -4.0f + 2 * kPi},
                 {10.0f, 10.0f - 4 * kPi},
                 {-10.0f, -10.0f + 4 * kPi},
                 {0.5f, 0.5f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(WrapAngle(c.in), c.out, 1e-5f) << c.in;
    }
}

TEST(TwistAngles, SwingTwistSplitsMatchScipy) {
    // A row holds the rotation, the axis, the swing and the twist, at offsets 0, 4, 7 and 11.
    constexpr int kStride = 4 + 3 + 4 + 4;
    for (int i = 0; i < kSplitCases; ++i) {
        const float* row = kSplits + i * kStride;
        Quaternion swing;
        Quaternion twist;
        ASSERT_TRUE(SplitSwingTwist(QuatAt(row), VecAt(row + 4), swing, twist)) << i;
        ExpectSameRotation(swing, QuatAt(row + 7), 1e-5f, "swing");
        ExpectSameRotation(twist, QuatAt(row + 11), 1e-5f, "twist");
        // The twist's vector part lies along the axis.
        const Vector3 axis = VecAt(row + 4).Normalized();
        // The comparison above accepts both signs, so the sign needs its own check: the vector
        // part must not point against the axis.
        EXPECT_GE(Vector3(twist.x, twist.y, twist.z).Dot(axis), 0.0f);
    }
}

TEST_F(FaceTwistTest, WithoutAnAxisTheChainTurnsThePointingBoneToTheWorld) {
    FaceToWorldDirTwistNode* node = Make("TwistToDir");
    node->Activate();
    ASSERT_TRUE(node->IsActive());
    // A turned model and a turned arm: the chain turns by (model * frame)^-1 * wanted.
    Quaternion model;
    model.SetAxisAngle(Vector3(0.0f, 1.0f, 0.0f), 0.7f);
    animator->worldRotation = model;
    input->pose.bones[2].rotation.SetAxisAngle(Vector3(1.0f, 0.0f, 0.0f), 0.4f);
    node->SetDirectionRadians(Vector3(0.3f, -0.6f, 0.2f));
    // The other bones above and at the hand are not rotated, so the hand's rotation in the world
    // comes down to the model's times the arm's.
    const Quaternion frame = model * input->pose.bones[2].rotation;
    // For a unit quaternion the conjugate is the inverse. Taking the frame off first makes the
    // chain bring the hand to the wanted world rotation.
    ExpectSameRotation(Evaluate(node), frame.Conjugate() * node->GetWorldRotation(), 1e-5f, "turned");
    EXPECT_TRUE(node->IsTurning());
    // The chain's bones are replaced, not added to: the arm's own rotation is gone.
    EXPECT_FALSE(pose.bones[2].rotation.NearlyEquals(input->pose.bones[2].rotation));
}

TEST_F(FaceTwistTest, EulerDirectionsAndLimitsMatchScipy) {
    // A row holds the direction in radians, its quaternion at 3, the axis at 7, the two limits at
    // 10 and the expected chain rotation at 12.
    constexpr int kStride = 3 + 4 + 3 + 2 + 4;
    for (int i = 0; i < kLimitCases; ++i) {
        const float* row = kLimits + i * kStride;
        FaceToWorldDirTwistNode* node = Make("TwistToDir");
        node->axis = VecAt(row + 7);
        node->minAngle = row[10];
        node->maxAngle = row[11];
        node->Activate();
        node->SetDirectionRadians(VecAt(row));
        // The world rotation is the plain direction; the axis and the limits show only in the
        // evaluated chain below.
        ExpectSameRotation(node->GetWorldRotation(), QuatAt(row + 3), 1e-5f, "euler");
        ExpectSameRotation(Evaluate(node), QuatAt(row + 12), 1e-6f, "limited");
        node->Deactivate();
    }
}

TEST_F(FaceTwistTest, LimitsAgainstABaseBoneMatchScipy) {
    // As in the limit rows up to the axis, then the base bone's rotation at 10, the limits at 14
    // and the expected rotation at 16. The quaternion at 3 is not used here.
    constexpr int kStride = 3 + 4 + 3 + 4 + 2 + 4;
    for (int i = 0; i < kBaseCases; ++i) {
        const float* row = kBases + i * kStride;
        FaceToWorldDirTwistNode* node = Make("TwistToDir");
        node->axis = VecAt(row + 7);
        node->baseBone = "spine";
        node->minAngle = row[14];
        node->maxAngle = row[15];
        input->pose.bones[1].rotation = QuatAt(row + 10);
        node->Activate();
        // The base angle is still 0 right after the activation, although the input already holds
        // the spine's rotation.
        EXPECT_EQ(node->GetBaseAngle(), 0.0f);
        node->SetDirectionRadians(VecAt(row));
        ExpectSameRotation(Evaluate(node), QuatAt(row + 16), 1e-6f, "base");
        node->Deactivate();
    }
}

TEST_F(FaceTwistTest, AZeroDirectionStopsTurningAtThePointingBonesOwnRotation) {
    FaceToWorldDirTwistNode* node = Make("TwistToDir");
    node->Activate();
    input->pose.bones[3].rotation.SetAxisAngle(Vector3(0.0f, 0.0f, 1.0f), 0.9f);
    node->SetDirectionDegrees(Vector3(0.0f, 45.0f, 0.0f));
    // Gets the node turning first, so that the direction set next really has to stop it.
    Evaluate(node);
    // One hundred-thousandth of a degree counts as no direction.
    node->SetDirectionDegrees(Vector3(0.00001f, 0.0f, 0.0f));
    // The second round checks that the stopped state lasts and is not just the result of the first
    // evaluation after the change.
    for (int round = 0; round < 2; ++round) {
        // Spine and arm are not rotated in the input, so the chain's product must equal the hand's
        // own rotation.
        ExpectSameRotation(Evaluate(node), input->pose.bones[3].rotation, 1e-5f, "stopped");
        EXPECT_FALSE(node->IsTurning());
    }
}

TEST_F(FaceTwistTest, PositionsTurnIntoDirectionsFromTheModel) {
    auto* node = dynamic_cast<FaceToWorldPosTwistNode*>(Make("TwistToPos"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetTypeName(), "[TwistToPos]");
    node->Activate();
    animator->worldPosition = Vector3(1.0f, 2.0f, 3.0f);
    // The yaw is the angle from z toward x: an offset along x gives pi / 2, and (-5, 0, -5) gives
    // -3 pi / 4. A target above the model gives a negative pitch, -pi / 4 for equal height and
    // distance.
    const struct {
        Vector3 offset;
        Vector3 direction;
    } cases[] = {
        {{10.0f, 0.0f, 0.0f}, {0.0f, kPi / 2, 0.0f}},
        {{0.0f, 10.0f, 10.0f}, {-kPi / 4, 0.0f, 0.0f}},
        {{-5.0f, 0.0f, -5.0f}, {0.0f, -3 * kPi / 4, 0.0f}},
    };
    for (const auto& c : cases) {
        // Moving the target along with the model leaves the offset alone to decide the direction.
        // The first target is at (11, 2, 3).
        node->position = animator->worldPosition + c.offset;
        // The direction is worked out from the position during the evaluation, so it has to run
        // before the checks.
        Evaluate(node);
        EXPECT_NEAR(node->GetDirection().x, c.direction.x, 1e-5f);
        EXPECT_NEAR(node->GetDirection().y, c.direction.y, 1e-5f);
        EXPECT_TRUE(node->IsTurning());
    }
}

TEST_F(FaceTwistTest, AnInvalidChainLeavesTheNodeInactive) {
    FaceToWorldDirTwistNode* node = Make("TwistToDir");
    // The hand lies below the spine, so a chain that starts at the hand cannot lead down to it.
    node->startBone = "hand";
    node->endBone = "spine";
    node->SetDirectionDegrees(Vector3(0.0f, 45.0f, 0.0f));
    node->Activate();
    EXPECT_FALSE(node->IsActive());
    input->pose.bones[2].rotation.SetAxisAngle(Vector3(1.0f, 0.0f, 0.0f), 0.4f);
    // An inactive node still hands on its input's pose, and the direction of 45 degrees set above
    // has no effect on the arm.
    node->EvaluatePose(pose, nullptr);
    EXPECT_TRUE(pose.bones[2].rotation.NearlyEquals(input->pose.bones[2].rotation));
}

}  // namespace
}  // namespace zubo::world
