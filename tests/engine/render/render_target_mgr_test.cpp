/*
 * Runs the target registry against a real D3DDevice whose back end records calls, so tests can
 * compare what the owner believes is bound with what the device was told. The fixture creates the
 * device, sets a 640 by 480 viewport and then makes the back buffer target. Targets come from the
 * registry by id, bind through Apply and go back through ReleaseTarget. Texture reference counts
 * and the call log show the side effects.
 */
#include "engine/render/render_target_mgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_render_surface.h"
#include "engine/device/device_render_target.h"
#include "engine/device/device_texture.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_texture.h"
#include "recording_back_ends.h"
#include "tests/support/null_texture.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

using testing::RecordingDevice;

// Counts references without deleting itself at zero, since the fixture's vector owns it. The count
// starts at 1 for that owner, so a value of 1 after a release means the registry kept nothing.
class TestTexture final : public testing::NullTexture {
public:
    explicit TestTexture(device::DeviceTexture* texture) : deviceTexture(texture) {}
    void AddRef() override { ++references; }
    void Release() override { --references; }
    const char* GetName() override { return "test"; }
    device::DeviceTexture* GetDeviceTexture() override { return deviceTexture.Get(); }
    RefPtr<device::DeviceTexture> deviceTexture;
    int references = 1;
};

// Makes no surfaces of depth formats.
class DepthlessDevice : public RecordingDevice {
public:
    using RecordingDevice::CreateRenderSurface;
    device::DeviceRenderSurface* CreateRenderSurface(unsigned width, unsigned height, const image::PixelFormat& format,
                                                     unsigned multisample) override {
        // D24S8 alone is refused; other formats, D24X8 among them, go on to the recording device.
        if (format == image::PixelFormat::D24S8) {
            return nullptr;
        }
        return RecordingDevice::CreateRenderSurface(width, height, format, multisample);
    }
};

// Builds a ready owner and registry. Members are destroyed in reverse order of declaration: the
// registry first, then the textures its targets refer to, then the device owner. Reordering the
// fields would break that.
struct TargetFixture {
    explicit TargetFixture(bool depthless = false) {
        auto ends = std::make_unique<testing::RecordingBackEnds>();
        if (depthless) {
            ends->makeDevice = [] { return std::make_unique<DepthlessDevice>(); };
        }
        // The handle is copied before ends is moved away; afterwards the fixture has no other way
        // to reach the recording devices.
        devices = ends->devices;
        owner = std::make_unique<D3DDevice>(DeviceOwnerSettings{}, std::move(ends));
        RenderMode mode;
        mode.width = 640;
        mode.height = 480;
        EXPECT_TRUE(owner->Create(nullptr, false, mode));
        // Must come before CreateBackBuffer, because the back buffer target takes over the
        // viewport the owner has at that moment.
        owner->SetViewport(Viewport{0, 0, 640, 480, 0.0f, 1.0f});
        registry = std::make_unique<RenderTargetMgr>(*owner);
        EXPECT_TRUE(registry->CreateBackBuffer());
    }
    // The device made last, which is the one in use; valid once Create has succeeded.
    RecordingDevice& Device() { return *devices->back(); }
    // Kept until after the registry is gone.
    TestTexture* MakeTexture(uint32_t size, device::TextureKind kind = device::TextureKind::Texture2D,
                             image::PixelFormat format = image::PixelFormat::A8R8G8B8) {
        textures.push_back(std::make_unique<TestTexture>(
            Device().CreateTexture(static_cast<unsigned>(kind), size, size, 1, false, format, true)));
        return textures.back().get();
    }

    std::shared_ptr<std::vector<RecordingDevice*>> devices;
    std::unique_ptr<D3DDevice> owner;
    std::vector<std::unique_ptr<TestTexture>> textures;
    std::unique_ptr<RenderTargetMgr> registry;
};

// Ids are reused from the bottom. Four targets take 1 to 4, releasing 3 makes it the next one
// handed out, and then 5 follows. The loop fills up to 254, after which creation returns null and
// the back buffer target is still in place.
TEST(RenderTargetMgr, TakesTheLowestFreeId) {
    TargetFixture fixture;
    RenderTargetMgr& registry = *fixture.registry;
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(registry.CreateTarget("t", nullptr, nullptr, {}, 0), nullptr);
    }
    registry.ReleaseTarget(3);
    EXPECT_EQ(registry.CreateTarget("a", nullptr, nullptr, {}, 0)->GetId(), 3);
    EXPECT_EQ(registry.CreateTarget("b", nullptr, nullptr, {}, 0)->GetId(), 5);
    for (int id = 6; id <= 254; ++id) {
        ASSERT_EQ(registry.CreateTarget("c", nullptr, nullptr, {}, 0)->GetId(), id);
    }
    EXPECT_EQ(registry.CreateTarget("full", nullptr, nullptr, {}, 0), nullptr);
    EXPECT_EQ(registry.GetTarget(kBackBufferTargetId)->GetName(), "backbuffer");
}

