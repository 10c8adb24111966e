/*
 * Draws a table of overlapping rectangles through the base step and the UI step on a real OpenGL
 * device and compares every pixel with a picture composed by a numpy script from the same table.
 * SetUp brings up the log, window and device, and TearDown takes them away in reverse. Fill turns
 * the table into render contexts split over two scene contexts, the two steps draw them into one
 * frame, and ReadFrame brings the result back as top-down RGB words. The fixture keeps techniques,
 * materials and contexts until after the device is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/device/device_records.h"
#include "engine/device/zubo_device.h"
#include "engine/gl/device/gles2_device.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_device_back_ends.h"
#include "engine/render/render_context.h"
#include "engine/render/render_step.h"
#include "engine/render/scene_context.h"
#include "engine/render/ui_render_step.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/engine/render/numpy_reference.h"
#include "tests/support/drawing_stand_in/solid_rect_method.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

using stand_in::SolidRectMethod;
using stand_in::StandInMaterial;
using stand_in::StandInTechnique;

constexpr int kWidth = 128;
constexpr int kHeight = 96;

// The OpenGL device on the test window; Direct3D 9 is not offered.
class OpenGLBackEnds final : public IDeviceBackEnds {
public:
    std::unique_ptr<device::ZuboDevice> MakeD3D9() override { return nullptr; }
    std::unique_ptr<device::ZuboDevice> MakeOpenGL() override { return std::make_unique<device::GLES2Device>(); }
    std::unique_ptr<device::ZuboDevice> WrapForRenderThread(std::unique_ptr<device::ZuboDevice> device) override {
        // Handed back as it came, so no wrapper stands between the test and the GL device.
        return device;
    }
};

// One draw item of the picture: its step, queue, sort values, rectangle, depth and colour.
struct Item {
    // Step 0 goes to the base scene, any other value to the UI scene. The rectangle is in pixels
    // from the top left.
    int step;
    uint8_t queue;
    uint32_t materialSort;
    int32_t geometrySort;
    int left, top, right, bottom;
    float depth;
    float r, g, b;
};

class QueuePixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        // The engine keeps a pointer to this fixture's log, so TearDown has to reset it before the
        // log member is destroyed.
        common::SetEngineLog(&log);
        window = std::make_unique<gl::testing::TestWindow>(kWidth, kHeight);
        owner = std::make_unique<D3DDevice>(DeviceOwnerSettings{}, std::make_unique<OpenGLBackEnds>());
        RenderMode mode;
        mode.width = mode.backBufferWidth = kWidth;
        mode.height = mode.backBufferHeight = kHeight;
        mode.colorDepth = 32;
        // When this assertion fails, the test body is skipped but TearDown still runs, which is
        // why TearDown has to cope with a partly built fixture.
        ASSERT_TRUE(owner->Create(reinterpret_cast<void*>(window->handle()), false, mode));
    }
    void TearDown() override {
        if (owner) {
            // The device is destroyed while its window still exists; the owner and then the window
            // follow, and the log is detached last so that it can take messages from the shutdown.
            owner->DestroyDevice();
        }
        owner.reset();
        window.reset();
        common::SetEngineLog(nullptr);
    }

    // Fills the two contexts in table order, each item with its own technique and material.
    void Fill(const std::vector<Item>& table, SceneContext& scene, SceneContext& ui) {
        for (const Item& item : table) {
            // Held by unique_ptr so that growing the vectors does not move the objects: each
            // material is given its technique's address, and each context its material's.
            auto& technique = techniques.emplace_back(std::make_unique<StandInTechnique>());
            technique->color = {item.r, item.g, item.b, 1.0f};
            auto& material =
                materials.emplace_back(std::make_unique<StandInMaterial>(technique.get(), item.materialSort));
            // Contexts come from New and have to go back through Delete, which the fixture's
            // destructor does.
            RenderContext* context = RenderContext::New();
            contexts.push_back(context);
            context->SetMaterial(material.get());
            context->SetQueueId(item.queue);
            context->GetGeometry().SetSortWord(item.geometrySort);
            context->SetPrimaryStates(0, true);
            const RenderContext::Matrix world =
                SolidRectMethod::RectMatrix(item.left, item.top, item.right, item.bottom, kWidth, kHeight, item.depth);
            context->SetWorldMatrix(world.data());
            (item.step == 0 ? scene : ui).AddRenderContext(context);
        }
    }

    std::vector<uint32_t> ReadFrame() {
        std::vector<uint8_t> rgba(kWidth * kHeight * 4);
        // Rows are read tightly packed, matching the buffer size computed above.
        gl::GL.glPixelStorei(gl::GL_PACK_ALIGNMENT, 1);
        gl::GL.glReadPixels(0, 0, kWidth, kHeight, gl::GL_RGBA, gl::GL_UNSIGNED_BYTE, rgba.data());
        std::vector<uint32_t> pixels(kWidth * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // GL returns the bottom row first, so row y of the picture is read from row 95 -
                // y.
                const uint8_t* p = &rgba[((kHeight - 1 - y) * kWidth + x) * 4];
                // Packed as 0xRRGGBB with alpha dropped, the form the reference's numbers take.
                pixels[y * kWidth + x] = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
            }
        }
        return pixels;
    }

    // The destructor body runs before the members are destroyed, so the contexts go while the
    // materials and techniques they point to are still alive.
    ~QueuePixelsTest() override {
        for (RenderContext* context : contexts) {
            RenderContext::Delete(context);
        }
    }

    testing::RecordingLog log;
    std::unique_ptr<gl::testing::TestWindow> window;
    std::unique_ptr<D3DDevice> owner;
    std::vector<std::unique_ptr<StandInTechnique>> techniques;
    std::vector<std::unique_ptr<StandInMaterial>> materials;
    std::vector<RenderContext*> contexts;
};

TEST_F(QueuePixelsTest, StepsDrawTheirBandsInOrderAsTheNumpyCompositionSays) {
    // Overlapping rectangles in colours of whole fifths (exact bytes): later draws cover earlier ones
    // where the depth test lets them. The
    // 0x30 band is inserted in reverse of its sort order; 0x70 lies nearer than 0x80, which shows
    // only because depth is cleared before it; 0x10 is no band of the base step.
    const std::vector<Item> table = {
        {0, 0x10, 0, 0, 0, 0, 128, 96, 0.0f, 1, 1, 1},
        {0, 0x40, 0, 0, 2, 72, 40, 94, 0.5f, 0.2f, 0.4f, 0.6f},
        {0, 0x20, 0, 0, 4, 4, 40, 40, 0.5f, 1, 0, 0},
        {0, 0x33, 7, 1, 20, 20, 50, 60, 0.5f, 0, 0.6f, 0},
        {0, 0x30, 9, 3, 10, 10, 44, 44, 0.5f, 0, 0, 1},
        {0, 0x30, 9, 2, 14, 14, 48, 48, 0.5f, 1, 1, 0},
        {0, 0x30, 2, 5, 18, 18, 52, 52, 0.5f, 1, 0, 1},
        {0, 0x2C, 0, 0, 2, 30, 30, 70, 0.5f, 0.4f, 0.4f, 0.4f},
        {0, 0x50, 0, 0, 56, 8, 100, 40, 0.5f, 0, 1, 1},
        {0, 0x60, 0, 0, 70, 20, 120, 60, 0.4f, 0.8f, 0.2f, 0.2f},
        {0, 0x70, 0, 0, 80, 30, 126, 80, 0.25f, 0.2f, 0.8f, 0.2f},
        {0, 0x80, 0, 0, 90, 40, 124, 90, 0.75f, 0.8f, 0.6f, 0.2f},
        {0, 0x90, 0, 0, 60, 50, 110, 94, 0.875f, 0.2f, 0.2f, 0.8f},
        {1, 0xF0, 0, 0, 100, 2, 126, 30, 0.0f, 0.6f, 0.6f, 0.2f},
        {1, 0xE5, 0, 0, 108, 10, 124, 36, 0.0f, 0.8f, 0.8f, 0.8f},
        {1, 0xE0, 0, 0, 96, 6, 118, 24, 0.0f, 0.4f, 0.2f, 0.6f},
        {1, 0x30, 0, 0, 0, 0, 128, 96, 0.0f, 0.4f, 0.4f, 0.4f},
    };
    SolidRectMethod method(*owner->GetDevice());
    SceneContext scene;
    SceneContext ui;
    Fill(table, scene, ui);
    // Clears colour to 0, so a pixel that no item covers reads as 0 in the comparison.
    owner->Clear(0, device::kClearColor | device::kClearDepth | device::kClearStencil, 1.0f);
    RenderStep base;
    base.sceneContext = &scene;
    base.Render(*owner);
    UIRenderStep uiStep;
    uiStep.sceneContext = &ui;
    uiStep.Render(*owner);
    const std::vector<uint32_t> pixels = ReadFrame();

    // A header of width, height and item count, then twelve floats per item: 3 + 17 * 12 = 207 for
    // this table. The items go in table order, unsorted.
    std::vector<float> inputs = {kWidth, kHeight, static_cast<float>(table.size())};
    for (const Item& i : table) {
        inputs.insert(inputs.end(),
                      {float(i.step), float(i.queue), float(i.materialSort), float(i.geometrySort), float(i.left),
                       float(i.top), float(i.right), float(i.bottom), i.depth, i.r, i.g, i.b});
    }
    const std::vector<float> expected = numpy::RunReference("queue_composition_reference.py", inputs);
    ASSERT_EQ(expected.size(), pixels.size());
    size_t mismatches = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The packed colour survives the trip through float exactly, since 0xFFFFFF is below 2^24.
        const auto want = static_cast<uint32_t>(expected[i]);
        // The counter is raised for each differing pixel, while only the first ten are printed.
        if (pixels[i] != want && mismatches++ < 10) {
            ADD_FAILURE() << "pixel (" << i % kWidth << ", " << i / kWidth << ") is " << std::hex << pixels[i]
                          << ", composition says " << want;
        }
    }
    EXPECT_EQ(mismatches, 0u);
    // The picture shows what the rules are about: the sorted band's last item, the overlay over
    // the nearer 0x70 item, no 0x10 background.
    EXPECT_EQ(pixels[16 * kWidth + 16], 0x0000FFu) << std::hex << pixels[16 * kWidth + 16];
    // Pixel (95, 45) lies in both the 0x70 item at depth 0.25 and the 0x80 item at 0.75. The
    // farther one shows: 0.8, 0.6, 0.2 gives CC, 99, 33.
    EXPECT_EQ(pixels[45 * kWidth + 95], 0xCC9933u) << std::hex << pixels[45 * kWidth + 95];
    // Pixel (1, 95) is covered by just the two full-window items, 0x10 in the base scene and 0x30
    // in the UI scene. Reading 0 shows that neither step drew its one.
    EXPECT_EQ(pixels[95 * kWidth + 1], 0u) << std::hex << pixels[95 * kWidth + 1];
}

}  // namespace
}  // namespace zubo::render
