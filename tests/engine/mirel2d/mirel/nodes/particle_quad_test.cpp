/*
 * Checks how particle systems turn particles into textured quads, alone and inside a batch. A lone
 * system owns its quads and draws them in one quad command; a batched one gives them up and writes
 * into a range of the batch's shared atlas, so adding, removing and reordering systems has to move
 * those ranges. The tests tell the ranges apart by letting each system show the left or right half
 * of one texture and reading the coordinates back. They also cover the limits on growth, the
 * return to own quads after leaving a batch, and cloning from a file.
 */
#include "engine/mirel2d/mirel/nodes/particle_system_quad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/mirel2d/mirel/nodes/particle_batch_node.h"
#include "engine/mirel2d/mirel/renderer/batch_command.h"
#include "engine/mirel2d/mirel/renderer/quad_command.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"
#include "tests/engine/mirel2d/mirel/nodes/particle_fixtures.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace mirel2d {
namespace {

using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;
using zubo::testing::RecordingRenderer;

class MirelParticleQuadTest : public ::testing::Test {
protected:
    void SetUp() override { renderer.attachView(); }
    // Runs before the fixture's members are destroyed, so the pooled systems and batches go while
    // the drawing scope and the texture still exist. It also drops the file utilities, and with
    // them any search path a test has added.
    void TearDown() override { particletest::ForgetParticleState(); }

    // A system whose quads show the given column of the texture (left or right half).
    ParticleSystemQuad* Half(int32_t count, bool right) {
        // The texture is 64 wide, so the left half spans u 0 to 0.5 and the right half 0.5 to 1. A
        // quad's left u thus tells which system wrote it.
        ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(count);
        system->setTextureWithRect(texture, Rect(right ? 32.0f : 0.0f, 0.0f, 32.0f, 32.0f));
        return system;
    }
    // Reads the atlas storage directly with no range check, so the index must lie within the
    // capacity. It may lie beyond the quads in use, which one test relies on.
    const V3F_C4B_T2F_Quad& AtlasQuad(ParticleBatchNode* batch, ssize_t index) {
        return batch->getTextureAtlas()->getQuads()[index];
    }
    // Which half each atlas quad in [first, last] shows: its bottom-left u.
    void ExpectHalves(ParticleBatchNode* batch, ssize_t first, ssize_t last, float left) {
        // The assertions leave only this helper at the first wrong quad, which keeps a shifted
        // range from printing a failure for each of its quads; the calling test goes on.
        for (ssize_t i = first; i <= last; ++i) {
            ASSERT_EQ(AtlasQuad(batch, i).bl.texCoords.u, left) << "quad " << i;
            ASSERT_EQ(AtlasQuad(batch, i).tr.texCoords.u, left + 0.5f) << "quad " << i;
        }
    }

