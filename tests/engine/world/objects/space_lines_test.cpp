// Line objects over the draw-item stand-in renderer; numpy computes every guide shape's segments from
// the shapes' definitions (tests/fixtures/world/make_space_line_expectations.py).
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/utils/log_front.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/scene/scene.h"
#include "engine/world/objects/space_lines.h"
#include "engine/world/objects/space_lines_factory.h"
#include "engine/world/objects/space_lines_mgr.h"
#include "engine/world/objects/space_lines_unit.h"
#include "tests/engine/world/drawn_object_stand_ins.h"
#include "tests/engine/world/scene_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::world::testing {
namespace {

#include "space_line_expectations.inc"

// One guide shape: the call that builds it and the segments it must give. Each expected row is a
// start point followed by an end point, x, y, z each.
struct ShapeCase {
    const char* name;
    std::function<void(ISpaceLines&)> init;
    const std::vector<std::array<float, 6>>* expected;
};

// These stand at namespace scope because the shape functions capture nothing and the centre is
// passed by address.
const Vector3 kBoxExtents{1, 2, 3};
const Vector3 kBoxCentre{10, 0, 0};
const Vector3 kCornersCentre{0, 1, 0};

const ShapeCase kShapes[] = {
    {"rect", [](ISpaceLines& l) { l.InitRect(3, 2); }, &kSegments_rect},
    {"circle", [](ISpaceLines& l) { l.InitCircle(2, 8); }, &kSegments_circle},
    {"arc", [](ISpaceLines& l) { l.InitArc(1.5f, 90, 3); }, &kSegments_arc},
    {"cross", [](ISpaceLines& l) { l.InitCross(4); }, &kSegments_cross},
    {"box", [](ISpaceLines& l) { l.InitBox(kBoxExtents, nullptr); }, &kSegments_box},
    {"box_centred", [](ISpaceLines& l) { l.InitBox(kBoxExtents, &kBoxCentre); }, &kSegments_box_centred},
    {"box_corners", [](ISpaceLines& l) { l.InitBoxCorners(kBoxExtents, &kCornersCentre); }, &kSegments_box_corners},
    {"arrow", [](ISpaceLines& l) { l.InitArrow(8); }, &kSegments_arrow},
    {"axes", [](ISpaceLines& l) { l.InitAxes(2, false); }, &kSegments_axes},
    {"axes_simple", [](ISpaceLines& l) { l.InitAxes(2, true); }, &kSegments_axes_simple},
    {"axis_arrows", [](ISpaceLines& l) { l.InitAxisArrows(3); }, &kSegments_axis_arrows},
    {"grid_xy", [](ISpaceLines& l) { l.InitGridXY(1, 1, 2, 2); }, &kSegments_grid_xy},
    {"grid_xz", [](ISpaceLines& l) { l.InitGridXZ(0.5f, 2, 3, 1); }, &kSegments_grid_xz},
    {"sphere", [](ISpaceLines& l) { l.InitSphere(); }, &kSegments_sphere},
};

// The unit is started once the renderer exists and shut down before the renderer goes. In between,
// every line object has to be released, which is why Make() records them.
class SpaceLinesTest : public ::testing::Test {
protected:
    SpaceLinesTest() { SpaceLinesUnit::Instance().Start(); }
    ~SpaceLinesTest() override {
        for (SpaceLines* lines : made)
            lines->Release();
        SpaceLinesUnit::Instance().Shutdown();
    }
    // The returned object stays owned by the fixture, so a test must not release it itself. The
    // null stands for no starting colour.
    SpaceLines* Make(uint8_t kind, bool perVertexColor = false) {
        made.push_back(SpaceLinesFactory::Instance().Create(kind, perVertexColor, nullptr));
        return made.back();
    }

