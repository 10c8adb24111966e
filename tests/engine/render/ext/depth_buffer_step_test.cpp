#include "engine/render/ext/depth_buffer_step.h"

#include <gtest/gtest.h>

#include "engine/device/device_caps.h"
#include "engine/render/ext/ext_services.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "tests/engine/render/ext/ext_test_renderer.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

using ext_test::ExtTestRenderer;
using ext_test::KindOwner;

// Written out as raw values, so the expectations do not depend on the format table being tested.
constexpr uint64_t kD3D9Format = 0x1401;
constexpr uint64_t kGLFormat = 0x0000000200880300;

TEST(DepthBufferStep, TheDepthFormatFollowsTheAdapterKind) {
    // The index is the adapter kind: 1 gives the D3D9 format, 4 to 8 give the GL one, and the
    // remaining kinds give 0, meaning no format.
    const uint64_t expected[] = {0, kD3D9Format, 0, 0, kGLFormat, kGLFormat, kGLFormat, kGLFormat, kGLFormat, 0};
    for (uint32_t kind = 0; kind < std::size(expected); ++kind) {
        EXPECT_EQ(DepthBufferStep::DepthFormatFor(kind).value, expected[kind]) << kind;
    }
}

class DepthBufferStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        common::SetEngineLog(&log);
        GetExtServices().renderer = &renderer;
    }
    void TearDown() override {
        // The step is released while the services are still filled in; after that they are put
        // back to their defaults, so the next test does not see pointers into this fixture.
        step.Release();
        GetExtServices() = ExtServices{};
        common::SetEngineLog(nullptr);
    }
    // An owner whose device makes depth textures, or not.
    void UseOwner(KindOwner& owner, bool depthTextures) {
        // A failed ASSERT leaves only this helper, not the test that called it, though the failure
        // is still recorded.
        ASSERT_TRUE(owner.created);
        owner.Device().Caps().SetFurtherFlag(device::kCapDepthTextures, depthTextures);
        // The services keep a plain pointer, so the owner has to live as long as the step uses it.
        GetExtServices().owner = owner.owner.get();
    }

    testing::RecordingLog log;
    ExtTestRenderer renderer;
    DepthBufferStep step;
};

TEST_F(DepthBufferStepTest, InitMakesTheMainTextureInTheFormatOfEachBackEndsAdapter) {
    struct Row {
        bool useD3D9;
        uint32_t kind;
        uint64_t format;
    } rows[] = {{true, 1, kD3D9Format}, {false, 6, kGLFormat}, {false, 8, kGLFormat}};
    // Each row gets its own owner and its own step, so no format or texture carries over from the
    // row before.
    for (const Row& row : rows) {
        KindOwner owner(row.kind, row.useD3D9);
        UseOwner(owner, true);
        DepthBufferStep made;
        ASSERT_TRUE(made.Init()) << row.kind;
        EXPECT_TRUE(made.IsCreated());
        EXPECT_EQ(made.GetFormat().value, row.format);
        // The renderer is shared between the rows, so the texture just made is the last in its
        // list.
        const ext_test::KeptTexture& main = renderer.textures.back();
        EXPECT_EQ(made.GetDepthTexture(1.0f), &main);
        EXPECT_EQ(main.width, 1920u);
        EXPECT_EQ(main.height, 1080u);
        EXPECT_EQ(main.format, row.format);
        made.Release();
        // Zero shows that the step held the only reference.
        EXPECT_EQ(main.references, 0);
    }
}

