/*
 * Draws shapes with a DrawNode and reads back, from recorded draw calls, the vertex records that
 * were handed to the device. The fixture gives the director a recording renderer; frame() passes
 * the node's commands to it and renders them, and the calls land in scope.hal.draws, where
 * bytesOf() and recordsOf() turn a call's buffer back into records. A test therefore goes shape,
 * frame, read, and each frame drops the calls of the one before. Shapes add up in a node until it
 * is cleared.
 */
#include "engine/mirel2d/mirel/nodes/draw_node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace mirel2d {
namespace {

#include "draw_node_expectations.inc"

using zubo::testing::DrawingScope;
using zubo::testing::RecordingBufferSlots;
using zubo::testing::RecordingDeviceBuffer;
using zubo::testing::RecordingHalRenderer;
using zubo::testing::RecordingRenderer;
using zubo::testing::UiWindow;

const Color4F kColor(1.0f, 0.5f, 0.25f, 0.75f);
const Color4F kBorder(0.2f, 0.4f, 0.6f, 1.0f);
const Vec2 kSquare[4] = {Vec2(10, 10), Vec2(60, 10), Vec2(60, 40), Vec2(10, 40)};

// Members are destroyed bottom up, so the renderer goes before the window that holds the director.
// The destructor body runs earlier still and takes the renderer's pointer back in time.
class MirelDrawNodeTest : public ::testing::Test {
protected:
    MirelDrawNodeTest() {
        renderer.attachView();
        window.stage.director->setRenderer(&renderer);
    }
    ~MirelDrawNodeTest() override { window.stage.director->setRenderer(nullptr); }

    // The device buffer the draw read from.
    static const std::vector<uint8_t>& bytesOf(const RecordingHalRenderer::Draw& draw) {
        // The slots come without their type, so both casts hold only for draws made through the
        // recording backend. The result refers to the buffer's own storage, so its address tells
        // whether two draws read the same buffer.
        const auto* slots = static_cast<const RecordingBufferSlots*>(draw.slots.get());
        return static_cast<const RecordingDeviceBuffer<hal::VertexBuffer>*>(slots->buffers.at(0).get())->bytes;
    }

    static std::vector<V2F_C4B_T2F> recordsOf(const RecordingHalRenderer::Draw& draw, size_t count) {
        const std::vector<uint8_t>& bytes = bytesOf(draw);
        std::vector<V2F_C4B_T2F> records(count);
        EXPECT_GE(bytes.size(), count * sizeof(V2F_C4B_T2F));
        // Copies no more than the buffer holds: a short buffer fails the check above but is not
        // read past its end.
        std::memcpy(records.data(), bytes.data(), std::min(bytes.size(), count * sizeof(V2F_C4B_T2F)));
        return records;
    }

    void frame(DrawNode* node) {
        // Without this, the sizes and indices the tests use on draws would include earlier frames.
        scope.hal.draws.clear();
        // The node hands its commands to the renderer here and render() carries them out, so both
        // calls must come before draws is read.
        node->draw(&renderer, Mat4(), 0);
        renderer.render();
    }