    DrawingScope scope;
    // Has to stay below scope, since members are initialised in order of declaration and this one
    // calls into scope.
    Texture2D* texture = scope.makeTexture(37, 64, 32);
    RecordingRenderer renderer;
};

// A quad of size 10 has its corners 5 away from the centre on each axis. Rotation is clockwise: 90
// degrees takes (x, y) to (y, -x), so the bottom left corner moves from (-5, -5) to (-5, 5).
TEST_F(MirelParticleQuadTest, ARotatedParticleTurnsItsCorners) {
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(1);
    Particle particle{};
    particle.size = 10.0f;
    particle.rotation = 90.0f;
    system->writeParticleQuad(&particle, Vec2::ZERO);
    // A reference into the system's own array, so it also shows the second write further down.
    const V3F_C4B_T2F_Quad& quad = system->getQuads()[0];
    struct Corner {
        const V3F_C4B_T2F* vertex;
        float x, y;
    };
    for (const Corner& c :
         {Corner{&quad.bl, -5, 5}, Corner{&quad.br, -5, -5}, Corner{&quad.tr, 5, -5}, Corner{&quad.tl, 5, 5}}) {
        // A tolerance is needed because the sine and cosine of 90 degrees are not exact in floats.
        // The unrotated quad below is compared exactly: 100 and 50, each plus or minus 5.
        EXPECT_NEAR(c.vertex->vertices.x, c.x, 1e-5f);
        EXPECT_NEAR(c.vertex->vertices.y, c.y, 1e-5f);
        EXPECT_EQ(c.vertex->vertices.z, 0.0f);
    }
    particle.rotation = 0.0f;
    system->writeParticleQuad(&particle, Vec2(100.0f, 50.0f));
    EXPECT_EQ(quad.bl.vertices.x, 95.0f);
    EXPECT_EQ(quad.bl.vertices.y, 45.0f);
    EXPECT_EQ(quad.tr.vertices.x, 105.0f);
    EXPECT_EQ(quad.tr.vertices.y, 55.0f);
}

TEST_F(MirelParticleQuadTest, ColoursArePremultipliedWhenOpacityModifiesRGB) {
    struct Case {
        bool premultiply;
        Color4B expected;
    };
    // Channels are scaled to 255 and cut off, not rounded. With alpha 0.5 the green 0.5 becomes
    // 0.5 * 0.5 * 255 = 63.75, so 63, when premultiplied, and 127.5, so 127, when not. Alpha
    // itself is 127 either way.
    for (const Case& c : {Case{true, Color4B(127, 63, 31, 127)}, Case{false, Color4B(255, 127, 63, 127)}}) {
        ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(1);
        system->setOpacityModifyRGB(c.premultiply);
        Particle particle{};
        particle.color = Color4F(1.0f, 0.5f, 0.25f, 0.5f);
        system->writeParticleQuad(&particle, Vec2::ZERO);
        for (const V3F_C4B_T2F* v : {&system->getQuads()[0].bl, &system->getQuads()[0].br, &system->getQuads()[0].tl,
                                     &system->getQuads()[0].tr}) {
            EXPECT_EQ(v->colors, c.expected) << "premultiplied " << c.premultiply;
        }
    }
}

// The rect (16, 8, 32, 16) on a 64 by 32 texture gives u from 16 / 64 = 0.25 to 48 / 64 = 0.75,
// and v from 8 / 32 = 0.25 to 24 / 32 = 0.75. The bottom corners get the larger v, as v runs
// downwards.
TEST_F(MirelParticleQuadTest, TextureCoordinatesCoverTheRectOnEveryQuad) {
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(3);
    system->setTextureWithRect(texture, Rect(16.0f, 8.0f, 32.0f, 16.0f));
    // No particle is alive yet: the coordinates are written to all quads up front, so they are in
    // place whenever a particle starts to use one.
    for (int32_t i = 0; i < 3; ++i) {
        const V3F_C4B_T2F_Quad& quad = system->getQuads()[i];
        EXPECT_EQ(quad.bl.texCoords.u, 0.25f);
        EXPECT_EQ(quad.bl.texCoords.v, 0.75f);
        EXPECT_EQ(quad.br.texCoords.u, 0.75f);
        EXPECT_EQ(quad.br.texCoords.v, 0.75f);
        EXPECT_EQ(quad.tl.texCoords.u, 0.25f);
        EXPECT_EQ(quad.tl.texCoords.v, 0.25f);
        EXPECT_EQ(quad.tr.texCoords.u, 0.75f);
        EXPECT_EQ(quad.tr.texCoords.v, 0.25f);
    }
    EXPECT_EQ(system->getTexture(), texture);
    EXPECT_EQ(system->getDescription(), "<ParticleSystemQuad | Tag = -1, Total Particles = 3>");
    // The renderer's recreation changes none of the quads.
    const std::vector<V3F_C4B_T2F_Quad> kept(system->getQuads(), system->getQuads() + 3);
    system->listenRendererRecreated(nullptr);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(std::memcmp(&kept[static_cast<size_t>(i)], &system->getQuads()[i], sizeof(V3F_C4B_T2F_Quad)), 0);
    }
    EXPECT_EQ(system->getTexture(), texture);
}