TEST_F(DepthBufferStepTest, ScaledTexturesAreSharedPerScaleAndSizedByTheScale) {
    KindOwner owner(6, false);
    UseOwner(owner, true);
    ASSERT_TRUE(step.Init());
    ITexture* main = step.GetDepthTexture(1.0f);
    ASSERT_NE(main, nullptr);
    ITexture* half = step.GetDepthTexture(0.5f);
    ASSERT_NE(half, nullptr);
    EXPECT_NE(half, main);
    // Asking again for a scale returns the texture already made for it, so the list below holds
    // three entries: main, half and quarter.
    EXPECT_EQ(step.GetDepthTexture(0.5f), half);
    ITexture* quarter = step.GetDepthTexture(0.25f);
    EXPECT_EQ(step.GetDepthTexture(1.0f), main) << "the main texture beside scaled ones";
    ASSERT_EQ(renderer.textures.size(), 3u);
    uint32_t width = 0;
    uint32_t height = 0;
    half->GetSize(&width, &height);
    // Half of 1920 by 1080 is 960 by 540, and a quarter is 480 by 270.
    EXPECT_EQ(width, 960u);
    EXPECT_EQ(height, 540u);
    quarter->GetSize(&width, &height);
    EXPECT_EQ(width, 480u);
    EXPECT_EQ(height, 270u);
    // Scales giving no pixels, or absurd sizes, make nothing.
    for (float scale : {0.0f, -1.0f, 0.0001f, 1000.0f}) {
        // A scale of 0.0001 gives 1920 * 0.0001 = 0.192, which is no whole pixel, and 1000 would
        // ask for a width of 1920000. Both return null and leave the list unchanged.
        EXPECT_EQ(step.GetDepthTexture(scale), nullptr) << scale;
    }
    EXPECT_EQ(renderer.textures.size(), 3u);
    step.Release();
    for (const ext_test::KeptTexture& texture : renderer.textures) {
        EXPECT_EQ(texture.references, 0);
    }
    EXPECT_FALSE(step.IsCreated());
}

TEST_F(DepthBufferStepTest, WithoutDepthTexturesInitFailsQuietlyAndLaterCreationsAreRefused) {
    KindOwner owner(1, true);
    UseOwner(owner, false);
    log.Clear();
    EXPECT_FALSE(step.Init());
    // Init treats the missing capability as an ordinary case and logs nothing, whereas calling
    // Create directly afterwards does report it.
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_FALSE(step.Create());
    EXPECT_TRUE(log.Contains("Device does not support 0"));
    EXPECT_EQ(step.GetDepthTexture(0.5f), nullptr);
    EXPECT_TRUE(renderer.textures.empty());
}

TEST_F(DepthBufferStepTest, DisabledCreationMakesNothingAndStillSucceeds) {
    KindOwner owner(1, true);
    UseOwner(owner, true);
    step.SetEnabled(false);
    EXPECT_TRUE(step.Init());
    EXPECT_TRUE(step.IsCreated());
    // IsCreated is true although there is no texture, so code that uses the step has to check the
    // texture for null as well.
    EXPECT_EQ(step.GetDepthTexture(1.0f), nullptr);
    // The size is filled in even when no texture is made.
    EXPECT_EQ(step.GetWidth(), 1920u);
    EXPECT_TRUE(renderer.textures.empty());
}

TEST_F(DepthBufferStepTest, AFailedTextureIsReported) {
    KindOwner owner(4, false, 800, 600);
    UseOwner(owner, true);
    renderer.failTextures = true;
    EXPECT_FALSE(step.Init());
    EXPECT_TRUE(log.Contains("Failed to create empty texture (800*600)!"));
    EXPECT_TRUE(log.Contains("Depth Buffer Texture Create Error"));
    // The failure leaves the step not created, which lets the Create below start over without a
    // Release in between.
    EXPECT_FALSE(step.IsCreated());
    // A later Create tries again.
    renderer.failTextures = false;
    EXPECT_TRUE(step.Create());
    EXPECT_NE(step.GetDepthTexture(1.0f), nullptr);
}