    UiWindow window;
    DrawingScope scope;
    RecordingRenderer renderer;
};

// Every call's records against numpy's, drawn with the primitive and count of its buffer.
TEST_F(MirelDrawNodeTest, RecordsEqualNumpy) {
    // The count is in records, while a recorded draw counts primitives; perPrimitive converts
    // between them, as in 30 records / 3 = 10 triangles.
    struct Case {
        const char* name;
        std::function<void(DrawNode*)> call;
        const DrawRecord* expected;
        size_t count;
        hal::PrimitiveType primitive;
        int32_t perPrimitive;
    };
    const Vec2 square[4] = {kSquare[0], kSquare[1], kSquare[2], kSquare[3]};
    const Case cases[] = {
        {"dot", [](DrawNode* n) { n->drawDot(Vec2(10, 20), 5, kColor); }, kDotRecords, std::size(kDotRecords),
         hal::PrimitiveType::kTriangles, 3},
        {"segment", [](DrawNode* n) { n->drawSegment(Vec2(3, 4), Vec2(33, 44), 3, kColor); }, kSegmentRecords,
         std::size(kSegmentRecords), hal::PrimitiveType::kTriangles, 3},
        {"bordered polygon", [&](DrawNode* n) { n->drawPolygon(square, 4, kColor, 2, kBorder); },
         kBorderedPolygonRecords, std::size(kBorderedPolygonRecords), hal::PrimitiveType::kTriangles, 3},
        {"transparent border",
         [&](DrawNode* n) { n->drawPolygon(square, 4, kColor, 2, Color4F(0.2f, 0.4f, 0.6f, 0.0f)); },
         kFilledPolygonRecords, std::size(kFilledPolygonRecords), hal::PrimitiveType::kTriangles, 3},
        {"circle", [](DrawNode* n) { n->drawCircle(Vec2(50, 60), 10, 0.3f, 10, true, 1.5f, 0.5f, kColor); },
         kCircleRecords, std::size(kCircleRecords), hal::PrimitiveType::kLines, 2},
        {"quadratic", [](DrawNode* n) { n->drawQuadBezier(Vec2(0, 0), Vec2(20, 40), Vec2(50, 5), 7, kColor); },
         kQuadBezierRecords, std::size(kQuadBezierRecords), hal::PrimitiveType::kLines, 2},
        {"cubic",
         [](DrawNode* n) { n->drawCubicBezier(Vec2(0, 0), Vec2(10, 30), Vec2(40, -20), Vec2(60, 10), 5, kColor); },
         kCubicBezierRecords, std::size(kCubicBezierRecords), hal::PrimitiveType::kLines, 2},
    };
    // Four corners are filled by 4 - 2 = 2 triangles, 6 records. A border adds two triangles for
    // each of the 4 edges, 8 * 3 = 24 records, which makes 30. With alpha 0 the border adds
    // nothing, although its width is 2. Fixing the sizes here matters because the loop takes its
    // length from the tables and would accept a shortened one.
    EXPECT_EQ(std::size(kBorderedPolygonRecords), 30u);
    EXPECT_EQ(std::size(kFilledPolygonRecords), 6u);
    // 24 records are 12 lines, two more than the circle's 10 segments.
    EXPECT_EQ(std::size(kCircleRecords), 24u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own node, since shapes add up in a node and the comparison starts at
        // record 0.
        DrawNode* node = DrawNode::create();
        ASSERT_NE(node, nullptr);
        c.call(node);
        frame(node);
        ASSERT_EQ(scope.hal.draws.size(), 1u);
        const RecordingHalRenderer::Draw& draw = scope.hal.draws[0];
        EXPECT_EQ(draw.primitive, c.primitive);
        EXPECT_EQ(draw.start, 0);
        EXPECT_EQ(draw.count, static_cast<int32_t>(c.count) / c.perPrimitive);
        const std::vector<V2F_C4B_T2F> records = recordsOf(draw, c.count);
        for (size_t i = 0; i < c.count; ++i) {
            const DrawRecord& want = c.expected[i];
            const V2F_C4B_T2F& got = records[i];
            // Positions and texture coordinates get a tolerance for float rounding; colours are
            // whole bytes and must match exactly.
            EXPECT_NEAR(got.vertices.x, want.x, 1e-4f) << i;
            EXPECT_NEAR(got.vertices.y, want.y, 1e-4f) << i;
            EXPECT_EQ(got.colors, Color4B(want.r, want.g, want.b, want.a)) << i;
            EXPECT_NEAR(got.texCoords.u, want.u, 1e-5f) << i;
            EXPECT_NEAR(got.texCoords.v, want.v, 1e-5f) << i;
        }
    }
}

// Triangles, points and lines: codes 3, 0 and 1 in that order, each with its own program, the
// triangles under the node's blend; the triangles upload their whole room, the others what they
// use; one draw call and the vertices counted per buffer.
TEST_F(MirelDrawNodeTest, ThreeCommandsWithTheirCodesAndUploads) {
    DrawNode* node = DrawNode::create();
    EXPECT_EQ(node->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(node->getGLProgramState(),
              GLProgramState::getOrCreateWithGLProgramName("ShaderPositionLengthTextureColor"));
    node->setBlendFunc(BlendFunc::ADDITIVE);
    node->drawTriangle(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), kColor);
    node->drawPoint(Vec2(4, 5), 7, kColor);
    node->drawPoint(Vec2(6, 7), 2, kColor);
    node->drawLine(Vec2(1, 2), Vec2(3, 4), kColor);
    IRenderer* statistics = &renderer;
    // Starts the totals at zero, so the sums checked below come from this one frame.
    statistics->clearDrawStats();
    frame(node);
    ASSERT_EQ(scope.hal.draws.size(), 3u);
    EXPECT_EQ(scope.hal.draws[0].primitive, hal::PrimitiveType::kTriangles);
    EXPECT_EQ(scope.hal.draws[0].count, 1);
    EXPECT_EQ(scope.hal.draws[0].blend.sourceFactor, BlendFunc::ADDITIVE.src);
    EXPECT_EQ(scope.hal.draws[0].blend.destinationFactor, BlendFunc::ADDITIVE.dst);
    // A record is 20 bytes: two floats of position, four colour bytes and two floats of texture
    // coordinates. The device buffers are sized by room and not by use: 512, 64 and 256 records,
    // though 3, 2 and 2 are drawn.
    EXPECT_EQ(bytesOf(scope.hal.draws[0]).size(), 512u * 20u);
    EXPECT_EQ(scope.hal.draws[1].primitive, hal::PrimitiveType::kPoints);
    EXPECT_EQ(scope.hal.draws[1].count, 2);
    EXPECT_EQ(bytesOf(scope.hal.draws[1]).size(), 64u * 20u);
    const std::vector<V2F_C4B_T2F> points = recordsOf(scope.hal.draws[1], 2);
    EXPECT_EQ(points[0].vertices, Vec2(4, 5));
    // A point's size travels in the u coordinate, 7 for the first point and 2 for the second.
    EXPECT_EQ(points[0].texCoords.u, 7.0f);
    EXPECT_EQ(points[1].texCoords.u, 2.0f);
    EXPECT_EQ(scope.hal.draws[2].primitive, hal::PrimitiveType::kLines);
    EXPECT_EQ(scope.hal.draws[2].count, 1);
    EXPECT_EQ(bytesOf(scope.hal.draws[2]).size(), 256u * 20u);
    EXPECT_EQ(statistics->getDrawnBatches(), 3);
    EXPECT_EQ(statistics->getDrawnVertices(), 3 + 2 + 2);
    EXPECT_EQ(scope.hal.programsUsed.size(), 3u);
}

// A new node queues nothing; after clear the next frame draws nothing and the buffers are reused.
TEST_F(MirelDrawNodeTest, NewAndClearedNodesQueueNothing) {
    DrawNode* node = DrawNode::create();
    frame(node);
    EXPECT_TRUE(scope.hal.draws.empty());
    node->drawDot(Vec2(1, 1), 1, kColor);
    frame(node);
    ASSERT_EQ(scope.hal.draws.size(), 1u);
    // Kept for its address alone, which is compared after the second dot is drawn.
    const auto* buffer = &bytesOf(scope.hal.draws[0]);
    node->clear();
    frame(node);
    EXPECT_TRUE(scope.hal.draws.empty());
    node->drawDot(Vec2(2, 2), 1, kColor);
    frame(node);
    ASSERT_EQ(scope.hal.draws.size(), 1u);
    EXPECT_EQ(&bytesOf(scope.hal.draws[0]), buffer);
    // Two triangles again and not four, so clear() also put the write position back to the start.
    // The first record is the new dot's corner, centre (2, 2) minus radius 1 = (1, 1); the old dot
    // would have given (0, 0).
    EXPECT_EQ(scope.hal.draws[0].count, 2);
    EXPECT_EQ(recordsOf(scope.hal.draws[0], 1)[0].vertices, Vec2(1, 1));
}

// 600 records on 512: the room grows by the larger of the two, to 1112, in a new device buffer.
TEST_F(MirelDrawNodeTest, GrowsBy512To1112) {
    DrawNode* node = DrawNode::create();
    std::vector<Vec2> ring;
    for (int i = 0; i < 202; ++i) {
        // The last angle, 201 * 0.031 = 6.231, stays below a full turn of about 6.283, so the ring
        // does not run over its own start.
        const float a = static_cast<float>(i) * 0.031f;
        ring.emplace_back(100 * std::cos(a), 100 * std::sin(a));
    }
    // 202 points are filled by 200 triangles, 600 records, and border width 0 adds no outline. The
    // new room is 512 + max(512, 600) = 1112.
    node->drawPolygon(ring.data(), 202, kColor, 0, kBorder);
    frame(node);
    ASSERT_EQ(scope.hal.draws.size(), 1u);
    EXPECT_EQ(scope.hal.draws[0].count, 200);
    EXPECT_EQ(bytesOf(scope.hal.draws[0]).size(), 1112u * 20u);
    // The last triangle ends at the last point, so this record shows that the data reached the end
    // of the grown buffer.
    EXPECT_EQ(recordsOf(scope.hal.draws[0], 600)[599].vertices, ring[201]);
}

// A quadratic Bezier of one segment is the line from origin to destination.
TEST_F(MirelDrawNodeTest, OneSegmentBezierIsOneLine) {
    DrawNode* node = DrawNode::create();
    // The control point (50, 50) lies far off the line, so it would show in the records if it had
    // any effect.
    node->drawQuadBezier(Vec2(1, 2), Vec2(50, 50), Vec2(7, 8), 1, kColor);
    frame(node);
    ASSERT_EQ(scope.hal.draws.size(), 1u);
    EXPECT_EQ(scope.hal.draws[0].count, 1);
    const std::vector<V2F_C4B_T2F> records = recordsOf(scope.hal.draws[0], 2);
    EXPECT_EQ(records[0].vertices, Vec2(1, 2));
    EXPECT_EQ(records[1].vertices, Vec2(7, 8));
}

// Too few points, no segments and no points append nothing; a 180-degree turn in an outline
// still gives finite records.
TEST_F(MirelDrawNodeTest, DegenerateCallsAppendNothing) {
    // All the calls up to the next frame go to one node, so a single empty frame settles them
    // together: one appended record would give a draw.
    DrawNode* node = DrawNode::create();
    const Vec2 two[2] = {Vec2(0, 0), Vec2(5, 5)};
    node->drawPoly(two, 0, true, kColor);
    node->drawPoly(two, 1, false, kColor);
    // Here the count is valid and only the pointer is null, so checking the count alone would not
    // be enough.
    node->drawPoly(nullptr, 2, true, kColor);
    node->drawPolygon(two, 2, kColor, 0, kBorder);
    node->drawPolygon(two, 1, kColor, 2, kBorder);
    node->drawPolygon(two, -3, kColor, 2, kBorder);
    node->drawSolidPoly(two, 2, kColor);
    node->drawCircle(Vec2(0, 0), 10, 0, 0, true, kColor);
    node->drawSolidCircle(Vec2(0, 0), 10, 0, 2, kColor);
    node->drawQuadBezier(Vec2(0, 0), Vec2(1, 1), Vec2(2, 2), 0, kColor);
    node->drawCubicBezier(Vec2(0, 0), Vec2(1, 1), Vec2(2, 2), Vec2(3, 3), 0, kColor);
    frame(node);
    EXPECT_TRUE(scope.hal.draws.empty());

    // At (10, 0) the outline turns straight back, so the normals of the two edges cancel; a corner
    // offset found by dividing by their sum would not be finite.
    const Vec2 reversal[4] = {Vec2(0, 0), Vec2(10, 0), Vec2(5, 0), Vec2(5, 5)};
    node->drawPolygon(reversal, 4, kColor, 1, kBorder);
    frame(node);
    ASSERT_EQ(scope.hal.draws.size(), 1u);
    // Two fill triangles and 2 * 4 for the border make 10, hence the 30 records read below.
    EXPECT_EQ(scope.hal.draws[0].count, 3 * 4 - 2);
    for (const V2F_C4B_T2F& record : recordsOf(scope.hal.draws[0], 30)) {
        EXPECT_TRUE(std::isfinite(record.vertices.x) && std::isfinite(record.vertices.y));
        EXPECT_TRUE(std::isfinite(record.texCoords.u) && std::isfinite(record.texCoords.v));
    }
}

}  // namespace
}  // namespace mirel2d
