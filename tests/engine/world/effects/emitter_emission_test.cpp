/*
 * Runs a scripted emitter through particle counting and emission and compares what it hands to its
 * particles with tables of expected values. A test sets the emitter's fields, joins it to the
 * fixture's group, calls EmitParticles and then reads the recorded inits. Joining seeds the
 * group's random stream and places the member's link, so the tables hold only for the seed, the
 * counts and the placement used with them. The bone tests add a small recording skeleton that must
 * outlive the emitter pointing at it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "emission_expectations.inc"
#include "engine/world/space/i_skeletal_bones.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/sfx_track_link.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/scripted_emitter.h"

namespace zubo::world {
namespace {

using testing::ScriptedEmitter;

// A node at the position under a root of its own (a node without a parent keeps the identity as
// its world placement); releasing the root releases both.
SpaceNode* NodeAt(const Vector3& position, SpaceNode*& root) {
    root = SpaceNode::Create("root");
    SpaceNode* node = SpaceNode::Create("placed");
    // EXPECT is used because the ASSERT macros need a function returning void, and this one
    // returns the node.
    EXPECT_TRUE(root->AddChild(static_cast<ISpaceNode*>(node), false));
    node->SetPosition(position);
    return node;
}

// Bones 0 and 3 are roots, 1 hangs on 0 and 2 on 1; the model's node stands at (7, 8, 9).
class RecordingBones final : public ISkeletalBones {
public:
    // NodeAt writes root while node is being initialised. That works only because root is declared
    // before node: in the other order root's own nullptr initialiser would run afterwards and lose
    // the pointer the destructor releases.
    RecordingBones() : node(NodeAt({7.0f, 8.0f, 9.0f}, root)) {}
    ~RecordingBones() { root->Release(); }

    uint16_t GetBoneCount() override { return static_cast<uint16_t>(parents.size()); }
    uint16_t GetRootBoneCount() override { return rootCount; }
    // The count of queries lets a test tell whether the emitter asked for a root bone at all.
    int16_t GetRootBone(int32_t index) override {
        ++rootQueries;
        return 0;
    }
    // The checked access turns a bad index into an exception: -1 becomes a huge size_t, and bone 9
    // lies past the four entries.
    int16_t GetParentBone(int16_t bone) override { return parents.at(static_cast<size_t>(bone)); }
    // Starts from a translation of zero, so the whole matrix is written whatever the caller passed
    // in, then puts the bone's place into it. Only world space is expected here.
    bool GetBoneMatrix(int16_t bone, Matrix& out, int32_t space) override {
        EXPECT_EQ(space, ISkeletalBones::kWorldSpace);
        out = Matrix::MakeTranslation(0.0f, 0.0f, 0.0f);
        out.SetTranslation(translations.at(static_cast<size_t>(bone)));
        return true;
    }
    ISpaceNode* GetSpaceNode() const override { return node; }

    std::vector<int16_t> parents{-1, 0, 1, -1};
    // Bone 2 at (0, 2, 1) hangs on bone 1 at (0, 1, 0), so the point halfway along that pair is
    // (0, 1.5, 0.5).
    std::vector<Vector3> translations{{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 2.0f, 1.0f}, {5.0f, 0.0f, 0.0f}};
    // Kept apart from the parents list, so a test can claim more roots without changing the
    // hierarchy.
    uint16_t rootCount = 2;
    int rootQueries = 0;
    SpaceNode* root = nullptr;
    SpaceNode* node;
};

// A quarter turn about y, scale (2, 0.5, 1), at (1, 2, 3).
math3d::Transform Entry() {
    math3d::Transform entry;
    math3d::Matrix3 rotation;
    rotation.SetRow(0, {0.0f, 0.0f, -1.0f});
    rotation.SetRow(1, {0.0f, 1.0f, 0.0f});
    rotation.SetRow(2, {1.0f, 0.0f, 0.0f});
    entry.SetRotation(rotation);
    // The uneven scale exposes a swapped order of scale and rotation: a unit step along x becomes
    // 2 long if scaled before the turn, but stays 1 long if turned onto z first.
    entry.scale = {2.0f, 0.5f, 1.0f};
    entry.translation = {1.0f, 2.0f, 3.0f};
    return entry;
}

// Holds one group and one member for a single test. The framework builds a new fixture for each
// test, so no link or seed carries over to the next.
class EmitterEmissionTest : public ::testing::Test {
protected:
    // May be called again in the same test: the link is added only the first time, while the seed
    // is set on each call, so every case of a loop draws from the start of the same stream.
    void Join(ScriptedEmitter& emitter, uint32_t seed) {
        group->random.SetSeed(seed);
        if (group->GetLink(0) == nullptr)
            group->AddChild(-1, nullptr, member);
        group->GetLink(0)->SetWorld(Entry());
        emitter.SetGroup(group);
        emitter.SetMemberIndex(0);
    }
    // The emitters are locals of the test bodies, so they are gone before the group they point to
    // is released here.
    void TearDown() override {
        group->Release();
        member->Release();
    }

    // The table is taken as an array reference, so N is its length, and the sizes must agree
    // before any row is read. A failing ASSERT leaves only this helper; the checks after the call
    // still run.
    template <size_t N>
    void ExpectInits(const ScriptedEmitter& emitter, const EmissionInit (&expected)[N]) {
        ASSERT_EQ(emitter.inits.size(), N);
        for (size_t i = 0; i < N; ++i) {
            SCOPED_TRACE(i);
            const ScriptedEmitter::Init& init = emitter.inits[i];
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(init.position[c], expected[i].position[c], 1e-5f);
                EXPECT_NEAR(init.velocity[c], expected[i].velocity[c], 1e-5f);
            }
            EXPECT_FLOAT_EQ(init.timeOffset, expected[i].timeOffset);
            // Particles must be handed out in storage order, beginning with the first.
            EXPECT_EQ(init.particle, &emitter.storage[i]);
        }
    }

    FxGroup* group = FxGroup::Create();
    FxDummy* member = FxDummy::Create();
};

TEST_F(EmitterEmissionTest, CountsCarryTheirFractionFromFrameToFrame) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float rate, time, dt;
        bool firstFrame;
        int32_t live;
        // One expected result for each call, so the length of the list also sets how many frames
        // are run.
        std::vector<int32_t> counts;
    };
    // At rate 10 and dt 0.05 each call is worth 0.5, so every second one yields a particle. At
    // rate 4 it is worth 0.2, and the fifth call reaches 1. With the first frame switch on, time
    // stays equal to dt through both calls, so each gives 1 at once. The huge rate is cut to the
    // free room, 20 - 5 = 15.
    const Case cases[] = {
        {"rate 10, dt 0.05", 10.0f, 1.0f, 0.05f, true, 0, {0, 1, 0, 1, 0, 1}},
        {"first frame", 4.0f, 0.05f, 0.05f, true, 0, {1, 1}},
        {"first frame switch off", 4.0f, 0.05f, 0.05f, false, 0, {0, 0, 0, 0, 1}},
        {"full pool", 1000.0f, 1.0f, 0.05f, true, 20, {0}},
        {"NaN rate", nan, 1.0f, 0.05f, true, 0, {0, 0}},
        {"negative rate", -100.0f, 1.0f, 0.05f, true, 0, {0, 0}},
        {"huge rate", 1e30f, 1.0f, 0.05f, true, 5, {15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new emitter for each case, so no remainder is left over from the case before.
        ScriptedEmitter emitter(20);
        emitter.rate = c.rate;
        emitter.time = c.time;
        emitter.emitOnFirstFrame = c.firstFrame;
        emitter.liveCount = c.live;
        std::vector<int32_t> counts;
        for (size_t i = 0; i < c.counts.size(); ++i)
            counts.push_back(emitter.GetEmitCount(c.dt, 1.0f));
        EXPECT_EQ(counts, c.counts);
        // A NaN kept in the remainder would spoil all later counts, even after the rate became a
        // number again.
        EXPECT_FALSE(std::isnan(emitter.emitRemainder));
    }
}

TEST_F(EmitterEmissionTest, SpawnedParticlesArePlacedByTheGroupEntryAsNumpyPlacesThem) {
    ScriptedEmitter emitter(3);
    Join(emitter, 1);
    emitter.spaceMode = 1;
    emitter.time = 0.3f;
    emitter.lifeLimit = 0.5f;
    emitter.inheritVelocity = true;
    emitter.inheritFactor = 0.5f;
    group->velocityOffset = {0.0f, 0.0f, 4.0f};
    // Five asked with three free, over a frame longer than the particles' life.
    emitter.EmitParticles(5, 0.8f);
    ExpectInits(emitter, kSpawned);
    EXPECT_EQ(emitter.liveCount, 3);
    // The spawn function runs once for each particle really handed out, not for each of the five
    // asked.
    EXPECT_EQ(emitter.spawnCalls, 3);
    EXPECT_TRUE(emitter.recordedSamples.empty());
    for (const Emitter::Particle& particle : emitter.storage)
        EXPECT_EQ(particle.freshSample, 1);
    EXPECT_EQ(emitter.worldParts.translation, (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(emitter.worldMatrix, Entry().ToMatrix());
    // All three particles are live by now, so a further request adds no init.
    emitter.EmitParticles(1, 0.1f);
    EXPECT_EQ(emitter.inits.size(), 3u);
}

// Bone emission without a model must fall back to drawn directions and leave the spawn function
// alone. The test with root bones only shares this table, so the seed, count, speeds and frame
// length have to stay the same in both.
TEST_F(EmitterEmissionTest, WithoutABoundModelTypeSevenDrawsDirectionsFromTheCube) {
    ScriptedEmitter emitter(10);
    Join(emitter, 12345);
    emitter.emissionType = Emitter::kBoneEmission;
    emitter.spaceMode = 2;
    emitter.minSpeed = 2.0f;
    emitter.maxSpeed = 5.0f;
    emitter.EmitParticles(4, 0.1f);
    ExpectInits(emitter, kDirections);
    EXPECT_EQ(emitter.spawnCalls, 0);
    // In space mode 2 the matrix stays the identity although the link holds the entry.
    EXPECT_EQ(emitter.worldMatrix, Matrix::Identity());
}

TEST_F(EmitterEmissionTest, BoneEmissionStartsBetweenABoneAndItsParent) {
    struct Case {
        const char* name;
        std::vector<int16_t> selected;
        int32_t count;
        // A pointer with a separate length, because the two tables may differ in size. ExpectInits
        // cannot deduce a length from a pointer, so the loop below compares the rows itself.
        const EmissionInit* expected;
        size_t expectedCount;
    };
    const Case cases[] = {
        {"any bone", {}, 6, kBones, std::size(kBones)},
        {"selected bones, one out of range", {2, 9, 3}, 5, kSelectedBones, std::size(kSelectedBones)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the query count starts at zero, and declared before the
        // emitter, so it is destroyed after it.
        RecordingBones model;
        ScriptedEmitter emitter(10);
        Join(emitter, 777);
        emitter.emissionType = Emitter::kBoneEmission;
        emitter.spaceMode = 1;
        emitter.boundModel = &model;
        emitter.selectedBones = c.selected;
        emitter.spreadCurve.AddKey(0.0f, 0.5f);
        emitter.minSpeed = 1.0f;
        emitter.maxSpeed = 3.0f;
        emitter.EmitParticles(c.count, 0.2f);
        ASSERT_EQ(emitter.inits.size(), c.expectedCount);
        for (size_t i = 0; i < c.expectedCount; ++i) {
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(emitter.inits[i].position[axis], c.expected[i].position[axis], 1e-5f) << i;
                EXPECT_NEAR(emitter.inits[i].velocity[axis], c.expected[i].velocity[axis], 1e-5f) << i;
            }
            EXPECT_FLOAT_EQ(emitter.inits[i].timeOffset, c.expected[i].timeOffset);
            EXPECT_EQ(emitter.storage[i].freshSample, 1);
        }
        // Root bones may be asked for only when bones were selected; with an empty selection not
        // one query is allowed.
        EXPECT_EQ(model.rootQueries > 0, !c.selected.empty());
    }
}

TEST_F(EmitterEmissionTest, AModelOfRootBonesOnlyEmitsFromTheEmitter) {
    RecordingBones model;
    // Four roots equal the bone count, which leaves no bone to emit along. The parents list still
    // names parents for bones 1 and 2, yet the result must match emission without a model.
    model.rootCount = 4;
    ScriptedEmitter emitter(10);
    Join(emitter, 12345);
    emitter.emissionType = Emitter::kBoneEmission;
    emitter.spaceMode = 2;
    emitter.boundModel = &model;
    emitter.minSpeed = 2.0f;
    emitter.maxSpeed = 5.0f;
    emitter.EmitParticles(4, 0.1f);
    ExpectInits(emitter, kDirections);
}

TEST_F(EmitterEmissionTest, TheRainBoxDrawsInsideItsWidthsAndFallsStraightDown) {
    ScriptedEmitter emitter(3);
    Join(emitter, 4242);
    emitter.emissionType = Emitter::kRainBoxEmission;
    // Puts the engine's box shape in as the spawn function, so the expected rows test that shape
    // itself.
    emitter.spawnFunction = &Emitter::RainBoxShape;
    emitter.spaceMode = 2;
    emitter.time = 0.2f;
    emitter.spreadCurve.AddKey(0.0f, 3.0f);
    emitter.spreadWidth1 = 1.0f;
    emitter.spreadWidth2 = 2.0f;
    emitter.minSpeed = 4.0f;
    emitter.maxSpeed = 6.0f;
    emitter.EmitParticles(3, 0.3f);
    ExpectInits(emitter, kRainBox);
}

TEST_F(EmitterEmissionTest, OnceKSamplesAreRecordedTheyAreReused) {
    ScriptedEmitter emitter(5);
    Join(emitter, 1);
    emitter.spaceMode = 2;
    // Room for two samples: the first two emissions record one each, and the next three particles
    // must reuse them, which together fills the pool of five.
    emitter.recordedCapacity = 2;
    emitter.time = 0.1f;
    emitter.EmitParticles(1, 0.1f);
    emitter.time = 0.4f;
    emitter.EmitParticles(1, 0.1f);
    emitter.EmitParticles(3, 0.1f);
    EXPECT_EQ(emitter.spawnCalls, 2);
    ASSERT_EQ(emitter.recordedSamples.size(), 2u);
    EXPECT_EQ(emitter.recordedSamples[0].tag, &emitter.storage[0]);
    EXPECT_EQ(emitter.recordedSamples[1].tag, &emitter.storage[1]);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(emitter.storage[i].freshSample, i < 2 ? 1 : 0);
        const Vector3& position = emitter.inits[i].position;
        // Either sample is accepted, as the test does not fix which one a reusing particle gets.
        EXPECT_TRUE(position == emitter.recordedSamples[0].position || position == emitter.recordedSamples[1].position);
    }
}

TEST_F(EmitterEmissionTest, SpaceModeZeroCombinesTheEntryWithTheReferenceNode) {
    SpaceNode* root = nullptr;
    SpaceNode* node = NodeAt({10.0f, 0.0f, -5.0f}, root);
    ScriptedEmitter emitter(2);
    Join(emitter, 1);
    emitter.spaceMode = 0;
    emitter.referenceNode = node;
    emitter.EmitParticles(1, 0.1f);
    const Matrix expected = Entry().ToMatrix() * node->GetWorldMatrix();
    // One index walks the 4 by 4 matrix row by row: i = 6 is row 1, column 2.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(emitter.worldMatrix.m[i / 4][i % 4], expected.m[i / 4][i % 4], 1e-5f) << i;
    // The node only moves, so the translations add up, (1, 2, 3) + (10, 0, -5) = (11, 2, -2), and
    // the entry's scale stays as it was.
    EXPECT_TRUE(emitter.worldParts.translation.NearlyEquals({11.0f, 2.0f, -2.0f}));
    EXPECT_TRUE(emitter.worldParts.scale.NearlyEquals({2.0f, 0.5f, 1.0f}));
    root->Release();
}

TEST_F(EmitterEmissionTest, NothingIsEmittedWithoutACountAGroupOrAParticle) {
    ScriptedEmitter emitter(4);
    // Comes before Join on purpose: the emitter has no group yet.
    emitter.EmitParticles(3, 0.1f);
    Join(emitter, 1);
    emitter.EmitParticles(0, 0.1f);
    emitter.EmitParticles(-2, 0.1f);
    EXPECT_TRUE(emitter.inits.empty());
    EXPECT_EQ(emitter.liveCount, 0);
    // A capacity above the particles the pool holds hands out those it holds only.
    emitter.capacity = 10;
    emitter.EmitParticles(8, 0.1f);
    EXPECT_EQ(emitter.inits.size(), 4u);
    EXPECT_EQ(emitter.liveCount, 4);
    emitter.rate = 1000.0f;
    // A rate of 1000 over 0.1 asks for 100, and the capacity of 10 would leave room for 6, but all
    // four particles held are live, so the count is 0.
    EXPECT_EQ(emitter.GetEmitCount(0.1f, 1.0f), 0);
}

}  // namespace
}  // namespace zubo::world
