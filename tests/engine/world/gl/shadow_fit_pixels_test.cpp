// A direction map fitted to its casters by the unwarped fit, drawn on llvmpipe: every texel's depth against
// numpy's projection of the casters' triangles through the fitted matrices (shadow_fit_depth_reference.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/world/model_objects/basket_bounds.h"
#include "engine/world/lighting/shadow_fit.h"
#include "tests/engine/render/shadow/gl/shadow_pixels_fixture.h"
#include "tests/support/temp_path.h"

namespace zubo::render {
namespace {

// Passes raw native floats through two temporary files: the inputs go out as one flat array, the
// script runs on them, and its output file comes back as floats. An output file that cannot be
// opened gives an empty vector, which the caller's size check then catches.
std::vector<float> RunDepthReference(const std::vector<float>& inputs) {
    const std::string inputPath = zubo::testing::TempPath("shadow_fit_depth.in");
    const std::string outputPath = zubo::testing::TempPath("shadow_fit_depth.out");
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the script opens it.
    std::ofstream(inputPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(inputs.data()),
               static_cast<std::streamsize>(inputs.size() * sizeof(float)));
    const std::string command = std::string(ZUBO_NUMPY_PYTHON) +
                                " " ZUBO_WORLD_GL_TESTS "/shadow_fit_depth_reference.py " + inputPath + " " +
                                outputPath;
    // EXPECT rather than ASSERT, since gtest's fatal assertions need a function returning void.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(outputPath, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The division drops a trailing partial float, and the copy is bounded to match: 10 bytes give
    // 2 values and copy 8 bytes.
    std::vector<float> values(bytes.size() / sizeof(float));
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(values.size() * sizeof(float)),
              reinterpret_cast<char*>(values.data()));
    return values;
}

TEST_F(ShadowPixelsTest, AMapFittedToItsCastersHoldsTheirDepthsAsNumpyProjectsThem) {
    auto& map = static_cast<DirLightShadowMap&>(LightWithMap(kDirectionLight));
    // A tilted roof of two triangles and an upright fin beside it, under a slanting sun.
    const std::vector<Vector3> corners = {{-8, 2, -6}, {8, 5, -6}, {8, 5, 6},  {-8, 2, -6}, {8, 5, 6},
                                          {-8, 2, 6},  {10, 0, 0}, {14, 0, 2}, {12, 7, 1}};
    math3d::BoundingBox box;
    for (const Vector3& corner : corners)
        world::GrowBounds(box, math3d::BoundingBox::FromCenter(corner, Vector3(0, 0, 0)));
    world::ShadowFitResult fit;
    // The fit has to come before RenderShadowMaps, because it sets up the map's camera, while its
    // result supplies the matrix for the reference.
    ASSERT_TRUE(world::FitUnwarped(box, Vector3(0.35f, -1.0f, 0.25f), world::ShadowClip{}, map.GetCamera(), fit));
    RenderContext* caster = Caster(corners);
    ASSERT_NE(caster, nullptr);
    map.GetSceneContext().AddRenderContext(caster);
    manager.RenderShadowMaps();

    uint32_t width = 0, height = 0;
    map.GetSize(&width, &height);
    const std::vector<float> depth = ReadDepth(*map.GetTarget(), static_cast<int>(width), static_cast<int>(height));
    // The script's input order is 16 matrix floats, width, height, then x, y, z per corner: 16 + 2
    // + 9 * 3 = 45 floats here.
    std::vector<float> inputs(fit.shadowMatrix.Data(), fit.shadowMatrix.Data() + 16);
    inputs.push_back(static_cast<float>(width));
    inputs.push_back(static_cast<float>(height));
    for (const Vector3& corner : corners)
        inputs.insert(inputs.end(), {corner.x, corner.y, corner.z});
    const std::vector<float> expected = RunDepthReference(inputs);
    // Fatal because the loop indexes both arrays with one counter.
    ASSERT_EQ(expected.size(), depth.size());
    size_t judged = 0, covered = 0, wrong = 0;
    for (size_t i = 0; i < depth.size(); ++i) {
        // NaN marks a texel the reference gives no depth for. Without the skip it would count as
        // judged yet never as wrong, as comparisons with NaN are false.
        if (std::isnan(expected[i]))
            continue;
        ++judged;
        covered += expected[i] < 1.0f ? 1 : 0;
        // A few steps of a 24-bit depth buffer and the interpolation's rounding.
        if (std::fabs(depth[i] - expected[i]) > 8.0f / (1 << 24)) {
            // Counts every mismatch but prints just the first five. With a width of 1024, index
            // 2050 is reported as texel 2, 2.
            if (wrong++ < 5)
                ADD_FAILURE() << "texel " << i % width << ", " << i / width << ": " << depth[i] << " for "
                              << expected[i];
        }
    }
    EXPECT_EQ(wrong, 0u);
    // Keeps a reference made mostly of NaN from passing with zero wrong texels.
    EXPECT_GT(judged, depth.size() / 2);
    // The fit fills most of the map with the casters.
    EXPECT_GT(covered, depth.size() / 4);
}

}  // namespace
}  // namespace zubo::render
