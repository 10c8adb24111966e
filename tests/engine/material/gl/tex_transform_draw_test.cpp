/*
 * Checks that a scrolling texture stage moves the drawn texels by exactly the offset its
 * controller reports. A texture of eight differently coloured texels is stretched across the
 * window, the controller is advanced by fixed frames, and a row of pixels is read back after each
 * draw. Numpy computes the same row from the offset alone, and the two must be equal. The last
 * part queues the item in a scene context and checks that its transform is refreshed without a
 * draw.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/device/device_records.h"
#include "engine/device/device_texture.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/effect_technique.h"
#include "engine/material/material.h"
#include "engine/render/render_context.h"
#include "engine/render/scene_context.h"
#include "engine/utils/frame_time_control.h"
#include "engine/zbimage/mipmap.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/gl/material_draw_test.h"
#include "tests/engine/material/material_draw_support.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/engine/material/test_files.h"
#include "tests/support/null_texture.h"

namespace zubo::render {
namespace {

using material_test::FullQuadRenderer;
using material_test::OneTechniqueRenderer;

constexpr uint32_t kTexels = 8;
// 0xRRGGBB of each texel, left to right.
constexpr uint32_t kSource[kTexels] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808080, 0xFFFFFF};

// A texture one texel high with a single level, filled on construction. It holds the device
// texture by reference and hands out a plain pointer that is good while this object lives.
class SourceTexture final : public testing::NullTexture {
public:
    explicit SourceTexture(device::ZuboDevice& device)
        : texture(device.CreateTexture(0, kTexels, 1, 1, false, image::PixelFormat::A8R8G8B8, false)) {
        auto level = std::make_shared<image::Surface>(kTexels, 1, image::PixelFormat::A8R8G8B8, 0);
        uint8_t* bytes = level->GetData()->GetData();
        for (uint32_t i = 0; i < kTexels; ++i) {
            // B, G, R, A.
            bytes[i * 4] = kSource[i] & 0xFF;
            // The shifts take a 0xRRGGBB value apart into blue, green and red: 0xFFFF00 is stored
            // as 00 FF FF, followed by an opaque alpha.
            bytes[i * 4 + 1] = (kSource[i] >> 8) & 0xFF;
            bytes[i * 4 + 2] = (kSource[i] >> 16) & 0xFF;
            bytes[i * 4 + 3] = 0xFF;
        }
        texture->Init(std::make_shared<image::Pyramid>(std::vector<std::shared_ptr<image::Mipmap>>{level}, 0));
    }
    device::DeviceTexture* GetDeviceTexture() override { return texture.Get(); }

private:
    RefPtr<device::DeviceTexture> texture;
};

// What numpy draws across the window's width: the source shifted left by the offset (np.roll),
// sampled at every pixel's centre by the nearest texel.
std::vector<uint32_t> NumpyRow(float offset, int width) {
    std::ostringstream program;
    program << "import numpy as np\n"
            << "source = np.array([";
    for (uint32_t texel : kSource) {
        program << texel << ",";
    }
    // The offset must come to a whole number of texels, or the script's assert fails. For 0.375
    // the shift is 3, and the leftmost texel becomes source[3], which is 0xFFFF00.
    program << "], dtype=np.int64)\n"
            << "shift = " << offset << " * " << kTexels << "\n"
            << "assert abs(shift - round(shift)) < 1e-4, shift\n"
            << "shifted = np.roll(source, -int(round(shift)))\n"
            << "u = (np.arange(" << width << ") + 0.5) / " << width << "\n"
            << "print(' '.join(str(v) for v in shifted[np.floor(u * " << kTexels << ").astype(int)]))\n";
    material_test::TempFolder folder;
    folder.Write("row.py", program.str());
    const material_test::CommandResult result =
        material_test::RunCommand(std::string(ZUBO_PYTHON3) + " " + folder.File("row.py"));
    EXPECT_EQ(result.status, 0) << result.output;
    std::istringstream values(result.output);
    std::vector<uint32_t> row;
    for (uint32_t value = 0; values >> value;) {
        row.push_back(value);
    }
    return row;
}

// A material whose stage 0 scrolls in U, drawn through the effect render method on llvmpipe: between
// two frames the texels move by the stage's offset.
class TexTransformDrawTest : public material_test::MaterialDrawTest {
protected:
    void SetUp() override {
        MaterialDrawTest::SetUp();
        // With a fixed frame time each controller update advances by the same amount, however long
        // the test really takes.
        FrameTimeControl::Instance().SetFixedFrameTime(10.0f);
    }
    void TearDown() override {
        // The frame time control is one shared instance, so the fixed time is taken back before
        // other tests use it.
        FrameTimeControl::Instance().SetFixedFrameTime(0.0f);
        MaterialDrawTest::TearDown();
    }
    // Draws the item on a cleared target and reads the middle row from left to right. The texture
    // has one row of texels, so the choice of row does not matter.
    std::vector<uint32_t> DrawnRow(RenderContext& item) {
        Clear();
        EffectRenderMethod::Instance().Draw(item);
        std::vector<uint32_t> row;
        for (int x = 0; x < kWidth; ++x) {
            row.push_back(PixelFromTop(x, kHeight / 2));
        }
        return row;
    }
};

TEST_F(TexTransformDrawTest, ScrollingStageMovesTheTexelsByItsOffset) {
    const auto technique = material_test::LoadSemanticTechnique(*host, "gl/scroll.zfx", "Main");
    ASSERT_NE(technique, nullptr);
    technique->AddRef();
    OneTechniqueRenderer renderer(*technique);
    Material material(renderer);
    // The test's own reference: the item's release never ends the material.
    material.AddRef();
    ASSERT_TRUE(material.SetTechniqueByName(1, "gl/scroll.zfx::Main"));
    MaterialTexTransController& controller = material.GetTexTransController();
    controller.SetEnabled(true);
    // 0.125 of the texture (one texel) a 10 ms frame.
    ASSERT_TRUE(controller.SetUSpeed(0, 1.25f));
    // The scroll begins at 0, so the offset after n updates is n times 0.125.
    controller.GetStage(0)->PlayUFromStart();

    SourceTexture source(Device());
    // The quad fills the window, so pixel x samples at (x + 0.5) / kWidth, the same u that
    // NumpyRow uses.
    RefPtr<device::DeviceVertexBuffer> corners = Vertices(Quad(0, 0, kWidth, kHeight));
    FullQuadRenderer quad(Device(), corners.Get(), Format());
    RenderContext item;
    item.SetMaterial(&material);
    item.GetDrawInputs().geometryRenderer = &quad;
    item.GetDrawInputs().textures = {{0, &source}};

    std::vector<float> offsets;
    std::vector<std::vector<uint32_t>> rows;
    // Updates add up over the two rounds: the first draw follows one update (0.125), the second
    // follows three (0.375).
    for (int frames : {1, 2}) {
        for (int i = 0; i < frames; ++i) {
            controller.Update();
        }
        rows.push_back(DrawnRow(item));
        // No update comes between the draw and this read, so the offset is the one the row was
        // drawn with.
        offsets.push_back(controller.GetStage(0)->GetCurrentU());
        EXPECT_TRUE(item.GetDrawInputs().hasTexTransform);
    }
    EXPECT_FLOAT_EQ(offsets[0], 0.125f);
    EXPECT_FLOAT_EQ(offsets[1], 0.375f);
    for (size_t frame = 0; frame < rows.size(); ++frame) {
        EXPECT_EQ(rows[frame], NumpyRow(offsets[frame], kWidth)) << "frame " << frame;
    }
    // Shows that the picture did change between the draws.
    EXPECT_NE(rows[0], rows[1]);

    // The same item queued in a scene context takes its transform when queued.
    controller.Update();
    SceneContext scene;
    scene.AddRenderContext(&item);
    float queued[16] = {};
    ASSERT_TRUE(item.GetTextureMatrix(0, queued));
    EXPECT_TRUE(item.GetDrawInputs().hasTexTransform);
    // The last draw left 0.375 here. Four updates make 0.5, and nothing has been drawn since, so
    // the new value can only come from queuing. Index 8 is the first number of the third row of
    // four.
    EXPECT_FLOAT_EQ(item.GetDrawInputs().texTransform[8], 0.5f) << "the third row holds the U offset";
    item.SetMaterial(nullptr);
}

}  // namespace
}  // namespace zubo::render
