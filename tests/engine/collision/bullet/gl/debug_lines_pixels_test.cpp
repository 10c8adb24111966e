// A scene's collision world draws a box's twelve edges through the renderer's default line material; the
// lit pixels lie where numpy projects the edges (tests/engine/world/gl/line_reference.py).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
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

    // Per pixel, top row first, the distance to the nearest projected edge of the box; and the least count
    // of pixels one-pixel lines along the edges cover.
    std::vector<float> Project(int& least) {
        render::ICameraBase& view = *camera->GetRenderCamera();
        const float size[2] = {kWidth, kHeight};
        const std::string inputs = zubo::testing::TempPath("debug_line_inputs.txt");
        const std::string distances = zubo::testing::TempPath("debug_line_distances.bin");
        const std::string leastFile = zubo::testing::TempPath("debug_line_least.txt");
        std::ofstream out(inputs);
        out << Line("view", view.GetViewMatrix().Data(), 16) << Line("projection", view.GetProjection(false).Data(), 16)
            << Line("size", size, 2);
        Matrix placement = Matrix::MakeRotationY(kTurn);
        placement.SetTranslation(kCentre);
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
                a = a.TransformAffine(placement);
                b = b.TransformAffine(placement);
                const float ends[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
                out << Line("segment", ends, 6);
            }
        }
        out.close();
        const std::string command = std::string(ZUBO_NUMPY_PYTHON) + " " + ZUBO_WORLD_GL_TESTS "/line_reference.py " +
                                    inputs + " " + distances + " " + leastFile;
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::vector<float> distance(size_t{kWidth} * kHeight);
        std::ifstream in(distances, std::ios::binary);
        in.read(reinterpret_cast<char*>(distance.data()),
                static_cast<std::streamsize>(distance.size() * sizeof(float)));
        EXPECT_TRUE(in.good());
        std::ifstream(leastFile) >> least;
        return distance;
    }
};

TEST_F(DebugLinesPixelsTest, ABoxsLinesLieWhereNumpyProjectsItsEdges) {
    collision::ISceneCol* world = scene->GetCollisionScene(true);
    ASSERT_NE(world, nullptr);
    collision::IColObject* box = collision::ColSystem::Instance().CreateBox(kHalf.x, kHalf.y, kHalf.z, 0.0f);
    box->SetTransform([] {
        Matrix placement = Matrix::MakeRotationY(kTurn);
        placement.SetTranslation(kCentre);
        return placement;
    }());
    ASSERT_TRUE(world->AddObject(box));
    box->Release();
    world->SetDrawing(true);
    world->SetDrawingCenter(kCentre);
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    int least = 0;
    const std::vector<float> distance = Project(least);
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
