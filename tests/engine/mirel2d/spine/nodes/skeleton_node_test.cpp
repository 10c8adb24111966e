#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/triangles_command.h"
#include "engine/mirel2d/spine/nodes/skeleton_animation.h"
#include "engine/mirel2d/spine/nodes/skeleton_batch.h"
#include "engine/mirel2d/spine/skeleton.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_hal.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace spine {
namespace {

using mirel2d::BlendFunc;
using mirel2d::Color4B;
using mirel2d::TrianglesCommand;
using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;
using zubo::testing::RecordingBufferSlots;
using zubo::testing::RecordingDeviceBuffer;
using zubo::testing::RecordingHalRenderer;
using zubo::testing::RecordingRenderer;
using zubo::testing::UiWindow;

std::string Fixture(const char* name) { return std::string(ZUBO_SKELETON_FIXTURES) + name; }

// tint.json: the slot "plain" (normal, alpha 0.5) on the root and "glow" (additive) on the arm, both
// the atlas's 16 x 16 region "head".
class SkeletonNodeTest : public ::testing::Test {
protected:
    SkeletonNodeTest() {
        renderer.attachView();
        window.stage.director->setRenderer(&renderer);
    }
    ~SkeletonNodeTest() override {
        window.stage.director->setRenderer(nullptr);
        SkeletonBatch::destroyInstance();
    }

    SkeletonAnimation* tint() {
        SkeletonAnimation* node = SkeletonAnimation::createWithFile(Fixture("tint.json"), Fixture("rig.atlas"));
        EXPECT_NE(node, nullptr);
        return node;
    }

    // The triangles commands a draw of the node queues, in order.
    std::vector<const TrianglesCommand*> frame(SkeletonRenderer* node) {
        renderer.drawn.clear();
        scope.hal.draws.clear();
        SkeletonBatch::getInstance()->reset();
        node->draw(&renderer, mirel2d::Mat4(), 0);
        renderer.render();
        std::vector<const TrianglesCommand*> commands;
        for (const mirel2d::RenderCommand* command : renderer.drawn) {
            if (command->getType() == mirel2d::RenderCommand::Type::TRIANGLES_COMMAND) {
                commands.push_back(static_cast<const TrianglesCommand*>(command));
            }
        }
        return commands;
    }

    static Color4B colourOf(const TrianglesCommand* command) { return command->getTriangles().verts[0].colors; }

    UiWindow window;
    DrawingScope scope;
    RecordingRenderer renderer;
};

// Colours and blends with premultiplied alpha off (the default) and on, and the optimised mode's
// additive slot: the normal blend function and texture coordinates raised by one.
TEST_F(SkeletonNodeTest, ColoursAndBlends) {
    SkeletonAnimation* node = tint();
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->isOpacityModifyRGB());
    EXPECT_EQ(node->getBlendFunc(), (BlendFunc{2, 6}));
    EXPECT_EQ(node->getGLProgramState(),
              mirel2d::GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor_noMVP"));
    std::vector<const TrianglesCommand*> commands = frame(node);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(colourOf(commands[0]), Color4B(255, 255, 255, 127));
    EXPECT_EQ(commands[0]->getBlendType(), (BlendFunc{5, 6}));
    EXPECT_EQ(colourOf(commands[1]), Color4B(255, 255, 255, 255));
    EXPECT_EQ(commands[1]->getBlendType(), (BlendFunc{5, 2}));
    const float glowU = commands[1]->getTriangles().verts[0].texCoords.u;
    EXPECT_EQ(commands[0]->getTriangles().indexCount, 6u);
    EXPECT_EQ(commands[0]->getGLProgramState(), node->getGLProgramState());

    node->setOpacityModifyRGB(true);
    commands = frame(node);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(colourOf(commands[0]), Color4B(127, 127, 127, 127));
    EXPECT_EQ(commands[0]->getBlendType(), (BlendFunc{2, 6}));
    EXPECT_EQ(commands[1]->getBlendType(), (BlendFunc{2, 2}));

    node->setOpacityModifyRGB(false);
    node->setBlendModeOptimized(true);
    commands = frame(node);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1]->getBlendType(), (BlendFunc{5, 6}));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(commands[1]->getTriangles().verts[i].texCoords.u,
                        commands[0]->getTriangles().verts[i].texCoords.u + 1.0f);
        EXPECT_FLOAT_EQ(commands[1]->getTriangles().verts[i].texCoords.v,
                        commands[0]->getTriangles().verts[i].texCoords.v + 1.0f);
    }
    EXPECT_FLOAT_EQ(commands[1]->getTriangles().verts[0].texCoords.u, glowU + 1.0f);
    // Same texture, state and blend: one material for both.
    EXPECT_EQ(commands[0]->getMaterialID(), commands[1]->getMaterialID());

    // The node's colour and opacity multiply the slot's.
    node->setBlendModeOptimized(false);
    node->setColor(mirel2d::Color3B(255, 0, 255));
    node->setOpacity(127);
    commands = frame(node);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(colourOf(commands[1]), Color4B(255, 0, 255, 127));
}

