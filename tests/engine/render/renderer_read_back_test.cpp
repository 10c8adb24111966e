// Read-back of numbered targets on a device that hands out a pattern: which targets are read, the rectangle the
// device is asked for and the conversion to the asked format.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "engine/device/device_render_surface.h"
#include "engine/render/thread/frame_scratch_ring.h"
#include "engine/render/d3d_device.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "recording_back_ends.h"
#include "tests/engine/render/pattern_read_back_device.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

// The two sides differ, so swapped axes would show in the rectangles and in the pixels.
constexpr uint32_t kWidth = 32;
constexpr uint32_t kHeight = 16;

struct ReadBackFixture {
    ReadBackFixture() {
        auto ends = std::make_unique<testing::RecordingBackEnds>();
        // Puts a device that answers read-backs from a pattern in the place of the plain recording
        // device.
        ends->makeDevice = [] { return std::make_unique<testing::PatternReadBackDevice>(); };
        // The list of made devices is shared, and this copy must be taken before ends is moved
        // into the owner.
        devices = ends->devices;
        owner = std::make_unique<D3DDevice>(DeviceOwnerSettings{}, std::move(ends));
        targets = std::make_unique<RenderTargetMgr>(*owner);
        renderer = std::make_unique<Renderer>(*owner, *targets, tracker);
        RenderMode mode;
        mode.width = 64;
        mode.height = 48;
        mode.colorDepth = 32;
        EXPECT_TRUE(renderer->Init(nullptr, mode));
    }
    ~ReadBackFixture() { renderer->Shutdown(); }

    testing::PatternReadBackDevice& Device() { return static_cast<testing::PatternReadBackDevice&>(*devices->back()); }
    // A surface target of the size in the format, applied once so that its device target exists.
    uint8_t SurfaceTarget(image::PixelFormat format, uint32_t multisample = 0) {
        const uint8_t id =
            renderer->RegisterRenderTargetSurface(nullptr, kWidth, kHeight, format.value, 0, multisample, 0);
        // Zero is the answer for a target that could not be registered.
        EXPECT_NE(id, 0);
        targets->GetTarget(id)->Apply();
        return id;
    }
    std::shared_ptr<image::Surface> Read(uint8_t id, image::PixelFormat format = image::PixelFormat::A8R8G8B8) {
        // Starts as a 1 x 1 surface, so a null result shows that the renderer cleared the pointer
        // and did not merely leave it alone.
        std::shared_ptr<image::Surface> out = std::make_shared<image::Surface>(1, 1, format, 0);
        renderer->ReadRenderTargetData(out, id, format.value);
        return out;
    }

    std::shared_ptr<std::vector<testing::RecordingDevice*>> devices;
    device::FrameScratchRing scratch{4096};
    // The tracker is built on the ring and the renderer on the tracker, so they are declared in
    // this order and destroyed in the reverse one.
    FrameTracker tracker{scratch};
    std::unique_ptr<D3DDevice> owner;
    std::unique_ptr<RenderTargetMgr> targets;
    std::unique_ptr<Renderer> renderer;
};

std::string Args(const RenderTarget& target, unsigned x, unsigned y, unsigned width, unsigned height) {
    // The cast makes the target print as a plain address, as the expected argument text needs it.
    return testing::FormatArgs(static_cast<const void*>(target.GetDeviceTarget().Get()), x, y, width, height);
}

uint32_t PixelAt(const image::Surface& surface, uint32_t x, uint32_t y) {
    const image::SurfaceData& data = *surface.GetData();
    // Rows are a pitch apart, which may be more than width * 4. Pixel (31, 15) starts at 15 *
    // pitch + 124.
    const uint8_t* pixel = data.GetData() + y * data.GetPitch() + x * 4;
    // Joins the four bytes with the lowest first: 5A 0F 1F C3 becomes 0xC31F0F5A. The last byte is
    // made unsigned 32-bit before its shift, because 0xC3 << 24 does not fit a signed int.
    return pixel[0] | pixel[1] << 8 | pixel[2] << 16 | static_cast<uint32_t>(pixel[3]) << 24;
}

TEST(RendererReadBack, TargetsWithoutASingleSampledColourSurfaceReadNothing) {
    zubo::testing::EngineWideLog log;
    ReadBackFixture fixture;
    Renderer& renderer = *fixture.renderer;
    // Registered from null arguments, this target is a region of the back buffer, so its reads are
    // refused with the back buffer's message.
    const uint8_t region = renderer.RegisterRenderTarget(nullptr, nullptr, 0, 0);
    const uint8_t notApplied =
        renderer.RegisterRenderTargetSurface(nullptr, kWidth, kHeight, image::PixelFormat::A8R8G8B8.value, 0, 0, 0);
    const uint8_t multisampled = fixture.SurfaceTarget(image::PixelFormat::A8R8G8B8, 4);
    const uint8_t shadow = renderer.CreateShadowMapRenderTarget(image::PixelFormat::D24S8.value);
    ASSERT_NE(region, 0);
    ASSERT_NE(shadow, 0);
    // Depth only: its device target has no colour surface.
    RenderTarget& depthOnly = *fixture.targets->GetTarget(shadow);
    ASSERT_TRUE(depthOnly.SetDepthSurface(
        RenderTarget::SurfaceRef(fixture.Device().CreateRenderSurface(kWidth, kHeight, image::PixelFormat::D24S8, 0))));
    // Makes the device target, so that the refusal below is due to the lack of a colour surface
    // and not to the lack of a device target.
    depthOnly.Apply();
    ASSERT_NE(depthOnly.GetDeviceTarget().Get(), nullptr);
    struct Case {
        uint8_t id;
        const char* what;
        bool backBuffer;
    };
    const std::vector<Case> cases = {
        {77, "no such id", false},
        {kBackBufferTargetId, "the back buffer", true},
        {region, "a region of the back buffer", true},
        {notApplied, "no device target yet", false},
        {multisampled, "multisampled", false},
        {shadow, "depth only", false},
    };
    for (const Case& c : cases) {
        const size_t refusedBefore = log.Count("Not support GetBackBuffer synchronized!");
        EXPECT_EQ(fixture.Read(c.id), nullptr) << c.what;
        EXPECT_EQ(renderer.ReadRenderTargetPixel(c.id, 0, 0), 0u) << c.what;
        // The whole read and the single pixel each log the refusal once, so a back buffer case
        // adds two lines and the other cases add none.
        EXPECT_EQ(log.Count("Not support GetBackBuffer synchronized!"), refusedBefore + (c.backBuffer ? 2 : 0))
            << c.what;
    }
    // The refusals come before the device is asked for anything.
    EXPECT_EQ(fixture.Device().log->Count("ReadBackColor"), 0u);
    EXPECT_EQ(fixture.Device().log->Count("ReadBackColorPixel"), 0u);
}

