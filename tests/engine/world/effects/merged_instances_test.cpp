// Like GPU particle systems and GPU trails drawn as one instanced group on the recording device: the
// streams the group's first effect uploads and the uniform arrays it sets equal numpy's layout
// (tests/fixtures/world/make_merged_instance_expectations.py): every system a range of the group's
// largest pool, its records and then empty slots, trails one after another, and the instance index in
// every byte of stream 5. A system of 3 slots at a particle ratio of 0.5 hands the batch one instance.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/world/effects/gpu_particle_poly.h"
#include "engine/world/effects/gpu_poly_tube_fx.h"
#include "engine/world/effects/gpu_polytube_meshes.h"
#include "engine/world/effects/sfx_batches.h"
#include "engine/world/effects/sfx_render_merger.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/sfx/particle_fx_data.h"
#include "engine/world/sfx/polytube_fx_data.h"
#include "merged_instance_expectations.inc"
#include "tests/engine/world/drawn_object_stand_ins.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/null_scene_context.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_device/recording_resources.h"

namespace zubo::world {
namespace {

const std::vector<uint8_t>& BytesOf(device::DeviceVertexBuffer* buffer) {
    static const std::vector<uint8_t> none;
    auto* recorded = dynamic_cast<zubo::testing::RecordingVertexBuffer*>(buffer);
    return recorded != nullptr ? recorded->Bytes() : none;
}

// The first bytes of the buffer against what numpy laid out.
void ExpectBytes(device::DeviceVertexBuffer* buffer, const void* expected, size_t size) {
    const std::vector<uint8_t>& bytes = BytesOf(buffer);
    ASSERT_GE(bytes.size(), size);
    EXPECT_EQ(std::memcmp(bytes.data(), expected, size), 0);
}

template <size_t N>
void ExpectArray(render::IMaterial* material, const char* name, const float (&expected)[N]) {
    const auto& arrays = static_cast<render::stand_in::StandInMaterial*>(material)->floatArrays;
    const auto found = arrays.find(name);
    ASSERT_NE(found, arrays.end()) << name;
    EXPECT_EQ(found->second, std::vector<float>(expected, expected + N)) << name;
}

// Notes the items queued.
class NotedQueue final : public zubo::testing::NullSceneContext {
public:
    void AddRenderContext(render::RenderContext* item) override { added.push_back(item); }
    std::vector<render::RenderContext*> added;
};

class MergedInstancesTest : public ::testing::Test {
protected:
    MergedInstancesTest() { WorldController::Instance().SetIsSfxMergeRender(true); }
    ~MergedInstancesTest() override {
        merger.DrawAndReset(queue);
        for (SfxBase* effect : made)
            effect->Release();
        particleData.loadedTexture.Release();
        trailData.loadedTexture.Release();
        GpuPolyTubeMeshes::Instance().Shutdown();
    }

    // A GPU system of the one description (facing (0, 0, 1) unrotated) with a pool of the slots, of one
    // effect colour, every slot live.
    GpuParticlePoly* System(int slots, uint32_t color) {
        if (particleData.texture[0] == '\0') {
            particleData.particlesPerSecond = 3.0f;
            particleData.minSpriteLifespan = particleData.maxSpriteLifespan = 1.0f;
            particleData.emissionLifeSpan = 10.0f;
            particleData.alongMoveDir = false;
            particleData.texture[0] = 't';
            particleData.dirType = 4;
            particleData.particleDir = {0.0f, 0.0f, 1.0f};
        }
        GpuParticlePoly* effect = GpuParticlePoly::Create();
        made.push_back(effect);
        EXPECT_TRUE(effect->InitFromData(&particleData, 0));
        EXPECT_TRUE(effect->IsGpuEnabled());
        effect->SetKindFlag(1);
        effect->SetActive(true);
        effect->AllocStorage(slots);
        effect->liveCount = effect->capacity;
        effect->effectColor = {};
        effect->effectColor.AddKey(0.0f, color);
        return effect;
    }

