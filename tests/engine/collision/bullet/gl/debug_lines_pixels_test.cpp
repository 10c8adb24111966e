// A scene's collision world draws a box's twelve edges through the renderer's default line material; the
// lit pixels lie where numpy projects the edges (tests/engine/world/gl/line_reference.py).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/scene_col.h"
#include "engine/collision/interface/i_col_object.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/world/gl/scene_pixels_fixture.h"

namespace zubo::world {
namespace {

// Below the camera, so that the top face is seen from above and its edges stand apart.
constexpr Vector3 kCentre{0.3f, -0.6f, 0.5f};
constexpr Vector3 kHalf{1.0f, 0.75f, 0.5f};
// Turned about y, so that no edge hides behind another.
constexpr float kTurn = 0.5f;

Matrix Placement() {
    Matrix placement = Matrix::MakeRotationY(kTurn);
    placement.SetTranslation(kCentre);
    return placement;
}

class DebugLinesPixelsTest : public ScenePixelsTest {
protected:
    void SetUp() override {
        GetWorldServices().collision = &collision::ColSystem::Instance();
        ScenePixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        scene->GetEnvironment().backgroundColor = 0xFF000000;
        camera->SetPerspective(60.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 50.0f);
        static_cast<SpaceNode*>(camera->GetSpaceNode())
            ->SetPlacement({0.0f, 1.0f, -6.0f}, Vector3{0.0f, -0.15f, 1.0f}.Normalized(), {0.0f, 1.0f, 0.0f});
    }
    void ServeFiles() override {
        ServeSampleFiles(
            *res, "common/shader",
            {"simpletech.zfx", "simpletech_sp.zfx", "simpletech_gl.vs", "simpletech_gl.ps", "macro_const.xml"});
    }
    void TearDown() override {
        ScenePixelsTest::TearDown();
        GetWorldServices().collision = nullptr;
    }

    // The box's twelve edges in the world, from its local corners through its placement.
    static std::vector<std::array<Vector3, 2>> Edges() {
        const Matrix placement = Placement();
        std::vector<std::array<Vector3, 2>> edges;
        for (int axis = 0; axis < 3; ++axis) {
            for (int corner = 0; corner < 4; ++corner) {
                // The edge along the axis, at the corner of the other two axes' signs.
                Vector3 a, b;
                int bit = 0;
                for (int other = 0; other < 3; ++other) {
                    if (other == axis) {
                        a[other] = -kHalf[other];
                        b[other] = kHalf[other];
                    } else {
                        a[other] = b[other] = ((corner >> bit++) & 1) != 0 ? kHalf[other] : -kHalf[other];
                    }
                }
                edges.push_back({a.TransformAffine(placement), b.TransformAffine(placement)});
            }
        }
        return edges;
    }
};

TEST_F(DebugLinesPixelsTest, ABoxsLinesLieWhereNumpyProjectsItsEdges) {
    collision::ISceneCol* world = scene->GetCollisionScene(true);
    ASSERT_NE(world, nullptr);
    collision::IColObject* box = collision::ColSystem::Instance().CreateBox(kHalf.x, kHalf.y, kHalf.z, 0.0f);
    box->SetTransform(Placement());
    ASSERT_TRUE(world->AddObject(box));
    box->Release();
    world->SetDrawing(true);
    world->SetDrawingCenter(kCentre);
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    const SegmentProjection expected = ProjectSegments(*camera->GetRenderCamera(), Edges());
    const std::vector<float>& distance = expected.distance;
    const int least = expected.least;
    int lit = 0, stray = 0;
    for (size_t i = 0; i < distance.size(); ++i) {
        if (std::max({pixels[4 * i], pixels[4 * i + 1], pixels[4 * i + 2]}) < 128)
            continue;
        ++lit;
        stray += distance[i] > 1.0f ? 1 : 0;
    }
    EXPECT_GT(least, 200);
    EXPECT_GE(lit, least * 9 / 10);
    EXPECT_EQ(stray, 0);
    // Drawing off leaves the frame black.
    world->SetDrawing(false);
    Frame();
    const std::vector<uint8_t> dark = Frame();
    int left = 0;
    for (size_t i = 0; i < dark.size(); i += 4)
        left += std::max({dark[i], dark[i + 1], dark[i + 2]}) >= 128 ? 1 : 0;
    EXPECT_EQ(left, 0);
}

}  // namespace
}  // namespace zubo::world
