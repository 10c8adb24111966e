// The camera picture's quad on llvmpipe with the sample game's "common/shader/video_prim.fx": a 2 x 2
// video texture stretched over the whole window, its first row at the top.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_records.h"
#include "engine/device/device_texture.h"
#include "engine/fx/pipeline_context.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/effect_technique.h"
#include "engine/render/primitives/primitives_registry.h"
#include "engine/render/primitives/video_primitive.h"
#include "engine/render/render_context.h"
#include "engine/render/render_method.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data_bitmap.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/gl/material_draw_test.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_texture.h"

namespace zubo::render {
namespace {

// The sample's effects by file name; materials over them; meshes through the primitives' registry,
// drawn by the effect render method as soon as they are handed over.
class SampleRenderer final : public zubo::testing::NullRenderer {
public:
    explicit SampleRenderer(material_test::StandInHost& host) : host(host) {}
    ITechnique* CreateTechnique(const char* file, const char* name, ShaderMacro*, bool, const char*) override {
        asked.push_back(std::string(file) + "::" + name);
        const std::string path(file);
        const std::string sample = path.substr(path.rfind('/') + 1, path.size() - path.rfind('/') - 4) + ".zfx";
        auto loaded = material_test::LoadSemanticTechnique(host, sample.c_str(), name);
        if (loaded == nullptr) {
            return nullptr;
        }
        // The reference handed out, which the quad gives back once it made its material; and ours.
        loaded->AddRef();
        loaded->AddRef();
        return techniques.emplace_back(std::move(loaded)).get();
    }
    IMaterial* CreateMaterialFromTechnique(ITechnique* technique) override {
        return &materials.emplace_back(technique);
    }
    IPrimitives* CreatePrimitives(uint32_t type, uint32_t layout, uint8_t flag) override {
        return PrimitivesRegistry::Instance().Create(*this, type, layout, flag);
    }
    void DestroyPrimitives(IPrimitives* mesh) override { PrimitivesRegistry::Instance().Destroy(mesh); }
    void AddRenderContext(RenderContext* item) override { RenderMethodEffect::GetEffect()->Draw(*item); }

    std::vector<std::string> asked;
    std::vector<std::unique_ptr<EffectTechnique>> techniques;
    std::deque<material_test::ParamMaterial> materials;

private:
    material_test::StandInHost& host;
};

// The camera's picture: a device texture under the engine's texture interface.
class PictureTexture final : public zubo::testing::NullTexture {
public:
    explicit PictureTexture(RefPtr<device::DeviceTexture> texture) : texture(std::move(texture)) {}
    device::DeviceTexture* GetDeviceTexture() override { return texture.Get(); }

private:
    RefPtr<device::DeviceTexture> texture;
};

// Top-left, top-right, bottom-left, bottom-right texels, ARGB.
constexpr uint32_t kTexels[4] = {0xFFC03010, 0xFF20A040, 0xFF3050E0, 0xFFF0D080};

class VideoPrimitivePixelsTest : public material_test::MaterialDrawTest {
protected:
    std::string EffectFolder() const override { return ZUBO_SAMPLE_SHADERS; }
    Attributes EffectAttributes() const override { return PositionColourTexCoord("texcoord0"); }
    void SetUpScene() override {
        drawHost->glDepth = true;
        InstallRenderMethods();
        renderer = std::make_unique<SampleRenderer>(*host);
    }
    void TearDownScene() override {
        video.reset();
        VertexBufferMgr::Instance().ReleaseAll();
        renderer.reset();
        picture.reset();
    }

    // The texels as the camera would hand them over.
    void MakePicture() {
        RefPtr<device::DeviceTexture> texture(
            Device().CreateTexture(0, 2, 2, 1, false, image::PixelFormat::A8R8G8B8, false));
        std::shared_ptr<image::SurfaceDataBitmap> texels =
            image::SurfaceDataBitmap::Create(2, 2, image::PixelFormat::A8R8G8B8, 0);
        ASSERT_NE(texels, nullptr);
        for (int row = 0; row < 2; ++row) {
            std::memcpy(texels->GetData() + row * texels->GetPitch(), &kTexels[row * 2], 8);
        }
        texture->Init(std::make_shared<image::Pyramid>(
            std::vector<std::shared_ptr<image::Mipmap>>{std::make_shared<image::Surface>(texels)}, 0));
        picture = std::make_unique<PictureTexture>(texture);
        drawHost->view.videoTexture = picture.get();
    }

    std::unique_ptr<SampleRenderer> renderer;
    std::unique_ptr<PictureTexture> picture;
    std::unique_ptr<VideoPrimitive> video;
};

// Each quarter of the window holds its texel at its middle, where the stretched texels' centres lie;
// no pixel keeps the clear colour.
TEST_F(VideoPrimitivePixelsTest, ThePictureFillsTheWindowTheRightWayUp) {
    MakePicture();
    video = std::make_unique<VideoPrimitive>(*renderer);
    ASSERT_TRUE(video->Build());
    EXPECT_EQ(renderer->asked, std::vector<std::string>{"common/shader/video_prim.fx::TShader"});
    Clear();
    video->Draw();

    const int xs[2] = {kWidth / 4, kWidth * 3 / 4};
    const int ys[2] = {kHeight / 4, kHeight * 3 / 4};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const uint32_t pixel = PixelFromTop(xs[column], ys[row]);
            const uint32_t texel = kTexels[row * 2 + column];
            for (int shift : {16, 8, 0}) {
                EXPECT_LE(std::abs(int(pixel >> shift & 0xFF) - int(texel >> shift & 0xFF)), 1)
                    << "quarter " << row << ", " << column << ": " << std::hex << pixel;
            }
        }
    }
    for (int y : {0, kHeight - 1}) {
        for (int x : {0, kWidth - 1}) {
            EXPECT_NE(PixelFromTop(x, y), 0u) << "corner " << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace zubo::render
