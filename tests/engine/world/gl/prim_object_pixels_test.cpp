// Primitive objects drawn by the scene's pass on llvmpipe with the renderer's built-in material of their
// layout: a vertex-coloured quad in world positions at its node, also in the scene's fog, and a triangle
// already in screen positions equal numpy's rasterisation of the same triangles
// (tests/engine/world/gl/triangle_reference.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/i_camera_base.h"
#include "engine/render/primitives/i_primitives.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/primitives/primitive_layout.h"
#include "engine/render/i_material.h"
#include "engine/render/i_technique.h"
#include "engine/world/effects/sfx_own_material.h"
#include "engine/world/objects/prim_object.h"
#include "engine/world/space/scene_environment.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/gl/scene_pixels_fixture.h"

namespace zubo::world {
namespace {

constexpr float kBackground[3] = {0x10, 0x20, 0x30};

struct Corner {
    float x, y, z;
    uint32_t argb;
};

class PrimObjectPixelsTest : public ScenePixelsTest {
protected:
    void ServeFiles() override {
        ServeSampleFiles(
            *res, "common/shader",
            {"simpletech.zfx", "simpletech_sp.zfx", "simpletech_gl.vs", "simpletech_gl.ps", "macro_const.xml"});
    }
    void SetUp() override {
        ScenePixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        scene->GetEnvironment().backgroundColor = 0xFF102030;
        camera->SetPerspective(60.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 50.0f);
        static_cast<SpaceNode*>(camera->GetSpaceNode())
            ->SetPlacement({0.0f, 0.5f, -6.0f}, Vector3{0.0f, -0.1f, 1.0f}.Normalized(), {0.0f, 1.0f, 0.0f});
        // The reference multiplies by a texel: one white one.
        white = zubo::testing::TempPath("prim_white.rgba");
        const uint8_t texel[4] = {255, 255, 255, 255};
        std::ofstream(white, std::ios::binary).write(reinterpret_cast<const char*>(texel), sizeof texel);
    }

    // A triangle list object of the layout with the corners, three a triangle.
    PrimObject* Make(uint32_t layout, const std::vector<Corner>& corners) {
        PrimObject* object = scene->CreatePrimObject(render::kPrimitiveTriangleList, layout, 0, true);
        EXPECT_NE(object, nullptr);
        if (object == nullptr)
            return nullptr;
        EXPECT_NE(object->GetRenderData(), nullptr) << "the renderer has a built-in material of the layout";
        object->Allocate(static_cast<int32_t>(corners.size() / 3), static_cast<int32_t>(corners.size()), 0, false);
        render::IPrimitives& primitives = *object->GetPrimitives();
        for (size_t i = 0; i < corners.size(); ++i)
            primitives.SetVertexXYZColor(static_cast<uint32_t>(i), corners[i].x, corners[i].y, corners[i].z,
                                         corners[i].argb);
        primitives.UploadStream(0);
        return object;
    }

    // Each triangle's corners (moved by the offset) as the reference reads them, blended by source alpha.
    static void WriteTriangles(std::ofstream& out, const std::vector<Corner>& corners, const Vector3& offset) {
        for (size_t t = 0; t + 2 < corners.size(); t += 3) {
            std::vector<float> values = {0.0f};
            for (size_t k = 0; k < 3; ++k) {
                const Corner& c = corners[t + k];
                values.insert(values.end(),
                              {c.x + offset.x, c.y + offset.y, c.z + offset.z, static_cast<float>(c.argb >> 16 & 0xFF),
                               static_cast<float>(c.argb >> 8 & 0xFF), static_cast<float>(c.argb & 0xFF),
                               static_cast<float>(c.argb >> 24), 0.5f, 0.5f});
            }
            out << Line("triangle", values.data(), values.size());
        }
    }

    // numpy's picture of the triangles through the view and projection given.
    std::vector<float> Compose(const float* view, const float* projection, const std::vector<Corner>& corners,
                               const Vector3& offset, const std::string& name, const std::string& fogLine = "") {
        const std::string inputs = zubo::testing::TempPath(name + "_inputs.txt");
        const std::string expected = zubo::testing::TempPath(name + "_expected.bin");
        const float size[2] = {kWidth, kHeight};
        std::ofstream out(inputs);
        out << Line("view", view, 16) << Line("projection", projection, 16) << Line("size", size, 2)
            << Line("background", kBackground, 3) << "texture 1 1 " << white << "\n"
            << fogLine;
        WriteTriangles(out, corners, offset);
        out.close();
        return RunPictureReference("triangle_reference.py", inputs, expected);
    }

