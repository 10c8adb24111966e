/*
 * Exercises the render queues, group commands, state cache, recording device and factories without
 * a real graphics device. In the queue tests, commands push their names into a journal when
 * render() runs them, so the journal's order is the draw order. The state and device tests
 * construct a RecordingHalRenderer, which mirel2d::hal::getRenderer() returns until it is
 * destroyed, and the free functions in renderstate reach it that way. Both this registration and
 * the installed factories are global, so a test must not leave them behind for the next one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/renderer/custom_command.h"
#include "engine/mirel2d/mirel/renderer/group_command.h"
#include "engine/mirel2d/mirel/renderer/render_queue.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/render_state_cache.h"
#include "engine/mirel2d/mirel/renderer/renderer_factories.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"
#include "tests/support/mirel_recording/recording_hal.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace {

using zubo::testing::RecordingHalRenderer;
using zubo::testing::RecordingRenderer;

// A custom command that notes its name when it runs.
struct Step {
    // The lambda copies the name but keeps only a pointer to the journal, so the journal must
    // outlive any render() that runs the command. The renderer is given the command's address, so
    // the Step has to stay where it is until then as well.
    Step(const std::string& name, float z, std::vector<std::string>* journal) {
        command.init(z);
        command.func = [name, journal] { journal->push_back(name); };
    }
    mirel2d::CustomCommand command;
};

// Negative orders run first, then the zeros as they arrived, then the positive ones. NaN is
// neither below nor above zero, so it lands among the zeros and, having been added last, runs
// after 0b but before +0.5.
TEST(MirelRendererTest, QueuesDrawByGlobalOrderWithZeroInArrivalOrder) {
    RecordingRenderer renderer;
    // Without a view render() would drop the commands unrun, as RenderBeforeTheViewOnlyCleans
    // shows.
    renderer.attachView();
    std::vector<std::string> journal;
    Step plusOne("+1", 1.0f, &journal);
    Step zeroA("0a", 0.0f, &journal);
    Step minusOne("-1", -1.0f, &journal);
    Step zeroB("0b", 0.0f, &journal);
    Step plusHalf("+0.5", 0.5f, &journal);
    Step minusTwo("-2", -2.0f, &journal);
    Step notANumber("nan", std::numeric_limits<float>::quiet_NaN(), &journal);
    for (Step* step : {&plusOne, &zeroA, &minusOne, &zeroB, &plusHalf, &minusTwo, &notANumber}) {
        renderer.addCommand(&step->command);
    }
    renderer.render();
    EXPECT_EQ(journal, (std::vector<std::string>{"-2", "-1", "0a", "0b", "nan", "+0.5", "+1"}));
    // Rendering cleans the queues.
    journal.clear();
    renderer.render();
    EXPECT_TRUE(journal.empty());
}

// A group's commands are sorted among themselves and run at the place of the group command. That
// is why "inner -5" comes after "before" with its -1: the group as a whole has order 0, and the
// inner orders do not compete with the outer ones.
TEST(MirelRendererTest, GroupQueuesRunInPlace) {
    RecordingRenderer renderer;
    renderer.attachView();
    std::vector<std::string> journal;
    Step before("before", -1.0f, &journal);
    Step after("after", 1.0f, &journal);
    Step innerLate("inner +5", 5.0f, &journal);
    Step innerEarly("inner -5", -5.0f, &journal);
    mirel2d::GroupCommand group(&renderer);
    group.init(0.0f);
    renderer.addCommand(&after.command);
    renderer.addCommand(&group);
    // Between pushGroup and popGroup addCommand fills the group's own queue; "before", added after
    // popGroup, goes to the outer queue again.
    renderer.pushGroup(group.getRenderQueueID());
    renderer.addCommand(&innerLate.command);
    renderer.addCommand(&innerEarly.command);
    renderer.popGroup();
    renderer.addCommand(&before.command);
    renderer.render();
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "inner -5", "inner +5", "after"}));
}

// The first render() has no view, so it runs nothing yet still empties the queues. The second one
// has a view but finds no command left: work queued too early is lost, not made up for.
TEST(MirelRendererTest, RenderBeforeTheViewOnlyCleans) {
    RecordingRenderer renderer;
    std::vector<std::string> journal;
    Step step("step", 0.0f, &journal);
    renderer.addCommand(&step.command);
    renderer.render();
    renderer.attachView();
    renderer.render();
    EXPECT_TRUE(journal.empty());
}

TEST(MirelRendererTest, ReleasedGroupIdsAreTakenAgain) {
    RecordingRenderer renderer;
    mirel2d::GroupCommandManager* manager = renderer.getGroupCommandManager();
    const int32_t first = manager->getGroupID();
    const int32_t second = manager->getGroupID();
    EXPECT_NE(first, second);
    EXPECT_NE(first, 0);
    manager->releaseGroupID(first);
    // The released id comes back while second is still taken, so ids in use stay distinct.
    EXPECT_EQ(manager->getGroupID(), first);
    mirel2d::GroupCommand group(&renderer);
    const int32_t third = group.getRenderQueueID();
    // init sets the order but keeps the queue id that the command took when it was constructed.
    group.init(2.0f);
    EXPECT_EQ(group.getRenderQueueID(), third);
    EXPECT_EQ(group.getGlobalOrder(), 2.0f);
}

// A node keeps its group command past the renderer it was made for (the director's renderer goes
// with the director): the command is destroyed cleanly, under AddressSanitizer too.
TEST(MirelRendererTest, AGroupCommandMayOutliveItsRenderer) {
    auto renderer = std::make_unique<RecordingRenderer>();
    mirel2d::GroupCommand group(renderer.get());
    // From here on the command must not reach into the renderer or its group manager: both init
    // below and the destructor at the end of the test run after they are gone.
    renderer.reset();
    group.init(1.0f);
    EXPECT_EQ(group.getGlobalOrder(), 1.0f);
}

// Only the pair 2, 1 switches blending off. Source 2 with another destination, or the same two
// values swapped, leaves it on.
TEST(MirelRenderStateCacheTest, BlendFuncTurnsBlendingOffOnlyForOneAndZero) {
    RecordingHalRenderer hal;
    struct Case {
        uint32_t source;
        uint32_t destination;
        bool enabled;
    };
    const Case cases[] = {{2, 1, false}, {5, 6, true}, {2, 6, true}, {1, 2, true}, {5, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + "," + std::to_string(c.destination));
        // Emptied for each case, so that the list shows this one call: a single blend update, also
        // when blending goes off.
        hal.states->applied.clear();
        mirel2d::renderstate::blendFunc(c.source, c.destination);
        EXPECT_EQ(hal.states->blend.enabled, c.enabled);
        if (c.enabled) {
            EXPECT_EQ(hal.states->blend.sourceFactor, c.source);
            EXPECT_EQ(hal.states->blend.destinationFactor, c.destination);
        }
        EXPECT_EQ(hal.states->applied, std::vector<std::string>{"blend"});
    }
}

TEST(MirelRenderStateCacheTest, InvalidatingReappliesEveryGroupAndForgetsTheCache) {
    RecordingHalRenderer hal;
    mirel2d::renderstate::bindVAO(7);
    mirel2d::hal::DepthStateDesc depth;
    depth.depthTestEnabled = true;
    depth.compareFunction = 3;
    // Gives the device a known depth state, so the checks below can tell that invalidating applies
    // the current values again and does not reset them.
    hal.states->setDepthState(&depth);
    hal.states->applied.clear();
    mirel2d::renderstate::invalidateStateCache();
    EXPECT_EQ(hal.states->applied, (std::vector<std::string>{"blend", "depth", "raster", "stencil"}));
    EXPECT_TRUE(hal.states->depth.depthTestEnabled);
    EXPECT_EQ(hal.states->depth.compareFunction, 3u);
    // The cached binding falls from 7 back to 0, so the next bind cannot be mistaken for one
    // already in force.
    EXPECT_EQ(mirel2d::renderstate::currentVAO(), 0u);
    EXPECT_TRUE(mirel2d::renderstate::isProjectionMatrixDirty());
}

TEST(MirelRenderStateCacheTest, NothingHappensWithoutADeviceLayer) {
    // Makes sure no device is left over from another test; the calls below must then return
    // without using one.
    ASSERT_EQ(mirel2d::hal::getRenderer(), nullptr);
    mirel2d::renderstate::blendFunc(5, 6);
    mirel2d::renderstate::invalidateStateCache();
    EXPECT_EQ(mirel2d::renderstate::currentVAO(), 0u);
}

}  // namespace

namespace {

// Tests the recording device that other tests read from: uploads must land at the right bytes, and
// a draw must keep the target and blend state that were in force when it was made.
TEST(MirelRecordingHalTest, DrawsRecordTheirTargetAndStates) {
    zubo::testing::RecordingHalRenderer hal;
    mirel2d::hal::Renderer* device = mirel2d::hal::getRenderer();
    ASSERT_EQ(device, &hal);
    const uint8_t red[4] = {255, 0, 0, 255};
    std::shared_ptr<mirel2d::hal::Texture2D> texture = device->createTextureWithUsage(2, 2, 37, 0);
    texture->updateSubData(0, 1, 1, 1, 1, red);
    // In rows of two four-byte pixels, the pixel at x 1, y 1 starts at byte (1 * 2 + 1) * 4 = 12.
    // The update covers that pixel alone, so byte 0 stays 0.
    EXPECT_EQ(hal.textures[0]->pixels[(1 * 2 + 1) * 4], 255);
    EXPECT_EQ(hal.textures[0]->pixels[0], 0);
    std::shared_ptr<mirel2d::hal::OffscreenRenderTarget> target = device->createOffscreenRenderTarget(texture, 22);
    EXPECT_TRUE(target->hasDepthSurface());
    const uint16_t quadIndices[6] = {0, 1, 2, 3, 2, 1};
    std::shared_ptr<mirel2d::hal::IndexBuffer> indices = device->createIndexBuffer(quadIndices, sizeof(quadIndices));
    // A quad's corners lie one after another, 24 bytes each: top-left, bottom-left, top-right, bottom-right.
    mirel2d::V3F_C4B_T2F_Quad quad{};
    quad.bl.vertices = mirel2d::Vec3(0.0f, 0.0f, 0.0f);
    quad.bl.colors = mirel2d::Color4B(1, 2, 3, 4);
    quad.tr.texCoords = {1.0f, 0.0f};
    std::shared_ptr<mirel2d::hal::VertexBuffer> quadBuffer = device->createVertexBuffer(&quad, sizeof(quad));
    // The unchecked cast relies on device being the recording one, which the ASSERT at the top has
    // established.
    const auto& quadBytes =
        static_cast<zubo::testing::RecordingDeviceBuffer<mirel2d::hal::VertexBuffer>&>(*quadBuffer).bytes;
    ASSERT_EQ(quadBytes.size(), 96u);
    // Bottom-left is the second corner and its colour follows a 12-byte position, so red is at 24
    // + 12 = 36 and alpha at 39.
    EXPECT_EQ(quadBytes[24 + 12], 1);
    EXPECT_EQ(quadBytes[24 + 15], 4);
    float u = 0.0f;
    // Top-right is the third corner, with its u at 48 + 16 = 64. memcpy reads the float out of raw
    // bytes without breaking alignment or aliasing rules.
    std::memcpy(&u, quadBytes.data() + 48 + 16, sizeof(u));
    EXPECT_EQ(u, 1.0f);
    std::shared_ptr<mirel2d::hal::BufferSlots> slots =
        device->createBufferSlots(mirel2d::hal::kVertexLayoutPosition2ColorTexture);
    slots->setBuffer(0, device->createVertexBuffer(nullptr, 4 * 20));

    device->setRenderTarget(target);
    mirel2d::renderstate::blendFunc(5, 6);
    device->drawElements(mirel2d::hal::PrimitiveType::kTriangles, slots, indices, 0, 2);
    // Target and blending both change before the second draw, so the first record can only pass
    // the checks below if it kept its own values.
    device->setRenderTarget(nullptr);
    mirel2d::renderstate::blendFunc(2, 1);
    device->drawArrays(mirel2d::hal::PrimitiveType::kTriangleStrip, slots, 0, 2);

    ASSERT_EQ(hal.draws.size(), 2u);
    EXPECT_EQ(hal.draws[0].target, target);
    EXPECT_TRUE(hal.draws[0].blend.enabled);
    EXPECT_EQ(hal.draws[0].indices, indices);
    EXPECT_EQ(hal.draws[1].target, nullptr);
    EXPECT_FALSE(hal.draws[1].blend.enabled);
    EXPECT_EQ(hal.draws[1].primitive, mirel2d::hal::PrimitiveType::kTriangleStrip);
}

TEST(MirelRendererFactoriesTest, TheFactoriesMakeWhatWasInstalledAndNothingWithout) {
    EXPECT_EQ(mirel2d::createRenderer(), nullptr);
    EXPECT_EQ(mirel2d::createHalRenderer(), nullptr);
    mirel2d::setRendererFactory([] { return std::make_unique<RecordingRenderer>(); });
    mirel2d::setHalRendererFactory([] { return std::make_unique<RecordingHalRenderer>(); });
    {
        // The inner block ends the life of the device before the next check, which expects
        // getRenderer() to give null again once its owner is gone.
        const std::unique_ptr<mirel2d::IRenderer> renderer = mirel2d::createRenderer();
        EXPECT_NE(dynamic_cast<RecordingRenderer*>(renderer.get()), nullptr);
        const std::unique_ptr<mirel2d::hal::Renderer> hal = mirel2d::createHalRenderer();
        EXPECT_EQ(mirel2d::hal::getRenderer(), hal.get());
    }
    EXPECT_EQ(mirel2d::hal::getRenderer(), nullptr);
    // The factories outlast the test unless they are taken out, and the null checks at its start
    // would fail if it ran again in the same process.
    mirel2d::setRendererFactory(nullptr);
    mirel2d::setHalRendererFactory(nullptr);
    EXPECT_EQ(mirel2d::createRenderer(), nullptr);
}

}  // namespace