TEST_F(MirelParticleQuadTest, ASystemDrawsItsLiveParticlesInOneCommand) {
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(10);
    system->setTexture(texture);
    system->setLife(5.0f);
    // With no live particles there must be no command at all, not an empty one.
    system->draw(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    EXPECT_TRUE(renderer.drawn.empty());
    system->setEmissionRate(10.0f);
    // 10 per second over 0.45 s makes 4.5, of which four whole particles are out.
    system->update(0.45f);
    ASSERT_EQ(system->getParticleCount(), 4);
    system->draw(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    ASSERT_EQ(renderer.drawn.size(), 1u);
    const auto* command = static_cast<const QuadCommand*>(renderer.drawn[0]);
    EXPECT_EQ(command->getQuadCount(), 4u);
    // The command points at the system's own quads and doesn't copy them, so they have to stay in
    // place until the renderer has run.
    EXPECT_EQ(command->getQuads(), system->getQuads());
}

TEST_F(MirelParticleQuadTest, GrowingTheTotalRefreshesQuadsAndRate) {
    ParticleSystemQuad* system = Half(10, true);
    system->setLife(2.0f);
    // The rate follows the total as total / life: 40 / 2 = 20 here, and 5 / 2 = 2.5 after
    // shrinking.
    system->setTotalParticles(40);
    EXPECT_EQ(system->getTotalParticles(), 40);
    EXPECT_EQ(system->getEmissionRate(), 20.0f);
    EXPECT_TRUE(system->isActive());
    for (int32_t i = 0; i < 40; ++i) {
        // Growing sets the coordinates anew for the whole texture, so the right half chosen by
        // Half is gone and every quad runs from 0 to 1.
        EXPECT_EQ(system->getQuads()[i].bl.texCoords.u, 0.0f);
        EXPECT_EQ(system->getQuads()[i].br.texCoords.u, 1.0f);
    }
    system->setTotalParticles(5);
    EXPECT_EQ(system->getTotalParticles(), 5);
    EXPECT_EQ(system->getEmissionRate(), 2.5f);
}

TEST_F(MirelParticleQuadTest, ABatchedSystemDoesNotGrowPastItsRange) {
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(texture, 20);
    ParticleSystemQuad* first = Half(5, false);
    ParticleSystemQuad* second = Half(5, true);
    batch->addChild(first, 0);
    batch->addChild(second, 1);
    first->setLife(1.0f);
    CapturedMirelLog log;
    // The second system's range starts right behind these 5 quads, so growing would run into it.
    // The request is refused as a whole and the total stays; shrinking below is allowed.
    first->setTotalParticles(50);
    EXPECT_TRUE(log.Contains("Particle system: a batched system cannot grow past its 5 particles"));
    EXPECT_EQ(first->getTotalParticles(), 5);
    first->setTotalParticles(3);
    EXPECT_EQ(first->getTotalParticles(), 3);
    EXPECT_EQ(first->getEmissionRate(), 3.0f);
}

// A batch made but not set up has no atlas: it refuses a system with a line instead of reading one.
TEST_F(MirelParticleQuadTest, ABatchWithoutAnAtlasRefusesASystem) {
    // Default construction skips the set-up done by createWithTexture, which is what leaves the
    // batch without an atlas.
    struct Unset : ParticleBatchNode {};
    auto* unset = new Unset();
    unset->autorelease();
    EXPECT_EQ(unset->getTexture(), nullptr);
    CapturedMirelLog log;
    unset->addChild(Half(5, false), 0);
    EXPECT_TRUE(log.Contains("mirel2d: ParticleBatchNode: the batch has no texture atlas"));
    EXPECT_EQ(unset->getChildrenCount(), 0);
    // Removing all children has to work without an atlas as well.
    unset->removeAllChildrenWithCleanup(true);
}

TEST_F(MirelParticleQuadTest, ABatchedSystemDoesNotRegrowPastTheRangeItWasGiven) {
    // Numbered 0 .. 9 in a first batch, the records keep their atlas indexes after leaving it.
    ParticleBatchNode* first = ParticleBatchNode::createWithTexture(texture, 10);
    ParticleSystemQuad* system = Half(10, false);
    first->addChild(system, 0);
    first->removeChild(system, false);
    // Shrunk while outside a batch, the system asks the next one for only 2 quads, so an atlas of
    // capacity 2 is enough.
    system->setTotalParticles(2);
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(texture, 2);
    batch->addChild(system, 0);
    ASSERT_EQ(system->getBatchNode(), batch);
    ASSERT_EQ(batch->getTextureAtlas()->getCapacity(), 2);
    CapturedMirelLog log;
    // The system once held 10 particles, but what counts now is the range of 2 it got from this
    // batch. Growing back would write past the end of the atlas.
    system->setTotalParticles(10);
    EXPECT_TRUE(log.Contains("Particle system: a batched system cannot grow past its 2 particles"));
    EXPECT_EQ(system->getTotalParticles(), 2);
    system->setDuration(-1.0f);
    system->setLife(1.0f);
    system->setEmissionRate(100.0f);
    // 100 per second over 0.5 s would be 50 particles; the total of 2 caps them.
    system->update(0.5f);
    EXPECT_EQ(system->getParticleCount(), 2);
}

// The range follows z, not the order of adding: fifty arrives second but has the lower z, so it
// takes quads 0 to 49 and pushes hundred to 50 to 149. The atlas starts with room for 10 and has
// to grow on the way.
TEST_F(MirelParticleQuadTest, BatchedSystemsTakeRangesInZOrder) {
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(texture, 10);
    ParticleSystemQuad* hundred = Half(100, false);
    ParticleSystemQuad* fifty = Half(50, true);
    CapturedMirelLog log;
    batch->addChild(hundred, 1);
    batch->addChild(fifty, 0);
    EXPECT_TRUE(log.Contains("mirel2d: ParticleBatchNode: resizing TextureAtlas capacity from [10] to [100]."));
    EXPECT_EQ(fifty->getAtlasIndex(), 0);
    EXPECT_EQ(hundred->getAtlasIndex(), 50);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 150);
    EXPECT_EQ(hundred->getBatchNode(), batch);
    // Inside a batch a system has no quads of its own; the atlas holds them.
    EXPECT_EQ(hundred->getQuads(), nullptr);
    ExpectHalves(batch, 0, 49, 0.5f);
    ExpectHalves(batch, 50, 149, 0.0f);

    batch->draw(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    ASSERT_EQ(renderer.drawn.size(), 1u);
    // Both systems go out in a single batch command, which is the point of sharing one atlas.
    EXPECT_EQ(renderer.drawn[0]->getType(), RenderCommand::Type::BATCH_COMMAND);

    // Closing the gap moves hundred down to index 0. The 50 quads freed at the end, 100 to 149,
    // must be zeroed, or old particles would remain in the atlas.
    batch->removeChild(fifty, true);
    EXPECT_EQ(hundred->getAtlasIndex(), 0);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 100);
    ExpectHalves(batch, 0, 99, 0.0f);
    static const V3F_C4B_T2F_Quad kZero{};
    for (ssize_t i = 100; i < 150; ++i) {
        ASSERT_EQ(std::memcmp(&AtlasQuad(batch, i), &kZero, sizeof(kZero)), 0) << "quad " << i;
    }
    EXPECT_EQ(fifty->getBatchNode(), nullptr);
    // On leaving, the system gets its own quads back and keeps its texture, so it can draw alone.
    ASSERT_NE(fifty->getQuads(), nullptr);
    EXPECT_EQ(fifty->getTexture(), texture);
}

TEST_F(MirelParticleQuadTest, ReorderingMovesTheRange) {
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(texture, 200);
    ParticleSystemQuad* hundred = Half(100, false);
    ParticleSystemQuad* fifty = Half(50, true);
    batch->addChild(hundred, 1);
    batch->addChild(fifty, 0);
    // From z 0 to z 2 fifty passes hundred, which has z 1. The ranges swap with their contents:
    // hundred moves to 0 and fifty starts at 100.
    batch->reorderChild(fifty, 2);
    EXPECT_EQ(batch->getChildren().at(0), hundred);
    EXPECT_EQ(batch->getChildren().at(1), fifty);
    EXPECT_EQ(fifty->getLocalZOrder(), 2);
    EXPECT_EQ(hundred->getAtlasIndex(), 0);
    EXPECT_EQ(fifty->getAtlasIndex(), 100);
    ExpectHalves(batch, 0, 99, 0.0f);
    ExpectHalves(batch, 100, 149, 0.5f);
    // A new Z order that keeps the place changes only the Z order.
    batch->reorderChild(fifty, 7);
    EXPECT_EQ(fifty->getLocalZOrder(), 7);
    EXPECT_EQ(fifty->getAtlasIndex(), 100);
}

TEST_F(MirelParticleQuadTest, BatchedParticlesWriteTheirAtlasQuadsAndDyingOnesAreDisabled) {
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(texture, 20);
    ParticleSystemQuad* first = Half(5, false);
    ParticleSystemQuad* second = Half(5, true);
    batch->addChild(first, 0);
    batch->addChild(second, 1);
    batch->setPosition(7.0f, 9.0f);
    second->setPosition(20.0f, 30.0f);
    second->setPositionType(ParticleSystem::PositionType::GROUPED);
    second->setLife(0.3f);
    second->setStartSize(4.0f);
    second->setEndSize(-1.0f);
    second->setEmissionRate(10.0f);
    // 10 per second over 0.15 s makes 1.5, so one particle. The first system holds quads 0 to 4,
    // which puts this particle in quad 5.
    second->update(0.15f);
    ASSERT_EQ(second->getParticleCount(), 1);
    // Grouped at the origin, moved by the system's own position.
    EXPECT_EQ(AtlasQuad(batch, 5).bl.vertices.x, 18.0f);
    // The particle is 4 wide, so its edges lie 2 from the centre: 20 - 2 = 18 on the left and 30 +
    // 2 = 32 at the top. The batch's own position (7, 9) is not added in.
    EXPECT_EQ(AtlasQuad(batch, 5).tr.vertices.y, 32.0f);
    // Together 0.35 s have passed, more than the life of 0.3, so the particle dies. Its atlas quad
    // is still part of the batch's range, so the corners are collapsed to zero to make it cover
    // nothing, while the texture coordinates stay for the next particle.
    second->update(0.2f);
    EXPECT_EQ(second->getParticleCount(), 0);
    EXPECT_EQ(AtlasQuad(batch, 5).bl.vertices.x, 0.0f);
    EXPECT_EQ(AtlasQuad(batch, 5).tr.vertices.y, 0.0f);
    EXPECT_EQ(AtlasQuad(batch, 5).tr.texCoords.u, 1.0f);
}

TEST_F(MirelParticleQuadTest, ASystemOutlivingItsBatchDrawsAlone) {
    auto* batch = ParticleBatchNode::createWithTexture(texture, 8);
    batch->retain();
    ParticleSystemQuad* system = Half(8, true);
    system->retain();
    batch->addChild(system);
    // Leaves the batch held by the test alone, and the system by the test and the batch. The
    // release that follows therefore destroys the batch but not the system, which must come out
    // with no batch pointer and quads of its own.
    PoolManager::getInstance()->getCurrentPool()->clear();
    batch->release();
    EXPECT_EQ(system->getBatchNode(), nullptr);
    ASSERT_NE(system->getQuads(), nullptr);
    // The last quad is checked to show that the whole array was filled again, with the right half
    // still selected.
    EXPECT_EQ(system->getQuads()[7].tr.texCoords.u, 1.0f);
    system->setLife(1.0f);
    system->setEmissionRate(100.0f);
    system->update(0.05f);
    // At 100 per second the fifth particle falls due right at the end of the 0.05 s step and is
    // not out yet.
    EXPECT_EQ(system->getParticleCount(), 4);
    system->release();
}

TEST_F(MirelParticleQuadTest, ClonesReadTheirModelsFileAndMoveGrouped) {
    // The relative name of the property list is found only through this search path.
    FileUtils::getInstance()->addSearchPath(particletest::kParticleLists);
    ParticleSystemQuad* model = ParticleSystemQuad::create("effects/a.plist");
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->canClone());
    auto* copy = dynamic_cast<ParticleSystemQuad*>(model->cloneNode());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, model);
    EXPECT_EQ(copy->getPlistFile(), model->getPlistFile());
    // The one setting that differs on purpose: the copy is grouped although the file gives its
    // model free movement.
    EXPECT_EQ(copy->getPositionType(), ParticleSystem::PositionType::GROUPED);
    EXPECT_EQ(model->getPositionType(), ParticleSystem::PositionType::FREE);
    EXPECT_EQ(copy->getTotalParticles(), 20);
    EXPECT_EQ(copy->getTexture(), model->getTexture());
    // The texture is shared, but each system must write to quads of its own, or the two would
    // overwrite each other's particles.
    EXPECT_NE(copy->getQuads(), model->getQuads());
}

}  // namespace
}  // namespace mirel2d
