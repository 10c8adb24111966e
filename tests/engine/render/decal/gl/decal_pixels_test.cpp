// Decals on llvmpipe: the falloff texture as the device holds it against numpy, and pieces pushed by a
// decal drawn with the decal blend over the background, against numpy's blend.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "engine/device/render_states.h"
#include "engine/device/vertex_declaration.h"
#include "engine/fx/pipeline_context.h"
#include "engine/gl/device/gles_texture.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/effect_technique.h"
#include "engine/math3d/color.h"
#include "engine/render/decal/decal.h"
#include "engine/render/decal/decal_mgr.h"
#include "engine/render/i_texture.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/primitives/primitive_layout.h"
#include "engine/render/primitives/primitives.h"
#include "engine/render/render_context.h"
#include "engine/render/scene_context.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/gl/material_draw_test.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/engine/render/numpy_reference.h"
#include "tests/support/drawing_stand_in/stand_in_texture.h"
#include "tests/support/null_renderer.h"

namespace zubo::render {
namespace {

using namespace gl;

// The fixture's technique as the built-in one, materials over it, textures of the texture manager and
// the meshes' draw items kept.
class DecalRenderer final : public zubo::testing::NullRenderer {
public:
    explicit DecalRenderer(TextureMgr& textures) : textures(textures) {}
    ITechnique* CreateSimpleTechnique(int32_t, int32_t) override {
        // Each caller gets a reference of its own, because the same technique is handed out every
        // time.
        technique->AddRef();
        return technique;
    }
    IMaterial* CreateMaterialFromTechnique(ITechnique* made) override {
        auto& material = materials.emplace_back(made);
        // Neither opaque nor transparent: the item's own depth and blend blocks apply.
        material.mode = 0;
        return &material;
    }
    ITexture* CreateEmptyTexture(const char* name, int32_t width, int32_t height, uint64_t format, bool, int32_t levels,
                                 int32_t, int32_t) override {
        // Goes through the real texture manager, so the falloff texture ends up on the GL device
        // and can be read back there.
        return textures.CreateEmptyTexture(name, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                           image::PixelFormat(format), 0, levels, 0, 0);
    }
    // Keeps the item instead of drawing it; the pointers are not owned and are valid only while
    // their meshes live.
    void AddRenderContext(RenderContext* item) override { items.push_back(item); }

    TextureMgr& textures;
    ITechnique* technique = nullptr;
    std::deque<material_test::ParamMaterial> materials;
    std::vector<RenderContext*> items;
};

class DecalPixelsTest : public material_test::MaterialDrawTest {
protected:
    std::string EffectFolder() const override { return ZUBO_DECAL_GL_FIXTURES; }
    Attributes EffectAttributes() const override { return {{device::kUsagePosition, "position"}}; }
    void SetUpScene() override {
        // The order matters: the texture manager needs the device, the renderer needs the texture
        // manager, and the technique must be set before Init, because CreateSimpleTechnique
        // dereferences it.
        textures = std::make_unique<TextureMgr>(TextureServices{&Device()});
        renderer = std::make_unique<DecalRenderer>(*textures);
        drawHost->glDepth = true;
        InstallRenderMethods();
        technique = material_test::LoadSemanticTechnique(*host, "decal.zfx", "Decal");
        ASSERT_NE(technique, nullptr);
        // The unique_ptr owns the technique as well, so this extra reference stands for it beside
        // those the renderer hands out.
        technique->AddRef();
        renderer->technique = technique.get();
        ASSERT_TRUE(DecalMgr::Instance().Init(*renderer));
    }
    void TearDownScene() override {
        // The manager lets go of its objects first, then the meshes go before the vertex buffers
        // are released, and the technique they may have been drawn with goes last.
        DecalMgr::Instance().Uninit();
        meshes.clear();
        VertexBufferMgr::Instance().ReleaseAll();
        technique.reset();
    }
    void ReleaseAfterHosts() override {
        // The renderer keeps a plain reference to the texture manager, so it goes first.
        renderer.reset();
        textures.reset();
    }

    // A mesh of clip-space triangles, drawn once so its draw item holds its geometry.
    RenderContext* Piece(const std::vector<Vector3>& corners) {
        // The mesh is kept in the fixture because the returned item must stay valid after this
        // function ends.
        auto& mesh = *meshes.emplace_back(
            std::make_unique<Primitives>(*renderer, kPrimitiveTriangleList, kLayoutPosition | kLayoutDiffuse, 0));
        // Three corners make a triangle; the integer division ignores one or two left over.
        mesh.Create(static_cast<int32_t>(corners.size() / 3), -1, 0, false);
        for (uint32_t t = 0; t < corners.size() / 3; ++t) {
            mesh.SetTriangle(t, corners[t * 3], corners[t * 3 + 1], corners[t * 3 + 2], 0xFFFFFFFF);
        }
        mesh.UploadStream(0);
        // Emptied before drawing, so the last item afterwards is this mesh's. If Draw adds nothing
        // the caller gets null and has to check for it.
        renderer->items.clear();
        mesh.Draw(-1, -1);
        return renderer->items.empty() ? nullptr : renderer->items.back();
    }