TEST(RenderTargetMgr, TheBackBufferTakesTheOwnersViewportAndTheSwapChainsDepth) {
    TargetFixture fixture;
    RenderTarget* back = fixture.registry->GetTarget(kBackBufferTargetId);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetViewport(), (Viewport{0, 0, 640, 480, 0.0f, 1.0f}));
    EXPECT_EQ(back->GetClearColor().argb, 0xFF000000u);
    EXPECT_EQ(back->GetDepthFormat(), image::PixelFormat::D24S8);
    // The flags add up: 1 for colour, 2 for depth and 4 for stencil. D24S8 has both of the latter,
    // which gives 7.
    EXPECT_EQ(back->GetClearFlags(), 7);
    // The back buffer refuses to share or give up its depth; the surface belongs to the swap
    // chain.
    EXPECT_FALSE(back->ShareDepth(1));
    EXPECT_FALSE(back->ReleaseDepth());
}

// Flags are derived from the depth surface the target owns: none gives 1, D24X8 has no stencil and
// gives 3, D24S8 gives 7. A depth texture brings the flags back to 1, although the depth format
// still reads D24S8.
TEST(RenderTargetMgr, ClearFlagsFollowTheDepth) {
    TargetFixture fixture;
    TestTexture* colour = fixture.MakeTexture(64);
    TestTexture* depth = fixture.MakeTexture(64, device::TextureKind::Texture2D, image::PixelFormat::D24S8);
    struct Row {
        image::PixelFormat depthFormat;
        bool depthTexture;
        uint8_t flags;
    } rows[] = {
        {image::PixelFormat{}, false, 1},
        {image::PixelFormat::D24X8, false, 3},
        {image::PixelFormat::D24S8, false, 7},
        {image::PixelFormat::D24S8, true, 1},
    };
    for (const Row& row : rows) {
        RenderTarget* target = fixture.registry->CreateTarget("t", colour, nullptr, row.depthFormat, 0);
        ASSERT_NE(target, nullptr);
        if (row.depthTexture) {
            target->SetDepthTexture(depth);
            EXPECT_EQ(target->GetDepthFormat(), image::PixelFormat::D24S8);
        }
        EXPECT_EQ(target->GetClearFlags(), row.flags) << image::GetPixelFormatName(row.depthFormat);
        // Released inside the loop, so both counts must be back at 1 at the end, including that of
        // the depth texture set on the last row.
        fixture.registry->ReleaseTarget(target->GetId());
    }
    EXPECT_EQ(colour->references, 1);
    EXPECT_EQ(depth->references, 1);
}

TEST(RenderTargetMgr, TextureTargetsDrawIntoTheTextureOrNothing) {
    TargetFixture fixture;
    TestTexture* cube = fixture.MakeTexture(32, device::TextureKind::Cube);
    // The last argument picks the cube face, so the one surface made must report face 3. Size and
    // viewport come from the 32 texel texture.
    RenderTarget* target = fixture.registry->CreateTarget("cube", cube, nullptr, image::PixelFormat::D24S8, 3);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->GetSurfaces().size(), 1u);
    EXPECT_EQ(target->GetSurfaces()[0]->GetFace(), 3u);
    EXPECT_EQ(target->GetDepthSurface()->GetWidth(), 32u);
    EXPECT_EQ(target->GetViewport(), (Viewport{0, 0, 32, 32, 0.0f, 1.0f}));
    EXPECT_EQ(target->GetWidth(), 32u);
    EXPECT_EQ(target->GetTexture(), cube);
    // The render texture and the destination each hold one.
    EXPECT_EQ(cube->references, 3);

    // A texture with no device texture behind it still gets a target, but one without surfaces.
    // Apply succeeds on it and leaves the device with a null render target.
    fixture.textures.push_back(std::make_unique<TestTexture>(nullptr));
    RenderTarget* empty =
        fixture.registry->CreateTarget("unmade", fixture.textures.back().get(), nullptr, image::PixelFormat{}, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->GetSurfaces().empty());
    EXPECT_TRUE(empty->Apply());
    EXPECT_EQ(fixture.Device().GetRenderTarget(), nullptr);
}