    DrawItemRenderer renderer;
    std::vector<SpaceLines*> made;
};

class SpaceLineShapesTest : public SpaceLinesTest, public ::testing::WithParamInterface<ShapeCase> {};

// Goes through GetSegment(), so the same comparison serves shapes with and without an index
// buffer.
TEST_P(SpaceLineShapesTest, SegmentsEqualNumpys) {
    SpaceLines* lines = Make(ISpaceLines::kNone);
    GetParam().init(*lines);
    const auto& expected = *GetParam().expected;
    // This has to stop the test on a mismatch, since the loop below uses the expected count to
    // index the object's segments.
    ASSERT_EQ(lines->GetSegmentCount(), expected.size());
    for (uint32_t i = 0; i < expected.size(); ++i) {
        // The points start far outside every expected shape, so a segment that GetSegment() does
        // not fill cannot pass by chance.
        Vector3 a{-99, -99, -99}, b{-99, -99, -99};
        lines->GetSegment(i, &a, &b);
        const float got[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
        for (int c = 0; c < 6; ++c)
            EXPECT_NEAR(got[c], expected[i][c], 1e-5f) << "segment " << i << " value " << c;
    }
}

// The shape's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Shapes, SpaceLineShapesTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST_F(SpaceLinesTest, ShapesPlaceTheirLandmarks) {
    SpaceLines* box = Make(ISpaceLines::kNone);
    box->InitBox(kBoxExtents, nullptr);
    Vector3 corner;
    // Vertex 6 has all three extents negated, which shows that the extents are half sizes: the box
    // reaches from -1 to 1 in x and is 2 wide. The colour pointer may be null when only the
    // position is wanted.
    box->GetVertex(6, &corner, nullptr);
    EXPECT_EQ(corner, (Vector3{-1, -2, -3}));
    SpaceLines* arrow = Make(ISpaceLines::kNone);
    arrow->InitArrow(8);
    Vector3 tip, head;
    // For a length of 8 the tip lies at x = 8, and the next vertex, where the head begins, is 1
    // back from it and 0.2 to the side.
    arrow->GetVertex(2, &tip, nullptr);
    arrow->GetVertex(3, &head, nullptr);
    EXPECT_EQ(tip, (Vector3{8, 0, 0}));
    EXPECT_FLOAT_EQ(head.x, 7.0f);
    EXPECT_FLOAT_EQ(head.y, 0.2f);
    SpaceLines* sphere = Make(ISpaceLines::kNone);
    sphere->InitSphere();
    ASSERT_EQ(sphere->GetSegmentCount(), 384u);
    for (uint32_t i = 0; i < sphere->GetVertexCount(); ++i) {
        Vector3 point;
        sphere->GetVertex(i, &point, nullptr);
        EXPECT_NEAR(point.Length(), 1.0f, 1e-6f);
    }
    // The circle closes on its first vertex.
    SpaceLines* circle = Make(ISpaceLines::kNone);
    circle->InitCircle(2, 16);
    Vector3 first, last;
    circle->GetVertex(0, &first, nullptr);
    // Sixteen segments take 17 vertices in a strip, so index 16 is the closing one. It is compared
    // with a tolerance because its angle is a full turn and not exactly 0.
    circle->GetVertex(16, &last, nullptr);
    EXPECT_NEAR((first - last).Length(), 0.0f, 1e-5f);
}

TEST_F(SpaceLinesTest, ASecondSphereIsRefusedAndTheFirstKept) {
    zubo::testing::EngineWideLog log;
    SpaceLines* sphere = Make(ISpaceLines::kNone);
    sphere->InitSphere();
    // The bytes are copied before the second call, since the object's own buffer is what that call
    // might overwrite. Without per-vertex colour a vertex is three floats, 12 bytes, so 768 of
    // them make 9216 bytes.
    std::vector<uint8_t> first(static_cast<const uint8_t*>(sphere->GetVertexData()),
                               static_cast<const uint8_t*>(sphere->GetVertexData()) + 768 * 12);
    sphere->InitSphere();
    EXPECT_TRUE(log.Contains("SpaceLines::InitSphere() failed: Do not init again!"));
    EXPECT_EQ(sphere->GetVertexCount(), 768u);
    EXPECT_EQ(std::memcmp(first.data(), sphere->GetVertexData(), first.size()), 0);
}

TEST_F(SpaceLinesTest, ColoursFollowThePerVertexSwitch) {
    // The simple axes switch per-vertex colour on before they make their buffers.
    SpaceLines* axes = Make(ISpaceLines::kNone);
    axes->InitAxes(1, true);
    uint32_t color = 0;
    // The object was made without per-vertex colour, yet vertex 3 has a colour of its own.
    EXPECT_EQ(*axes->GetVertexColor(&color, 3), 0xFF00B000u);
    // Axis arrows in one colour keep the object's colour everywhere.
    SpaceLines* arrows = Make(ISpaceLines::kNone);
    arrows->InitAxisArrows(1);
    arrows->SetColor(0xFF123456);
    EXPECT_EQ(*arrows->GetVertexColor(&color, 9), 0xFF123456u);
    SpaceLines* colored = Make(ISpaceLines::kList, true);
    colored->Create(2, 0);
    // SetColor() reaches every vertex, so a single vertex must be coloured after it. In the other
    // order its colour would be lost.
    colored->SetColor(0xFF00FF00);
    colored->SetVertexColor(1, 0x80FF0000);
    EXPECT_EQ(*colored->GetVertexColor(&color, 0), 0xFF00FF00u);
    EXPECT_EQ(*colored->GetVertexColor(&color, 1), 0x80FF0000u);
    // Two segments make four vertices, 0 to 3, so index 4 is the first one past the end. The 7
    // marks the variable to show that it is left alone.
    color = 7;
    colored->GetVertex(4, nullptr, &color);
    EXPECT_EQ(color, 7u) << "past the count nothing is written";
}

TEST_F(SpaceLinesTest, SegmentCountsAndTransformsAreClamped) {
    SpaceLines* strip = Make(ISpaceLines::kStrip);
    strip->Create(0, 5);
    // A strip has one segment fewer than vertices, here 5 - 1. That is also the limit for
    // SetSegmentCount(), which may lower the count down to 0 but not raise it above what the
    // vertices allow.
    EXPECT_EQ(strip->GetSegmentCount(), 4u);
    strip->SetSegmentCount(10);
    EXPECT_EQ(strip->GetSegmentCount(), 4u);
    strip->SetSegmentCount(0);
    EXPECT_EQ(strip->GetSegmentCount(), 0u);

    const Matrix shift = Matrix::MakeTranslation(1, 0, 0);
    struct TransformCase {
        int32_t first;
        int32_t count;
        std::vector<float> xs;
    };
    // The first two numbers count segments, not vertices, and segment n of a list owns the
    // vertices 2n and 2n + 1. Starting at segment 1 therefore leaves vertices 0 and 1 in place.
    // All positions start at 0, so a 1 marks a vertex that was moved exactly once.
    const TransformCase cases[] = {{7, 1, {1, 1, 0, 0, 0, 0}},   // past the end: from segment 0
                                   {1, -1, {0, 0, 1, 1, 1, 1}},  // negative: to the end
                                   {2, 5, {0, 0, 0, 0, 1, 1}}};  // too many: to the end
    for (const TransformCase& c : cases) {
        SpaceLines* list = Make(ISpaceLines::kList);
        list->Create(3, 0);
        list->Transform(shift, c.first, c.count);
        for (uint32_t v = 0; v < 6; ++v) {
            Vector3 p;
            list->GetVertex(v, &p, nullptr);
            EXPECT_EQ(p.x, c.xs[v]) << c.first << " " << c.count << " vertex " << v;
        }
    }
    // A vertex two index pairs name moves once.
    SpaceLines* box = Make(ISpaceLines::kNone);
    box->InitBox(kBoxExtents, nullptr);
    box->Transform(shift, 0, -1);
    Vector3 corner;
    // Corner 0 starts at x = 1. Moving it once for each edge that names it would carry it beyond
    // the expected 2.
    box->GetVertex(0, &corner, nullptr);
    EXPECT_EQ(corner, (Vector3{2, 2, 3}));
}

TEST_F(SpaceLinesTest, UnusableCountsMakeNothingAndMadeArraysStartZeroed) {
    struct CountCase {
        const char* what;
        uint8_t kind;
        std::function<void(ISpaceLines&)> make;
    };
    // The limits apply to the product as well as to the arguments: 600000 list segments need
    // 1200000 vertices, and INT32_MAX segments would overflow once doubled into indices. With
    // 16-bit indices only 65536 vertices can be named, so 70000 are refused. The last two rows
    // show that the shape functions pass through the same checks.
    const CountCase cases[] = {
        {"both zero", ISpaceLines::kList, [](ISpaceLines& l) { l.Create(0, 0); }},
        {"negative segments", ISpaceLines::kList, [](ISpaceLines& l) { l.Create(-4, 0); }},
        {"negative vertices", ISpaceLines::kStrip, [](ISpaceLines& l) { l.Create(0, -9); }},
        {"over a million vertices", ISpaceLines::kList, [](ISpaceLines& l) { l.Create(600000, 0); }},
        {"indexed without vertices", ISpaceLines::kIndexed, [](ISpaceLines& l) { l.Create(4, 0); }},
        {"indexed past 16-bit indices", ISpaceLines::kIndexed, [](ISpaceLines& l) { l.Create(1, 70000); }},
        {"indexed huge segments", ISpaceLines::kIndexed, [](ISpaceLines& l) { l.Create(INT32_MAX, 8); }},
        {"kind none", ISpaceLines::kNone, [](ISpaceLines& l) { l.Create(3, 6); }},
        {"huge arc", ISpaceLines::kNone, [](ISpaceLines& l) { l.InitArc(1, 360, INT32_MAX); }},
        {"huge grid", ISpaceLines::kNone, [](ISpaceLines& l) { l.InitGridXY(1, 1, INT32_MAX, INT32_MAX); }},
    };
    for (const CountCase& c : cases) {
        SpaceLines* lines = Make(c.kind);
        c.make(*lines);
        EXPECT_EQ(lines->GetVertexCount(), 0u) << c.what;
        // A refused request leaves no buffer at all, so callers can test the data pointer and need
        // not look at the count.
        EXPECT_EQ(lines->GetVertexData(), nullptr) << c.what;
    }
    SpaceLines* list = Make(ISpaceLines::kList, true);
    list->Create(3, 0);
    ASSERT_EQ(list->GetVertexCount(), 6u);
    // With per-vertex colour a vertex takes four floats' worth of space: three for the position
    // and one for the 32-bit colour. The loop therefore steps by 4 and leaves the colour out.
    std::vector<float> positions(6 * 4);
    std::memcpy(positions.data(), list->GetVertexData(), positions.size() * sizeof(float));
    for (uint32_t v = 0; v < 6; ++v)
        EXPECT_EQ((Vector3{positions[4 * v], positions[4 * v + 1], positions[4 * v + 2]}), Vector3{});
}

// Switching back must restore the first queue, so the choice follows the flag each time and does
// not stick after the first change.
TEST_F(SpaceLinesTest, OnTopLinesTakeTheOverlayQueue) {
    SpaceLines* lines = Make(ISpaceLines::kList);
    ASSERT_NE(lines->GetRenderContext(), nullptr);
    EXPECT_EQ(lines->GetRenderContext()->GetQueueId(), 0x30);
    lines->SetAlwaysOnTop(true);
    EXPECT_EQ(lines->GetRenderContext()->GetQueueId(), 0x80);
    lines->SetAlwaysOnTop(false);
    EXPECT_EQ(lines->GetRenderContext()->GetQueueId(), 0x30);
}

TEST_F(SpaceLinesTest, TheSceneMakesNamesAndCountsItsLines) {
    // Lines made through the scene belong to it, so they are not added to the fixture's list. The
    // local scene is destroyed at the end of the test, before the fixture shuts the unit down.
    auto scene = std::make_unique<Scene>(1, 2, 3);
    SpaceLines* first = scene->CreateLine(ISpaceLines::kList, false, nullptr);
    const uint32_t red = 0xFFFF0000;
    SpaceLines* second = scene->CreateLine(ISpaceLines::kStrip, true, &red);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix. What follows it must differ from line to line.
    EXPECT_EQ(first->GetName().rfind("SpaceLines_", 0), 0u);
    EXPECT_NE(first->GetName(), second->GetName());
    uint32_t color = 0;
    second->GetColor(&color);
    EXPECT_EQ(color, red);
    IObjectMgr* lines = scene->GetObjectMgr(kLineObject);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->GetCount(), 2);
    Journal journal;
    // The object is of another kind, and the manager must refuse it. The count of 2 in the
    // statistics below also shows that the refused object was not added.
    KindObject stranger(journal, kModelObject, "stranger");
    EXPECT_FALSE(lines->Add(&stranger));
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.NewDocument("Render"));
    scene->DumpManagerStatistics(*document.Get());
    uint32_t count = 0;
    document->GetAttrUInt("SpaceLinesMgr", "num", &count, 0);
    EXPECT_EQ(count, 2u);
}

}  // namespace
}  // namespace zubo::world::testing
