/*
 * Drives the device's render target path against a live GL context and checks the result by
 * reading pixels back. Small helpers build initialised surfaces, textures and targets, and the
 * tests bind a target, clear parts of it in distinct colours and compare exact 32-bit values. Much
 * of the checking concerns orientation: engine rectangles and ReadBackColor count rows from the
 * top, while GetPixelsData on a texture delivers the bottom row first. Other tests bind incomplete
 * targets and check that the device keeps what it had bound before. A surface or texture needs
 * Init before it goes into a target, since without storage the target is incomplete.
 */
#include "engine/gl/device/gles_render_target.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/device/render_states.h"
#include "engine/gl/device/gles_texture.h"
#include "engine/gl/gl_constants.h"
#include "engine/math3d/color.h"
#include "engine/math3d/rect.h"
#include "engine/utils/ref_ptr.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "tests/engine/gl/device/gl_device_test_support.h"

namespace zubo::device::testing {
namespace {

using namespace gl;
using image::PixelFormat;

// Colours are 0xAARRGGBB with full alpha, the same layout as an A8R8G8B8 pixel read as a 32-bit
// word, so they compare directly with what is read back.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

class RenderTargetTest : public GLDeviceTest {
protected:
    RefPtr<DeviceRenderSurface> Renderbuffer(unsigned width, unsigned height, PixelFormat format) {
        RefPtr<DeviceRenderSurface> surface(device->CreateRenderSurface(width, height, format, 0));
        // Init gives the surface its storage; a target built from a surface that skipped this step
        // reports itself incomplete.
        surface->Init();
        return surface;
    }
    RefPtr<DeviceTexture> TargetTexture(unsigned width, unsigned height) {
        // The last argument makes the texture renderable, and the null passed to Init leaves its
        // contents undefined until a test clears or copies into it.
        RefPtr<DeviceTexture> texture(device->CreateTexture(0, width, height, 1, false, PixelFormat::A8R8G8B8, true));
        texture->Init(nullptr);
        return texture;
    }
    RefPtr<DeviceRenderTarget> Target(std::vector<RefPtr<DeviceRenderSurface>> colors,
                                      RefPtr<DeviceRenderSurface> depth = nullptr) {
        // The raw array comes from the by-value vector, which lives until this function returns.
        // Init then runs whether or not the attachments fit together, so a caller has to ask
        // IsComplete for the outcome.
        RefPtr<DeviceRenderTarget> target(
            device->CreateRenderTarget(colors.data(), static_cast<unsigned>(colors.size()), depth, nullptr));
        target->Init();
        return target;
    }
    // Colour c into the engine rectangle of the bound target.
    void ClearRect(const math3d::_Rect<int>& rect, uint32_t color) {
        // A GL clear ignores the viewport but obeys the scissor box, so the test has to be on for
        // the rectangle to take effect. It is switched off again afterwards, or the next full
        // Clear would touch only this rectangle.
        device->ApplyRenderState(kRsScissorTest, 1);
        device->SetScissorRect(rect);
        device->Clear(kClearColor, math3d::Color32(color), 1.0f, 0);
        device->ApplyRenderState(kRsScissorTest, 0);
    }
    // 0xAARRGGBB of every pixel of level 0.
    std::vector<uint32_t> TexturePixels(DeviceTexture& texture) {
        // Holds one 32-bit word per pixel, so it suits four-byte formats only; GetPixelsData
        // receives a bare pointer and cannot check the room.
        std::vector<uint32_t> pixels(texture.GetWidth() * texture.GetHeight());
        texture.GetPixelsData(pixels.data());
        return pixels;
    }
};

TEST_F(RenderTargetTest, ReadBackIsTopRowFirstInTheFormatsChannelOrder) {
    RefPtr<DeviceRenderTarget> target =
        Target({Renderbuffer(64, 32, PixelFormat::A8R8G8B8)}, Renderbuffer(64, 32, PixelFormat::D24S8));
    ASSERT_TRUE(static_cast<GLESRenderTarget*>(target.Get())->IsComplete());
    device->SetRenderTarget(target.Get());
    device->Clear(kClearColor, math3d::Color32(kBlue), 1.0f, 0);
    // Rectangles are left, top, right, bottom with the far edges excluded: this one covers row 0
    // alone, and the green one below covers columns 10 to 19 of row 5.
    ClearRect({0, 0, 64, 1}, kRed);
    ClearRect({10, 5, 20, 6}, kGreen);
    device->SetRenderTarget(nullptr);

    auto surface = std::make_shared<image::Surface>(20, 10, PixelFormat::A8R8G8B8, 0);
    device->ReadBackColor(target.Get(), surface, 0, 0, 20, 10);
    const auto* pixels = reinterpret_cast<const uint32_t*>(surface->GetData()->GetData());
    // The pitch is in bytes, so dividing by 4 gives the step between rows in 32-bit words, which
    // may exceed the width of 20.
    const uint32_t pitch = surface->GetData()->GetPitch() / 4;
    EXPECT_EQ(pixels[0], kRed);
    EXPECT_EQ(pixels[pitch], kBlue);
    // Column 10 of row 5 is the first green pixel and column 9 is still blue, so a shift by one
    // column or a flipped row order would fail here.
    EXPECT_EQ(pixels[5 * pitch + 10], kGreen);
    EXPECT_EQ(pixels[5 * pitch + 9], kBlue);
    // The back buffer stays the target.
    EXPECT_EQ(device->GetRenderTarget(), nullptr);
    unsigned pixel = 0;
    device->ReadBackColorPixel(target.Get(), 15, 5, &pixel);
    EXPECT_EQ(pixel, kGreen);

    // An 8 by 8 surface cannot hold the requested 20 by 10 pixels. The 0x77 fill shows that the
    // request leaves its first byte alone instead of writing a part.
    auto small = std::make_shared<image::Surface>(8, 8, PixelFormat::A8R8G8B8, 0);
    std::fill_n(small->GetData()->GetData(), small->GetData()->GetSize(), 0x77);
    device->ReadBackColor(target.Get(), small, 0, 0, 20, 10);
    EXPECT_EQ(small->GetData()->GetData()[0], 0x77);
}

TEST_F(RenderTargetTest, SeveralColourSurfacesAreAllWritten) {
    RefPtr<DeviceTexture> first = TargetTexture(16, 16);
    RefPtr<DeviceTexture> second = TargetTexture(16, 16);
    RefPtr<DeviceRenderSurface> a(device->CreateRenderSurface(first.Get(), 0, 0));
    RefPtr<DeviceRenderSurface> b(device->CreateRenderSurface(second.Get(), 0, 0));
    RefPtr<DeviceRenderTarget> target = Target({a, b});
    ASSERT_TRUE(static_cast<GLESRenderTarget*>(target.Get())->IsComplete());
    device->SetRenderTarget(target.Get());
    // A single clear has to reach both attachments, which in GL happens only for colour
    // attachments enabled as draw buffers.
    device->Clear(kClearColor, math3d::Color32(kGreen), 1.0f, 0);
    device->SetRenderTarget(nullptr);
    EXPECT_EQ(TexturePixels(*first), std::vector<uint32_t>(256, kGreen));
    EXPECT_EQ(TexturePixels(*second), std::vector<uint32_t>(256, kGreen));
}

TEST_F(RenderTargetTest, IncompleteTargetKeepsThePreviousOne) {
    RefPtr<DeviceRenderTarget> good = Target({Renderbuffer(512, 256, PixelFormat::A8R8G8B8)});
    device->SetRenderTarget(good.Get());
    // Set while the good target is bound, so that the values read further down show whether the
    // refused target disturbed the scissor or the viewport.
    device->SetScissorRect({1, 2, 3, 4});
    // A colour surface with a depth format cannot be drawn into.
    RefPtr<DeviceRenderTarget> bad = Target({Renderbuffer(32, 32, PixelFormat::D24S8)});
    EXPECT_FALSE(static_cast<GLESRenderTarget*>(bad.Get())->IsComplete());
    device->SetRenderTarget(bad.Get());
    EXPECT_EQ(device->GetRenderTarget(), good.Get());
    device->ApplyRenderState(kRsScissorTest, 1);
    // States are applied to GL lazily, so they are flushed before GL is queried.
    device->FlushRenderStates();
    GLint box[4] = {};
    GL.glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 1);
    // GL measures the box from the bottom edge: the engine's bottom of 4 in a target 256 high
    // becomes 252. Had the height of the refused 32 high target been used, the result would be
    // negative.
    EXPECT_EQ(box[1], 256 - 4);
    GLint viewport[4] = {};
    GL.glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 512);
    EXPECT_EQ(viewport[3], 256);
    // A null target means the back buffer, so the viewport goes back to the window's size.
    device->SetRenderTarget(nullptr);
    device->FlushRenderStates();
    GL.glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], kWidth);
    EXPECT_EQ(viewport[3], kHeight);
}

