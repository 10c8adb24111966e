#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/engine/gl/device/gles2_draw_test_support.h"

namespace zubo::device::testing {
namespace {

using PixelSpot = std::pair<int, int>;

// White primitives over black; vertices in pixels from the top left, points and lines through pixel
// centres. The pixels GL's rasterisation rules light, and pixels next to them it leaves dark.
struct PrimitiveCase {
    const char* name;
    PrimitiveType type;
    std::vector<PixelSpot> vertices;
    uint32_t primitives;
    std::vector<PixelSpot> lit;
    std::vector<PixelSpot> dark;
};

using PrimitivePixelsTest = PathCaseDrawTest<PrimitiveCase>;

TEST_P(PrimitivePixelsTest, LightsThePixelsOfItsShape) {
    const PrimitiveCase& c = TestCase();
    TintPipeline(1, 1, 1);
    Clear();
    std::vector<float> corners;
    for (const auto& [x, y] : c.vertices) {
        corners.push_back(X(x + 0.5f));
        corners.push_back(Y(y + 0.5f));
    }
    RefPtr<DeviceVertexBuffer> vertices = Vertices(corners);
    const StreamBoundState streams = Streams(vertices.Get(), c.type, c.primitives);
    Device().Draw(&streams);
    for (const auto& [x, y] : c.lit) {
        EXPECT_EQ(PixelFromTop(x, y), 0xFFFFFFu) << x << "," << y;
    }
    for (const auto& [x, y] : c.dark) {
        EXPECT_EQ(PixelFromTop(x, y), 0u) << x << "," << y;
    }
}

const PrimitiveCase kPrimitiveCases[] = {
    {"points",
     PrimitiveType::PointList,
     {{10, 10}, {20, 30}, {40, 5}},
     3,
     {{10, 10}, {20, 30}, {40, 5}},
     {{11, 10}, {10, 11}, {21, 30}, {40, 6}}},
    // Only the first two of three points when the count says two.
    {"points_counted", PrimitiveType::PointList, {{10, 10}, {20, 30}, {40, 5}}, 2, {{10, 10}, {20, 30}}, {{40, 5}}},
    {"lines",
     PrimitiveType::LineList,
     {{10, 10}, {50, 10}, {30, 20}, {30, 60}},
     2,
     {{20, 10}, {30, 10}, {40, 10}, {30, 30}, {30, 50}},
     {{30, 11}, {30, 9}, {31, 40}, {29, 40}}},
    // The count of a strip is its segments: two of three.
    {"line_strip",
     PrimitiveType::LineStrip,
     {{10, 10}, {50, 10}, {50, 50}, {90, 50}},
     2,
     {{30, 10}, {50, 30}, {50, 40}},
     {{30, 11}, {30, 30}, {51, 30}, {70, 50}}},
    // Two separate triangles: lower-left halves of the squares (10,10)-(40,40) and (60,10)-(90,40).
    {"triangles",
     PrimitiveType::TriangleList,
     {{10, 10}, {10, 40}, {40, 40}, {60, 10}, {60, 40}, {90, 40}},
     2,
     {{15, 35}, {65, 35}},
     {{35, 15}, {85, 15}, {50, 30}}},
    // Three triangles of a strip: the square (10,10)-(40,40) and the triangle right of it.
    {"triangle_strip",
     PrimitiveType::TriangleStrip,
     {{10, 10}, {10, 40}, {40, 10}, {40, 40}, {70, 10}},
     3,
     {{12, 12}, {38, 38}, {45, 12}},
     {{45, 38}, {75, 12}, {9, 20}}},
    // A fan round (50,50) over three corners of a diamond: its two upper quarters, not the lower ones.
    {"triangle_fan",
     PrimitiveType::TriangleFan,
     {{50, 50}, {20, 50}, {50, 20}, {80, 50}},
     2,
     {{45, 40}, {55, 40}, {40, 48}, {60, 48}},
     {{45, 60}, {55, 60}, {25, 30}}},
};

ZUBO_INSTANTIATE_CASES_ON_DRAW_PATHS(PrimitivePixelsTest, kPrimitiveCases);

}  // namespace
}  // namespace zubo::device::testing
