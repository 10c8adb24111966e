/*
 * Follows render targets through binding, read-back and a change of swap chain size on the
 * simulated machine. The Targets helper builds two colour surfaces and a depth surface on a
 * started device and combines them into a target with colours and one with depth alone. The tests
 * bind these through SetRenderTarget and compare what the Direct3D device then has bound with the
 * surfaces the engine objects hold.
 */
#include <gtest/gtest.h>

#include "engine/d3d9device/d3d9rendersurface.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_surface.h"
#include "tests/engine/d3d9device/d3d9_test_machine.h"

namespace zubo::device::testing {
namespace {

using namespace d3d9api;

struct Targets {
    // Needs an initialized device. The surfaces are initialized before the targets that combine
    // them, and both targets share the one depth surface.
    explicit Targets(D3D9Device& device) {
        for (RefPtr<DeviceRenderSurface>& color : colors) {
            color = device.CreateRenderSurface(8, 4, image::PixelFormat::X8R8G8B8, 1);
            color->Init();
        }
        depth = device.CreateRenderSurface(8, 4, image::PixelFormat::D24S8, 1);
        depth->Init();
        twoColors = device.CreateRenderTarget(colors, 2, depth, nullptr);
        twoColors->Init();
        depthOnly = device.CreateRenderTarget(nullptr, 0, depth, nullptr);
        depthOnly->Init();
    }
    // Asks the surface anew on each call, so the answer stays current when surfaces are recreated.
    // Indexes 0 and 1 are the colours, and a higher index gives the depth surface.
    IDirect3DSurface9* Api(int index) const {
        return static_cast<D3D9RenderSurface*>(index < 2 ? colors[index].Get() : depth.Get())->GetSurface();
    }
    RefPtr<DeviceRenderSurface> colors[2];
    RefPtr<DeviceRenderSurface> depth;
    RefPtr<DeviceRenderTarget> twoColors;
    RefPtr<DeviceRenderTarget> depthOnly;
};

TEST(D3D9DeviceTargets, BindingSwitchesSurfacesAndSplitsScenesWithDraws) {
    D3D9Machine& machine = FreshMachine();
    ::zubo::testing::EngineWideLog log;
    D3D9Device device;
    ASSERT_TRUE(device.Initialize(WindowParams()));
    // Declared after the device, so it is destroyed first and lets go of its surfaces while the
    // device still exists.
    Targets targets(device);
    IDirect3DDevice9* d3d = device.GetD3DDevice();
    // Taken before the first binding, since these are the surfaces that a null target must bring
    // back.
    IDirect3DSurface9* backBuffer = d3d->BoundTarget(0);
    IDirect3DSurface9* autoDepth = d3d->BoundDepth();
    ASSERT_NE(targets.Api(2), nullptr);
    EXPECT_EQ(targets.Api(2)->Desc().Usage, D3DUSAGE_DEPTHSTENCIL);
    EXPECT_EQ(targets.Api(0)->Desc().MultiSampleType, D3DMULTISAMPLE_NONE);

    device.BeginFrame();
    const StreamBoundState nothing;
    // A draw with nothing bound still counts, and it is what makes the next target change end and
    // reopen the scene.
    device.Draw(&nothing);
    machine.calls.clear();
    device.SetRenderTarget(targets.twoColors.Get());
    EXPECT_EQ(machine.calls.front(), "EndScene()");
    EXPECT_EQ(machine.calls.back(), "BeginScene()");
    EXPECT_EQ(d3d->BoundTarget(0), targets.Api(0));
    EXPECT_EQ(d3d->BoundTarget(1), targets.Api(1));
    EXPECT_EQ(d3d->BoundDepth(), targets.Api(2));

    // No draw since: no scene split.
    machine.calls.clear();
    device.SetRenderTarget(nullptr);
    EXPECT_EQ(machine.Count("EndScene"), 0u);
    EXPECT_EQ(d3d->BoundTarget(0), backBuffer);
    EXPECT_EQ(d3d->BoundTarget(1), nullptr);
    EXPECT_EQ(d3d->BoundDepth(), autoDepth);

    device.SetRenderTarget(targets.depthOnly.Get());
    // Direct3D 9 does not allow render target slot 0 to be empty, so a target with depth alone
    // gets a dummy colour surface there.
    EXPECT_EQ(d3d->BoundTarget(0), device.GetDummyColorTarget());
    EXPECT_EQ(d3d->BoundTarget(0)->Desc().Format, D3DFMT_NULL);
    EXPECT_EQ(d3d->BoundTarget(0)->Desc().Width, 1u);
    EXPECT_EQ(d3d->BoundDepth(), targets.Api(2));
    device.EndFrame();
    EXPECT_EQ(d3d->BoundTarget(0), backBuffer);
}

TEST(D3D9DeviceTargets, ReadBackGivesClearedPixelsOfARectangleInside) {
    FreshMachine();
    ::zubo::testing::EngineWideLog log;
    D3D9Device device;
    // The window is 6 wide and the target 8, so the read up to x = 8 below passes just when it is
    // checked against the target's own size.
    ASSERT_TRUE(device.Initialize(WindowParams(6, 5)));
    Targets targets(device);
    device.SetRenderTarget(targets.twoColors.Get());
    ASSERT_EQ(device.GetD3DDevice()->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00102030, 1.0f, 0), D3D_OK);
    device.SetRenderTarget(nullptr);
    auto picture = std::make_shared<image::Surface>(3, 2, image::PixelFormat::X8R8G8B8, 0);
    std::fill_n(picture->GetData()->GetData(), picture->GetData()->GetSize(), 0xAB);
    // The rectangle ends exactly at the far corner: 5 + 3 = 8 and 2 + 2 = 4.
    device.ReadBackColor(targets.twoColors.Get(), picture, 5, 2, 3, 2);
    // One row down and 8 bytes in is the last of the 3 x 2 pixels. Memory order is blue, green,
    // red, X, so 0x00102030 reads 30 20 10, and X is expected as FF although the clear value has
    // 00 there.
    const uint8_t* pixel = picture->GetData()->GetData() + picture->GetData()->GetPitch() + 8;
    EXPECT_EQ(pixel[0], 0x30);
    EXPECT_EQ(pixel[1], 0x20);
    EXPECT_EQ(pixel[2], 0x10);
    EXPECT_EQ(pixel[3], 0xFF);

