// A mirror drawn by its reflection step on llvmpipe shows the scene flipped about the mirror's line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/device/device_records.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/fx/pipeline_context.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/effect_technique.h"
#include "engine/render/back_ends/device_back_ends.h"
#include "engine/render/camera_base.h"
#include "engine/render/i_geometry_renderer.h"
#include "engine/render/mirror/planar_mirror_registry.h"
#include "engine/render/render_context.h"
#include "engine/render/render_target.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/engine/render/mirror/mirror_test_support.h"
#include "tests/support/temp_path.h"

namespace zubo::render {
namespace {

using namespace gl;

// At quality 2 the reflection is as large as the back buffer.
constexpr int kWidth = 512;
constexpr int kHeight = 384;
// An orthographic view 8 by 6 units wide: 64 pixels a unit.
constexpr float kPixelsPerUnit = 64.0f;
constexpr float kWaterHeight = 1.0f;
// The camera looks along +z from above the mirror, which falls on this row from the top.
constexpr float kCameraHeight = kWaterHeight + 0.75f;
// The camera's height falls on the middle row, 192. The mirror lies 0.75 units lower, which is 48
// pixels, so this is row 240.
constexpr int kMirrorRow = kHeight / 2 + static_cast<int>((kCameraHeight - kWaterHeight) * kPixelsPerUnit);

// Triangles: three corners (x, y, z) and a colour each; overlapping at different depths.
constexpr float kTriangles[][12] = {
    {-3.1f, 1.3f, 5.0f, -0.4f, 3.6f, 5.0f, 1.7f, 1.1f, 5.0f, 0.9f, 0.2f, 0.1f},
    {-1.3f, 2.9f, 3.0f, 2.6f, 3.3f, 3.0f, 0.2f, 0.7f, 3.0f, 0.1f, 0.8f, 0.3f},
    {0.6f, 4.1f, 7.0f, 3.9f, 2.2f, 2.0f, 3.7f, 4.4f, 6.0f, 0.2f, 0.3f, 0.9f},
    {-3.8f, 3.9f, 4.0f, -2.2f, 0.3f, 4.0f, -3.9f, 0.9f, 4.0f, 0.95f, 0.9f, 0.15f},
};

// Draws the triangles from one vertex buffer and notes the camera the renderer drew with.
class TriangleRenderer final : public IGeometryRenderer {
public:
    // Expands each row of kTriangles into three vertices of seven floats, position and then
    // colour. The four triangles give 12 vertices, or 84 floats.
    TriangleRenderer(device::ZuboDevice& device, IRenderer& renderer) : device(device), renderer(renderer) {
        std::vector<float> vertices;
        for (const auto& triangle : kTriangles) {
            for (int corner = 0; corner < 3; ++corner) {
                // Corner 1, for example, copies elements 3 to 5 of the row; elements 9 to 11 hold
                // the colour that all three corners share.
                vertices.insert(vertices.end(), triangle + corner * 3, triangle + corner * 3 + 3);
                vertices.insert(vertices.end(), {triangle[9], triangle[10], triangle[11], 1.0f});
            }
        }
        buffer = RefPtr<device::DeviceVertexBuffer>(
            device.CreateVertexBuffer(static_cast<unsigned>(vertices.size() * sizeof(float)), 0));
        buffer->Init(vertices.data());
        device::VertexDeclaration declaration;
        // The elements must be declared in the order in which the floats were written above, three
        // for the position and then four for the colour.
        declaration.AddElement(device::kUsagePosition, device::kComponentFloat, 3, 0, false, false);
        declaration.AddElement(device::kUsageColor0, device::kComponentFloat, 4, 0, false, false);
        format = device.GetVertexFormat(device::VertexLayout(declaration));
    }
    // The geometry passed in is ignored: every call draws the same four triangles, whichever step
    // asks for them.
    bool Draw(const RenderGeometry&, uint32_t) override {
        // The pointer itself is kept, so a test can tell which camera object was current and not
        // merely one with equal matrices.
        cameras.push_back(renderer.GetCurrentCamera());
        device::StreamBoundState streams;
        streams.vertexFormat = format;
        streams.streams[0].buffer = buffer.Get();
        streams.primitiveType = device::PrimitiveType::TriangleList;
        streams.primitiveCount = static_cast<uint32_t>(std::size(kTriangles));
        device.Draw(&streams);
        return true;
    }
    std::vector<ICameraBase*> cameras;

private:
    device::ZuboDevice& device;
    IRenderer& renderer;
    RefPtr<device::DeviceVertexBuffer> buffer;
    device::DeviceVertexFormat* format = nullptr;
};

// Holds the window, the renderer stand, the material hosts and one drawable item for a test. SetUp
// builds them from the window upwards, each on those before it, and TearDown takes them down in
// the opposite order.
class MirrorPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        window = std::make_unique<gl::testing::TestWindow>(kWidth, kHeight, "mirror-pixels");
        stand = std::make_unique<mirror_test::MirrorStand>(std::make_unique<DeviceBackEnds>(),
                                                           reinterpret_cast<void*>(window->handle()), kWidth, kHeight);
        // The device is dereferenced right below, so a failed creation has to stop here.
        ASSERT_TRUE(stand->created);
        device::ZuboDevice& device = *stand->owner->GetDevice();
        host = std::make_unique<material_test::StandInHost>(device, ZUBO_MIRROR_GL_FIXTURES);
        // Ties the two usages in the triangles' vertex declaration to the attribute names used by
        // the effect's shaders.
        host->effects.GetPipelineContext()->attributes = {{device::kUsagePosition, "position"},
                                                          {device::kUsageColor0, "diffuse"}};
        drawHost = std::make_unique<material_test::StandInDrawHost>(device);
        drawHost->glDepth = true;
        InstallRenderMethods();
        technique = material_test::LoadSemanticTechnique(*host, "mirror_scene.zfx", "Scene");
        ASSERT_NE(technique, nullptr);
        // The item's release is not the last.
        technique->AddRef();
        triangles = std::make_unique<TriangleRenderer>(device, *stand->renderer);
        item.SetTechnique(technique.get());
        item.GetDrawInputs().geometryRenderer = triangles.get();
        // The view is 512 / 64 = 8 units wide and 384 / 64 = 6 high. The triangles' depths, 2 to
        // 7, lie between the planes at 1 and 50.
        camera.SetOrthographic(kWidth / kPixelsPerUnit, kHeight / kPixelsPerUnit, 1.0f, 50.0f);
        // Moves the world down by 1.75, so the view spans heights from -1.25 to 4.75. Every
        // triangle fits inside, and two of them reach below the water at height 1.
        camera.SetViewMatrix(Matrix::MakeTranslation(0.0f, -kCameraHeight, 0.0f));
    }
    void TearDown() override {
        // GoogleTest also calls this after a failed assertion in SetUp, when some pointers are
        // still null; resetting those does nothing. The item lets go of the technique before its
        // owner destroys it.
        item.SetTechnique(nullptr);
        triangles.reset();
        technique.reset();
        drawHost.reset();
        host.reset();
        stand.reset();
        window.reset();
    }