TEST_F(RenderTargetTest, SurfacesWithoutStorageLeaveTheTargetIncomplete) {
    // GL takes the name 0 as a detach and calls a frame buffer of the depth alone complete.
    RefPtr<DeviceTexture> bare(device->CreateTexture(0, 32, 32, 1, false, PixelFormat::A8R8G8B8, true));
    RefPtr<DeviceRenderSurface> bareColour(device->CreateRenderSurface(bare.Get(), 0, 0));
    RefPtr<DeviceRenderSurface> bareDepth(device->CreateRenderSurface(32, 32, PixelFormat::D24S8, 0));
    RefPtr<DeviceRenderTarget> noColour = Target({bareColour}, Renderbuffer(32, 32, PixelFormat::D24S8));
    EXPECT_FALSE(static_cast<GLESRenderTarget*>(noColour.Get())->IsComplete());
    RefPtr<DeviceRenderTarget> noDepth = Target({Renderbuffer(32, 32, PixelFormat::A8R8G8B8)}, bareDepth);
    EXPECT_FALSE(static_cast<GLESRenderTarget*>(noDepth.Get())->IsComplete());
    device->SetRenderTarget(noColour.Get());
    // No target was bound before, so keeping the previous one means staying on the back buffer.
    EXPECT_EQ(device->GetRenderTarget(), nullptr);
}

