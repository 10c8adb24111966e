#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/device/render_states.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/fx/param.h"
#include "engine/render/camera_base.h"
#include "engine/render/render_viewport.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"

namespace zubo::render {
namespace {

using device::testing::DrawTest;
using device::testing::FloatParam;
using device::testing::PositionAttributes;

// Row vectors times the matrix: clip coordinate j is the dot product with the matrix's column j.
constexpr const char* kProjectVertex =
    "POSITION in vec3 corner;\n"
    "uniform vec4 column0;\nuniform vec4 column1;\nuniform vec4 column2;\nuniform vec4 column3;\n"
    "void main() {\n"
    "    vec4 p = vec4(corner, 1.0);\n"
    "    gl_Position = vec4(dot(p, column0), dot(p, column1), dot(p, column2), dot(p, column3));\n"
    "}\n";
constexpr const char* kWhitePixel = "void main() { gl_FragColor = vec4(1.0); }\n";

std::vector<float> Column(const Matrix& matrix, int j) {
    return {matrix(0, j), matrix(1, j), matrix(2, j), matrix(3, j)};
}

using CameraPixels = DrawTest;

// Points drawn by the OpenGL device with the camera's view-projection light the pixel that
// WorldToScreen names, give or take one.
TEST_F(CameraPixels, DrawnPointsLandWithinAPixelOfWorldToScreen) {
    CameraBase camera(DepthRange::MinusOneToOne);
    camera.SetPerspective(60.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 200.0f);
    Matrix view = Matrix::MakeRotationAxis(Vector3{0.3f, 1.0f, 0.2f}.Normalized(), 0.4f);
    view.SetTranslation({1.5f, -2.0f, 30.0f});
    camera.SetViewMatrix(view);
    const Matrix& viewProjection = camera.GetViewProjection(false);

    auto pipeline = Pipeline(kProjectVertex, kWhitePixel, PositionAttributes());
    ASSERT_TRUE(pipeline);
    params = {FloatParam("column0", Column(viewProjection, 0)), FloatParam("column1", Column(viewProjection, 1)),
              FloatParam("column2", Column(viewProjection, 2)), FloatParam("column3", Column(viewProjection, 3))};
    pipeline->LinkParams(params);
    pipeline->CommitParams(params, {}, {}, {}, {}, {});
    device->ApplyPipeline(pipeline);
    device::VertexDeclaration declaration;
    declaration.AddElement(device::kUsagePosition, device::kComponentFloat, 3, 0, false, false);
    device::DeviceVertexFormat* format = device->GetVertexFormat(device::VertexLayout(declaration));

    std::mt19937 random(31);
    std::uniform_real_distribution<float> coordinate(-8.0f, 8.0f);
    const Viewport viewport{0, 0, kWidth, kHeight, 0.0f, 1.0f};
    int drawn = 0;
    while (drawn < 20) {
        const Vector3 point{coordinate(random), coordinate(random), coordinate(random)};
        Vector2 screen;
        // Keep two pixels off the edges so that the neighbourhood read stays on the target.
        if (!camera.WorldToScreen(point, screen, viewport) || screen.x < 2 || screen.y < 2 || screen.x > kWidth - 3 ||
            screen.y > kHeight - 3) {
            continue;
        }
        ++drawn;
        Clear();
        RefPtr<device::DeviceVertexBuffer> vertices = Vertices({point.x, point.y, point.z});
        device::StreamBoundState streams;
        streams.vertexFormat = format;
        streams.streams[0].buffer = vertices.Get();
        streams.primitiveType = device::PrimitiveType::PointList;
        streams.primitiveCount = 1;
        device->Draw(&streams);
        const int x = static_cast<int>(std::floor(screen.x));
        const int y = static_cast<int>(std::floor(screen.y));
        std::vector<std::pair<int, int>> lit;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                if (PixelFromTop(x + dx, y + dy) == 0xFFFFFFu) {
                    lit.emplace_back(dx, dy);
                }
            }
        }
        ASSERT_EQ(lit.size(), 1u) << "point " << drawn << " at " << screen.x << ", " << screen.y;
        EXPECT_LE(std::abs(lit[0].first), 1) << screen.x;
        EXPECT_LE(std::abs(lit[0].second), 1) << screen.y;
    }
}

}  // namespace
}  // namespace zubo::render
