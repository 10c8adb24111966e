/*
 * Draws the eight corners of a cube as points through the effect render method and checks that
 * each one lights a pixel where an independent projection puts it. The fixture sets up the device
 * and hosts, then the test gives one render item a technique, a corner renderer and a world
 * matrix, and draws it. The same world, view and projection matrices are written to a text file, a
 * Python script turns them into pixel positions, and the frame is searched around each position.
 * The test runs once with a perspective camera and once with an orthographic one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/device/device_records.h"
#include "engine/device/proxy/zubo_device_proxy.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/fx/pipeline_context.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/effect_technique.h"
#include "engine/render/camera_base.h"
#include "engine/render/i_geometry_renderer.h"
#include "engine/render/render_context.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/gl/material_draw_test.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/engine/material/test_files.h"
#include "tests/support/temp_path.h"

namespace zubo::render {
namespace {

// Three floats a corner, x changing fastest and z slowest: the cube has edge 2 and is centred on
// its own origin.
constexpr float kCorners[] = {-1, -1, -1, 1, -1, -1, -1, 1, -1, 1, 1, -1, -1, -1, 1, 1, -1, 1, -1, 1, 1, 1, 1, 1};
constexpr int kCornerCount = 8;

// Draws the cube's eight corners as points from one vertex buffer.
class CornerRenderer final : public IGeometryRenderer {
public:
    // The declaration has a single element, a position of three floats, which matches the packing
    // of kCorners. The buffer is kept as a plain pointer, so the caller's reference has to outlast
    // the renderer.
    CornerRenderer(device::ZuboDevice& device, device::DeviceVertexBuffer* corners) : device(device), corners(corners) {
        device::VertexDeclaration declaration;
        declaration.AddElement(device::kUsagePosition, device::kComponentFloat, 3, 0, false, false);
        format = device.GetVertexFormat(device::VertexLayout(declaration));
    }
    // The geometry and the second argument are ignored, so whatever the render method passes, the
    // same eight points are drawn. In a point list one primitive is one vertex, which is why the
    // primitive count equals the corner count.
    bool Draw(const RenderGeometry&, uint32_t) override {
        device::StreamBoundState streams;
        streams.vertexFormat = format;
        streams.streams[0].buffer = corners;
        streams.primitiveType = device::PrimitiveType::PointList;
        streams.primitiveCount = kCornerCount;
        device.Draw(&streams);
        return true;
    }

private:
    device::ZuboDevice& device;
    device::DeviceVertexBuffer* corners;
    device::DeviceVertexFormat* format = nullptr;
};

// Makes one labelled line of the script's input: "p" with -1 and 1 gives "p -1 1" and a newline.
// Nine significant digits are enough to read a float back exactly, so the script works on the same
// matrices as the draw.
std::string Line(const char* name, const float* values, size_t count) {
    std::ostringstream line;
    line.precision(9);
    line << name;
    for (size_t i = 0; i < count; ++i) {
        line << ' ' << values[i];
    }
    return line.str() + "\n";
}

struct CameraCase {
    const char* name;
    bool orthographic;
};

// A cube's corners drawn through the effect render method on llvmpipe land where numpy projects them.
class RenderMethodDrawTest : public material_test::MaterialDrawTest, public ::testing::WithParamInterface<CameraCase> {
protected:
    // The draw host is null when the base set-up skipped or failed, hence the check.
    void SetUp() override {
        MaterialDrawTest::SetUp();
        if (drawHost != nullptr) {
            drawHost->glDepth = true;
        }
    }
};

TEST_P(RenderMethodDrawTest, CubeCornersLandOnTheProjectedPixels) {
    const auto technique = material_test::LoadSemanticTechnique(*host, "gl/cube.zfx", "Main");
    ASSERT_NE(technique, nullptr);
    // The item's reference is not the last one.
    technique->AddRef();
    RefPtr<device::DeviceVertexBuffer> corners = Vertices(std::vector<float>(std::begin(kCorners), std::end(kCorners)));
    CornerRenderer renderer(Device(), corners.Get());

    CameraBase camera(DepthRange::MinusOneToOne);
    if (GetParam().orthographic) {
        camera.SetOrthographic(8.0f, 6.0f, 1.0f, 50.0f);
    } else {
        // The cast makes the aspect ratio a float division; in integers it would be truncated.
        camera.SetPerspective(60.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 50.0f);
    }
    const Matrix eye = Matrix::FromDirectionAndUp(Vector3{-0.4f, -0.3f, 1.0f}.Normalized(), {0.0f, 1.0f, 0.0f});
    Matrix cameraWorld = eye;
    cameraWorld.SetTranslation({2.0f, 1.5f, -7.0f});
    camera.SetWorldMatrix(cameraWorld);
    drawHost->camera = &camera;

    RenderContext item;
    item.SetTechnique(technique.get());
    item.GetDrawInputs().geometryRenderer = &renderer;
    const Matrix world = Matrix::MakeRotationY(0.5f) * Matrix::MakeTranslation(0.3f, -0.2f, 0.5f);
    item.SetWorldMatrix(world.Data());
    Clear();
    EffectRenderMethod::Instance().Draw(item);
    item.SetTechnique(nullptr);

    const std::string inputs = zubo::testing::TempPath("cube_inputs.txt");
    const float size[2] = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the script opens it.
    std::ofstream(inputs) << Line("world", world.Data(), 16) << Line("view", camera.GetViewMatrix().Data(), 16)
                          << Line("projection", camera.GetProjection(false).Data(), 16)
                          << Line("points", kCorners, std::size(kCorners)) << Line("size", size, 2);
    const material_test::CommandResult projected =
        material_test::RunCommand(std::string(ZUBO_PYTHON3) + " " + ZUBO_MATERIAL_TESTS "/project_points.py " + inputs);
    ASSERT_EQ(projected.status, 0) << projected.output;
    std::istringstream points(projected.output);
    int found = 0;
    // Reading stops at the end of the output or at the first thing that is not a number. The count
    // after the loop catches output that is short or empty.
    for (double x = 0, y = 0; points >> x >> y;) {
        // The margin of two pixels keeps the 3 by 3 search below inside the window: x = 2.0 looks
        // at columns 1 to 3.
        ASSERT_TRUE(x >= 2 && y >= 2 && x < kWidth - 2 && y < kHeight - 2) << x << ", " << y;
        bool lit = false;
        // A neighbour may be lit instead of the exact pixel, as the rasteriser and the script can
        // round a position differently.
        for (int dy = -1; dy <= 1 && !lit; ++dy) {
            for (int dx = -1; dx <= 1 && !lit; ++dx) {
                lit = PixelFromTop(static_cast<int>(std::floor(x)) + dx, static_cast<int>(std::floor(y)) + dy) != 0;
            }
        }
        EXPECT_TRUE(lit) << "corner " << found << " at " << x << ", " << y;
        ++found;
    }
    EXPECT_EQ(found, kCornerCount);
    // Far from every corner nothing is drawn.
    EXPECT_EQ(PixelFromTop(5, 5), 0U);
}

// The names become the last part of the test names, so they must be unique and hold only letters,
// digits and underscores.
const CameraCase kCameras[] = {{"perspective", false}, {"orthographic", true}};
INSTANTIATE_TEST_SUITE_P(Cameras, RenderMethodDrawTest, ::testing::ValuesIn(kCameras),
                         [](const ::testing::TestParamInfo<CameraCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zubo::render
