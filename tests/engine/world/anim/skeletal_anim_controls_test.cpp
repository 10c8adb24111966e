/*
 * Tests the bone-level side of the skeletal animation without playing a clip: the skeleton table,
 * matrices, root motion, bounding box, overrides, face morph and twist. The fixture builds a
 * six-bone skeleton with a random pose, and tests edit that pose before asking for new matrices.
 * Eigen serves as the independent reference for the composed transforms and the twist rotations.
 */
#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/utils/frame_time_control.h"
#include "engine/utils/hashing.h"
#include "engine/utils/string_utils.h"
#include "engine/world/anim/skeletal_anim.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using math3d::TransInfo;

// Eigen's constructor takes w first, while the engine's type is filled as x, y, z, w.
Eigen::Quaternionf EigenQuat(const Quaternion& q) { return {q.w, q.x, q.y, q.z}; }

// Eigen's column-vector transform of a record: translate * rotate * scale; ours is its transpose.
Eigen::Matrix4f EigenPlacement(const TransInfo& prs) {
    Eigen::Affine3f a = Eigen::Affine3f::Identity();
    a.translate(Eigen::Vector3f(prs.position.x, prs.position.y, prs.position.z));
    a.rotate(EigenQuat(prs.rotation));
    a.scale(Eigen::Vector3f(prs.scale.x, prs.scale.y, prs.scale.z));
    return a.matrix();
}

void ExpectMatrix(const Matrix& got, const Eigen::Matrix4f& column) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The indices are swapped because the engine keeps the translation in row 3 and Eigen
            // in column 3.
            EXPECT_NEAR(got.m[r][c], column(c, r), 1e-4f) << r << "," << c;
        }
    }
}

// 0 root; 1 spine under 0; 2 head and 3 eye_l under 1; 4 arm under 1 with its twin 5 under 0.
class BoneControls : public ::testing::Test {
protected:
    BoneControls() {
        frameTime.SetFixedFrameTime(10.0f);
        const std::vector<std::string> names = {"Root", "spine", "head", "eye_l", "arm", "arm(mirrored)"};
        std::vector<uint32_t> hashes;
        for (const std::string& name : names) {
            // The hashes come from lower-cased names, which lets FindBone match "ROOT" to "Root".
            hashes.push_back(common::HashString(common::ToLowerCopy(name).c_str()));
        }
        std::vector<TransInfo> base(names.size());
        // This height lies outside the pose's range of -1 to 1, so RootMotionModes can tell the
        // base pose from the animated one.
        base[0].position = {0.0f, 7.0f, 0.0f};
        const uint8_t parents[] = {255, 0, 1, 1, 1, 0};
        EXPECT_TRUE(anim.SetSkeleton(parents, names, hashes, base, 6, "model"));
        std::mt19937 random(10105);
        std::uniform_real_distribution<float> any(-1.0f, 1.0f);
        pose = &anim.current.EnsurePose();
        for (int b = 0; b < 6; ++b) {
            const Eigen::Quaternionf q = Eigen::Quaternionf::UnitRandom();
            pose->bones[b].position = {any(random), any(random), any(random)};
            pose->bones[b].rotation = {q.x(), q.y(), q.z(), q.w()};
            // Scaling x alone, by 0.8 to 1.2, makes a swapped order of scale and rotation show up
            // in the matrices.
            pose->bones[b].scale = {1.0f + 0.2f * any(random), 1.0f, 1.0f};
        }
        // No clip plays here, so the output pose is set by hand to the current channel's pose.
        // Later edits through pose are then what RefreshMatrices composes.
        anim.outputPose = pose;
    }

    // Works out the expected result from the pose alone, with ancestors multiplied on the left:
    // eye_l becomes root * spine * eye_l.
    Eigen::Matrix4f World(int bone) const {
        const int parents[] = {-1, 0, 1, 1, 1, 0};
        Eigen::Matrix4f m = EigenPlacement(pose->bones[bone]);
        for (int up = parents[bone]; up >= 0; up = parents[up]) {
            m = EigenPlacement(pose->bones[up]) * m;
        }
        return m;
    }