    zubo::testing::RecordingDevice device;
    testing::MaterialItemRenderer renderer;
    testing::RecordingSfxSettings settings;
    NotedQueue queue;
    SfxRenderMerger& merger = SfxRenderMerger::Instance();
    // The descriptions outlive their effects.
    ParticlePolyFxData particleData;
    PolytubeFxData trailData;
    std::vector<SfxBase*> made;
};

TEST_F(MergedInstancesTest, ParticleStreamsAndArraysTakeNumpysLayoutWithRangesOfTheLargestPool) {
    GpuParticlePoly* first = System(kMergedSystemSlots[0], kMergedSystemColors[0]);
    GpuParticlePoly* second = System(kMergedSystemSlots[1], kMergedSystemColors[1]);
    ASSERT_EQ(first->capacity, kMergedSystemSlots[0]);
    ASSERT_EQ(second->capacity, kMergedSystemSlots[1]);
    std::memcpy(first->instances.data(), kMergedSystemRecords0, sizeof kMergedSystemRecords0);
    std::memcpy(second->instances.data(), kMergedSystemRecords1, sizeof kMergedSystemRecords1);
    ASSERT_EQ(first->GetInstancedMergeKey(), second->GetInstancedMergeKey()) << "one description, one look";
    first->Render(queue, true);
    second->Render(queue, true);
    ASSERT_EQ(merger.GetWaitingGroupCount(), 1u);
    merger.DrawAndReset(queue);
    EXPECT_EQ(merger.GetMergedDrawCount(), 1u);
    EXPECT_EQ(first->GetDrawnCount(), kMergedSystemSlots[0]);
    EXPECT_EQ(second->GetDrawnCount(), kMergedSystemSlots[1]);
    const GpuParticleInstances& drawn = first->GetInstanceDraw();
    EXPECT_EQ(drawn.GetCount(), 2u * kMergedSystemSlots[1]) << "two ranges of the larger pool";
    ExpectBytes(drawn.GetRecords(), kMergedSystemStream4, sizeof kMergedSystemStream4);
    ExpectBytes(drawn.GetIndexWords(), kMergedSystemStream5, sizeof kMergedSystemStream5);
    ExpectArray(first->GetGpuMaterial(), "InstUpDir", kMergedSystemUp);
    ExpectArray(first->GetGpuMaterial(), "InstRightDir", kMergedSystemRight);
    ExpectArray(first->GetGpuMaterial(), "InstWorldMat", kMergedSystemWorld);
    ExpectArray(first->GetGpuMaterial(), "InstColor_g", kMergedSystemColor);
    EXPECT_EQ(queue.added.size(), 1u) << "the first system's item, once for both";

    // Drawn alone again, the first system's index words are zero and its arrays hold its own entry.
    WorldController::Instance().SetIsSfxMergeRender(false);
    first->Render(queue, true);
    WorldController::Instance().SetIsSfxMergeRender(true);
    const std::vector<uint8_t>& words = BytesOf(first->GetInstanceDraw().GetIndexWords());
    ASSERT_GE(words.size(), 4u * kMergedSystemSlots[0]);
    for (int i = 0; i < 4 * kMergedSystemSlots[0]; ++i)
        EXPECT_EQ(words[static_cast<size_t>(i)], 0) << i;
}

// Part of the draw count: a system of 3 slots, three live particles and a ratio of 0.5 hands the batch
// one instance, its whole pool still drawn.
TEST_F(MergedInstancesTest, ASystemHandsTheBatchItsThinnedInstanceCount) {
    GpuParticlePoly* effect = System(3, 0xFFFFFFFFu);
    settings.particleRatio = 0.5f;
    effect->Render(queue, true);
    ASSERT_EQ(merger.GetBatchCount(), 1u);
    EXPECT_EQ(merger.GetWaitingGroupCount(), 1u);
    merger.DrawAndReset(queue);
    EXPECT_EQ(effect->GetDrawnCount(), 1);
    EXPECT_EQ(effect->GetInstanceDraw().GetCount(), 3u) << "every slot uploaded";
}

TEST_F(MergedInstancesTest, TrailStreamsAndArraysTakeNumpysLayoutOneTrailAfterAnother) {
    ASSERT_TRUE(GpuPolyTubeMeshes::Instance().Start());
    const float* rings[2] = {kMergedTrailRing0, kMergedTrailRing1};
    GpuPolyTubeFx* trails[2] = {};
    trailData.dist.AddKey(0.0f, 0.0f);
    trailData.texture[0] = 't';
    trailData.fxLifeSpan = 100.0f;
    trailData.sectionLifespan = 5.0f;
    for (int t = 0; t < 2; ++t) {
        auto* trail = new GpuPolyTubeFx;
        made.push_back(trail);
        trails[t] = trail;
        ASSERT_TRUE(trail->InitFromData(&trailData, 0));
        ASSERT_TRUE(trail->IsGpuEnabled());
        trail->color.AddKey(0.0f, kMergedTrailColors[t]);
        trail->SetKindFlag(1);
        trail->SetActive(true);
        trail->SetCurTimeDirectly(1.0f);
        trail->ResizeRing(6);
        std::memcpy(static_cast<void*>(trail->ring.data()), rings[t], 6 * sizeof(GpuPolyTubePoint));
        trail->oldest = static_cast<uint32_t>(kMergedTrailOldest[t]);
        trail->newest = static_cast<uint32_t>(kMergedTrailOldest[t] + kMergedTrailPoints[t]) % 6;
        trail->startLength = kMergedTrailLengths[t][0];
        trail->endLength = kMergedTrailLengths[t][1];
    }
    ASSERT_EQ(trails[0]->GetInstancedMergeKey(), trails[1]->GetInstancedMergeKey());
    for (GpuPolyTubeFx* trail : trails)
        trail->Render(queue, true);
    merger.DrawAndReset(queue);
    EXPECT_EQ(merger.GetMergedDrawCount(), 1u);
    EXPECT_EQ(trails[0]->GetDrawnInstances(), 2u);
    EXPECT_EQ(trails[1]->GetDrawnInstances(), 3u);
    const GpuPolyTubeInstances& drawn = trails[0]->GetInstanceDraw();
    EXPECT_EQ(drawn.GetCount(), 5u);
    ExpectBytes(drawn.GetBuffer(0), kMergedTrailStream4, sizeof kMergedTrailStream4);
    ExpectBytes(drawn.GetBuffer(1), kMergedTrailStream6, sizeof kMergedTrailStream6);
    ExpectBytes(drawn.GetBuffer(2), kMergedTrailStream7, sizeof kMergedTrailStream7);
    ExpectBytes(drawn.GetBuffer(3), kMergedTrailStream5, sizeof kMergedTrailStream5);
    render::IMaterial* material = trails[0]->GetGpuMaterial();
    ExpectArray(material, "length_life_info", kMergedTrailLengthLife);
    ExpectArray(material, "InstWorldMat", kMergedTrailWorld);
    ExpectArray(material, "InstColor_g", kMergedTrailColor);
    // A trail of another look does not join: the key takes the trail's alpha.
    trails[1]->SetAlphaPercent(0.5f);
    EXPECT_NE(trails[0]->GetInstancedMergeKey(), trails[1]->GetInstancedMergeKey());
}

}  // namespace
}  // namespace zubo::world
