// Like effects drawn merged on llvmpipe: a frame of like particle systems, trails, GPU particle systems and
// GPU trails, each kind in one batch (one draw, or one instanced draw for the GPU kinds), equals the same
// frame drawn effect by effect with merged rendering off, and the frame's statistics count the merged
// draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/render/draw_statistics.h"
#include "engine/world/effects/gpu_particle_poly.h"
#include "engine/world/effects/gpu_particle_quads.h"
#include "engine/world/effects/gpu_poly_tube_fx.h"
#include "engine/world/effects/gpu_polytube_meshes.h"
#include "engine/world/effects/particle_poly.h"
#include "engine/world/effects/poly_tube_fx.h"
#include "engine/world/effects/sfx_render_merger.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/sfx/particle_fx_data.h"
#include "engine/world/sfx/polytube_fx_data.h"
#include "tests/engine/world/gl/effect_pixels_fixture.h"

namespace zubo::world {
namespace {

class MergedEffectsPixelsTest : public EffectPixelsTest {
protected:
    void SetUp() override {
        EffectPixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(GpuParticleQuads::Instance().Start());
        ASSERT_TRUE(GpuPolyTubeMeshes::Instance().Start());
    }
    void TearDown() override {
        WorldController::Instance().SetIsSfxMergeRender(true);
        scene.reset();
        particles.loadedTexture.Release();
        trails.loadedTexture.Release();
        GpuParticleQuads::Instance().Shutdown();
        GpuPolyTubeMeshes::Instance().Shutdown();
        EffectPixelsTest::TearDown();
    }

    // An additive camera-facing system of two particles that stay where they are put: it has no group, so
    // its clock stands still, and it emits nothing in no time.
    void AddSystem(bool gpu, float x, float y) {
        std::strcpy(particles.texture, kTextureName);
        particles.blendMode = 2;
        particles.dirType = 0;
        particles.alongMoveDir = false;
        particles.particlesPerSecond = 4.0f;
        particles.minSpriteLifespan = particles.maxSpriteLifespan = 2.0f;
        particles.emissionLifeSpan = 100.0f;
        particles.colorType = 1;
        if (particles.particleColor.GetKeyCount() == 0) {
            particles.particleColor.AddKey(0.0f, 0xFFFFFFFFu);
            particles.particleColor.AddKey(1.0f, 0x80FF8040u);
            particles.spriteScale.AddKey(0.0f, 1.0f);
            particles.hwRatio.AddKey(0.0f, 0.75f);
        }
        ParticlePoly* effect = gpu ? GpuParticlePoly::Create() : ParticlePoly::Create();
        ASSERT_TRUE(effect->InitFromData(&particles, 0));
        ASSERT_TRUE(scene->AddObject(effect));
        effect->SetActive(true);
        // What the group gives from "CanMergeRender".
        effect->SetKindFlag(1);
        // A scale of its own, which a merged GPU system takes from its entry of the per-system arrays.
        const float scale = 0.8f + 0.2f * static_cast<float>(systems.size() % 3);
        effect->GetSpaceNode()->SetScale({scale, scale, scale});
        effect->liveCount = 0;
        Place(*effect, {x - 0.25f, y, 0.0f}, 0.35f, 0.2f);
        Place(*effect, {x + 0.25f, y + 0.1f, 0.3f}, 0.3f, 0.7f);
        systems.push_back(effect);
    }
    static void Place(ParticlePoly& effect, const Vector3& position, float size, float fraction) {
        Emitter::Particle& particle = *effect.particles[static_cast<size_t>(effect.liveCount++)];
        effect.Emitter::InitParticle(particle, position, {}, 0.0f);
        particle.lifespan = 2.0f;
        particle.age = 2.0f * fraction;
        particle.lifeFraction = fraction;
        particle.size = size;
        particle.scale = {1.0f, 1.0f, 1.0f};
        particle.initialRotation = 0.0f;
        particle.previousPosition = position;
        Emitter::InstanceRecord& record = *particle.instance;
        record.position = position;
        record.width = record.height = size;
        record.lifeFraction = fraction;
        record.age = particle.age;
        record.rotation = 0.0f;
    }
    // An additive trail of two nodes from x - 0.7 to x + 0.7, standing at its newer node so that its
    // steps lay no more; endless, it stays active, and starting at 0 without a group its clock stands
    // still, so that every frame draws it alike.
    void AddTrail(bool gpu, float x, float y) {
        trails.fxLifeSpan = 100.0f;
        trails.sectionLifespan = 1000.0f;
        trails.blendMode = 2;
        trails.trailWidth = 0.5f;
        if (trails.dist.GetKeyCount() == 0) {
            trails.dist.AddKey(0.0f, 0.0f);
            trails.color.AddKey(0.0f, 0xFFE0FFE0u);
            trails.color.AddKey(1.0f, 0x90A040A0u);
        }
        std::strcpy(trails.texture, kTextureName);
        trails.fxStartTime = 0.0f;
        trails.inheritEndLessPlay = true;
        PolyTubeFx* effect = gpu ? new GpuPolyTubeFx : new PolyTubeFx;
        ASSERT_TRUE(effect->InitFromData(&trails, SfxBase::kFlagEndless));
        if (gpu) {
            ASSERT_TRUE(static_cast<GpuPolyTubeFx*>(effect)->IsGpuEnabled());
        }
        ASSERT_TRUE(scene->AddObject(effect));
        effect->SetKindFlag(1);
        effect->SetCurTime(1.0f);
        // A colour of its own, which a merged GPU trail takes from its entry of the per-trail arrays.
        effect->color = {};
        effect->color.AddKey(0.0f, 0xFF000000u | (0x40u + 0x50u * static_cast<uint32_t>(lines.size() % 3)) << 16 |
                                       (0xF0u - 0x30u * static_cast<uint32_t>(lines.size() % 4)) << 8 | 0x80u);
        const Vector3 start{x - 0.7f, y, 0.0f}, end{x + 0.7f, y + 0.2f, 0.0f};
        effect->GetSpaceNode()->SetPosition(end);
        PolyTubeTrail& trail = effect->GetTrail();
        PolyTubeNode node;
        node.position = start;
        node.side = {0.0f, 1.0f, 0.0f};
        node.halfWidth = 0.25f;
        node.birthTime = 0.5f;
        ASSERT_TRUE(trail.ring.Push(node));
        node.position = end;
        node.distance = (end - start).Length();
        node.birthTime = 0.9f;
        ASSERT_TRUE(trail.ring.Push(node));
        trail.totalLength = node.distance;
        lines.push_back(effect);
    }