    // The pixels of the target's own frame buffer, rows from the bottom; a target the device did not
    // bind would hand over the back buffer's.
    std::vector<uint8_t> Read(RenderTarget& target) {
        // Reading has to happen between Apply and EndRender, while the target's frame buffer is
        // the bound one.
        target.Apply();
        EXPECT_NE(target.GetDeviceTarget().Get(), nullptr);
        EXPECT_EQ(stand->owner->GetDevice()->GetRenderTarget(), target.GetDeviceTarget().Get())
            << "the target's frame buffer is bound";
        // The size is fixed by the constants, so only targets of 512 by 384 pixels may be passed
        // in.
        std::vector<uint8_t> rgba(kWidth * kHeight * 4);
        // Rows then follow each other without padding, as the buffer's size assumes.
        GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        GL.glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        EXPECT_EQ(GL.glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the target's colour was read";
        target.EndRender();
        return rgba;
    }

    std::unique_ptr<gl::testing::TestWindow> window;
    std::unique_ptr<mirror_test::MirrorStand> stand;
    std::unique_ptr<material_test::StandInHost> host;
    std::unique_ptr<material_test::StandInDrawHost> drawHost;
    std::unique_ptr<EffectTechnique> technique;
    std::unique_ptr<TriangleRenderer> triangles;
    RenderContext item;
    // Matches the depth range of OpenGL's default clip space.
    CameraBase camera{DepthRange::MinusOneToOne};
};

// Draws the scene once directly and once through the mirror, has a numpy script flip the direct
// picture about the mirror's row, and compares the result with the mirror's target pixel by pixel.
TEST_F(MirrorPixelsTest, TheReflectionIsNumpysFlipOfTheDirectSceneAboutTheWaterLine) {
    // The direct scene, drawn into a target like the mirror's.
    ITexture* directTexture = stand->services->CreateTargetTexture("direct", kWidth, kHeight);
    ASSERT_NE(directTexture, nullptr);
    const uint8_t directId = stand->services->CreateTarget("direct", directTexture, image::PixelFormat::D24S8);
    // The local reference is given up once the target has been created; from here on the target is
    // reached through its id.
    directTexture->Release();
    RenderTarget* direct = stand->targets->GetTarget(directId);
    ASSERT_NE(direct, nullptr);
    // The draw host supplies the camera for drawing, so it has to be switched to the mirror's own
    // before the reflection is rendered.
    drawHost->camera = &camera;
    direct->Apply();
    direct->Clear(true, nullptr, 0);
    // Reaches TriangleRenderer::Draw and so records the first entry in cameras.
    EffectRenderMethod::Instance().Draw(item);
    direct->EndRender();
    const std::vector<uint8_t> directPixels = Read(*direct);

    // The mirror: its reflection step draws its queues with the reflected camera.
    mirror_test::MirrorPtr mirror(PlanarMirror::Create());
    ASSERT_NE(mirror, nullptr);
    mirror->SetQuality(2);
    mirror->SetFlag(true);
    mirror->SetActive(true);
    // The normal points straight up and the fourth number is the height along it, so the plane is
    // y = 1.
    const float plane[4] = {0.0f, 1.0f, 0.0f, kWaterHeight};
    // Gives the mirror the same view and projection as the direct picture, without which the two
    // could not match pixel for pixel.
    mirror->Update(plane, camera.GetViewMatrix(), camera.GetProjection(false));
    mirror->AddRenderContext(&item);
    drawHost->camera = mirror->GetCamera();
    stand->targets->BeginFrame();
    PlanarMirrorRegistry::Instance().RenderAll();
    // One draw came from the direct scene and one from RenderAll, so the mirror drew its item
    // exactly once. The check also guards the index below.
    ASSERT_EQ(triangles->cameras.size(), 2u);
    EXPECT_EQ(triangles->cameras[1], mirror->GetCamera()) << "the reflection step was the renderer's current step";
    RenderTarget* reflection = stand->targets->GetTarget(mirror->GetTargetId());
    ASSERT_NE(reflection, nullptr);
    // Read assumes this width when it sizes its buffer.
    ASSERT_EQ(reflection->GetWidth(), static_cast<uint32_t>(kWidth));
    const std::vector<uint8_t> mirrored = Read(*reflection);

    const std::string in = zubo::testing::TempPath("mirror_direct.rgba");
    const std::string out = zubo::testing::TempPath("mirror_expected.rgba");
    // The temporary stream closes at the end of this statement, so the script finds the complete
    // file.
    std::ofstream(in, std::ios::binary)
        .write(reinterpret_cast<const char*>(directPixels.data()), static_cast<std::streamsize>(directPixels.size()));
    // The files are bare RGBA bytes without a header, so the script is told the width, the height
    // and the mirror's row, here 512, 384 and 240.
    const std::string command = std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_MIRROR_GL_FIXTURES "/flip_reference.py " +
                                in + " " + out + " " + std::to_string(kWidth) + " " + std::to_string(kHeight) + " " +
                                std::to_string(kMirrorRow);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(out, std::ios::binary);
    const std::vector<uint8_t> expected((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Both pictures are indexed with the same dimensions below, so their sizes must agree first.
    ASSERT_EQ(expected.size(), mirrored.size());

    int compared = 0;
    int coloured = 0;
    int differing = 0;
    for (int row = 0; row < kHeight; ++row) {
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* want = &expected[(row * kWidth + x) * 4];
            // Zero alpha in the script's output marks a pixel that has no expected colour, so it
            // is left out of the comparison.
            if (want[3] == 0) {
                continue;
            }
            ++compared;
            // The expected rows run from the top and those of glReadPixels from the bottom: row 0
            // is compared with row 383.
            const uint8_t* got = &mirrored[((kHeight - 1 - row) * kWidth + x) * 4];
            coloured += (want[0] | want[1] | want[2]) != 0 ? 1 : 0;
            // The counter is reached only when a channel differs, so it counts every such pixel
            // while only the first five are reported.
            if ((got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) && differing++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << row << ") is " << int(got[0]) << " " << int(got[1]) << " "
                              << int(got[2]) << ", numpy says " << int(want[0]) << " " << int(want[1]) << " "
                              << int(want[2]);
            }
        }
    }
    // More than 98304 of the 196608 pixels must have been compared, so an expected picture that is
    // mostly blank cannot pass.
    EXPECT_GT(compared, kWidth * kHeight / 2);
    EXPECT_GT(coloured, 20000) << "the triangles show in the mirror";
    // Colours must match to the byte; no tolerance is allowed for rounding.
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace zubo::render
