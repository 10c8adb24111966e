// The sky dome on llvmpipe: its vertex colours, stored in the device's order and decoded by a fixture
// effect, bound every pixel it covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/device/vertex_declaration.h"
#include "engine/fx/pipeline_context.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/effect_technique.h"
#include "engine/render/camera_base.h"
#include "engine/render/primitives/primitives_registry.h"
#include "engine/render/render_context.h"
#include "engine/render/scene_context.h"
#include "engine/render/sky/sky_box_render_step.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/gl/material_draw_test.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/support/null_renderer.h"

namespace zubo::render {
namespace {

// Every effect of the sky is the fixture's technique, each material a parameter material over it;
// meshes come from the primitives' registry and queued draw items are kept in order.
class DomeRenderer final : public testing::NullRenderer {
public:
    ITechnique* CreateTechnique(const char*, const char*, ShaderMacro*, bool, const char*) override {
        // Each technique handed out carries its own reference, which the sky gives back with its
        // release. The file and technique names are ignored.
        technique->AddRef();
        return technique;
    }
    // A deque keeps its elements in place when it grows at the end, so the addresses handed out
    // earlier stay valid; a vector could move the materials away from under the sky.
    IMaterial* CreateMaterialFromTechnique(ITechnique* made) override { return &materials.emplace_back(made); }
    IPrimitives* CreatePrimitives(uint32_t type, uint32_t layout, uint8_t flag) override {
        return PrimitivesRegistry::Instance().Create(*this, type, layout, flag);
    }
    void DestroyPrimitives(IPrimitives* mesh) override { PrimitivesRegistry::Instance().Destroy(mesh); }
    void AddRenderContext(RenderContext* item) override { items.push_back(item); }
    ICameraBase* GetCurrentCamera() override { return &camera; }

    ITechnique* technique = nullptr;
    std::deque<material_test::ParamMaterial> materials;
    std::vector<RenderContext*> items;
    CameraBase camera{DepthRange::ZeroToOne};
};

// Draws the real sky step through a fixture effect into a GL target. The renderer only borrows the
// technique, which the fixture owns, so the sky has to be gone before the technique is.
class SkyDomePixelsTest : public material_test::MaterialDrawTest {
protected:
    std::string EffectFolder() const override { return ZUBO_SKY_GL_FIXTURES; }
    Attributes EffectAttributes() const override {
        return {{device::kUsagePosition, "position"}, {device::kUsageColor0, "diffuse"}};
    }
    void SetUpScene() override {
        drawHost->glDepth = true;
        InstallRenderMethods();
        technique = material_test::LoadSemanticTechnique(*host, "sky_rgbm.zfx", "RenderSkydome");
        ASSERT_NE(technique, nullptr);
        // The sky's releases are never the last.
        technique->AddRef();
        renderer.technique = technique.get();
    }
    void TearDownScene() override {
        // The sky goes first, as its materials rest on the technique and its meshes on the vertex
        // buffers released next.
        sky.reset();
        VertexBufferMgr::Instance().ReleaseAll();
        technique.reset();
    }

    DomeRenderer renderer;
    std::unique_ptr<EffectTechnique> technique;
    std::unique_ptr<SkyBoxRenderStep> sky;
};

// A channel of an RGBM colour 0xAARRGGBB decoded and clamped as the effect writes it, 0 to 255.
float Decoded(uint32_t color, int shift) {
    // The alpha byte scales all three channels, up to 16 times. Alpha 0x10 gives 16 / 255 * 16,
    // about 1.004, so a channel of 100 becomes about 100.4; alpha 0xFF gives 16, and the same
    // channel reaches 1600 and is clamped to 255.
    const float multiplier = static_cast<float>(color >> 24) / 255.0f * 16.0f;
    return std::min(static_cast<float>(color >> shift & 0xFF) * multiplier, 255.0f);
}

TEST_F(SkyDomePixelsTest, EveryPixelLiesWithinTheDecodedVertexColours) {
    sky = std::make_unique<SkyBoxRenderStep>(renderer);
    sky->Enable(true);
    ASSERT_TRUE(sky->IsMade());
    std::ifstream file(std::string(ZUBO_SKY_FIXTURES) + "/inscatter_sky.dat", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(sky->GetInscatter().Read(bytes, "inscatter.dat"));
    const float untinted[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    sky->SetAdjustColor(untinted);
    sky->SetDayCircle(21600, 64800);
    // 30000 lies between the 21600 and 64800 of the day circle, so it is day. Table, tint, circle
    // and time are all set before UpdateColors works out the dome's colours from them.
    sky->SetTime(30000);
    // By day, without the planets, the dome alone.
    sky->EnableEffect(5, false);
    sky->EnableEffect(6, false);
    sky->UpdateColors();
    SceneContext scene;
    sky->sceneContext = &scene;
    Clear();
    sky->DrawSky();
    // The sky is a member and outlives this function, while the scene is on its stack, so the
    // pointer must not stay set.
    sky->sceneContext = nullptr;
    ASSERT_TRUE(renderer.items.empty()) << "drawn at once, nothing queued";

    // The bounds start reversed, so the first colour replaces both. They are taken per channel
    // over the entire dome, because a pixel blends vertex colours and should not leave their
    // range.
    std::array<float, 3> low{255, 255, 255};
    std::array<float, 3> high{0, 0, 0};
    for (const uint32_t color : sky->GetDomeColors()) {
        for (int c = 0; c < 3; ++c) {
            // Shifts of 16, 8 and 0 pick red, green and blue out of 0xAARRGGBB; the pixels below
            // are taken apart in the same way.
            const float value = Decoded(color, 16 - 8 * c);
            low[c] = std::min(low[c], value);
            high[c] = std::max(high[c], value);
        }
    }
    ASSERT_LT(low[0], high[0]) << "the colours vary";
    // Inside the 24-sided rim every pixel is covered.
    int checked = 0;
    int outside = 0;
    int lit = 0;
    // Samples one pixel in each 8 x 8 block, starting at 4, to keep the run short while still
    // covering the picture.
    for (int y = 4; y < kHeight; y += 8) {
        for (int x = 4; x < kWidth; x += 8) {
            // Half a pixel is added to reach the pixel's centre. A 24-sided rim comes in to
            // cos(7.5 degrees), about 0.991 of its radius, at the middle of a side, so 0.85 keeps
            // clear of it. Comparing squares saves the root.
            const float cx = X(x + 0.5f), cy = Y(y + 0.5f);
            if (cx * cx + cy * cy > 0.85f * 0.85f) {
                continue;
            }
            ++checked;
            const uint32_t pixel = PixelFromTop(x, y);
            // A pixel that is still 0 counts as not covered by the dome.
            lit += pixel != 0 ? 1 : 0;
            for (int c = 0; c < 3; ++c) {
                const float value = static_cast<float>(pixel >> (16 - 8 * c) & 0xFF);
                // The margin of 1.5 allows for rounding to 8 bits. The counter goes up for each
                // value out of range, but only the first five are printed; the final check still
                // sees the full count.
                if ((value < low[c] - 1.5f || value > high[c] + 1.5f) && outside++ < 5) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << c << " is " << value << ", outside "
                                  << low[c] << " to " << high[c];
                }
            }
        }
    }
    // Guards the two checks below, which would also hold if no pixel had been sampled.
    EXPECT_GT(checked, 1000);
    EXPECT_EQ(lit, checked) << "the dome covers the disc";
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace zubo::render