// Multiply and screen slots take their fixed factors whatever the alpha mode; an attachment of
// alpha 0, one that is not drawn (a bounding box) and a mesh without points queue nothing.
TEST_F(SkeletonNodeTest, MultiplyAndScreenBlends) {
    SkeletonRenderer* node = SkeletonRenderer::createWithFile(Fixture("blends.json"), Fixture("rig.atlas"));
    ASSERT_NE(node, nullptr);
    for (bool premultiplied : {false, true}) {
        node->setOpacityModifyRGB(premultiplied);
        const std::vector<const TrianglesCommand*> commands = frame(node);
        ASSERT_EQ(commands.size(), 2u);
        EXPECT_EQ(commands[0]->getBlendType(), (BlendFunc{9, 6}));
        EXPECT_EQ(commands[1]->getBlendType(), (BlendFunc{2, 4}));
    }
}

// Opacity 0 queues nothing, debug shapes neither; so does a skeleton colour of alpha 0.
TEST_F(SkeletonNodeTest, NothingAtOpacityZero) {
    SkeletonAnimation* node = tint();
    ASSERT_NE(node, nullptr);
    node->setDebugBonesEnabled(true);
    node->setDebugSlotsEnabled(true);
    node->setOpacity(0);
    EXPECT_TRUE(frame(node).empty());
    EXPECT_TRUE(renderer.drawn.empty());
    EXPECT_TRUE(scope.hal.draws.empty());
    node->setOpacity(255);
    node->getSkeleton()->color.a = 0.0f;
    EXPECT_TRUE(frame(node).empty());
    EXPECT_TRUE(scope.hal.draws.empty());
}

// The first draw of an animation node runs the update of time 0: the root turned a quarter by
// the animation set, not the setup pose.
TEST_F(SkeletonNodeTest, FirstDrawShowsTimeZero) {
    SkeletonAnimation* node = tint();
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->setAnimation(0, "spin", true), nullptr);
    std::vector<const TrianglesCommand*> commands = frame(node);
    ASSERT_EQ(commands.size(), 2u);
    const mirel2d::Vec3& corner = commands[0]->getTriangles().verts[0].vertices;
    // (-8, -8) turned a quarter counter-clockwise.
    EXPECT_NEAR(corner.x, 8.0f, 1e-4f);
    EXPECT_NEAR(corner.y, -8.0f, 1e-4f);
}

// A missing animation logs its line and changes no track; the other tracks keep playing. Track
// indices past the state's bound are refused.
TEST_F(SkeletonNodeTest, MissingAnimationsAndTrackBounds) {
    SkeletonAnimation* node = tint();
    ASSERT_NE(node, nullptr);
    CapturedMirelLog log;
    TrackEntry* spin = node->setAnimation(1, "spin", true);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(node->setAnimation(0, "nope", false), nullptr);
    EXPECT_EQ(node->addAnimation(1, "nope", false), nullptr);
    EXPECT_EQ(log.Count("Spine: Animation not found: nope"), 2u);
    EXPECT_EQ(node->getState()->getCurrent(1), spin);
    EXPECT_EQ(node->getState()->getCurrent(0), nullptr);
    node->update(0.5f);
    EXPECT_FLOAT_EQ(spin->trackTime, 0.5f);
    EXPECT_EQ(node->setAnimation(1 << 30, "spin", true), nullptr);
    node->clearTrack(1 << 30);
    EXPECT_EQ(node->getState()->getTrackCount(), 2u);
    // The node-wide listeners hear the state's events; only these three can be set.
    std::vector<std::string> heard;
    node->setStartListener([&](TrackEntry* e) { heard.push_back("start " + e->animation->getName()); });
    node->setEndListener([&](TrackEntry* e) { heard.push_back("end " + e->animation->getName()); });
    node->setCompleteListener([&](TrackEntry*) { heard.push_back("complete"); });
    node->clearTrack(1);
    node->setAnimation(0, "spin", false);
    EXPECT_EQ(heard, (std::vector<std::string>{"end spin", "start spin"}));
    node->clearTracks();
    EXPECT_EQ(heard.back(), "end spin");
}