TEST(RendererReadBack, TheWholeTargetIsReadAndConvertedToTheAskedFormat) {
    ReadBackFixture fixture;
    const uint8_t id = fixture.SurfaceTarget(image::PixelFormat::A8B8G8R8);
    const RenderTarget& target = *fixture.targets->GetTarget(id);
    struct Case {
        image::PixelFormat format;
        // The pixel (x, y) as 0xAARRGGBB, and as the word in memory.
        uint32_t at31x15;
        uint32_t word31x15;
    };
    // Read as A8B8G8R8: red 31, green 15, blue 0x5A, alpha 0xC3.
    const std::vector<Case> cases = {
        {image::PixelFormat::A8R8G8B8, 0xC31F0F5A, 0xC31F0F5A},
        {image::PixelFormat::A8B8G8R8, 0xC31F0F5A, 0xC35A0F1F},
    };
    for (const Case& c : cases) {
        // Leaves only this case's read in the log, so that at(0) is the call being checked.
        fixture.Device().log->Clear();
        const std::shared_ptr<image::Surface> out = fixture.Read(id, c.format);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->GetPixelFormat(), c.format);
        ASSERT_EQ(out->GetWidth(), kWidth);
        ASSERT_EQ(out->GetHeight(), kHeight);
        EXPECT_EQ(fixture.Device().log->CallsOf("ReadBackColor").at(0).args, Args(target, 0, 0, kWidth, kHeight));
        // The device's pattern puts x in red and y in green, so pixel (31, 15) holds 1F and 0F. In
        // A8B8G8R8 red and blue change places, which turns the word 0xC31F0F5A into 0xC35A0F1F.
        EXPECT_EQ(PixelAt(*out, 31, 15), c.word31x15);
        EXPECT_EQ(PixelAt(*out, 0, 0), c.format == image::PixelFormat::A8R8G8B8 ? 0xC300005Au : 0xC35A0000u);
    }
    EXPECT_EQ(fixture.Read(id, image::PixelFormat(0)), nullptr) << "no conversion reaches it";

    // A device that copies nothing leaves transparent black.
    fixture.Device().writes = false;
    // The read does not fail when the device writes nothing: a surface still comes back, and it
    // must be cleared rather than hold leftover memory.
    const std::shared_ptr<image::Surface> untouched = fixture.Read(id);
    ASSERT_NE(untouched, nullptr);
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            ASSERT_EQ(PixelAt(*untouched, x, y), 0u) << x << " " << y;
        }
    }
}

// One pixel is copied out and answered as 0xAARRGGBB; 0 outside the target, without asking the device.
TEST(RendererReadBack, APixelIsReadAloneAndOutsideIsZero) {
    ReadBackFixture fixture;
    const uint8_t id = fixture.SurfaceTarget(image::PixelFormat::A8B8G8R8);
    const RenderTarget& target = *fixture.targets->GetTarget(id);
    struct Case {
        int32_t x;
        int32_t y;
        uint32_t expected;
    };
    // (7, 9) gives alpha C3, red 07, green 09 and blue 5A. The four corners are listed because a
    // bounds check that is off by one would answer zero there.
    const std::vector<Case> inside = {
        {0, 0, 0xC300005A}, {31, 0, 0xC31F005A}, {0, 15, 0xC3000F5A}, {31, 15, 0xC31F0F5A}, {7, 9, 0xC307095A},
    };
    for (const Case& c : inside) {
        fixture.Device().log->Clear();
        EXPECT_EQ(fixture.renderer->ReadRenderTargetPixel(id, c.x, c.y), c.expected) << c.x << " " << c.y;
        // The device is asked for a 1 x 1 rectangle at the pixel, not for the whole target.
        EXPECT_EQ(fixture.Device().log->CallsOf("ReadBackColor").at(0).args, Args(target, c.x, c.y, 1, 1));
    }
    fixture.Device().log->Clear();
    // 32 and 16 are one past the last column and row. The coordinates are signed, so the negative
    // ones have to be caught before they are used as unsigned offsets.
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{-1, 0}, {0, -1}, {32, 0}, {0, 16}, {-5, 99}}) {
        EXPECT_EQ(fixture.renderer->ReadRenderTargetPixel(id, x, y), 0u) << x << " " << y;
    }
    EXPECT_EQ(fixture.Device().log->Count("ReadBackColor"), 0u);
}

}  // namespace
}  // namespace zubo::render
