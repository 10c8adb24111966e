/*
 * Tests the node-based trail from its vertex writer up to the running effect. The ribbon tests
 * push nodes into a ring and write six vertices for each pair of neighbouring samples. The kind
 * test checks what the registries create. The effect tests set the description, start the effect
 * and step it with Frame; frames lay, move and expire nodes, which are then read from the effect's
 * ring or through BuildVertices. Where one effect is initialised repeatedly, ReleaseResources
 * comes in between.
 */
#include "engine/world/effects/poly_tube_fx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/utils/hashing.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/gpu_poly_tube_fx.h"
#include "engine/world/effects/sfx_kind_registry.h"
#include "engine/world/space/world_options.h"
#include "engine/world/sfx/sfx_kind_table.h"
#include "engine/world/effects/poly_tube_ribbon.h"
#include "engine/world/sfx/polytube_fx_data.h"
#include "tests/support/recording_log.h"
#include "tests/engine/world/effects/trail_test_scene.h"
#include "trail_ribbon_expectations.inc"

namespace zubo::world {
namespace {

// Passes colours through unchanged where the writer takes a conversion, so its output can be
// compared as plain ARGB.
uint32_t TrailSameColor(uint32_t argb) { return argb; }

// Every case's vertices against numpy's: positions and texture coordinates, and the colour of the
// distance fraction with the alpha of the age fraction from a table, scaled by the alpha factor.
TEST(PolyTubeRibbonTest, VerticesAsNumpyLaysThem) {
    math3d::ColorCurve curve;
    curve.AddKey(0.0f, 0xFF2040C0u);
    curve.AddKey(1.0f, 0x40E0A010u);
    PolyTubeColorTable table;
    table.BuildByAge(curve, 2.0f);
    const Vector3 view{kTrailView[0], kTrailView[1], kTrailView[2]};
    for (const TrailRibbonCase& c : kTrailRibbonCases) {
        SCOPED_TRACE(::testing::Message() << "allignment " << c.allignment << " tex " << c.tex << " turn " << c.rot
                                          << " mid " << c.mid << " wobble " << c.amp);
        PolyTubeNodeRing ring(64);
        ASSERT_TRUE(ring.Clear());
        // A node is 11 consecutive values in the table, copied over the struct as raw bytes. The
        // layout of PolyTubeNode and the order in the table must therefore change together.
        for (size_t k = 0; k < c.nodes.size(); k += 11) {
            PolyTubeNode node;
            std::memcpy(static_cast<void*>(&node), &c.nodes[k], sizeof node);
            ASSERT_TRUE(ring.Push(node));
        }
        std::vector<PolyTubeNode> samples;
        InterpolatePolyTubeNodes(ring, static_cast<uint32_t>(c.mid), static_cast<uint32_t>(c.allignment),
                                 PolyTubeFacingTransform(view), samples);
        const size_t vertexCount = c.vertices.size() / 7;
        // n samples enclose n - 1 segments: 5 samples give 4 segments and 24 vertices.
        ASSERT_EQ((samples.size() - 1) * kPolyTubeVerticesPerSegment, vertexCount);
        // Five unsigned fields are filled by position, so reordering them in the struct would
        // still compile and quietly change the style.
        const PolyTubeRibbonStyle style{static_cast<uint32_t>(c.allignment),
                                        static_cast<uint32_t>(c.tex),
                                        0,
                                        2,
                                        static_cast<uint32_t>(c.rot),
                                        c.flip};
        PolyTubeRibbonFrame frame;
        frame.now = c.now;
        frame.tailDistance = c.tail;
        frame.totalLength = c.total;
        frame.widthFactor = c.width;
        frame.wobbleAmplitude = c.amp;
        frame.wobbleOmega = c.omega;
        frame.alphaFactor = 0.5f;
        frame.table = &table;
        std::vector<PolyTubeVertex> out(vertexCount);
        // Stale pool bytes must not survive: the unset words are written.
        std::memset(out.data(), 0xCD, out.size() * sizeof(PolyTubeVertex));
        WritePolyTubeVertices(samples.data(), static_cast<uint32_t>(samples.size()), style, frame, TrailSameColor,
                              out.data());
        for (size_t v = 0; v < vertexCount; ++v) {
            // Seven values per vertex: position, texture coordinates, then the distance fraction
            // and the age fraction for the two colour lookups.
            const float* want = &c.vertices[7 * v];
            const PolyTubeVertex& got = out[v];
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(got.position[i], want[i], 2e-4f) << v << " " << i;
                EXPECT_EQ(got.unused[i], 0.0f) << v;
            }
            EXPECT_NEAR(got.uv[0], want[3], 2e-4f) << v;
            EXPECT_NEAR(got.uv[1], want[4], 2e-4f) << v;
            const uint32_t rgb = table.Lookup(want[5]) & 0x00FFFFFFu;
            // The scaled alpha is cut, not rounded: 255 x 0.5 = 127.5 becomes 127.
            const auto alpha = static_cast<uint32_t>(static_cast<float>(table.Lookup(want[6]) >> 24) * 0.5f);
            EXPECT_EQ(got.color, rgb | alpha << 24) << v;
        }
    }
}

TEST(PolyTubeRibbonTest, TheFrameColourAndItsAlphaColourTheWholeRibbonWithoutATable) {
    PolyTubeNodeRing ring(64);
    ASSERT_TRUE(ring.Clear());
    PolyTubeNode node;
    node.side = {0.0f, 1.0f, 0.0f};
    node.halfWidth = 0.5f;
    ASSERT_TRUE(ring.Push(node));
    // The same object is pushed again, so the second node keeps the first one's side and half
    // width.
    node.position = {1.0f, 0.0f, 0.0f};
    node.distance = 1.0f;
    ASSERT_TRUE(ring.Push(node));
    PolyTubeRibbonFrame frame;
    frame.frameColor = 0x80102030u;
    frame.alphaFactor = 1.0f;
    PolyTubeVertex out[6];
    // Passing the address of node 0 with a count of 2 needs the nodes side by side in memory,
    // which holds here because a freshly cleared ring has not wrapped.
    WritePolyTubeVertices(&ring.At(0), 2, PolyTubeRibbonStyle{1, 0, 1, 1, 0, false}, frame, TrailSameColor, out);
    for (const PolyTubeVertex& v : out)
        EXPECT_EQ(v.color, 0x80102030u);
    EXPECT_FLOAT_EQ(out[0].position[1], 0.5f) << "edge A is the side's";
    EXPECT_FLOAT_EQ(out[1].position[1], -0.5f);
    EXPECT_FLOAT_EQ(out[2].uv[0], 1.0f) << "the head's end of the texture";
}

TEST(PolyTubeKindTest, KindTwelveFollowsTheGpuSwitchAndPolyTubeElementsReadItsDescription) {
    // Creation by kind depends on the creators being registered first.
    RegisterSfxCreators();
    const bool was = GetWorldSwitches().gpuPolyTube;
    for (const bool gpu : {false, true}) {
        GetWorldSwitches().gpuPolyTube = gpu;
        SfxBase* made = CreateSfxByKind(SfxBaseData::kPolyTube);
        ASSERT_NE(dynamic_cast<PolyTubeFx*>(made), nullptr);
        // GpuPolyTubeFx is a PolyTubeFx too, so the cast above succeeds for both settings and only
        // this one tells them apart.
        EXPECT_EQ(dynamic_cast<GpuPolyTubeFx*>(made) != nullptr, gpu);
        made->Release();
    }
    GetWorldSwitches().gpuPolyTube = was;
    const SfxDataCreator creator = FindSfxDataKind(common::HashString("PolyTube"));
    ASSERT_NE(creator, nullptr);
    SfxBaseData* data = creator();
    EXPECT_EQ(data->GetKind(), SfxBaseData::kPolyTube);
    // The creator hands over ownership: a description is deleted by the caller, while an effect
    // goes through Release.
    delete data;
}

class PolyTubeFxTest : public testing::TrailTestScene<PolyTubeFx, PolytubeFxData> {
protected:
    PolyTubeFxTest() {
        data.fxLifeSpan = 3.0f;
        data.trailLength = 60.0f;
        data.nodeLen = 0.5f;
    }
    // A frame at the group's time with the trail at x.
    void Frame(float seconds, float x) { TrailTestScene::Frame(seconds, {x, 0.0f, 0.0f}); }
    uint32_t Nodes() const { return effect->GetTrail().ring.GetCount(); }
};

TEST_F(PolyTubeFxTest, TheSpacingDefaultsToATenthOfTheWidthAndBadLimitsAreRefused) {
    data.nodeLen = 0.0f;
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    EXPECT_FLOAT_EQ(effect->nodeLength, 0.1f);
    // A width of 1 gives the spacing of 0.1; twice 60 / 0.1 is 1200 spans, which allow 1024 nodes.
    EXPECT_EQ(effect->nodeLimit, 1024u);
    data.trailWidth = 0.0f;
    effect->ReleaseResources();
    // A tenth of a zero width is still zero, which is why the first message checked below shows a
    // node_length of 0.000000.
    EXPECT_FALSE(effect->InitFromData(&data, 0)) << "no width and no spacing";
    data.trailWidth = 1.0f;
    data.nodeLen = 0.01f;
    effect->ReleaseResources();
    // Twice 60 / 0.01 is 12000 spans, and the limit they ask for exceeds the largest buffer of
    // 2048 nodes.
    EXPECT_FALSE(effect->InitFromData(&data, 0)) << "6000 nodes";
    EXPECT_TRUE(log.Contains(" too many node, max_length: 60.000000, node_length: 0.000000!"));
    EXPECT_TRUE(log.Contains(" too many node, max_length: 60.000000, node_length: 0.010000!"));
}

TEST_F(PolyTubeFxTest, MaterialNamesOfMoreThanThirtyOneCharactersAreRefusedNotCut) {
    const std::string longest(31, 't');
    const std::string tooLong(32, 't');
    struct Case {
        std::string decalTech;
        std::string colorName;
        bool accepted;
    };
    // 31 characters are the longest accepted. 32 are refused in either field, which makes the two
    // messages counted at the end.
    const Case cases[] = {{"", longest, true}, {tooLong, "", false}, {"", tooLong, false}};
    for (const Case& c : cases) {
        // Both lengths in one number: 3200 is a decalTech of 32 characters, 32 a colorName of 32.
        SCOPED_TRACE(c.decalTech.size() * 100 + c.colorName.size());
        std::strcpy(data.decalTech, c.decalTech.c_str());
        std::strcpy(data.effectColorName, c.colorName.c_str());
        effect->ReleaseResources();
        EXPECT_EQ(effect->InitFromData(&data, 0), c.accepted);
    }
    EXPECT_EQ(log.Count("material name longer than 31 characters"), 2u);
}

TEST_F(PolyTubeFxTest, AMissingTextureIsRefusedWithItsMessage) {
    renderer.give = nullptr;
    EXPECT_FALSE(effect->InitFromData(&data, 0));
    EXPECT_TRUE(log.Contains("polytube's texture is empty!"));
    PolytubeFxData unnamed;
    EXPECT_FALSE(effect->InitFromData(&unnamed, 0));
    EXPECT_TRUE(log.Contains("polytube's virtual texture load failed!"));
}

TEST_F(PolyTubeFxTest, AStandingTrailLaysOneNodeAndASlowOneMovesItsNewest) {
    Start();
    for (int f = 1; f <= 5; ++f)
        Frame(0.1f * static_cast<float>(f), 0.0f);
    EXPECT_EQ(Nodes(), 1u) << "standing still adds nothing after the first";
    // Moves of 1.0 exceed the spacing of 0.5, so this frame and the next add a node each.
    Frame(0.6f, 1.0f);
    Frame(0.7f, 2.0f);
    ASSERT_EQ(Nodes(), 3u);
    // Steps of 0.1, below the spacing of 0.5: the newest node follows the effect.
    for (int f = 1; f <= 3; ++f)
        Frame(0.7f + 0.1f * static_cast<float>(f), 2.0f + 0.1f * static_cast<float>(f));
    EXPECT_EQ(Nodes(), 4u) << "one node past the spacing, then moved";
    EXPECT_NEAR(effect->GetTrail().ring.At(3).position.x, 2.3f, 1e-5f);
    // 2 units of fast movement and 0.3 of slow: the stretch up to the moving newest node counts as
    // well.
    EXPECT_NEAR(effect->GetTrail().totalLength, 2.3f, 1e-5f);
}

TEST_F(PolyTubeFxTest, AnEarlyStopEndsEmissionBeforeTheLifeSpanAndTheTrailLingers) {
    data.earlierTime = 0.5f;
    data.sectionLifespan = 1.0f;
    Start();
    EXPECT_TRUE(effect->IsGracefulStop());
    float x = 0.0f;
    for (int f = 1; f <= 24; ++f)
        Frame(0.1f * static_cast<float>(f), x += 1.0f);
    const uint32_t before = Nodes();
    EXPECT_EQ(effect->GetWindowTime(), 0.0f);
    // Emission ends at 3.0 - 0.5 = 2.5. The frames jump from 2.4 to 2.6, so no result hangs on
    // rounding at that boundary.
    for (int f = 26; f <= 29; ++f)
        Frame(0.1f * static_cast<float>(f), x += 1.0f);
    // 0.4 seconds have passed since 2.5; the looser bound leaves room for float error.
    EXPECT_GT(effect->GetWindowTime(), 0.3f);
    EXPECT_LE(Nodes(), before) << "no node after 2.5 seconds";
    // At 2.9 the nodes laid after 1.9 are still within their life of 1 second while older ones
    // have expired, so the count may fall but not reach zero.
    EXPECT_GT(Nodes(), 0u) << "the laid nodes linger";
}

TEST_F(PolyTubeFxTest, ATrailInShuttingDownEndsWhenItsLastNodeExpires) {
    data.sectionLifespan = 0.3f;
    data.fxLifeSpan = 10.0f;
    data.earlierTime = 0.5f;
    Start();
    Frame(0.1f, 1.0f);
    Frame(0.2f, 2.0f);
    ASSERT_EQ(Nodes(), 2u);
    effect->SetState(ISfxBase::kShuttingDown);
    // The first node, born at 0.1, expired at 0.4. The effect moves on to x = 3 but lays no node
    // while shutting down.
    Frame(0.45f, 3.0f);
    EXPECT_EQ(effect->GetState(), ISfxBase::kShuttingDown) << "the second node lives until 0.5";
    EXPECT_EQ(Nodes(), 1u);
    // The life span of 10 is far off, so the end comes from the empty ring and not from the
    // effect's own clock.
    Frame(0.6f, 4.0f);
    EXPECT_EQ(Nodes(), 0u);
    EXPECT_EQ(effect->GetState(), ISfxBase::kShutdown);
}

TEST_F(PolyTubeFxTest, LoopingKeepsTheNodesAliveAcrossTheWrap) {
    data.sectionLifespan = 1.0f;
    Start();
    Frame(2.8f, 1.0f);
    Frame(2.9f, 2.0f);
    ASSERT_EQ(Nodes(), 2u);
    const float born = effect->GetTrail().ring.At(0).birthTime;
    // The effect's clock wraps to 0.1 of its next round.
    Frame(0.1f, 3.0f);
    ASSERT_GE(Nodes(), 1u);
    EXPECT_NEAR(effect->GetTrail().ring.At(Nodes() - 1).birthTime, 0.1f, 1e-5f) << "a new node at the new time";
    // A birth at 2.8 becomes -0.2, so at 0.1 the node's age is 0.3, well below its life of 1. Left
    // at 2.8, it would have a negative age.
    EXPECT_NEAR(effect->GetTrail().ring.At(0).birthTime, born - 3.0f, 1e-5f) << "the laid ones one life span back";
}

TEST_F(PolyTubeFxTest, VerticesOfAFacingTrailAndTheBatchingAnswers) {
    data.allignment = 0;
    data.midIntrpSum = 1;
    Start();
    // An allignment of 0 is the facing one, which needs a view to turn towards.
    scene.hasCamera = true;
    float x = 0.0f;
    for (int f = 1; f <= 4; ++f)
        Frame(0.1f * static_cast<float>(f), x += 1.0f);
    std::vector<PolyTubeVertex> vertices;
    // Four nodes with one interpolated point give 5 samples, so 4 segments and 24 vertices.
    EXPECT_EQ(effect->BuildVertices(vertices), (Nodes() - 2) * 2) << "(c - 2)(m + 1) + 1 samples";
    EXPECT_EQ(vertices.size(), (Nodes() - 2) * 2 * 6u);
    EXPECT_FALSE(effect->CanBatch()) << "not marked for merging";
    effect->SetKindFlag(1);
    EXPECT_TRUE(effect->CanBatch());
    // Asked for twice without a change in between, the key must stay the same, or equal trails
    // could not be merged.
    const uint32_t key = effect->BuildBatchKey();
    EXPECT_EQ(effect->BuildBatchKey(), key);
    effect->parentLevel = 1;
    EXPECT_FALSE(effect->CanBatch()) << "world-space trails draw alone";
    // Memory is counted by the ring's capacity, 44 bytes a node, and not by the nodes in use.
    EXPECT_GE(effect->GetMemSize(), effect->GetTrail().ring.GetCapacity() * 44u + 660u);
}

TEST_F(PolyTubeFxTest, AWobbleMovesTheRibbonAlongItsSidesUnlessTheShakeLifeIsZero) {
    data.allignment = 2;
    data.dist.AddKey(0.0f, 0.4f);
    const auto laid = [this](float shakeLife) {
        data.shakeLife = shakeLife;
        // The effect is initialised again for each shake life, so the second run starts from an
        // empty ring with the new value.
        effect->ReleaseResources();
        Start();
        // Fixes the phase, so the expected sine needs no term for it.
        effect->SetWobblePhase(0.0f);
        float x = 0.0f;
        for (int f = 1; f <= 3; ++f)
            Frame(0.1f * static_cast<float>(f), x += 1.0f);
        std::vector<PolyTubeVertex> vertices;
        effect->BuildVertices(vertices);
        return vertices;
    };
    const std::vector<PolyTubeVertex> still = laid(0.0f);
    ASSERT_FALSE(still.empty());
    // Side (0, 1, 0), half width 0.5: edge A at +0.5 without a wobble.
    EXPECT_FLOAT_EQ(still[0].position[1], 0.5f);
    const std::vector<PolyTubeVertex> shaken = laid(1.5f);
    ASSERT_EQ(shaken.size(), still.size());
    // sin(omega (t + birth) + pi / 2) x 0.4 along the side, omega = 2 pi / (1.5 / 3).
    const float omega = 6.2831853f / 0.5f;
    // The ring now holds the second run, so this birth time belongs to the shaken vertices. With a
    // birth of 0.1 the sine is about 0.309 and edge A lies near 0.624.
    const float birth = effect->GetTrail().ring.At(0).birthTime;
    EXPECT_NEAR(shaken[0].position[1], 0.5f + 0.4f * std::sin(omega * (0.3f + birth) + 1.5707963f), 1e-4f);
}

TEST_F(PolyTubeFxTest, MoreInterpolatedPointsThanABlockHoldsAreNotMade) {
    // In 32 bits m + 1 would wrap to 0 and give a count of 0 segments, which passes the limit. The
    // count must come out above it instead.
    data.midIntrpSum = 0xFFFFFFFFu;
    Start();
    float x = 0.0f;
    for (int f = 1; f <= 4; ++f)
        Frame(0.1f * static_cast<float>(f), x += 1.0f);
    std::vector<PolyTubeVertex> vertices;
    EXPECT_GT(effect->BuildVertices(vertices), PolyTubeFx::kMostSegments);
    // The count is still returned, but no vertex is made for it.
    EXPECT_TRUE(vertices.empty());
}

}  // namespace
}  // namespace zubo::world