    // Outside the source, or larger than the destination: refused, nothing written.
    auto untouched = std::make_shared<image::Surface>(3, 2, image::PixelFormat::X8R8G8B8, 0);
    std::fill_n(untouched->GetData()->GetData(), untouched->GetData()->GetSize(), 0xAB);
    // In order: 6 + 3 passes the width 8, 3 + 2 passes the height 4, 4 is wider than the 3-pixel
    // destination, and 0xFFFFFFFF + 3 wraps to 2 in 32 bits, where a plain sum would look valid.
    const struct {
        unsigned x, y, width, height;
    } refused[] = {{6, 0, 3, 2}, {0, 3, 3, 2}, {0, 0, 4, 2}, {0xFFFFFFFFu, 0, 3, 2}};
    for (const auto& row : refused) {
        device.ReadBackColor(targets.twoColors.Get(), untouched, row.x, row.y, row.width, row.height);
    }
    EXPECT_EQ(untouched->GetData()->GetData()[0], 0xAB);
    EXPECT_TRUE(Logged(log, "[D3D9Device::ReadBackColor]"));
}

TEST(D3D9DeviceTargets, SurfacesAndTargetsComeBackAfterRecovery) {
    FreshMachine();
    ::zubo::testing::EngineWideLog log;
    D3D9Device device;
    ASSERT_TRUE(device.Initialize(WindowParams()));
    Targets targets(device);
    EXPECT_EQ(device.SetSwapChainParams(WindowParams(64, 64)), DeviceState::Ok);
    ASSERT_NE(targets.Api(0), nullptr);
    // The surface keeps the size it was created with and does not take on the new 64 x 64.
    EXPECT_EQ(targets.Api(0)->Desc().Width, 8u);
    const auto* target = static_cast<const D3D9RenderTarget*>(targets.twoColors.Get());
    ASSERT_EQ(target->GetColorSurfaces().size(), 2u);
    // The target must hold the surfaces' current pointers, not those from before the change.
    EXPECT_EQ(target->GetColorSurfaces()[0], targets.Api(0));
    EXPECT_EQ(target->GetDepthSurface(), targets.Api(2));
}

}  // namespace
}  // namespace zubo::device::testing