// A skeleton without region or mesh attachments has an empty box at the node's position; the
// tint skeleton's box covers its two regions, times the node's scale.
TEST_F(SkeletonNodeTest, BoundingBoxes) {
    SkeletonRenderer* empty = SkeletonRenderer::createWithFile(Fixture("empty.json"), Fixture("rig.atlas"));
    ASSERT_NE(empty, nullptr);
    empty->setPosition(30, 40);
    EXPECT_EQ(empty->getBoundingBox(), mirel2d::Rect(30, 40, 0, 0));
    EXPECT_TRUE(frame(empty).empty());
    SkeletonRenderer* node = SkeletonRenderer::createWithFile(Fixture("tint.json"), Fixture("rig.atlas"));
    ASSERT_NE(node, nullptr);
    node->setPosition(100, 50);
    node->setScale(2.0f);
    const mirel2d::Rect box = node->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 100.0f - 16.0f);
    EXPECT_FLOAT_EQ(box.origin.y, 50.0f - 16.0f);
    EXPECT_FLOAT_EQ(box.size.width, 2.0f * (26.0f + 8.0f));
    EXPECT_FLOAT_EQ(box.size.height, 32.0f);
}

// Debug shapes: each region outlined in blue, each bone a red line of its length, bone origins
// as points (blue the first, green the rest), drawn by a draw node through the device layer.
TEST_F(SkeletonNodeTest, DebugShapesAreDrawNodeRecords) {
    SkeletonRenderer* node = SkeletonRenderer::createWithFile(Fixture("tint.json"), Fixture("rig.atlas"));
    ASSERT_NE(node, nullptr);
    node->setDebugSlotsEnabled(true);
    node->setDebugBonesEnabled(true);
    const size_t stackDepth =
        window.stage.director->getMatrixStackSize(mirel2d::Director::MATRIX_STACK_TYPE::MODELVIEW);
    frame(node);
    EXPECT_EQ(window.stage.director->getMatrixStackSize(mirel2d::Director::MATRIX_STACK_TYPE::MODELVIEW), stackDepth);
    std::vector<mirel2d::V2F_C4B_T2F> lines;
    std::vector<mirel2d::V2F_C4B_T2F> points;
    for (const RecordingHalRenderer::Draw& draw : scope.hal.draws) {
        const auto* slots = static_cast<const RecordingBufferSlots*>(draw.slots.get());
        const auto& bytes =
            static_cast<const RecordingDeviceBuffer<mirel2d::hal::VertexBuffer>*>(slots->buffers.at(0).get())->bytes;
        const bool isPoints = draw.primitive == mirel2d::hal::PrimitiveType::kPoints;
        std::vector<mirel2d::V2F_C4B_T2F> records(static_cast<size_t>(draw.count) * (isPoints ? 1 : 2));
        ASSERT_GE(bytes.size(), records.size() * sizeof(mirel2d::V2F_C4B_T2F));
        std::memcpy(records.data(), bytes.data(), records.size() * sizeof(mirel2d::V2F_C4B_T2F));
        (isPoints ? points : lines) = records;
    }
    // Two outlines of four segments, then two bone lines.
    ASSERT_EQ(lines.size(), 2u * 8u + 2u * 2u);
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(lines[i].colors, Color4B(0, 0, 255, 255)) << i;
    }
    EXPECT_EQ(lines[16].colors, Color4B(255, 0, 0, 255));
    EXPECT_FLOAT_EQ(lines[16].vertices.x, 0.0f);
    EXPECT_FLOAT_EQ(lines[17].vertices.x, 0.0f) << "the root has no length";
    EXPECT_FLOAT_EQ(lines[18].vertices.x, 10.0f);
    EXPECT_FLOAT_EQ(lines[19].vertices.x, 30.0f);
    EXPECT_FLOAT_EQ(lines[0].vertices.x, -8.0f);
    EXPECT_FLOAT_EQ(lines[0].vertices.y, -8.0f);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].colors, Color4B(0, 0, 255, 255));
    EXPECT_EQ(points[1].colors, Color4B(0, 255, 0, 255));
    EXPECT_FLOAT_EQ(points[1].vertices.x, 10.0f);
}

