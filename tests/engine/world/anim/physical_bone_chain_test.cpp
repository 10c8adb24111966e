/*
 * Drives PhysicalBoneChain through a fake skeleton and checks its particles, its time step and the
 * bone matrices it writes back. RecordingHost stands for the model: a test sets bones, world and
 * now, and the chain reads them through the interface. What the chain writes goes into a separate
 * map, so one frame's result never becomes the next frame's animated input. The chain keeps using
 * the host after construction, so the host is declared first and outlives it. Tests set the
 * parameters, call Build, then call Update once per frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "engine/world/anim/physical_bone_chain.h"

namespace zubo::world {
namespace {

// Index 0 of worlds and bones is the pose the chain is built from; 1 to 3 are the updates, whose
// results sit in expected[0] to expected[2]. Eight particles fit six bones plus an end particle
// for each of the two leaves (3 and 5) in the test's parent table; count says how many are filled.
struct ChainCase {
    float params[4];  // damping, elasticity, stiffness, inertia
    float endLength;
    float gravity[3];
    float force[3];
    float worlds[4][16];
    float bones[4][6][16];
    int count;
    float expected[3][8][3];
};

// numpy steps the chains (tests/fixtures/anim/make_bone_chain_expectations.py); scipy draws them.
#include "bone_chain_expectations.inc"

Matrix MatrixOf(const float (&values)[16]) {
    Matrix m;
    std::memcpy(m.Data(), values, sizeof(values));
    return m;
}

// A skeleton by parent table whose animated bone matrices the test sets, as the animation does
// every frame; what the chain writes is kept apart. Its colliders are spheres and its curves
// linear between their keys.
class RecordingHost final : public IPhysicalBoneHost {
public:
    // The parameter hides the member and has been moved from by the time bones is sized, hence
    // this->parents. It also needs parents declared before bones, since members are initialised in
    // declaration order.
    explicit RecordingHost(std::vector<int> parents) : parents(std::move(parents)), bones(this->parents.size()) {}

    Matrix GetModelWorldMatrix() override { return world; }
    Vector3 GetModelWorldPosition() override { return {world.m[3][0], world.m[3][1], world.m[3][2]}; }
    bool HasBoneMatrices() override { return hasBones; }
    Matrix GetBoneMatrix(uint32_t bone) override { return bones[bone]; }
    void SetBoneMatrix(uint32_t bone, const Matrix& matrix) override { written[bone] = matrix; }
    // Scans the parent table, so children come out in ascending bone order: with {-1, 0, 1, 2, 1,
    // 4}, bone 1 yields 2 and 4.
    void GetBoneChildren(uint32_t bone, std::vector<uint32_t>& out) override {
        out.clear();
        for (size_t b = 0; b < parents.size(); ++b) {
            if (parents[b] == static_cast<int>(bone)) {
                out.push_back(static_cast<uint32_t>(b));
            }
        }
    }
    bool IsChainBone(uint32_t) override { return true; }
    void PushOut(const PhysicalBoneCollider& collider, Vector3& point, float inflation, float factor) override {
        // Counted before the distance test, so pushes also rises for a point the sphere does not
        // reach.
        ++pushes;
        const Vector3 d = point - collider.centre;
        const float radius = collider.radius + inflation;
        // A point exactly at the centre has no direction to be pushed in and stays put.
        if (d.Length() < radius && d.Length() > 0.0f) {
            point = collider.centre + d.Normalized() * (radius * factor);
        }
    }
    // Holds the end values outside the key range. Needs at least one key and ascending times; two
    // keys at the same time cause no division by zero, because a time past the first is past the
    // second too. With keys (0, -1) and (1, 3), time 0.4 gives -1 + 4 x 0.4 = 0.6.
    float EvaluateCurve(const std::vector<ChainCurveKey>& keys, float time) override {
        if (time <= keys.front().time) {
            return keys.front().value;
        }
        for (size_t i = 1; i < keys.size(); ++i) {
            if (time <= keys[i].time) {
                const float t = (time - keys[i - 1].time) / (keys[i].time - keys[i - 1].time);
                return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * t;
            }
        }
        return keys.back().value;
    }
    double Now() override { return now; }

    std::vector<int> parents;
    std::vector<Matrix> bones;
    std::map<uint32_t, Matrix> written;
    Matrix world;
    bool hasBones = true;
    double now = 0.0;
    int pushes = 0;
};

// A straight chain along x: bone i at x = i.
RecordingHost StraightChain(int count) {
    std::vector<int> parents;
    for (int i = 0; i < count; ++i) {
        parents.push_back(i - 1);
    }
    RecordingHost host(parents);
    for (int i = 0; i < count; ++i) {
        host.bones[i].SetTranslation({static_cast<float>(i), 0.0f, 0.0f});
    }
    return host;
}

TEST(PhysicalBoneChain, PositionsFollowTheNumpyStep) {
    for (const ChainCase& c : kChainCases) {
        SCOPED_TRACE(c.endLength);
        RecordingHost host({-1, 0, 1, 2, 1, 4});
        host.world = MatrixOf(c.worlds[0]);
        for (int b = 0; b < 6; ++b) {
            host.bones[b] = MatrixOf(c.bones[0][b]);
        }
        PhysicalBoneChain chain(host, 0, false);
        chain.SetParameter(PhysicalBoneChain::kDamping, c.params[0]);
        chain.SetParameter(PhysicalBoneChain::kElasticity, c.params[1]);
        chain.SetParameter(PhysicalBoneChain::kStiffness, c.params[2]);
        chain.SetParameter(PhysicalBoneChain::kInertia, c.params[3]);
        chain.SetGravity({c.gravity[0], c.gravity[1], c.gravity[2]});
        chain.SetForce({c.force[0], c.force[1], c.force[2]});
        chain.SetEndLength(c.endLength);
        chain.SetEnabled(true);
        chain.Build();
        ASSERT_EQ(chain.GetParticles().size(), static_cast<size_t>(c.count));
        // The host's clock is never moved in this test, so the expected motion has to come from
        // the updates themselves, not from elapsed time.
        for (int frame = 1; frame < 4; ++frame) {
            host.world = MatrixOf(c.worlds[frame]);
            for (int b = 0; b < 6; ++b) {
                host.bones[b] = MatrixOf(c.bones[frame][b]);
            }
            chain.Update();
            for (int p = 0; p < c.count; ++p) {
                const Vector3& got = chain.GetParticles()[p].position;
                for (int i = 0; i < 3; ++i) {
                    EXPECT_NEAR(got[i], c.expected[frame - 1][p][i], 2e-4f) << "frame " << frame << " particle " << p;
                }
            }
        }
    }
}

TEST(PhysicalBoneChain, FullDampingHangsWithoutSwinging) {
    RecordingHost host = StraightChain(4);
    PhysicalBoneChain chain(host, 0, true);
    chain.SetParameter(PhysicalBoneChain::kDamping, 1.0f);
    chain.SetParameter(PhysicalBoneChain::kElasticity, 0.0f);
    chain.SetEnabled(true);
    chain.Build();
    // The root moves once; the others keep still apart from the segment lengths pulling them.
    for (int i = 0; i < 4; ++i) {
        host.bones[i].SetTranslation({static_cast<float>(i), 0.5f, 0.0f});
    }
    // This update takes in the half-unit lift. The bones are then left alone, so movement in the
    // next five updates would be leftover swing or drift.
    chain.Update();
    std::vector<Vector3> settled;
    for (const PhysicalBoneParticle& p : chain.GetParticles()) {
        settled.push_back(p.position);
    }
    for (int frame = 0; frame < 5; ++frame) {
        chain.Update();
        for (size_t p = 0; p < settled.size(); ++p) {
            EXPECT_TRUE(chain.GetParticles()[p].position.NearlyEquals(settled[p])) << frame << " " << p;
        }
    }
    for (size_t p = 1; p < settled.size(); ++p) {
        EXPECT_NEAR((settled[p] - settled[p - 1]).Length(), 1.0f, 1e-5f);
    }
}

TEST(PhysicalBoneChain, EndParticlesAndCurvesAlongTheChain) {
    RecordingHost host = StraightChain(3);
    PhysicalBoneChain chain(host, 0, true);
    EXPECT_EQ(chain.GetChainBones(), (std::vector<uint32_t>{0, 1, 2}));
    chain.Build();
    EXPECT_EQ(chain.GetParticles().size(), 3u);
    chain.SetEndLength(0.5f);
    // A curve of values beyond 0..1 scales the parameter, which stays in 0..1.
    chain.SetParameter(PhysicalBoneChain::kDamping, 0.8f);
    chain.SetCurve(PhysicalBoneChain::kDamping, {{0.0f, -1.0f}, {1.0f, 3.0f}});
    chain.SetParameter(PhysicalBoneChain::kInertia, 0.5f);
    chain.SetCurve(PhysicalBoneChain::kInertia, {{0.0f, 0.0f}, {1.0f, 1.0f}});
    chain.Build();
    const auto& particles = chain.GetParticles();
    ASSERT_EQ(particles.size(), 4u);
    EXPECT_EQ(particles[3].bone, -1);
    EXPECT_EQ(particles[3].parent, 2);
    // (2 x 1 - 1) x 0.5 past the leaf at x = 2.
    EXPECT_NEAR(particles[3].position.x, 2.5f, 1e-5f);
    EXPECT_FLOAT_EQ(chain.GetChainLength(), 2.5f);
    for (const PhysicalBoneParticle& p : particles) {
        const float along = p.distance / 2.5f;
        EXPECT_GE(p.damping, 0.0f);
        EXPECT_LE(p.damping, 1.0f);
        // For damping, distance 0 gives 0.8 x -1, clamped to 0; distance 1 gives along = 0.4 and
        // 0.8 x 0.6 = 0.48; distance 2 gives 0.8 x 2.2 = 1.76, clamped to 1.
        EXPECT_FLOAT_EQ(p.damping, std::clamp(0.8f * (-1.0f + 4.0f * along), 0.0f, 1.0f));
        EXPECT_FLOAT_EQ(p.inertia, 0.5f * along);
    }
}

TEST(PhysicalBoneChain, UpdatesInTheSameMillisecondHaveNoTimeStep) {
    RecordingHost host = StraightChain(2);
    PhysicalBoneChain chain(host, 0, true);
    chain.SetEnabled(true);
    host.now = 1000.0;
    chain.Build();
    host.now = 1016.0;
    chain.Update();
    // The host's clock counts milliseconds and the step is in seconds: 1016 - 1000 is 16 ms.
    EXPECT_FLOAT_EQ(chain.GetTimeStep(), 0.016f);
    chain.Update();
    EXPECT_FLOAT_EQ(chain.GetTimeStep(), 0.0f);
}

TEST(PhysicalBoneChain, NothingMovesWithoutBonesOrWhenDisabled) {
    RecordingHost host = StraightChain(2);
    PhysicalBoneChain chain(host, 0, true);
    chain.SetParameter(PhysicalBoneChain::kInertia, 1.0f);
    chain.SetGravity({0.0f, -1.0f, 0.0f});
    chain.Build();
    // The chain is not enabled yet; with gravity along -y, a step taken here would show in the
    // tip's y.
    chain.Update();
    EXPECT_EQ(chain.GetParticles()[1].position.y, 0.0f);
    chain.SetEnabled(true);
    host.hasBones = false;
    chain.Update();
    EXPECT_EQ(chain.GetParticles()[1].position.y, 0.0f);
}

TEST(PhysicalBoneChain, CollidersPushAndBonesTurnTowardsTheParticles) {
    RecordingHost host = StraightChain(2);
    PhysicalBoneChain chain(host, 0, true);
    chain.SetParameter(PhysicalBoneChain::kDamping, 1.0f);
    chain.SetParameter(PhysicalBoneChain::kElasticity, 0.0f);
    chain.SetParameter(PhysicalBoneChain::kInertia, 1.0f);
    chain.SetGravity({0.0f, -1.0f, 0.0f});
    PhysicalBoneCollider collider;
    collider.identity = 7;
    collider.centre = {5.0f, 5.0f, 5.0f};
    chain.AddCollider(collider);
    collider.radius = 1.0f;
    chain.AddCollider(collider);
    chain.SetEnabled(true);
    chain.Build();
    chain.Update();
    // One call in all, although AddCollider ran twice with identity 7 and the chain has two
    // particles. The sphere at (5, 5, 5) is far from the chain, so the call is counted without
    // moving the tip.
    EXPECT_EQ(host.pushes, 1);
    // Gravity pulled the tip down one unit; the segment keeps its length of 1.
    const Vector3 tip = chain.GetParticles()[1].position;
    // From (1, 0, 0) the tip drops to (1, -1, 0), of length sqrt(2), and is drawn back to about
    // (0.707, -0.707, 0).
    EXPECT_NEAR(tip.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(tip.x, std::sqrt(0.5f), 1e-5f);
    // The root bone's x axis now points at the tip.
    ASSERT_EQ(host.written.count(0), 1u);
    // operator[] would insert a missing entry, so the count is asserted first.
    const Matrix& root = host.written[0];
    // The tip bone has no particle beyond it to aim at, so nothing is written for it.
    EXPECT_EQ(host.written.count(1), 0u);
    const Vector3 axis = Vector3(1.0f, 0.0f, 0.0f).TransformNormal(root);
    EXPECT_TRUE(axis.NearlyEquals(tip.Normalized()));
}

}  // namespace
}  // namespace zubo::world