    // Every pixel numpy is sure of within 3 levels; returns how many of them the triangles cover.
    static int ExpectPicture(const std::vector<uint8_t>& pixels, const std::vector<float>& reference) {
        int compared = 0, covered = 0, wrong = 0;
        for (size_t i = 0; i < reference.size(); i += 4) {
            if (reference[i + 3] == 0.0f)
                continue;
            ++compared;
            covered += std::abs(reference[i] - kBackground[0]) + std::abs(reference[i + 2] - kBackground[2]) > 2.0f;
            for (int c = 0; c < 3; ++c)
                wrong += std::abs(static_cast<float>(pixels[i + c]) - reference[i + c]) > 3.0f ? 1 : 0;
        }
        EXPECT_GT(compared, kWidth * kHeight * 8 / 10);
        EXPECT_EQ(wrong, 0);
        return covered;
    }

    std::string white;
};

TEST_F(PrimObjectPixelsTest, WorldAndScreenTrianglesEqualNumpysRasterisation) {
    // A quad of four colours in world positions, moved by its node.
    const std::vector<Corner> quad = {{-1.5f, -1.0f, 0.0f, 0xFFFF0000}, {1.5f, -1.0f, 0.0f, 0xFF00FF00},
                                      {1.5f, 1.0f, 0.0f, 0xFF0000FF},   {-1.5f, -1.0f, 0.0f, 0xFFFF0000},
                                      {1.5f, 1.0f, 0.0f, 0xFF0000FF},   {-1.5f, 1.0f, 0.0f, 0xFFFFFF00}};
    const Vector3 offset{0.5f, 0.2f, 1.0f};
    PrimObject* world = Make(render::kLayoutPosition | render::kLayoutDiffuse, quad);
    ASSERT_NE(world, nullptr);
    world->GetSpaceNode()->SetPosition(offset);
    Frame();
    const std::vector<uint8_t> worldPixels = Frame();
    render::ICameraBase& view = *camera->GetRenderCamera();
    const int worldCovered = ExpectPicture(
        worldPixels,
        Compose(view.GetViewMatrix().Data(), view.GetProjection(false).Data(), quad, offset, "prim_world"));
    EXPECT_GT(worldCovered, 2000);

    // In the scene's linear fog with the material's fog switched on, the simple technique's fog variant
    // takes the quad towards the fog colour at its view depth.
    FogInfo& fog = SetSceneFog(*scene, 4, 0xFFC0D0E0, 2.0f, 12.0f);
    fog.exponent = 1.0f;
    // The technique asked for without macros declares the fog switch (its colour is white, no vertex
    // colour); the effects' fog switch sets it as it does on their own materials.
    render::ITechnique* technique =
        renderer->CreateTechnique("common/shader/simpletech.zfx", "TShader", nullptr, false, "");
    ASSERT_NE(technique, nullptr);
    render::IMaterial* material = renderer->CreateMaterialFromTechnique(technique);
    technique->Release();
    ASSERT_NE(material, nullptr);
    ASSERT_TRUE(ApplyFogSkyMacros(true, false, fog.type, material));
    world->SetMaterialSource(material);
    Frame();
    const std::vector<uint8_t> foggedPixels = Frame();
    std::vector<Corner> whiteQuad = quad;
    for (Corner& corner : whiteQuad)
        corner.argb = 0xFFFFFFFFu;
    EXPECT_GT(ExpectPicture(foggedPixels, Compose(view.GetViewMatrix().Data(), view.GetProjection(false).Data(),
                                                  whiteQuad, offset, "prim_fogged", "fog 4 2 12 0 1 192 208 224\n")),
              2000);
    fog.mode = 1;

    // A triangle in pixel positions of the window, y down, drawn without depth over the quad's frame.
    scene->RemoveObject(world);
    world->Release();
    material->Release();
    const std::vector<Corner> triangle = {
        {20.0f, 30.0f, 0.0f, 0xFFFF8000}, {200.0f, 50.0f, 0.0f, 0xFF00C0FF}, {90.0f, 170.0f, 0.0f, 0xFFFFFFFF}};
    PrimObject* screen = Make(render::kLayoutPositionT | render::kLayoutDiffuse, triangle);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetDepthSettings()[0], 0u);
    Frame();
    const std::vector<uint8_t> screenPixels = Frame();
    // Pixels to clip space as the screen positions' shader maps them (row vectors).
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float toClip[16] = {2.0f / kWidth, 0, 0, 0, 0, -2.0f / kHeight, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    const int screenCovered =
        ExpectPicture(screenPixels, Compose(identity, toClip, triangle, Vector3{0, 0, 0}, "prim_screen"));
    EXPECT_GT(screenCovered, 5000);
}

}  // namespace
}  // namespace zubo::world