    // Declared before anim, which is given its address: members are built in this order and
    // destroyed in reverse.
    FrameTimeControl frameTime;
    SkeletalAnim anim{&frameTime};
    AnimPose* pose = nullptr;
};

TEST_F(BoneControls, TheSkeletonTableAndItsQueries) {
    EXPECT_EQ(anim.rootBones, (std::vector<uint16_t>{0}));
    // Children go to the head of their parent's list.
    EXPECT_EQ(anim.boneFirstChild[1], 4);
    EXPECT_EQ(anim.boneNextSibling[4], 3);
    EXPECT_EQ(anim.boneNextSibling[3], 2);
    EXPECT_EQ(anim.FindBone("ROOT"), 0);
    EXPECT_EQ(anim.FindBone("Arm(Mirrored)"), 5);
    EXPECT_EQ(anim.FindBone("tail"), -1);
    EXPECT_EQ(anim.FindBone(nullptr), -1);
    std::vector<uint16_t> chain;
    anim.AncestorChain(3, chain);
    EXPECT_EQ(chain, (std::vector<uint16_t>{1, 0}));
    // Marks the spine's sub-tree: eye_l (3) lies in it, while the root and the mirrored arm (5), a
    // child of the root, stay 0.
    anim.MarkBonesUnder("spine");
    EXPECT_EQ(anim.bodyPart[0], 0);
    EXPECT_EQ(anim.bodyPart[3], 1);
    EXPECT_EQ(anim.bodyPart[5], 0);
    anim.SetBoneDisconnected(0, true);
    EXPECT_FALSE(anim.IsBoneDisconnected(0));
    zubo::testing::RecordingLog log;
    common::SetEngineLog(&log);
    // Parents are bytes and 255 means none, so 256 bones cannot all be numbered. The call fails
    // and the table of six stays.
    std::vector<uint8_t> parents(256, 255);
    EXPECT_FALSE(anim.SetSkeleton(parents.data(), {}, {}, {}, 256, ""));
    // The log is a local, so it must be unhooked before it goes out of scope.
    common::SetEngineLog(nullptr);
    EXPECT_EQ(anim.boneCount, 6);
}

TEST_F(BoneControls, MatricesComposeDownTheTreeAsEigenDoes) {
    anim.RefreshMatrices();
    for (int b = 0; b < 6; ++b) {
        SCOPED_TRACE(b);
        ExpectMatrix(anim.boneMatrices[b], World(b));
        ExpectMatrix(anim.parentMatrices[b], World(b));
    }
}

