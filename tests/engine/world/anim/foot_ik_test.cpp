#include "engine/world/anim/foot_ik.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/utils/frame_time_control.h"
#include "engine/utils/hashing.h"
#include "engine/world/anim/custom_ik_solver_slot.h"
#include "engine/world/anim/i_world_ray_query.h"
#include "engine/world/anim/skeletal_anim.h"
#include "tests/engine/world/anim/ik_cases.h"

namespace zubo::world::testing {
namespace {

constexpr float kHalf = 0.5f;
constexpr float kTolerance = 1e-5f;

// A biped's lower body: a thigh of 0.45 over a shin of about 0.4 with the knee a little bent on
// each side, the feet 0.06 above the model's origin and the toes 0.15 ahead of them.
struct BoneSpec {
    std::string name;
    uint8_t parent;
    Vector3 position;
};
std::vector<BoneSpec> Biped() {
    std::vector<BoneSpec> bones = {{"Bip001", 255, {0, 0, 0}}, {"Bip001 Pelvis", 0, {0, 0.95f, 0}}};
    for (const float side : {-1.0f, 1.0f}) {
        const std::string prefix = side < 0 ? "Bip001 L " : "Bip001 R ";
        const auto first = static_cast<uint8_t>(bones.size());
        bones.push_back({prefix + "Thigh", 1, {0.1f * side, -0.05f, 0}});
        bones.push_back({prefix + "Calf", first, {0, -0.45f, 0}});
        bones.push_back({prefix + "Foot", static_cast<uint8_t>(first + 1), {0, -0.39f, 0.08f}});
        bones.push_back({prefix + "Toe0", static_cast<uint8_t>(first + 2), {0, -0.05f, 0.15f}});
    }
    return bones;
}

// A skinned model over a real animator: each frame the test samples its base pose, as a standing
// clip would, before the solver runs; its world placement is a translation.
class RecordingSkinnedModel final : public ICustomIKModel {
public:
    explicit RecordingSkinnedModel(const std::vector<BoneSpec>& bones) {
        std::vector<uint8_t> parents;
        std::vector<std::string> names;
        std::vector<uint32_t> hashes;
        std::vector<math3d::TransInfo> base;
        for (const BoneSpec& bone : bones) {
            parents.push_back(bone.parent);
            names.push_back(bone.name);
            std::string lower = bone.name;
            for (char& c : lower) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            hashes.push_back(common::HashString(lower.c_str()));
            math3d::TransInfo prs;
            prs.position = bone.position;
            base.push_back(prs);
        }
        animator.SetSkeleton(parents.data(), names, hashes, base, static_cast<uint16_t>(bones.size()), "");
        Sample();
    }

    void Sample() {
        AnimPose& pose = animator.current.EnsurePose();
        for (uint16_t b = 0; b < animator.boneCount; ++b) {
            pose.bones[b] = animator.referencePose[b];
        }
        animator.RefreshMatrices();
    }
    const math3d::TransInfo& PoseOf(const char* name) {
        return animator.current.EnsurePose().bones[static_cast<uint16_t>(animator.FindBone(name))];
    }

    uint16_t GetBoneIndex(const char* name) override {
        const int16_t bone = animator.FindBone(name);
        return bone < 0 ? kNoBone : static_cast<uint16_t>(bone);
    }
    uint16_t GetParentBone(uint16_t bone) override {
        return bone < animator.boneCount ? animator.boneParent[bone] : kNoBone;
    }
    uint16_t GetRootBone() override { return 0; }
    Matrix GetBoneMatrix(uint16_t bone, int32_t space) override {
        Matrix m = animator.boneMatrices.at(bone);
        if (space == kSpaceWorld) {
            Matrix world;
            world.SetTranslation(placement);
            m = m * world;
        }
        return m;
    }
    SkeletalAnim* GetModelAnimator() override { return &animator; }

    SkeletalAnim animator;
    Vector3 placement;
};

// Ground under each foot: a plane through height h at z = 0 that rises by tan(slope) per unit of
// z, the left plane for x < 0; it records the further arguments of every query.
class PlaneGround final : public IWorldRayQuery {
public:
    bool RayQuery(const Vector3& from, const Vector3& to, uint32_t colour, uint16_t mask, uint16_t group,
                  int32_t filter, Vector3& hit) override {
        arguments.push_back({static_cast<int32_t>(colour), mask, group, filter});
        if (answerNaN) {
            hit = {from.x, std::numeric_limits<float>::quiet_NaN(), from.z};
            return true;
        }
        const Plane& plane = from.x < 0 ? left : right;
        const float y = plane.height + std::tan(plane.slope) * from.z;
        if (!(y <= from.y && y >= to.y)) {
            return false;
        }
        hit = {from.x, y, from.z};
        return true;
    }
    struct Plane {
        float height = 0.0f;
        float slope = 0.0f;
    };
    Plane left, right;
    bool answerNaN = false;
    std::vector<std::array<int32_t, 4>> arguments;
};

class FootIKTest : public ::testing::Test {
protected:
    FootIKTest() { frameTime.SetFixedFrameTime(33.0f); }
    ~FootIKTest() override {
        if (solver != nullptr) {
            solver->Release();
        }
    }

