// The shadow maps on llvmpipe: casters' depths read back against numpy with the border kept at 1.0,
// the 2x2 swap and the white default texture, nothing drawn while skipped, both hemispheres of a
// point map side by side, and the exponential map's two blur passes against numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/pipeline/effect_quad_drawer.h"
#include "engine/render/pipeline/post_process_pipeline.h"
#include "engine/render/pipeline/shadow_blur_stages.h"
#include "tests/engine/render/numpy_reference.h"
#include "tests/engine/render/shadow/gl/shadow_pixels_fixture.h"

namespace zubo::render {
namespace {

// Draws shadow maps with a real GL device, reads the texels back, and compares them with numpy or
// with fixed values. A test takes a light's map from the fixture, adds quads as casters, has the
// manager render, then reads the target. Casters serve one rendered frame, so a second render
// without new quads finds none. The blur tests extend the fixture with a post-process pipeline,
// hand its blur stages to the manager and switch the exponential map on before they ask for a
// light. The stages refer to the pipeline, quad services and renderer, so these must outlive every
// map.
TEST_F(ShadowPixelsTest, ACastersDepthEqualsNumpysProjectionAndTheBorderStaysCleared) {
    auto& map = static_cast<DirLightShadowMap&>(LightWithMap(kDirectionLight));
    AddQuad(map, 5.0f, 15.0f);
    manager.RenderShadowMaps();

    uint32_t width = 0;
    uint32_t height = 0;
    map.GetSize(&width, &height);
    ASSERT_EQ(width, 512u);
    // llvmpipe's desktop GL (kind 4, not Direct3D 9's 1) packs depth with stencil.
    EXPECT_EQ(owner->GetDevice()->GetAdapters().apiKind, 4u);
    EXPECT_TRUE(owner->GetDevice()->GetCaps().Flag(device::kCapPackedDepthStencil));
    EXPECT_EQ(map.GetDepthTexture()->GetFormat(), image::PixelFormat::D24S8);
    const std::vector<float> depth = ReadDepth(*map.GetTarget(), static_cast<int>(width), static_cast<int>(height));
    for (uint32_t i = 0; i < width; ++i) {
        for (const uint32_t texel : {i, (height - 1) * width + i, i * width, i * width + width - 1}) {
            ASSERT_EQ(depth[texel], 1.0f) << "border texel " << texel;
        }
    }
    // Texel centres of the map in world units, at the quad's depth there.
    const CameraBase& camera = map.GetCamera();
    std::vector<float> inputs(RenderContext::kIdentityMatrix.begin(), RenderContext::kIdentityMatrix.end());
    inputs.insert(inputs.end(), camera.GetViewMatrix().Data(), camera.GetViewMatrix().Data() + 16);
    inputs.insert(inputs.end(), camera.GetProjection(false).Data(), camera.GetProjection(false).Data() + 16);
    const std::vector<std::pair<uint32_t, uint32_t>> texels = {{1, 1}, {100, 300}, {256, 256}, {400, 50}, {510, 510}};
    for (const auto& [x, y] : texels) {
        const float wx = -10.0f + 20.0f * (static_cast<float>(x) + 0.5f) / 512.0f;
        const float wy = -10.0f + 20.0f * (static_cast<float>(y) + 0.5f) / 512.0f;
        inputs.insert(inputs.end(), {wx, wy, 5.0f + 10.0f * (wx + 20.0f) / 40.0f});
    }
    const std::vector<float> expected = numpy::RunReference("shadow_depth_reference.py", inputs);
    ASSERT_EQ(expected.size(), texels.size());
    for (size_t i = 0; i < texels.size(); ++i) {
        const auto [x, y] = texels[i];
        // One step of a 24-bit depth buffer, and the interpolation's rounding.
        EXPECT_NEAR(depth[y * width + x], expected[i], 4.0 / (1 << 24)) << "texel " << x << ", " << y;
    }
}

// Takes one map through three frames: active with a caster, inactive with a caster, then active
// with none. The middle frame must swap the target to the 2x2 texture and still leave it at 1.0,
// and the last must bring the 512 target back.
TEST_F(ShadowPixelsTest, AnInactiveShadowSwapsInTheSmallTextureAndReceiversGetWhite) {
    auto& map = static_cast<DirLightShadowMap&>(LightWithMap(kDirectionLight));
    LightBase* sun = map.GetLight();
    AddQuad(map, 5.0f, 15.0f);
    manager.RenderShadowMaps();
    // The centre texel, row 256 and column 256. Unless it is below 1.0 here, the 1.0 expected
    // after reactivation would prove nothing, as the quad might not have covered it at all.
    const float drawn = ReadDepth(*map.GetTarget(), 512, 512)[256 * 512 + 256];
    ASSERT_LT(drawn, 1.0f);

    sun->SetShadowActive(0);
    // A caster is added although the shadow is off. It must neither reach the small texture nor
    // turn up in the large one when the shadow is switched on again below.
    AddQuad(map, 30.0f, 30.0f);
    manager.RenderShadowMaps();
    ASSERT_TRUE(map.IsSmallDepthInUse());
    EXPECT_EQ(map.GetTexture(), map.GetSmallDepthTexture()->GetDeviceTexture());
    EXPECT_EQ(map.GetTarget()->GetDepthSurface()->GetWidth(), 2u);
    const std::vector<float> small = ReadDepth(*map.GetTarget(), 2, 2);
    EXPECT_EQ(small, std::vector<float>(4, 1.0f)) << "all of it is border, nothing is drawn";

    sun->SetShadowActive(1);
    manager.RenderShadowMaps();
    EXPECT_EQ(ReadDepth(*map.GetTarget(), 512, 512)[256 * 512 + 256], 1.0f) << "cleared again, nothing drawn";

    // The default texture receivers bind instead, read through a frame buffer of its own.
    device::DeviceTexture* white = manager.GetDefaultShadowTexture();
    ASSERT_NE(white, nullptr);
    GLuint frameBuffer = 0;
    GL.glGenFramebuffers(1, &frameBuffer);
    GL.glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    GL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                              static_cast<const device::GLESTexture*>(white)->GetName(), 0);
    // Starts as zeros, so a read that writes nothing cannot pass for white. Each RGBA texel of
    // four bytes fills one uint32_t, and with all bytes expected to be 0xFF the byte order does
    // not matter.
    std::vector<uint32_t> texels(4, 0);
    GL.glReadPixels(0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // Unbound before it is deleted, which leaves the default frame buffer current for whatever
    // draws next.
    GL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GL.glDeleteFramebuffers(1, &frameBuffer);
    EXPECT_EQ(texels, std::vector<uint32_t>(4, 0xFFFFFFFFu));
}

// Draws one frame for reference, then renders twice more with a new caster while one of the two
// switches holds the manager back. The texels must match exactly, which rules out a clear as well
// as a draw.
TEST_F(ShadowPixelsTest, NothingIsDrawnOrClearedWhileSkippedOrDisabled) {
    auto& map = static_cast<DirLightShadowMap&>(LightWithMap(kDirectionLight));
    AddQuad(map, 5.0f, 15.0f);
    manager.RenderShadowMaps();
    const std::vector<float> before = ReadDepth(*map.GetTarget(), 512, 512);
    // The flag feeds both setters, so each pass tests one switch alone: true gives skipped but
    // enabled, false gives not skipped but disabled.
    for (const bool skip : {true, false}) {
        manager.SetRenderSkip(skip);
        manager.SetEnabled(skip);
        // Depth 2 is nearer than the first quad's 5 to 15, so a draw of this one would change the
        // texels it covers.
        AddQuad(map, 2.0f, 2.0f);
        manager.RenderShadowMaps();
        map.ResetSceneContext();
        EXPECT_EQ(ReadDepth(*map.GetTarget(), 512, 512), before) << (skip ? "skipped" : "disabled");
    }
}

// The map is 1024 by 512, two squares of 512 in one texture. Columns 0 to 511 belong to the first
// hemisphere and 512 to 1023 to the second, each with a border one texel wide.
TEST_F(ShadowPixelsTest, BothHemispheresOfAPointMapLieSideBySide) {
    auto& map = static_cast<PointLightShadowMap&>(LightWithMap(kPointLight));
    AddQuad(map, 5.0f, 15.0f);
    manager.RenderShadowMaps();
    uint32_t width = 0;
    uint32_t height = 0;
    map.GetSize(&width, &height);
    ASSERT_EQ(width, 1024u);
    ASSERT_EQ(height, 512u);
    const std::vector<float> red = ReadRed(*map.GetFirstTarget(), static_cast<int>(width), static_cast<int>(height));
    // Inside each half's border: the second target's direction -1 on the right, the first's 1 on the left.
    int wrong = 0;
    // Every 17th row is enough, as the expected value depends on the column alone. Starting at 1
    // and stopping before height - 1 leaves out the top and bottom borders.
    for (uint32_t y = 1; y < height - 1; y += 17) {
        for (uint32_t x = 1; x < width - 1; ++x) {
            // Where the halves meet, 511 is the right border of the first and 512 the left border
            // of the second. The outer columns 0 and 1023 are already outside the loop's range.
            if (x == 511 || x == 512) {
                continue;
            }
            const float want = x < 512 ? 1.0f : -1.0f;
            // The right side of && runs for mismatches only, so wrong counts them all while no
            // more than five are printed.
            if (red[y * width + x] != want && wrong++ < 5) {
                ADD_FAILURE() << "texel (" << x << ", " << y << ") is " << red[y * width + x];
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The pipeline as the blur stages reach it: quads drawn by its quad drawer on the GL device.
class QuadServices final : public IPipelineServices {
public:
    // The drawer is built on the device, while the targets are kept by reference and must outlive
    // this object.
    QuadServices(device::ZuboDevice& device, RenderTargetMgr& targets) : drawer(device), targets(targets) {}
    RenderTargetMgr& Targets() override { return targets; }
    PipelineDeviceFacts DeviceFacts() override {
        PipelineDeviceFacts facts;
        facts.textureOriginBottom = true;
        return facts;
    }
    void GetBackBufferSize(uint32_t& width, uint32_t& height) override {
        width = kWindowWidth;
        height = kWindowHeight;
    }
    float GetRedirectScale() override { return 1.0f; }
    // This and the other null results below mean that the services supply no textures or
    // materials. The blur's materials come from BlurRenderer instead.
    ITexture* CreateTargetTexture(const std::string&, uint32_t, uint32_t, image::PixelFormat) override {
        return nullptr;
    }
    ITexture* TakeDepthTexture(float, uint32_t, uint32_t) override { return nullptr; }
    ITexture* GetShadowMapTexture() override { return nullptr; }
    IMaterial* LoadMaterial(const std::string&) override { return nullptr; }
    IMaterial* CreateEffectMaterial(const std::string&) override { return nullptr; }
    bool IsMaterialSupported(IMaterial* material) override { return material != nullptr; }
    void DrawQuads(const QuadDraw& draw) override { drawer.Draw(draw); }
    // Counts each call after passing it on, so a test can tell how often a blur stage gave its
    // quads back.
    void ReleaseQuads(const std::vector<QuadVertex>& vertices) override {
        drawer.Release(vertices);
        ++releases;
    }
    void DrawBox(IMaterial*, const std::array<ITexture*, 8>&) override {}
    double GetTime() override { return 0.0; }
    bool GetMaterialMatrix(IMaterial*, const char*, float*) override { return false; }
    void DrawContainer(ISceneContext&, RenderTarget&) override {}
    void ApplySunShaft(const std::vector<IMaterial*>&) override {}

    int releases = 0;

private:
    EffectQuadDrawer drawer;
    RenderTargetMgr& targets;
};

// The blur's techniques by full name, from the fixture effect, each with a material over it.
class BlurRenderer final : public zubo::testing::NullRenderer {
public:
    explicit BlurRenderer(material_test::StandInHost& host) : host(host) {}
    // Loads the part after the last colon from the fixture effect, so
    // "common\\pipeline\\smooth_shadow.fx::HorBlur" loads HorBlur. A name without a colon is used
    // whole, since npos + 1 wraps to 0. The full name is journalled first, even if the load then
    // fails and null is returned.
    ITechnique* CreateTechniqueByFullName(const char* fullName) override {
        const std::string name(fullName);
        asked.push_back(name);
        std::unique_ptr<EffectTechnique> technique =
            material_test::LoadSemanticTechnique(host, "smooth_shadow.zfx", name.substr(name.rfind(':') + 1).c_str());
        if (technique == nullptr) {
            return nullptr;
        }
        // The list owns the technique through its unique_ptr, and this extra reference is the one
        // that goes to the caller.
        technique->AddRef();
        return techniques.emplace_back(std::move(technique)).get();
    }
    // The material holds a reference of its own, as the renderer's do.
    IMaterial* CreateMaterialFromTechnique(ITechnique* technique) override {
        technique->AddRef();
        // A deque does not move its elements when it grows at the end, so the pointers handed out
        // earlier stay valid. A vector would break them.
        return &materials.emplace_back(technique);
    }

    material_test::StandInHost& host;
    std::vector<std::string> asked;
    // Declared before the materials, so it is destroyed after them and no material outlives the
    // technique it was made over.
    std::vector<std::unique_ptr<EffectTechnique>> techniques;
    std::deque<material_test::ParamMaterial> materials;
};

class ShadowBlurPixelsTest : public ShadowPixelsTest {
protected:
    void SetUp() override {
        ShadowPixelsTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so it is
        // checked here before the host, owner and targets are used.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        host->effects.GetPipelineContext()->attributes = {{device::kUsagePosition, "position"},
                                                          {device::kUsageTexCoord0, "texcoord"}};
        // Built from the bottom up: the pipeline takes the quad services, and the blur stages take
        // the pipeline, the services and the renderer.
        renderer = std::make_unique<BlurRenderer>(*host);
        quads = std::make_unique<QuadServices>(*owner->GetDevice(), *targets);
        pipeline = std::make_unique<PostProcessPipeline>(*quads);
        blurs = std::make_unique<ShadowBlurStages>(*pipeline, *quads, *renderer);
        // The services are read, changed in one field and written back, so that the others the
        // base fixture set are kept.
        ShadowMapMgr::Services services = manager.GetServices();
        services.blurs = blurs.get();
        manager.SetServices(services);
        manager.SetEsm(true);
    }
    // GoogleTest calls this even after SetUp was skipped or failed. The pointers are then still
    // null and resetting them does nothing.
    void TearDown() override {
        // The maps' blurs go with their lights, before the stages' services.
        lights.clear();
        blurs.reset();
        pipeline.reset();
        quads.reset();
        renderer.reset();
        ShadowPixelsTest::TearDown();
    }

    // Writes the texels into the map's first colour texture, leaving the device's binding as it was.
    static void Upload(ITexture& texture, int size, const std::vector<float>& texels) {
        // The query and both binds act on the active texture unit, so the binding put back is the
        // one that was replaced. The texel list must hold at least size * size floats, as
        // glTexSubImage2D reads that many.
        GLint bound = 0;
        GL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        GL.glBindTexture(GL_TEXTURE_2D, static_cast<const device::GLESTexture*>(texture.GetDeviceTexture())->GetName());
        GL.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size, size, GL_RED, GL_FLOAT, texels.data());
        GL.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    }

    std::unique_ptr<BlurRenderer> renderer;
    std::unique_ptr<QuadServices> quads;
    std::unique_ptr<PostProcessPipeline> pipeline;
    std::unique_ptr<ShadowBlurStages> blurs;
};

TEST_F(ShadowBlurPixelsTest, TheMapIsBlurredAlongXIntoTheSecondTargetAndAlongYBackAsNumpySays) {
    auto& map = static_cast<DirLightShadowMap&>(LightWithMap(kDirectionLight));
    ASSERT_NE(map.GetSecondTarget(), nullptr);
    // Both techniques have been asked for by the time the light has its map, the horizontal one
    // first.
    EXPECT_EQ(renderer->asked, (std::vector<std::string>{"common\\pipeline\\smooth_shadow.fx::HorBlur",
                                                         "common\\pipeline\\smooth_shadow.fx::VerBlur"}));
    EXPECT_EQ(map.GetColorTexture()->GetFormat(), image::PixelFormat::R32f);
    constexpr int kSize = 512;
    // Ridges along both axes and a pattern no blur leaves as it is.
    std::vector<float> texels(kSize * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // At (0, 0) the value is 0; at (1, 1) it is sin(0.37) * cos(0.23) + 20 % 17, about
            // 3.352. The remainder jumps between neighbours, so a blur along either axis changes
            // it.
            texels[y * kSize + x] =
                std::sin(x * 0.37f) * std::cos(y * 0.23f) + static_cast<float>((x * 7 + y * 13) % 17);
        }
    }
    Upload(*map.GetColorTexture(), kSize, texels);
    // No casters: the step clears depth only, and the blur runs over what was uploaded.
    manager.RenderShadowMaps();

    // The script gets the two sizes and then the texels row by row, 2 + 262144 floats.
    std::vector<float> inputs = {static_cast<float>(kSize), static_cast<float>(kSize)};
    inputs.insert(inputs.end(), texels.begin(), texels.end());
    const std::vector<float> expected = numpy::RunReference("smooth_shadow_reference.py", inputs);
    // The reference returns two images in a row: the first after the horizontal pass, the second
    // after both.
    ASSERT_EQ(expected.size(), texels.size() * 2);
    // The second target still holds the horizontal pass when the frame is over, because the
    // vertical pass reads it and writes to the first. One render therefore lets both passes be
    // checked.
    const std::vector<float> horizontal = ReadRed(*map.GetSecondTarget(), kSize, kSize);
    const std::vector<float> both = ReadRed(*map.GetTarget(), kSize, kSize);
    int wrong = 0;
    for (size_t i = 0; i < texels.size(); ++i) {
        // Compares texel i of both passes. The index splits into i % 512 and i / 512, so 1030 is
        // reported as (6, 2). The limit of five messages is shared by the two passes.
        for (const auto& [got, want, pass] : {std::tuple{horizontal[i], expected[i], "horizontal"},
                                              std::tuple{both[i], expected[texels.size() + i], "both passes"}}) {
            if (std::fabs(got - want) > 1e-4f && wrong++ < 5) {
                ADD_FAILURE() << pass << " texel (" << i % kSize << ", " << i / kSize << ") is " << got << " not "
                              << want;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The quad drawer keys its buffers by the blur stage's quads: a map made again or shut down gives them back.
TEST_F(ShadowBlurPixelsTest, ABlurGivesItsQuadBuffersBackWhenItsMapIsMadeAgainOrShutDown) {
    auto& map = static_cast<DirLightShadowMap&>(LightWithMap(kDirectionLight));
    // Counted from here, so that releases made while the light and its map were set up do not
    // matter.
    const int before = quads->releases;
    // The map already has a blur from LightWithMap, and making it again must release that one
    // exactly once. Shutdown then releases the blur this call made, which gives the second count.
    map.Create();
    EXPECT_EQ(quads->releases, before + 1);
    manager.Shutdown();
    EXPECT_EQ(quads->releases, before + 2);
    EXPECT_EQ(map.GetSecondTarget(), nullptr) << "the map's targets went with the renderer";
}

}  // namespace
}  // namespace zubo::render
