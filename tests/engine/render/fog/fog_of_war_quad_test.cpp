/*
 * Checks the fog quad's four corners, colours and texture coordinates for three settings of the
 * device's capability flags, comparing whole vertices for exact equality.
 */
#include <gtest/gtest.h>

#include "engine/device/device_caps.h"
#include "engine/render/fog/fog_of_war_quad.h"

namespace zubo::render {
namespace {

// The flags go into the capabilities; the edges and the v of the top and bottom rows are what the
// quad must then have. With whole pixel centres x moves by -1/512 and y by +1/512, so left is
// -1.001953125 and top 1.001953125.
struct QuadCase {
    const char* name;
    bool pixelCentersWhole;
    bool openGL;
    float left, right, top, bottom;
    float topV, bottomV;
};

// Corners top-left, top-right, bottom-right, bottom-left; 1/512 = 0.001953125 exactly.
const QuadCase kCases[] = {
    {"plain", false, false, -1.0f, 1.0f, 1.0f, -1.0f, 0.0f, 1.0f},
    {"half pixel", true, false, -1.001953125f, 0.998046875f, 1.001953125f, -0.998046875f, 0.0f, 1.0f},
    {"flipped rows", false, true, -1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 0.0f},
};

TEST(FogOfWarQuadTest, CornersAndRowsFollowTheDevice) {
    for (const QuadCase& c : kCases) {
        device::DeviceCaps caps;
        caps.SetFlag(device::kCapPixelCentersWhole, c.pixelCentersWhole);
        caps.SetFlag(device::kCapOpenGLInterface, c.openGL);
        const std::array<FogQuadVertex, 4> expected = {{{c.left, c.top, 0, 0xFFFFFFFF, 0, c.topV},
                                                        {c.right, c.top, 0, 0xFFFFFFFF, 1, c.topV},
                                                        {c.right, c.bottom, 0, 0xFFFFFFFF, 1, c.bottomV},
                                                        {c.left, c.bottom, 0, 0xFFFFFFFF, 0, c.bottomV}}};
        EXPECT_EQ(FogOfWarQuadVertices(caps), expected) << c.name;
    }
    // The four corners together then take 96 bytes.
    static_assert(sizeof(FogQuadVertex) == 24);
}

}  // namespace
}  // namespace zubo::render