TEST_F(RenderTargetTest, DepthStencilSurfacesAttach) {
    for (PixelFormat depth : {PixelFormat::D24S8, PixelFormat::D16, PixelFormat::D32}) {
        RefPtr<DeviceRenderTarget> target =
            Target({Renderbuffer(32, 32, PixelFormat::A8R8G8B8)}, Renderbuffer(32, 32, depth));
        EXPECT_TRUE(static_cast<GLESRenderTarget*>(target.Get())->IsComplete()) << image::GetPixelFormatName(depth);
    }
}

TEST_F(RenderTargetTest, BlitCopiesARectangleAwayFromTheOrigin) {
    RefPtr<DeviceRenderTarget> target = Target({Renderbuffer(64, 64, PixelFormat::A8R8G8B8)});
    device->SetRenderTarget(target.Get());
    device->Clear(kClearColor, math3d::Color32(kBlue), 1.0f, 0);
    ClearRect({32, 0, 64, 32}, kRed);
    // Drawn over the top row of the red square, this line marks which end of the copy is the top.
    ClearRect({32, 0, 64, 1}, kGreen);
    RefPtr<DeviceTexture> texture = TargetTexture(32, 32);
    // The source rectangle is in engine coordinates. In a target 64 high its rows 0 to 31 are GL
    // rows 32 to 63, so an unconverted rectangle would copy the blue lower half.
    device->CopyTargetToTexture(0, {32, 0, 64, 32}, texture.Get(), 0, 0, false);
    device->SetRenderTarget(nullptr);
    const std::vector<uint32_t> pixels = TexturePixels(*texture);
    // Texture rows come bottom first: the engine's top row is the last one.
    EXPECT_EQ(pixels[31 * 32], kGreen);
    EXPECT_EQ(pixels[30 * 32], kRed);
    EXPECT_EQ(pixels[0], kRed);
    // A single blue pixel would mean that the copied area reached outside the red square.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kBlue), 0);
}

TEST_F(RenderTargetTest, EmptyRectangleCopiesTheWholeTarget) {
    RefPtr<DeviceRenderTarget> target = Target({Renderbuffer(16, 16, PixelFormat::A8R8G8B8)});
    device->SetRenderTarget(target.Get());
    device->Clear(kClearColor, math3d::Color32(kGreen), 1.0f, 0);
    // The texture is half the target's size on each side. The target has one colour throughout, so
    // the expected pixels do not depend on how the copy is filtered.
    RefPtr<DeviceTexture> texture = TargetTexture(8, 8);
    device->CopyTargetToTexture(0, {}, texture.Get(), 0, 0, false);
    EXPECT_EQ(TexturePixels(*texture), std::vector<uint32_t>(64, kGreen));
}

}  // namespace
}  // namespace zubo::device::testing