// A device that cannot make the adapter's depth format gets the packed depth-stencil one, when it can
// make that: a GL device maps no format to the OpenGL code.
TEST_F(DepthBufferStepTest, ADeviceWithoutTheAdaptersFormatTakesPackedDepthStencil) {
    struct Row {
        bool packedSupported;
        // When the packed format is refused too, the step keeps the adapter's format and Init
        // still succeeds.
        uint64_t format;
    } rows[] = {{true, image::PixelFormat::D24S8.value}, {false, kGLFormat}};
    for (const Row& row : rows) {
        class Refusing final : public testing::RecordingDevice {
        public:
            // Kind 6 is one of the GL kinds in the table above, so the adapter's own format is the
            // GL one, which this device refuses.
            explicit Refusing(bool packed) : packed(packed) { adapters.apiKind = 6; }
            bool IsTextureFormatSupported(const image::PixelFormat& format) override {
                return packed && format == image::PixelFormat::D24S8;
            }
            bool packed;
        };
        auto ends = std::make_unique<testing::RecordingBackEnds>();
        // The row is captured by reference; that holds because the owner and its devices do not
        // outlive the loop iteration.
        ends->makeDevice = [&row] {
            auto device = std::make_unique<Refusing>(row.packedSupported);
            // The capability must be on, otherwise Init would fail before any format is chosen.
            device->Caps().SetFurtherFlag(device::kCapDepthTextures, true);
            return device;
        };
        D3DDevice owner(DeviceOwnerSettings{}, std::move(ends));
        RenderMode mode;
        mode.width = 64;
        mode.height = 32;
        int window = 0;
        ASSERT_TRUE(owner.Create(&window, false, mode));
        GetExtServices().owner = &owner;
        DepthBufferStep made;
        ASSERT_TRUE(made.Init());
        EXPECT_EQ(made.GetFormat().value, row.format);
        EXPECT_EQ(renderer.textures.back().format, row.format);
        made.Release();
    }
}

// The renderer starts the step once its device is made; a device loss releases the textures and the
// reset makes the main one again, at the size of the back buffer then.
TEST_F(DepthBufferStepTest, TheRendererStartsTheStepAndItFollowsDeviceLossAndReset) {
    auto ends = std::make_unique<testing::RecordingBackEnds>();
    ends->makeDevice = [] {
        auto device = std::make_unique<ext_test::KindDevice>(6);
        device->Caps().SetFurtherFlag(device::kCapDepthTextures, true);
        return device;
    };
    // The target manager and the renderer refer to the owner, so they are declared after it and
    // destroyed before it.
    D3DDevice owner(DeviceOwnerSettings{}, std::move(ends));
    RenderTargetMgr targets(owner);
    Renderer frame(owner, targets);
    // Registered before Init, because Init is what starts the step.
    frame.GetManagers().Set(RenderManagerRole::DepthBufferStep, &step);
    GetExtServices().owner = &owner;
    RenderMode mode;
    mode.width = 800;
    mode.height = 600;
    mode.colorDepth = 32;
    int window = 0;
    ASSERT_TRUE(frame.Init(&window, mode));
    ASSERT_TRUE(step.IsCreated());
    ASSERT_EQ(renderer.textures.size(), 1u);
    EXPECT_EQ(step.GetDepthTexture(1.0f), &renderer.textures.front());
    // Makes a second texture, so the reset has a scaled one to release besides the main one.
    ASSERT_NE(step.GetDepthTexture(0.5f), nullptr);
    ASSERT_TRUE(owner.Reset());
    EXPECT_EQ(renderer.textures[0].references, 0);
    EXPECT_EQ(renderer.textures[1].references, 0) << "the scaled texture goes too";
    // The list keeps released textures: main and scaled from before the reset, plus the new main.
    // A scaled texture returns only when it is asked for again.
    ASSERT_EQ(renderer.textures.size(), 3u) << "only the main texture is made again";
    EXPECT_EQ(step.GetDepthTexture(1.0f), &renderer.textures.back());
    EXPECT_EQ(renderer.textures.back().width, 800u);
    EXPECT_EQ(renderer.textures.back().height, 600u);
    // Shutdown also releases the step, so no direct Release is needed here.
    frame.Shutdown();
    EXPECT_FALSE(step.IsCreated());
    EXPECT_EQ(renderer.textures.back().references, 0);
}

}  // namespace
}  // namespace zubo::render
