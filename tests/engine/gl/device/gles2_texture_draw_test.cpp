/*
 * Draws with textures on each draw path and compares the pixels read back with computed colours.
 * The cases cover one draw writing several colour targets, shadow samplers comparing a reference
 * with a stored depth, and point sampling of a small texture. Each test fills or creates its
 * textures, builds a pipeline, applies it through Use, draws a quad, and reads back either the
 * target texture or a pixel counted from the top. Where a test renders into textures, it sets the
 * target back to null before they are read or sampled.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/device/proxy/device_texture_proxy.h"
#include "engine/device/render_states.h"
#include "engine/fx/param.h"
#include "engine/gl/device/gles_texture.h"
#include "engine/gl/gl_constants.h"
#include "engine/math3d/color.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"

namespace zubo::device::testing {
namespace {

using namespace gl;
using image::PixelFormat;

// Passes corner through unchanged, so vertices must already be in clip space.
constexpr const char* kFullQuadVertex =
    "POSITION in vec2 corner;\nvoid main() { gl_Position = vec4(corner, 0.0, 1.0); }\n";

struct TargetsCase {
    const char* name;
    // At most four, the length of the colour and output tables it indexes.
    unsigned count;
};

using SeveralTargetsTest = PathCaseDrawTest<TargetsCase>;

// One draw writes its own colour into each target.
TEST_P(SeveralTargetsTest, EachOutputReachesItsTexture) {
    const unsigned count = TestCase().count;
    // colours[i] is outputs[i] as 0xAARRGGBB, so the two tables must keep the same order:
    // vec4(1.0, 1.0, 0.0, 1.0) is 0xFFFFFF00.
    const uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
    const char* outputs[] = {"vec4(1.0, 0.0, 0.0, 1.0)", "vec4(0.0, 1.0, 0.0, 1.0)", "vec4(0.0, 0.0, 1.0, 1.0)",
                             "vec4(1.0, 1.0, 0.0, 1.0)"};
    std::string pixel = "void main() {\n";
    std::vector<RefPtr<DeviceTexture>> textures;
    std::vector<RefPtr<DeviceRenderSurface>> surfaces;
    for (unsigned index = 0; index < count; ++index) {
        // Each target gets a line of its own with a distinct constant, so an output sent to the
        // wrong texture shows as the wrong colour.
        pixel += "    gl_FragData[" + std::to_string(index) + "] = " + outputs[index] + ";\n";
        textures.push_back(ColourTexture(16, 16));
        surfaces.push_back(SurfaceOf(textures.back().Get()));
    }
    std::shared_ptr<GLES2Pipeline> pipeline = Pipeline(kFullQuadVertex, pixel + "}\n", PositionAttributes());
    ASSERT_TRUE(pipeline);
    RefPtr<DeviceRenderTarget> target = Target(surfaces);
    Device().SetRenderTarget(target.Get());
    Clear();
    Use(pipeline);
    DrawFullQuad();
    Device().SetRenderTarget(nullptr);
    for (unsigned index = 0; index < count; ++index) {
        std::vector<uint32_t> pixels(16 * 16);
        textures[index]->GetPixelsData(pixels.data());
        EXPECT_EQ(pixels, std::vector<uint32_t>(16 * 16, colours[index])) << index;
    }
}

const TargetsCase kTargetsCases[] = {{"two", 2}, {"four", 4}};

ZUBO_INSTANTIATE_CASES_ON_DRAW_PATHS(SeveralTargetsTest, kTargetsCases);

// A depth texture of the kind holding one depth everywhere, sampled at its centre (for a cube, the
// +X face; for an array, layer 1, with layer 0 at depth 0) with the reference. The sampler's name
// gives it unit 0; the shadow types turn the texture's compare mode on (less or equal: 1 when the
// reference is not above the stored depth).
struct ShadowCase {
    const char* name;
    TextureKind kind;
    const char* sampler;
    const char* lookup;
    float stored;
    float reference;
    int expected;
};

using ShadowSamplerTest = PathCaseDrawTest<ShadowCase>;

TEST_P(ShadowSamplerTest, ComparesTheReferenceWithTheStoredDepth) {
    const ShadowCase& c = TestCase();
    const unsigned layers = c.kind == TextureKind::Array2D ? 2 : 1;
    RefPtr<DeviceTexture> depth(
        Device().CreateTexture(static_cast<unsigned>(c.kind), 8, 8, layers, false, PixelFormat::D24S8, true));
    depth->Init(nullptr);
    if (c.kind == TextureKind::Array2D) {
        // Render surfaces attach no array layer: the layers are uploaded as packed depth and stencil.
        DeviceTexture* stored = BackendOf(depth.Get());
        // Raw GL calls need the thread on which the context is current, which need not be the
        // test's own.
        OnContextThread([&] {
            std::vector<uint32_t> packed(8 * 8 * 2, 0);
            // The first 64 texels are layer 0. A stored depth of 0.5 becomes 0x800000 in the upper
            // 24 bits, so the word is 0x80000000 with stencil 0.
            std::fill(packed.begin() + 64, packed.end(), uint32_t(std::lround(c.stored * 0xFFFFFF)) << 8);
            GL.glBindTexture(GL_TEXTURE_2D_ARRAY, static_cast<GLESTexture*>(stored)->GetName());
            GL.glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, 0, 8, 8, 2, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                               packed.data());
            GL.glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
        });
    } else {
        RefPtr<DeviceTexture> colour = ColourTexture(8, 8);
        RefPtr<DeviceRenderTarget> target = Target({SurfaceOf(colour.Get())}, SurfaceOf(depth.Get()));
        Device().SetRenderTarget(target.Get());
        Device().Clear(kClearDepth, math3d::Color32(0), c.stored, 0);
        Device().SetRenderTarget(nullptr);
    }
    std::shared_ptr<GLES2Pipeline> pipeline =
        Pipeline(kFullQuadVertex,
                 std::string("uniform ") + c.sampler + " shadowMap0;\nuniform float reference;\n" +
                     "void main() { gl_FragColor = vec4(vec3(" + c.lookup + "), 1.0); }\n",
                 PositionAttributes());
    ASSERT_TRUE(pipeline);
    Clear();
    params = {FloatParam("reference", {c.reference})};
    Use(pipeline);
    Device().SetTexture(0, depth);
    DrawQuad(10, 10, 60, 40);
    const int red = int(PixelFromTop(30, 20) >> 16);
    // One step of tolerance covers rounding: a depth of 0.25 is 63.75 of 255 and is expected as
    // 64.
    EXPECT_NEAR(red, c.expected, 1);
    EXPECT_FALSE(LogContains("is not set during rendering!"));
}

// The array cases look up layer 1. Layer 0 holds depth 0, so reading it by mistake would turn
// array_lit from 255 to 0, as 0.25 is above 0.
const ShadowCase kShadowCases[] = {
    {"2d_lit", TextureKind::Texture2D, "sampler2DShadow", "texture(shadowMap0, vec3(0.5, 0.5, reference))", 0.5f, 0.25f,
     255},
    {"2d_shadowed", TextureKind::Texture2D, "sampler2DShadow", "texture(shadowMap0, vec3(0.5, 0.5, reference))", 0.5f,
     0.75f, 0},
    {"cube_lit", TextureKind::Cube, "samplerCubeShadow", "texture(shadowMap0, vec4(1.0, 0.0, 0.0, reference))", 0.5f,
     0.25f, 255},
    {"cube_shadowed", TextureKind::Cube, "samplerCubeShadow", "texture(shadowMap0, vec4(1.0, 0.0, 0.0, reference))",
     0.5f, 0.75f, 0},
    {"array_lit", TextureKind::Array2D, "sampler2DArrayShadow", "texture(shadowMap0, vec4(0.5, 0.5, 1.0, reference))",
     0.5f, 0.25f, 255},
    {"array_shadowed", TextureKind::Array2D, "sampler2DArrayShadow",
     "texture(shadowMap0, vec4(0.5, 0.5, 1.0, reference))", 0.5f, 0.75f, 0},
    // Without a shadow sampler the compare mode stays off and the depth itself is read.
    {"plain_sampler_reads_the_depth", TextureKind::Texture2D, "sampler2D", "texture(shadowMap0, vec2(0.5)).r", 0.25f, 0,
     64},
};

ZUBO_INSTANTIATE_CASES_ON_DRAW_PATHS(ShadowSamplerTest, kShadowCases);

// A 4 x 4 texture of sixteen colours drawn over 64 x 64 pixels with point sampling: each texel
// covers 16 x 16 pixels, texture row 0 at the bottom.
using TexturedDrawTest = PathDrawTest;

TEST_P(TexturedDrawTest, EachTexelCoversItsBlock) {
    auto surface = std::make_shared<image::Surface>(4, 4, PixelFormat::A8R8G8B8, 0);
    std::vector<uint32_t> texels(16);
    for (uint32_t i = 0; i < 16; ++i) {
        // Red rises, green falls and blue varies with i, so no two texels match: i = 5 gives
        // 0xFF50AF26.
        texels[i] = 0xFF000000u | (i * 16) << 16 | (255 - i * 16) << 8 | (i * 7 + 3);
    }
    const uint32_t pitch = surface->GetData()->GetPitch();
    for (uint32_t row = 0; row < 4; ++row) {
        // Copied row by row because the surface's pitch may exceed the 16 bytes of a row.
        std::memcpy(surface->GetData()->GetData() + row * pitch, &texels[row * 4], 16);
    }
    RefPtr<DeviceTexture> texture(Device().CreateTexture(0, 4, 4, 1, false, PixelFormat::A8R8G8B8, false));
    texture->Init(std::make_shared<image::Pyramid>(std::vector<std::shared_ptr<image::Mipmap>>{surface}, 0));

    std::shared_ptr<GLES2Pipeline> pipeline = Pipeline(
        "POSITION in vec2 corner;\nuniform vec4 rect;\nout vec2 uv;\n"
        "void main() { uv = (corner - rect.xy) / (rect.zw - rect.xy); gl_Position = vec4(corner, 0.0, 1.0); }\n",
        "in vec2 uv;\nuniform sampler2D diffuse;\nvoid main() { gl_FragColor = texture2D(diffuse, uv); }\n",
        PositionAttributes());
    ASSERT_TRUE(pipeline);
    auto diffuse = std::make_shared<fx::Param>();
    ASSERT_TRUE(diffuse->Init(fx::ParamKind::Sampler, 1, 1));
    diffuse->SetName("diffuse");
    diffuse->texture = texture;
    // rect maps the quad's lower left, pixel (100, 164), to uv (0, 0) and its upper right to (1,
    // 1), which puts texture row 0 at the bottom. diffuse stands second in the list, the place Use
    // refers to as 2.
    params = {FloatParam("rect", {X(100), Y(164), X(164), Y(100)}), diffuse};
    Clear();
    // Pixel 8 of a block has its centre at 8.5/16 of the texel, so blending with neighbours would
    // shift the colours compared below. The states go to unit 1, where diffuse is bound.
    Device().ApplySamplerState(1, kSsMinFilter, 0);
    Device().ApplySamplerState(1, kSsMagFilter, 0);
    // Unit 0 takes nothing; unit 1 the texture of the second parameter.
    Use(pipeline, {0, 2});
    DrawQuad(100, 100, 164, 164);
    for (int by = 0; by < 4; ++by) {
        for (int bx = 0; bx < 4; ++bx) {
            // Blocks count from the top, texture rows from the bottom: by = 0, bx = 1 reads pixel
            // (124, 108) and expects texel 13, 0xD02F5E.
            EXPECT_EQ(PixelFromTop(100 + 16 * bx + 8, 100 + 16 * by + 8), texels[(3 - by) * 4 + bx] & 0xFFFFFFu)
                << bx << "," << by;
        }
    }
    // The pixel just left of the quad keeps the clear colour, so the quad does not spill over its
    // edge.
    EXPECT_EQ(PixelFromTop(99, 120), 0u);
}

ZUBO_INSTANTIATE_ON_DRAW_PATHS(TexturedDrawTest);

}  // namespace
}  // namespace zubo::device::testing