    std::vector<ParticlePoly*> systems;
    std::vector<PolyTubeFx*> lines;
    ParticlePolyFxData particles;
    PolytubeFxData trails;
};

TEST_F(MergedEffectsPixelsTest, AFrameDrawnMergedEqualsItDrawnEffectByEffect) {
    for (int i = 0; i < 3; ++i) {
        const float x = -1.8f + 1.8f * static_cast<float>(i);
        AddSystem(false, x, 1.6f);
        AddSystem(true, x, 0.7f);
        AddTrail(false, x, -0.3f);
        AddTrail(true, x, -1.2f);
    }
    ASSERT_FALSE(HasFatalFailure());
    WorldController::Instance().SetIsSfxMergeRender(false);
    Frame();
    const std::vector<uint8_t> alone = Frame();
    EXPECT_EQ(render::GetFrameDrawStatistics().mergedSfxDraws, 0u);
    WorldController::Instance().SetIsSfxMergeRender(true);
    Frame();
    const std::vector<uint8_t> merged = Frame();
    EXPECT_EQ(render::GetFrameDrawStatistics().mergedSfxDraws, 4u)
        << "one draw for the particle systems, one for the trails, one group of each GPU kind";
    EXPECT_EQ(SfxRenderMerger::Instance().GetMergedDrawCount(), 4u);
    for (ParticlePoly* system : systems)
        EXPECT_EQ(system->GetDrawnCount(), 2);
    for (size_t i = 0; i < lines.size(); i += 2)
        EXPECT_EQ(lines[i]->GetDrawnSegments(), 1u);
    for (size_t i = 1; i < lines.size(); i += 2)
        EXPECT_EQ(static_cast<GpuPolyTubeFx*>(lines[i])->GetDrawnInstances(), 1u);

    ASSERT_EQ(alone.size(), merged.size());
    int covered = 0, differing = 0;
    for (size_t i = 0; i < alone.size(); i += 4) {
        covered += std::abs(alone[i] - 0x30) + std::abs(alone[i + 1] - 0x40) > 2 ? 1 : 0;
        for (int c = 0; c < 3; ++c)
            differing += alone[i + c] != merged[i + c] ? 1 : 0;
    }
    EXPECT_GT(covered, 3000) << "the effects cover a good part of the window";
    EXPECT_EQ(differing, 0) << "merged, every pixel as drawn alone";
}

}  // namespace
}  // namespace zubo::world