TEST(RenderTargetMgr, ATextureTargetWhoseDepthFailsIsNotCreated) {
    testing::RecordingLog log;
    // The log is declared before the fixture and unhooked at the end of the test, so the engine
    // has no pointer to it once it is destroyed.
    common::SetEngineLog(&log);
    TargetFixture fixture(true);
    TestTexture* texture = fixture.MakeTexture(16);
    EXPECT_EQ(fixture.registry->CreateTarget("t", texture, nullptr, image::PixelFormat::D24S8, 0), nullptr);
    EXPECT_TRUE(log.Contains("Failed to create DepthStencilSurface (16*16)"));
    EXPECT_EQ(texture->references, 1);
    // The failed attempt must undo itself fully: the texture is back at one reference, and id 1 is
    // still free for this target.
    EXPECT_EQ(fixture.registry->CreateTarget("t", texture, nullptr, image::PixelFormat{}, 0)->GetId(), 1);
    common::SetEngineLog(nullptr);
}

// The first call clears and the second is skipped, as the target already counts as cleared.
// Passing a colour gets the third through without force. The fourth is forced with flags 2 and
// logs the stored colour, 0xFF0000FF or 4278190335, not the red passed in. Flags of 0 stand for
// the target's own, here 7.
TEST(RenderTargetMgr, ClearsOncePerFrameUnlessForced) {
    TargetFixture fixture;
    RenderTarget* back = fixture.registry->GetTarget(kBackBufferTargetId);
    fixture.Device().log->Clear();
    back->Clear(false, nullptr, 0);
    back->Clear(false, nullptr, 0);
    const math3d::Color32 red(0xFFFF0000);
    back->Clear(false, &red, 0);
    back->SetClearColor(math3d::Color32(0xFF0000FF));
    back->Clear(true, &red, 2);
    const auto clears = fixture.Device().log->CallsOf("Clear");
    ASSERT_EQ(clears.size(), 3u);
    EXPECT_EQ(clears[0].args, "7, 4278190080, 1, 0");
    EXPECT_EQ(clears[1].args, "7, 4294901760, 1, 0");
    EXPECT_EQ(clears[2].args, "2, 4278190335, 1, 0");
    EXPECT_EQ(back->GetClearState(), kCleared);
    // A new frame resets the clear state, which is what lets the next unforced clear through.
    fixture.registry->BeginFrame();
    EXPECT_EQ(back->GetClearState(), kNotCleared);
    back->SetClearEnabled(false);
    // With clearing disabled the device gets no call, so the count stays at 3, yet the target is
    // still marked as cleared.
    back->Clear(false, nullptr, 0);
    EXPECT_EQ(fixture.Device().log->Count("Clear"), 3u);
    EXPECT_EQ(back->GetClearState(), kCleared);
}

TEST(RenderTargetMgr, DepthSharing) {
    TargetFixture fixture;
    TestTexture* a = fixture.MakeTexture(64);
    TestTexture* b = fixture.MakeTexture(64);
    RenderTarget* withDepth = fixture.registry->CreateTarget("a", a, nullptr, image::PixelFormat::D24S8, 0);
    RenderTarget* without = fixture.registry->CreateTarget("b", b, nullptr, image::PixelFormat{}, 0);
    // Sharing from a target that has no depth fails and must leave the existing depth untouched;
    // an id with no target, 200 here, fails as well.
    EXPECT_FALSE(withDepth->ShareDepth(without->GetId()));
    EXPECT_EQ(withDepth->GetDepthFormat(), image::PixelFormat::D24S8);
    EXPECT_FALSE(without->ShareDepth(200));
    EXPECT_TRUE(without->ShareDepth(withDepth->GetId()));
    // Both targets now point at one surface, not at a copy, and the borrower's clear flags rise
    // from 1 to 7 to match.
    EXPECT_EQ(without->GetDepthSurface(), withDepth->GetDepthSurface());
    EXPECT_EQ(without->GetClearFlags(), 7);
    EXPECT_TRUE(without->IsDirty());
    EXPECT_TRUE(without->ReleaseDepth());
    // The second release finds nothing left to give up and returns false.
    EXPECT_FALSE(without->ReleaseDepth());
    EXPECT_EQ(without->GetClearFlags(), 1);
}