// Files that cannot be read or parsed give no node, with a line; the binary form makes one.
TEST_F(SkeletonNodeTest, CreationFailures) {
    CapturedMirelLog log;
    EXPECT_EQ(SkeletonAnimation::createWithFile(Fixture("missing.json"), Fixture("rig.atlas")), nullptr);
    EXPECT_TRUE(log.Contains("cannot read the skeleton file"));
    EXPECT_EQ(SkeletonAnimation::createWithFile(Fixture("tint.json"), Fixture("missing.atlas")), nullptr);
    EXPECT_TRUE(log.Contains("cannot read the atlas"));
    EXPECT_EQ(SkeletonRenderer::createWithFile(Fixture("broken.json"), Fixture("rig.atlas")), nullptr);
    EXPECT_TRUE(log.Contains("is not in the file"));
    EXPECT_EQ(SkeletonRenderer::createWithFileData(nullptr, "x"), nullptr);
    EXPECT_EQ(SkeletonAnimation::createWithBinaryFile(Fixture("rig.json"), Fixture("rig.atlas")), nullptr);
    SkeletonAnimation* binary = SkeletonAnimation::createWithBinaryFile(Fixture("rig.skel"), Fixture("rig.atlas"));
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(binary->getSkeleton()->getData().bones.size(), 10u);
    SkeletonRenderer* named =
        SkeletonRenderer::createWithFileData(Fixture("rig.json").c_str(), Fixture("rig.atlas").c_str());
    ASSERT_NE(named, nullptr);
    EXPECT_FALSE(named->setSkin("missing"));
    EXPECT_TRUE(named->setSkin("other"));
    EXPECT_TRUE(named->setSkin(""));
    EXPECT_EQ(named->containsPoint("torso", 0, 0), 0);
}

// Clipping in the draw: the region under the clip is queued cut to the square over its right half
// (area 8 x 16, texture coordinates of where the cut points lie), the slot after the clip's end
// whole; the bounded variant's flags agree.
TEST_F(SkeletonNodeTest, ClippedSlotsAreQueuedCut) {
    SkeletonRenderer* node = SkeletonRenderer::createWithFile(Fixture("clipped.json"), Fixture("rig.atlas"));
    ASSERT_NE(node, nullptr);
    for (int flags : {0, 1, 2, 4, 8, 15}) {
        SCOPED_TRACE(flags);
        node->setOptFlags(flags);
        EXPECT_EQ(node->getOptFlags(), flags);
        const std::vector<const TrianglesCommand*> commands = frame(node);
        ASSERT_EQ(commands.size(), 2u);
        const TrianglesCommand::Triangles& cut = commands[0]->getTriangles();
        float area = 0.0f;
        for (size_t t = 0; t + 2 < cut.indexCount; t += 3) {
            const mirel2d::Vec3& a = cut.verts[cut.indices[t]].vertices;
            const mirel2d::Vec3& b = cut.verts[cut.indices[t + 1]].vertices;
            const mirel2d::Vec3& c = cut.verts[cut.indices[t + 2]].vertices;
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0f;
        }
        EXPECT_NEAR(area, 128.0f, 1e-3f);
        for (size_t v = 0; v < cut.vertCount; ++v) {
            EXPECT_GE(cut.verts[v].vertices.x, -1e-4f);
            // The region "head" spans u 0 to 0.25 over x -8 to 8.
            EXPECT_NEAR(cut.verts[v].texCoords.u, (cut.verts[v].vertices.x + 8.0f) / 64.0f, 1e-5f);
            EXPECT_EQ(cut.verts[v].colors, Color4B(255, 255, 255, 255));
        }
        EXPECT_EQ(commands[1]->getTriangles().vertCount, 4u);
        EXPECT_EQ(commands[1]->getTriangles().indexCount, 6u);
    }
}

}  // namespace
}  // namespace spine