    std::unique_ptr<TextureMgr> textures;
    std::unique_ptr<DecalRenderer> renderer;
    std::unique_ptr<EffectTechnique> technique;
    std::vector<std::unique_ptr<Primitives>> meshes;
};

TEST_F(DecalPixelsTest, TheFalloffTextureOnTheDeviceEqualsNumpys) {
    ITexture* falloff = DecalMgr::Instance().GetFalloffTexture();
    ASSERT_NE(falloff, nullptr);
    const auto* texture = static_cast<const device::GLESTexture*>(falloff->GetDeviceTexture());
    ASSERT_NE(texture, nullptr);
    GLuint frameBuffer = 0;
    // OpenGL ES has no call that reads a texture directly, so the texture is attached to a
    // temporary frame buffer and read as pixels.
    GL.glGenFramebuffers(1, &frameBuffer);
    GL.glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    GL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->GetName(), 0);
    // A fill of 0xAB keeps a failed read from passing as the zero colour that is expected.
    std::vector<uint8_t> texels(64 * 64 * 4, 0xAB);
    GL.glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // Binds the default frame buffer again before the temporary one is deleted.
    GL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GL.glDeleteFramebuffers(1, &frameBuffer);

    const std::vector<float> expected = numpy::RunReference("falloff_reference.py", {0.0f});
    ASSERT_EQ(expected.size(), 64u * 64u);
    int wrong = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const uint8_t* texel = &texels[(y * 64 + x) * 4];
            const auto alpha = static_cast<uint8_t>(expected[y * 64 + x]);
            // The pixels come back as RGBA bytes, so alpha is byte 3 and the other three must be
            // zero. At most five differences are printed, but all are counted.
            if ((texel[3] != alpha || texel[0] != 0 || texel[1] != 0 || texel[2] != 0) && wrong++ < 5) {
                ADD_FAILURE() << "texel (" << x << ", " << y << ") alpha " << int(texel[3]) << ", numpy says "
                              << int(alpha);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    // The same texel (31, 31) as in the test without a device, checked against a fixed number, so
    // an error shared with the script would still show.
    EXPECT_EQ(texels[(31 * 64 + 31) * 4 + 3], 126);
}

TEST_F(DecalPixelsTest, PushedPiecesAreDrawnWithTheDecalBlend) {
    stand_in::StandInTexture image;
    Decal* decal = Decal::Create(*renderer, &image, false);
    // The left half of the target, as two triangles.
    RenderContext* cut = Piece({{-1, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-1, -1, 0}, {0, 1, 0}, {-1, 1, 0}});
    ASSERT_NE(cut, nullptr);
    // The corners are already in clip space, so the world matrix is the identity. The decal gets
    // the geometry of the mesh's item and draws it through a piece of its own.
    decal->AddPiece(RenderContext::kIdentityMatrix.data(), cut->GetGeometry());
    // The technique again: the pieces take the decal's own blend.
    decal->SetTechnique(nullptr);
    SceneContext queue;
    decal->Render(queue);
    // The queue only shows that Render pushed the piece; the drawing below is done directly on
    // that piece.
    ASSERT_TRUE(queue.ContainsRenderContext(decal->GetPiece(0)));

    constexpr uint32_t kBackground = 0xFF336699;
    Device().ApplyRenderState(device::kRsCullMode, 0);
    // Clears depth to 1.0 together with the colour, so the piece at depth 0 is drawn over a known
    // background.
    Device().Clear(device::kClearColor | device::kClearDepth, math3d::Color32(kBackground), 1.0f, 0);
    EffectRenderMethod::Instance().Draw(*decal->GetPiece(0));

    // The first three inputs are the background's red, green and blue as bytes, matching 0x336699;
    // the other four are passed as fractions.
    const std::vector<float> blended =
        numpy::RunReference("decal_blend_reference.py", {0x33, 0x66, 0x99, 1.0f, 0.5f, 0.25f, 0.5f});
    ASSERT_EQ(blended.size(), 3u);
    // The piece covers x from -1 to 0 in clip space, the left half. A quarter of the width is
    // therefore inside it and three quarters is outside.
    const uint32_t inside = PixelFromTop(kWidth / 4, kHeight / 2);
    const uint32_t outside = PixelFromTop(kWidth * 3 / 4, kHeight / 2);
    for (int c = 0; c < 3; ++c) {
        // The shifts are 16, 8 and 0, for red, green and blue in turn. A difference of one step is
        // allowed for rounding in the blend.
        EXPECT_NEAR(static_cast<float>(inside >> (16 - 8 * c) & 0xFF), blended[c], 1.0f) << "channel " << c;
    }
    // Outside the piece the background must be exact; the mask leaves out alpha.
    EXPECT_EQ(outside & 0xFFFFFF, kBackground & 0xFFFFFF);
    // Emptied before the release, because the queue still refers to the decal's piece.
    queue.Clear();
    decal->Release();
}

}  // namespace
}  // namespace zubo::render