TEST(RenderTargetMgr, ApplyBindsOnAChangeOfIdAndWhenDirty) {
    TargetFixture fixture;
    TestTexture* texture = fixture.MakeTexture(64);
    RenderTarget* target = fixture.registry->CreateTarget("t", texture, nullptr, image::PixelFormat::D24S8, 0);
    RenderTarget* back = fixture.registry->GetTarget(kBackBufferTargetId);
    // Emptied after creation, so the one CreateRenderTarget counted below shows that the device
    // target is built on the first Apply and not by CreateTarget.
    fixture.Device().log->Clear();
    EXPECT_TRUE(target->Apply());
    EXPECT_EQ(fixture.Device().log->Count("CreateRenderTarget"), 1u);
    ASSERT_NE(fixture.Device().GetRenderTarget(), nullptr);
    EXPECT_EQ(fixture.Device().GetRenderTarget(), target->GetDeviceTarget().Get());
    EXPECT_EQ(target->GetScissorRect(), (math3d::_Rect<int>{0, 0, 64, 64}));
    EXPECT_EQ(fixture.owner->GetViewport(), (Viewport{0, 0, 64, 64, 0.0f, 1.0f}));
    EXPECT_EQ(fixture.registry->GetCurrentTarget(), target);
    EXPECT_TRUE(target->WasAppliedThisFrame());

    // Same id, nothing changed: no rebinding.
    const size_t binds = fixture.Device().log->Count("DoSetRenderTarget");
    target->Apply();
    EXPECT_EQ(fixture.Device().log->Count("DoSetRenderTarget"), binds);

    // Same id, new depth: the device gets the rebuilt target.
    TestTexture* other = fixture.MakeTexture(64);
    RenderTarget* second = fixture.registry->CreateTarget("s", other, nullptr, image::PixelFormat::D24X8, 0);
    // Swaps the target's own depth for the other's and marks it dirty. Without that mark Apply
    // would see an unchanged id and keep the device on the old depth surface.
    target->ShareDepth(second->GetId());
    target->Apply();
    EXPECT_EQ(fixture.Device().GetRenderTarget(), target->GetDeviceTarget().Get());
    EXPECT_EQ(target->GetDeviceTarget()->GetDepth(), second->GetDepthSurface());

    back->Apply();
    // The back buffer is represented on the device by a null render target, and applying it also
    // restores the owner's 640 by 480 viewport.
    EXPECT_EQ(fixture.Device().GetRenderTarget(), nullptr);
    EXPECT_EQ(fixture.owner->GetViewport(), (Viewport{0, 0, 640, 480, 0.0f, 1.0f}));
}

TEST(RenderTargetMgr, ResolveKeepsTheOwnerAndTheDeviceInStep) {
    TargetFixture fixture;
    TestTexture* texture = fixture.MakeTexture(64);
    // A target without a texture gets its own surfaces: the empty colour format becomes A8R8G8B8,
    // and the sample count of 4 applies to colour and depth alike.
    RenderTarget* source = fixture.registry->CreateSurfaceTarget("ms", nullptr, 64, 64, image::PixelFormat{},
                                                                 image::PixelFormat::D24S8, 4, 0);
    RenderTarget* destination = fixture.registry->CreateTarget("d", texture, nullptr, image::PixelFormat{}, 0);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetSurfaces()[0]->GetMultisample(), 4u);
    EXPECT_EQ(source->GetDepthSurface()->GetMultisample(), 4u);
    EXPECT_EQ(source->GetSurfaces()[0]->GetFormat(), image::PixelFormat::A8R8G8B8);
    // Device targets are built when applied, so source and destination are each applied once
    // before the resolve. The back buffer goes last, so the resolve starts with neither of them
    // bound.
    destination->Apply();
    source->Apply();
    fixture.registry->GetTarget(kBackBufferTargetId)->Apply();
    fixture.Device().log->Clear();
    fixture.registry->ResolveTarget(*source, *destination);
    EXPECT_EQ(fixture.Device().log->Count("DoCopyTargetToTexture"), 1u);
    EXPECT_EQ(fixture.Device().GetRenderTarget(), source->GetDeviceTarget().Get());
    // Resolving leaves the source bound on the device, and the owner's current id must follow. If
    // it still named the back buffer, the Apply below would see no change of id, skip the bind and
    // leave the device drawing into the source.
    EXPECT_EQ(fixture.owner->GetCurrentTargetId(), source->GetId());
    // Applying the back buffer afterwards really rebinds it.
    fixture.registry->GetTarget(kBackBufferTargetId)->Apply();
    EXPECT_EQ(fixture.Device().GetRenderTarget(), nullptr);
}

}  // namespace
}  // namespace zubo::render
