/*
 * Checks that a twist node spreads one angle over the bones from its start bone to its end bone,
 * and that a rotation splits into swing and twist. The pose tests build a node over a fixed input
 * pose, set its angle, activate it, evaluate, and read single bones back in degrees. Activation is
 * where the chain is checked, so bones that form none show up as an inactive node and a message in
 * the fixture's log.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/world/anim/twist_chain.h"
#include "engine/world/anim/twist_node.h"
#include "tests/engine/world/anim/anim_tree_support.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using testing::FixedPoseNode;

constexpr float kDegrees = 57.29578f;

class TreeTwist : public testing::TreeTest {
protected:
    // The engine keeps a pointer to the member, so the destructor takes it back before the log is
    // destroyed.
    TreeTwist() { common::SetEngineLog(&log); }
    ~TreeTwist() override { common::SetEngineLog(nullptr); }

    // A simple twist over spine, arm and hand of an input that sets every bone at rest.
    SimpleTwistNode* Twist(const char* start = "spine", const char* end = "hand") {
        auto* node = static_cast<SimpleTwistNode*>(animator->CreateNode("TwistSimple", ""));
        input = Fixed();
        input->pose.weights.fill(1.0f);
        node->AddChild(input);
        node->startBone = start;
        node->endBone = end;
        return node;
    }
    // The bone's turn about x in degrees, after one evaluation.
    float TurnOf(const AnimationPose& pose, int bone) const {
        // A turn of -30 degrees may come back as 30 about the negative x axis, so the sign is read
        // from the axis. The result only makes sense for turns about x.
        Vector3 axis;
        float radians = 0.0f;
        pose.bones[bone].rotation.GetAxisAngle(axis, radians);
        return axis.x < 0.0f ? -radians * kDegrees : radians * kDegrees;
    }

    zubo::testing::RecordingLog log;
    FixedPoseNode* input = nullptr;
};

// Both ends of the range are kept: 180 and -180 stay as set, while 540 loses two full turns to
// reach -180 and -540 gains two to reach 180. Without a smooth duration the current angle follows
// at once.
TEST_F(TreeTwist, AnglesWrapIntoHalfTurnsEitherWay) {
    SimpleTwistNode* node = Twist();
    for (const auto& [set, expected] :
         {std::pair{190.0f, -170.0f}, std::pair{-190.0f, 170.0f}, std::pair{370.0f, 10.0f}, std::pair{540.0f, -180.0f},
          std::pair{-540.0f, 180.0f}, std::pair{180.0f, 180.0f}, std::pair{-180.0f, -180.0f}}) {
        node->SetTwistAngle(set);
        EXPECT_FLOAT_EQ(node->twistAngle, expected) << set;
        EXPECT_FLOAT_EQ(node->GetCurrentAngle(), expected) << set;
    }
    EXPECT_EQ(node->GetTypeName(), "[TwistSimple]");
}

TEST_F(TreeTwist, ASmoothedAngleTakesTheShortWayRound) {
    SimpleTwistNode* node = Twist();
    node->SetTwistAngle(170.0f);
    ASSERT_TRUE(node->SetSmoothDuration(1.0f));
    EXPECT_FALSE(node->SetSmoothDuration(-1.0f));
    // The short way from 170 to -170 is 20 degrees upwards, so the current angle is restated as
    // 170 - 360 = -190 and rises to -170 within the one second.
    node->SetTwistAngle(-170.0f);
    EXPECT_FLOAT_EQ(node->GetCurrentAngle(), -190.0f);
    EXPECT_FLOAT_EQ(node->GetAngleSpeed(), 20.0f);
    node->Activate();
    Step(node, 5);
    EXPECT_NEAR(node->GetCurrentAngle(), -180.0f, 1e-4f);
    // Five steps covered 10 degrees, so eleven would run on to -168 if the angle were not held at
    // its target.
    Step(node, 6);
    EXPECT_FLOAT_EQ(node->GetCurrentAngle(), -170.0f);
}

TEST_F(TreeTwist, ARightAngleSpreadsOverThreeBones) {
    struct Case {
        int32_t coordinate;
        int32_t method;
        // Shares of bones 1 to 3. Method 0 gives each 90 / 3 = 30; method 1 keeps dividing the
        // last result: 20 / 0.5 = 40, 40 / 1.5 = 26.67, 26.67 / 2.5 = 10.67.
        float turns[3];
    };
    // Decreasing portions: 90 / 3 * 2 / 3 = 20, then divided by 0.5, 1.5 and 2.5 in turn.
    for (const Case& c : {Case{0, 0, {30.0f, 30.0f, 30.0f}}, Case{1, 0, {30.0f, 30.0f, 30.0f}},
                          Case{2, 0, {30.0f, 30.0f, 30.0f}}, Case{1, 1, {40.0f, 40.0f / 1.5f, 40.0f / 3.75f}}}) {
        SimpleTwistNode* node = Twist();
        node->coordinate = c.coordinate;
        node->setAngleMethod = c.method;
        node->SetTwistAngle(90.0f);
        node->Activate();
        ASSERT_TRUE(node->IsActive());
        AnimationPose out;
        node->EvaluatePose(out, nullptr);
        EXPECT_NEAR(TurnOf(out, 0), 0.0f, 1e-4f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(TurnOf(out, i + 1), c.turns[i], 1e-3f) << c.coordinate << " " << c.method << " " << i;
        }
    }
}

TEST_F(TreeTwist, AHalflifeHalvesTheGapInFifteenEvaluations) {
    SimpleTwistNode* node = Twist();
    node->halflife = 0.5f;
    node->SetTwistAngle(90.0f);
    node->Activate();
    AnimationPose out;
    for (int i = 0; i < 15; ++i) {
        node->EvaluatePose(out, nullptr);
    }
    EXPECT_NEAR(TurnOf(out, 1), 15.0f, 0.01f);
    // Deactivation forgets the eased rotation.
    node->Deactivate();
    node->Activate();
    node->EvaluatePose(out, nullptr);
    EXPECT_NEAR(TurnOf(out, 1), 30.0f * (1.0f - std::pow(0.5f, 0.033333f / 0.5f)), 0.01f);
}

TEST_F(TreeTwist, BonesThatFormNoChainLeaveTheNodeInactive) {
    SimpleTwistNode* node = Twist("hand", "spine");
    node->Activate();
    EXPECT_FALSE(node->IsActive());
    EXPECT_FALSE(input->IsActive());
    // A failed activation is tried afresh on the next call and logs again, hence the count of two.
    node->Activate();
    EXPECT_EQ(log.Count("TwistNode: m_startBoneIndex and m_endBoneIndex do not specify a valid chain of bones."), 2u);
    SimpleTwistNode* unknown = Twist("spine", "tail");
    unknown->Activate();
    EXPECT_FALSE(unknown->IsActive());
}

TEST_F(TreeTwist, AZeroAxisOrAPoseWithoutTheChainTurnsNothing) {
    SimpleTwistNode* node = Twist();
    node->twistAxis = Vector3(0.0f, 0.0f, 0.0f);
    node->SetTwistAngle(90.0f);
    node->Activate();
    AnimationPose out;
    node->EvaluatePose(out, nullptr);
    for (int b = 0; b < kBones; ++b) {
        EXPECT_EQ(out.bones[b].rotation.w, 1.0f) << b;
    }
    node->twistAxis = Vector3(1.0f, 0.0f, 0.0f);
    // Bone 2 lies inside the chain. Once the input leaves it unset, bone 1 stays unturned too,
    // although its own weight is still 1.
    input->pose.weights[2] = 0.0f;
    node->EvaluatePose(out, nullptr);
    EXPECT_EQ(out.bones[1].rotation.w, 1.0f);
}

TEST_F(TreeTwist, SwingTwistSplits) {
    Quaternion swing;
    Quaternion twist;
    // A half turn about y has no part about x.
    EXPECT_FALSE(SplitSwingTwist(Quaternion(0.0f, 1.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f), swing, twist));
    // With x and w both zero there is nothing to normalise, so the twist falls back to the
    // identity.
    EXPECT_EQ(twist.w, 1.0f);
    EXPECT_FALSE(SplitSwingTwist(Quaternion(0.1f, 0.2f, 0.3f, 0.927f), Vector3(), swing, twist));
    Quaternion x(0.3f, 0.5f, -0.2f, 0.787f);
    x.Normalize();
    // The length of 2 shows that the axis need not be a unit vector.
    const Vector3 axis(0.0f, 2.0f, 0.0f);
    ASSERT_TRUE(SplitSwingTwist(x, axis, swing, twist));
    const Quaternion back = swing * twist;
    // A quaternion and its negative are the same rotation, so the sign of the product is ignored.
    EXPECT_NEAR(std::fabs(back.Dot(x)), 1.0f, 1e-6f);
    EXPECT_NEAR(twist.x, 0.0f, 1e-6f);
    EXPECT_NEAR(twist.z, 0.0f, 1e-6f);
    // The swing turns about an axis across the twist axis.
    EXPECT_NEAR(swing.y, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace zubo::world