TEST_F(BoneControls, LockedDisconnectedAndFilteredBonesKeepTheirMatrices) {
    anim.RefreshMatrices();
    const std::vector<Matrix> before = anim.boneMatrices;
    for (int b = 0; b < 6; ++b) {
        pose->bones[b].position.x += 1.0f;
    }
    struct Case {
        const char* what;
        bool followPose;
        std::vector<bool> kept;
    };
    const Case cases[] = {
        {"spine disconnected", false, {false, true, true, true, true, false}},
        {"spine disconnected, following the pose", true, {false, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        anim.boneMatrices = before;
        anim.followPose = c.followPose;
        // Without followPose the whole sub-tree from spine down stands still; with it, spine alone
        // keeps its matrix and its children move.
        anim.SetBoneDisconnected(1, true);
        anim.RefreshMatrices();
        for (int b = 0; b < 6; ++b) {
            EXPECT_EQ(anim.boneMatrices[b] == before[b], c.kept[b]) << b;
        }
        anim.SetBoneDisconnected(1, false);
    }
    // A locked bone keeps its matrix; its children are placed under it.
    anim.followPose = false;
    anim.boneMatrices = before;
    anim.sampled[1] = 1;
    anim.RefreshMatrices();
    EXPECT_TRUE(anim.boneMatrices[1] == before[1]);
    EXPECT_FALSE(anim.boneMatrices[2] == before[2]);
    // Row-vector order, local times parent. The parent is the kept matrix, not one made from
    // spine's shifted pose.
    Matrix expected = pose->bones[2].ToMatrix() * before[1];
    EXPECT_TRUE(anim.boneMatrices[2].NearlyEquals(expected));
}

TEST_F(BoneControls, RootMotionModes) {
    anim.rootMotionMode = 1;
    anim.RefreshMatrices();
    EXPECT_FLOAT_EQ(anim.boneMatrices[0].m[3][1], 7.0f);
    anim.rootMotionMode = 2;
    // The first refresh in mode 2 yields no delta; the next one reports the 0.5 the root has moved
    // since.
    anim.RefreshMatrices();
    EXPECT_TRUE(anim.rootDelta.IsZero());
    const Vector3 first = pose->bones[0].position;
    pose->bones[0].position.x += 0.5f;
    anim.RefreshMatrices();
    EXPECT_NEAR(anim.rootDelta.x, 0.5f, 1e-6f);
    EXPECT_TRUE(anim.rootLast.NearlyEquals(first + Vector3(0.5f, 0.0f, 0.0f)));
}

TEST_F(BoneControls, TheBoundingBoxGrowsByATenthOfItsLargestHalf) {
    for (int b = 0; b < 6; ++b) {
        anim.boneMatrices[b].SetIdentity();
        anim.boneMatrices[b].SetTranslation({static_cast<float>(b), 0.0f, b == 5 ? 2.0f : 0.0f});
    }
    // Bone 5 would stretch the box to x 5 and z 2, but disconnected bones do not count.
    anim.SetBoneDisconnected(5, true);
    anim.RefreshMatrices();  // marks the box stale, keeps nothing else: the pose is gone
    // The refresh overwrote the matrices from the pose, so they are set again. The box is computed
    // on request and sees these values.
    for (int b = 0; b < 6; ++b) {
        anim.boneMatrices[b].SetIdentity();
        anim.boneMatrices[b].SetTranslation({static_cast<float>(b), 0.0f, b == 5 ? 2.0f : 0.0f});
    }
    const SkeletalAnim::BoundingBox& box = anim.GetBoundingBox();
    // Bones 0 to 4 span x from 0 to 4: centre 2, half 2. A tenth of that half is added on each
    // axis, so the flat y and z still get 0.2.
    EXPECT_TRUE(box.centre.NearlyEquals({2.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(box.halfExtents.NearlyEquals({2.2f, 0.2f, 0.2f}));
}

TEST_F(BoneControls, OverridesMoveByTheirWeight) {
    struct Case {
        float t;
        float x;  // of a bone at 0 set to 4
    };
    // Weight 0.5 goes halfway from 0 to 4, weight 2 is limited to 1, and a weight below 0.0001 is
    // dropped without registering an override.
    for (const Case& c : {Case{0.5f, 2.0f}, Case{2.0f, 4.0f}, Case{0.00005f, 0.0f}}) {
        SCOPED_TRACE(c.t);
        anim.ClearBoneOverrides();
        pose->bones[2].position = {0.0f, 0.0f, 0.0f};
        const Vector3 target(4.0f, 0.0f, 0.0f);
        anim.SetBonePRS(2, c.t, &target, nullptr, nullptr);
        Vector3 got;
        anim.GetBonePRS(2, &got, nullptr, nullptr);
        EXPECT_FLOAT_EQ(got.x, c.x);
        EXPECT_EQ(anim.hasOverrides, c.t >= 0.0001f);
    }
    anim.ClearBoneOverrides();
    EXPECT_FALSE(anim.hasOverrides);
}

TEST_F(BoneControls, FaceMorphOffsetsComposeDownTheTree) {
    const Vector3 lift(0.0f, 1.0f, 0.0f);
    // The half angle is 0.3, so this turns by 0.6 radians about y.
    const Quaternion turn(0.0f, std::sin(0.3f), 0.0f, std::cos(0.3f));
    anim.SetFaceMorphBonePRS(1, &lift, nullptr, nullptr);
    EXPECT_EQ(anim.faceMorph, nullptr);
    anim.EnableFaceMorph();
    anim.SetFaceMorphBonePRS(0, nullptr, &turn, nullptr);
    anim.SetFaceMorphBonePRS(1, &lift, nullptr, nullptr);
    // Null for all three parts leaves the bone unmarked, yet below it still takes on its parent's
    // matrix.
    anim.SetFaceMorphBonePRS(2, nullptr, nullptr, nullptr);
    EXPECT_EQ(anim.faceMorph->changed, (std::vector<uint8_t>{1, 1, 0, 0, 0, 0}));
    anim.RefreshFaceMorphMatrices(0);
    TransInfo root;
    root.rotation = turn;
    TransInfo child;
    child.position = lift;
    ExpectMatrix(anim.faceMorph->matrices[1], EigenPlacement(root) * EigenPlacement(child));
    ExpectMatrix(anim.faceMorph->matrices[2], EigenPlacement(root) * EigenPlacement(child));
    anim.DisableFaceMorph();
    EXPECT_EQ(anim.faceMorph, nullptr);
}

TEST(ArcCos, TheAbramowitzStegunPolynomialStaysWithinItsBound) {
    // The published bound is 2e-8; with a0 printed to ten places the error reaches 2.18e-8 at 0.
    for (int i = -1000; i <= 1000; ++i) {
        const double x = i / 1000.0;
        EXPECT_NEAR(SkeletalAnim::ArcCos(x), std::acos(x), 2.2e-8) << x;
    }
    // |w| beyond 1 is limited: no NaN reaches a pose.
    EXPECT_EQ(SkeletalAnim::ArcCos(1.0000001), 0.0);
    Vector3 axis;
    float angle = 0.0f;
    // w is held to -1, whose arc cosine is pi, and the angle is twice that.
    SkeletalAnim::QuatToAxisAngle({0.0f, 0.0f, 0.0f, -1.00001f}, axis, angle);
    EXPECT_FLOAT_EQ(angle, 2.0f * static_cast<float>(M_PI));
}

TEST_F(BoneControls, TheTwistSpreadsItsAngleOverItsBones) {
    for (int b = 0; b < 6; ++b) {
        pose->bones[b] = TransInfo{};
    }
    anim.SetTwistBone("head", "spine");
    EXPECT_EQ(anim.twist.bones, (std::vector<uint16_t>{1, 2}));
    anim.EnableSimpleTwist(true);
    anim.SetTwistAngles({0.0f, 0.8f, 0.0f});
    anim.SimpleTwist();
    const Eigen::Quaternionf want(Eigen::AngleAxisf(0.8f, Eigen::Vector3f::UnitY()));
    const Eigen::Quaternionf half(Eigen::AngleAxisf(0.4f, Eigen::Vector3f::UnitY()));
    // The 0.8 is split evenly, 0.4 on spine and 0.4 on head, and adds up along the chain. q and -q
    // are the same rotation, so the absolute dot product is compared with 1.
    EXPECT_NEAR(std::abs(EigenQuat(pose->bones[1].rotation).dot(half)), 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs((EigenQuat(pose->bones[1].rotation) * EigenQuat(pose->bones[2].rotation)).dot(want)), 1.0f,
                1e-5f);
    // A direction of zero length leaves the pose.
    const TransInfo before = pose->bones[1];
    anim.SetTwistDirection({0.0f, 0.0f, 0.0f});
    anim.SimpleTwist();
    EXPECT_EQ(pose->bones[1].rotation, before.rotation);
    // An end that is not above the root keeps the list.
    anim.SetTwistBone("head", "arm");
    EXPECT_EQ(anim.twist.bones, (std::vector<uint16_t>{1, 2}));
    // An unknown bone name resets the twist root to -1, unlike the misplaced end above, which
    // changes nothing in the list.
    anim.SetTwistBone("nobody", "spine");
    EXPECT_EQ(anim.twist.rootBone, -1);
}

}  // namespace
}  // namespace zubo::world