    FootIK& Attached() {
        solver = new FootIK(&ground, &frameTime);
        EXPECT_TRUE(solver->Attach(&model));
        return *solver;
    }
    // One frame: the clip's pose, then the solver.
    void Frame() {
        model.Sample();
        solver->Update();
        solver->Solve();
    }
    struct Values {
        float drop, offset, thigh[2], calf[2], foot[2];
    };
    Values Read() const {
        const FootIK::Leg& l = solver->GetLeg(FootIK::kLeft);
        const FootIK::Leg& r = solver->GetLeg(FootIK::kRight);
        return {solver->GetPelvisDrop(),
                solver->GetPelvisOffset(),
                {l.thighAngle, r.thighAngle},
                {l.calfAngle, r.calfAngle},
                {l.footAngle, r.footAngle}};
    }

    RecordingSkinnedModel model{Biped()};
    PlaneGround ground;
    FrameTimeControl frameTime;
    FootIK* solver = nullptr;
};

TEST(FootIKTwoBone, MatchesNumpyLawOfCosines) {
    for (const TwoBoneCase& c : kTwoBoneCases) {
        float hip = -1.0f, knee = -1.0f;
        const bool solved = FootIK::TwoBone(c.d, c.a, c.b, hip, knee);
        ASSERT_EQ(solved, c.solvable) << c.d << " " << c.a << " " << c.b;
        if (solved) {
            EXPECT_NEAR(hip, c.hip, 2e-4f) << c.d << " " << c.a << " " << c.b;
            EXPECT_NEAR(knee, c.knee, 2e-4f) << c.d << " " << c.a << " " << c.b;
        }
    }
    // A long thigh over a short shin bent as far as it goes: the knee is finite.
    float hip = 0.0f, knee = 0.0f;
    ASSERT_TRUE(FootIK::TwoBone(0.06f, 10.0f, 0.06f, hip, knee));
    EXPECT_TRUE(std::isfinite(knee));
}

// Every bone is needed: without "bip001 pelvis" or a toe the model cannot take the solver, and the
// model's slot keeps none.
TEST_F(FootIKTest, MissingBonesRefuseTheModel) {
    for (const char* missing : {"Bip001 Pelvis", "Bip001 R Toe0", "Bip001 L Toe0"}) {
        std::vector<BoneSpec> bones = Biped();
        for (BoneSpec& bone : bones) {
            if (bone.name == missing) {
                bone.name = "renamed";
            }
        }
        RecordingSkinnedModel lacking(bones);
        auto* footIK = new FootIK(&ground, &frameTime);
        CustomIKSolverSlot slot;
        EXPECT_FALSE(slot.Set(&lacking, footIK)) << missing;
        EXPECT_EQ(slot.Get(), nullptr);
        EXPECT_EQ(footIK->GetRefCount(), 1);
        // The model was forgotten: a complete one is taken afterwards.
        EXPECT_TRUE(footIK->Attach(&model)) << missing;
        footIK->Release();
    }
}

// A solver belongs to its first model; the slot holds one reference and gives it back when
// another solver comes.
TEST_F(FootIKTest, SecondAttachIsRefusedAndTheSlotHoldsOne) {
    FootIK& footIK = Attached();
    RecordingSkinnedModel other(Biped());
    EXPECT_FALSE(footIK.Attach(&other));
    EXPECT_FALSE(footIK.Attach(nullptr));
    EXPECT_EQ(footIK.GetPelvis(), 1);
    EXPECT_EQ(footIK.GetPelvisParent(), 0);
    EXPECT_EQ(footIK.GetLeg(FootIK::kLeft).thigh, 2);
    EXPECT_EQ(footIK.GetLeg(FootIK::kRight).toe, 9);

    auto* mine = new FootIK(&ground, &frameTime);
    auto* next = new FootIK(&ground, &frameTime);
    {
        CustomIKSolverSlot slot;
        ASSERT_TRUE(slot.Set(&other, mine));
        EXPECT_EQ(mine->GetRefCount(), 2);
        ASSERT_TRUE(slot.Set(&other, next));
        EXPECT_EQ(mine->GetRefCount(), 1);
        EXPECT_EQ(slot.Get(), next);
    }
    EXPECT_EQ(next->GetRefCount(), 1);
    mine->Release();
    next->Release();
}

// Level ground at one height: no ground difference, no drop, the legs straight and the feet flat;
// the probes pass the ray query's further arguments.
TEST_F(FootIKTest, LevelGroundLeavesThePose) {
    Attached();
    for (int i = 0; i < 4; ++i) {
        Frame();
    }
    EXPECT_EQ(solver->GetRootSpeed(), 0.0f);
    EXPECT_EQ(solver->GetGroundDifference(), 0.0f);
    const Values v = Read();
    for (const float value : {v.drop, v.offset, v.thigh[0], v.thigh[1], v.calf[0], v.calf[1], v.foot[0], v.foot[1]}) {
        EXPECT_NEAR(value, 0.0f, kTolerance);
    }
    EXPECT_EQ(solver->GetSlope(FootIK::kLeft), 0.0f);
    ASSERT_FALSE(ground.arguments.empty());
    EXPECT_EQ(ground.arguments.front(), (std::array<int32_t, 4>{-1, 0xffff, 9, 0}));
    EXPECT_EQ(ground.arguments.size(), 16u);
    EXPECT_EQ(model.PoseOf("bip001 l thigh").rotation, Quaternion());
    EXPECT_EQ(model.PoseOf("bip001").position, Vector3());
}

// On a step, with smoothing and frame time both 0.033 s, each Solve halves every eased value's
// distance to its target: the pelvis drops toward the difference, the leg on the higher ground
// bends, the root eases to its height above the lower ground.
TEST_F(FootIKTest, StepHalvesEveryDistancePerSolve) {
    ground.left.height = -0.1f;
    ground.right.height = 0.1f;
    Attached();
    auto at = [&](const char* name) {
        return model.GetBoneMatrix(model.GetBoneIndex(name), ICustomIKModel::kSpaceModel).GetTranslation();
    };
    const float a = (at("bip001 l calf") - at("bip001 l thigh")).Length();
    const float b = (at("bip001 l calf") - at("bip001 l foot")).Length();
    const float d = (a + b) - std::fabs(at("bip001 l thigh").y - at("bip001 l foot").y);
    EXPECT_NEAR(b, 0.3981206f, 1e-6f);
    float hip1 = 0.0f, knee1 = 0.0f;
    ASSERT_TRUE(FootIK::TwoBone(d, a, b, hip1, knee1));
    Values expected{};
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
        EXPECT_NEAR(solver->GetGroundDifference(), 0.2f, kTolerance);
        EXPECT_FALSE(solver->IsRightLower());
        expected.drop = 0.2f + (expected.drop - 0.2f) * kHalf;
        float hip2 = 0.0f, knee2 = 0.0f;
        ASSERT_TRUE(FootIK::TwoBone(d + expected.drop, a, b, hip2, knee2));
        expected.thigh[1] = -(hip2 - hip1) + (expected.thigh[1] + (hip2 - hip1)) * kHalf;
        expected.calf[1] = (knee2 - knee1) + (expected.calf[1] - (knee2 - knee1)) * kHalf;
        const float footTarget = (hip2 - hip1) - (knee2 - knee1);
        expected.foot[1] = footTarget + (expected.foot[1] - footTarget) * kHalf;
        expected.offset = 0.1f + (expected.offset - 0.1f) * kHalf;
        const Values v = Read();
        EXPECT_NEAR(v.drop, expected.drop, kTolerance) << frame;
        EXPECT_NEAR(v.offset, expected.offset, kTolerance) << frame;
        EXPECT_NEAR(v.thigh[1], expected.thigh[1], kTolerance) << frame;
        EXPECT_NEAR(v.calf[1], expected.calf[1], kTolerance) << frame;
        EXPECT_NEAR(v.foot[1], expected.foot[1], kTolerance) << frame;
        EXPECT_EQ(v.thigh[0], 0.0f);
        EXPECT_NE(v.thigh[1], 0.0f);
    }
    // The pose: the pelvis parent moved down, each right-leg bone turned about its Y axis.
    EXPECT_NEAR(model.PoseOf("bip001").position.y, -expected.offset, kTolerance);
    Quaternion turn;
    turn.SetAxisAngle({0, 1, 0}, expected.thigh[1]);
    EXPECT_TRUE(model.PoseOf("bip001 r thigh").rotation.NearlyEquals(turn));
    EXPECT_EQ(model.PoseOf("bip001 l thigh").rotation, Quaternion());
    // The matrices follow the pose.
    EXPECT_NEAR(model.animator.boneMatrices[0].GetTranslation().y, -expected.offset, kTolerance);
}

// Slopes: the toe's ground against the foot's gives the slope, steeper than 45 degrees taken as
// 0.785; the feet ease toward it.
TEST_F(FootIKTest, SlopesAreLimitedTo45Degrees) {
    struct Case {
        float slope;
        float expected;
    };
    const float d30 = 30.0f * 3.14159265f / 180.0f;
    for (const Case& c : {Case{d30, -d30}, Case{-d30, d30}, Case{1.2f, -0.785f}, Case{-1.3f, 0.785f}}) {
        ground.left.slope = ground.right.slope = c.slope;
        if (solver != nullptr) {
            solver->Release();
        }
        Attached();
        Frame();
        EXPECT_NEAR(solver->GetSlope(FootIK::kLeft), c.expected, 1e-5f) << c.slope;
        EXPECT_NEAR(solver->GetSlope(FootIK::kRight), c.expected, 1e-5f) << c.slope;
        EXPECT_NEAR(solver->GetLeg(FootIK::kLeft).footAngle, c.expected * kHalf, 1e-5f) << c.slope;
        EXPECT_NEAR(solver->GetLeg(FootIK::kRight).footAngle, c.expected * kHalf, 1e-5f) << c.slope;
    }
}

// Moving faster than 0.1 units per second relaxes: every value halves toward 0 per Solve; a frame
// of no time keeps the last speed and changes nothing.
TEST_F(FootIKTest, MovingRelaxesAndAFrameOfNoTimeKeepsTheSpeed) {
    ground.left.height = -0.1f;
    ground.right.height = 0.1f;
    Attached();
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    Values last = Read();
    ASSERT_GT(last.drop, 0.1f);
    for (int frame = 0; frame < 3; ++frame) {
        model.placement.x += 0.01f;
        Frame();
        EXPECT_NEAR(solver->GetRootSpeed(), 0.01f / 0.033f, 1e-4f);
        const Values v = Read();
        EXPECT_NEAR(v.drop, last.drop * kHalf, kTolerance);
        EXPECT_NEAR(v.offset, last.offset * kHalf, kTolerance);
        EXPECT_NEAR(v.thigh[1], last.thigh[1] * kHalf, kTolerance);
        EXPECT_NEAR(v.calf[1], last.calf[1] * kHalf, kTolerance);
        EXPECT_NEAR(v.foot[1], last.foot[1] * kHalf, kTolerance);
        last = v;
    }
    frameTime.SetFixedFrameTime(0.0f);
    frameTime.SetBaseFrameTime(0.0f);
    model.placement.x += 0.01f;
    Frame();
    EXPECT_EQ(solver->GetFrameTime(), 0.0f);
    EXPECT_NEAR(solver->GetRootSpeed(), 0.01f / 0.033f, 1e-4f);
    EXPECT_EQ(Read().drop, last.drop);
    // Standing again, a measured speed of 0 bends once more.
    frameTime.SetFixedFrameTime(33.0f);
    Frame();
    EXPECT_EQ(solver->GetRootSpeed(), 0.0f);
    EXPECT_GT(Read().drop, last.drop);
}

// Ground that is missing or not a number, and a model placed at infinity, relax the legs; no NaN
// reaches the pose.
TEST_F(FootIKTest, BadGroundAndPlacementKeepThePoseFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Attached();
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"no ground", [&] { ground.right.height = 40.0f; }},
        {"a hit that is not a number", [&] { ground.answerNaN = true; }},
        {"placement at infinity",
         [&] {
             model.placement = {inf, 0, 0};
         }},
        {"placement not a number",
         [&] {
             model.placement = {0, nan, 0};
         }},
    };
    for (const Case& c : cases) {
        ground.left.height = -0.1f;
        ground.right.height = 0.1f;
        ground.answerNaN = false;
        model.placement = {};
        Frame();
        Frame();
        c.spoil();
        const Values before = Read();
        ASSERT_GT(before.drop, 0.0f) << c.name;
        Frame();
        const Values after = Read();
        EXPECT_NEAR(after.drop, before.drop * kHalf, kTolerance) << c.name;
        EXPECT_NEAR(after.thigh[1], before.thigh[1] * kHalf, kTolerance) << c.name;
        for (uint16_t bone = 0; bone < model.animator.boneCount; ++bone) {
            const math3d::TransInfo& prs = model.animator.current.pose->bones[bone];
            for (const float value : {prs.position.x, prs.position.y, prs.position.z, prs.rotation.x, prs.rotation.y,
                                      prs.rotation.z, prs.rotation.w}) {
                EXPECT_TRUE(std::isfinite(value)) << c.name << " bone " << bone;
            }
        }
    }
}

}  // namespace
}  // namespace zubo::world::testing
