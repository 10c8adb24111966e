// The fog of war's passes on llvmpipe through fixture effects of ours: each pass's quad drawn by the
// effect render method into 64 by 64 fog targets, read back and held against numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_caps.h"
#include "engine/device/device_records.h"
#include "engine/device/render_states.h"
#include "engine/device/vertex_declaration.h"
#include "engine/fx/pipeline_context.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/effect_technique.h"
#include "engine/material/param_types.h"
#include "engine/math3d/color.h"
#include "engine/render/fog/fog_of_war_mgr.h"
#include "engine/render/fog/fog_of_war_render_step.h"
#include "engine/render/primitives/primitives_registry.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/gl/material_draw_test.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_texture.h"
#include "tests/support/temp_path.h"

namespace zubo::render {
namespace {

using namespace gl;

constexpr int kSize = 64;

// The fixture effect of each pass; techniques and materials made over them, meshes through the
// primitives' registry. Each material carries a blend factor of its own, which only the blend reads.
class FogRenderer final : public zubo::testing::NullRenderer {
public:
    explicit FogRenderer(material_test::StandInHost& host) : host(host) {}
    ITechnique* CreateTechnique(const char* file, const char* name, ShaderMacro*, bool, const char*) override {
        const std::string path(file);
        const std::string fixture = path.substr(path.rfind('/') + 1, path.size() - path.rfind('/') - 4) + ".zfx";
        auto loaded = material_test::LoadSemanticTechnique(host, fixture.c_str(), name);
        if (loaded == nullptr) {
            return nullptr;
        }
        // The reference handed out, which the pass gives back once it made its material; and ours, so
        // that its release is never the last.
        loaded->AddRef();
        loaded->AddRef();
        return techniques.emplace_back(std::move(loaded)).get();
    }
    IMaterial* CreateMaterialFromTechnique(ITechnique* technique) override {
        material_test::ParamMaterial& material = materials.emplace_back(technique);
        material.own.params.push_back(
            material_test::OwnParam("blend_factor", kParamFloat, &blendDefault, sizeof blendDefault));
        return &material;
    }
    IPrimitives* CreatePrimitives(uint32_t type, uint32_t layout, uint8_t flag) override {
        return PrimitivesRegistry::Instance().Create(*this, type, layout, flag);
    }
    void DestroyPrimitives(IPrimitives* mesh) override { PrimitivesRegistry::Instance().Destroy(mesh); }

    std::vector<std::unique_ptr<EffectTechnique>> techniques;
    std::deque<material_test::ParamMaterial> materials;

private:
    material_test::StandInHost& host;
    const float blendDefault = 0.0f;
};

// A fog texture: a device texture under the engine's texture interface.
class FogTexture final : public zubo::testing::NullTexture {
public:
    explicit FogTexture(RefPtr<device::DeviceTexture> texture) : texture(std::move(texture)) {}
    device::DeviceTexture* GetDeviceTexture() override { return texture.Get(); }

private:
    RefPtr<device::DeviceTexture> texture;
};

// A fog target of the test: its texture, and the device target drawing into it.
struct FogTarget {
    RefPtr<device::DeviceTexture> texture;
    RefPtr<device::DeviceRenderTarget> target;
    std::unique_ptr<FogTexture> fog;
};

class FogOfWarPixelsTest : public material_test::MaterialDrawTest {
protected:
    std::string EffectFolder() const override { return ZUBO_FOG_GL_FIXTURES; }
    Attributes EffectAttributes() const override { return PositionColourTexCoord("texcoord"); }
    void SetUpScene() override {
        drawHost->glDepth = true;
        InstallRenderMethods();
        renderer = std::make_unique<FogRenderer>(*host);
    }
    void TearDownScene() override {
        steps.reset();
        VertexBufferMgr::Instance().ReleaseAll();
        targets.clear();
        renderer.reset();
    }

    // The passes, their quads made for the device's capabilities as they are now.
    void MakeSteps() {
        steps = std::make_unique<FogOfWarRenderSteps>(*renderer);
        ASSERT_NE(steps->Blend().GetQuad(), nullptr);
    }

    FogTarget& MakeTarget(uint8_t id) {
        FogTarget& made = targets[id];
        made.texture = ColourTexture(kSize, kSize);
        made.target = Target({SurfaceOf(made.texture.Get())});
        made.fog = std::make_unique<FogTexture>(made.texture);
        return made;
    }
    void Bind(uint8_t id) {
        Device().SetRenderTarget(targets.at(id).target.Get());
        Device().SetViewPort(device::Viewport{0, 0, kSize, kSize, 0.0f, 1.0f});
    }
    std::vector<uint8_t> Read(uint8_t id) {
        Bind(id);
        std::vector<uint8_t> rgba(kSize * kSize * 4);
        GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        GL.glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    struct Patch {
        int left, top, right, bottom;
        float r, g, b;
    };
    // The input fog: a 4-texel black border (so clamped and wrapped sampling agree) and patches,
    // in texels from the top left.
    void Paint(uint8_t id, const std::vector<Patch>& patches) {
        Bind(id);
        Device().ApplyRenderState(device::kRsCullMode, 0);
        Device().Clear(device::kClearColor, math3d::Color32(0xFF000000), 1.0f, 0);
        // DrawQuad takes window pixels; the viewport maps them onto the target.
        const float sx = static_cast<float>(kWidth) / kSize;
        const float sy = static_cast<float>(kHeight) / kSize;
        for (const Patch& p : patches) {
            TintPipeline(p.r, p.g, p.b);
            DrawQuad(p.left * sx, p.top * sy, p.right * sx, p.bottom * sy);
        }
    }
    void PaintInput(uint8_t id) {
        Paint(id, {{4, 4, 30, 20, 0.9f, 0.3f, 0.1f},
                   {20, 10, 40, 45, 0.2f, 0.8f, 0.6f},
                   {44, 30, 60, 60, 1.0f, 1.0f, 1.0f},
                   {6, 40, 12, 58, 0.4f, 0.1f, 0.95f}});
    }

    // The numpy model of an operation over images (written to files) and further words; the expected floats.
    std::vector<float> Reference(const std::string& operation, const std::vector<std::vector<uint8_t>>& images,
                                 const std::vector<std::string>& words) {
        std::string command = std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_FOG_GL_FIXTURES "/fog_reference.py " +
                              operation + " " + std::to_string(kSize) + " " + std::to_string(kSize);
        std::vector<std::string> files;
        for (size_t i = 0; i < images.size(); ++i) {
            files.push_back(zubo::testing::TempPath("fog_image" + std::to_string(i) + ".rgba"));
            std::ofstream(files.back(), std::ios::binary)
                .write(reinterpret_cast<const char*>(images[i].data()), static_cast<std::streamsize>(images[i].size()));
            command += " " + files.back();
        }
        for (const std::string& word : words) {
            command += " " + word;
        }
        files.push_back(zubo::testing::TempPath("fog_expected.f32"));
        command += " " + files.back();
        std::vector<float> expected(size_t{kSize} * kSize * 4);
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream(files.back(), std::ios::binary)
            .read(reinterpret_cast<char*>(expected.data()), static_cast<std::streamsize>(expected.size() * 4));
        for (const std::string& file : files) {
            std::remove(file.c_str());
        }
        return expected;
    }

    // Colour channels within one step of the model; pixels the model leaves uncovered are not compared.
    static void ExpectNear(const std::vector<uint8_t>& actual, const std::vector<float>& expected,
                           const std::string& what) {
        int differing = 0;
        int compared = 0;
        for (size_t pixel = 0; pixel < size_t{kSize} * kSize; ++pixel) {
            if (expected[pixel * 4] < 0.0f) {
                continue;
            }
            ++compared;
            for (size_t c = 0; c < 3; ++c) {
                if (std::abs(actual[pixel * 4 + c] - expected[pixel * 4 + c]) > 1.0f) {
                    if (++differing <= 5) {
                        ADD_FAILURE() << what << ": texel " << pixel % kSize << ", " << pixel / kSize << " channel "
                                      << c << " is " << int(actual[pixel * 4 + c]) << ", not "
                                      << expected[pixel * 4 + c];
                    }
                    break;
                }
            }
        }
        EXPECT_EQ(differing, 0) << what;
        EXPECT_GT(compared, kSize * kSize * 9 / 10) << what;
    }

    std::unique_ptr<FogRenderer> renderer;
    std::unique_ptr<FogOfWarRenderSteps> steps;
    std::map<uint8_t, FogTarget> targets;
};

// The pass binds no target of its own here: each draw goes to the device target of the fog target's id.
class BoundPass final : public IFogOfWarPass {
public:
    BoundPass(FogOfWarRenderStep& pass, std::function<void(uint8_t)> bind) : pass(pass), bind(std::move(bind)) {}
    void SetTexture(uint32_t sampler, ITexture* texture) override { pass.SetTexture(sampler, texture); }
    void SetBlendFactor(float factor) override { pass.SetBlendFactor(factor); }
    void Draw(const FogOfWarTarget& target) override {
        bind(target.id);
        pass.Draw(target);
    }

private:
    FogOfWarRenderStep& pass;
    std::function<void(uint8_t)> bind;
};

struct QuadCase {
    const char* name;
    bool halfPixel;
    bool flippedRows;
    // The corners the quad should have: left, right, bottom, top, then u left, u right, v bottom, v top.
    std::vector<std::string> corners;
};

// The copy pass's quad follows the device: with flipped rows v runs up the target, so the copy keeps
// the picture; without, it turns it over; the half-pixel corners move the samples a sixteenth of a
// texel of these targets, which linear filtering shows.
TEST_F(FogOfWarPixelsTest, TheCopyQuadFollowsTheDevicesCapabilities) {
    const std::vector<std::string> whole = {"-1", "1", "-1", "1"};
    const std::vector<std::string> shifted = {"-1.001953125", "0.998046875", "-0.998046875", "1.001953125"};
    auto with = [](std::vector<std::string> corners, std::vector<std::string> uv) {
        corners.insert(corners.end(), uv.begin(), uv.end());
        return corners;
    };
    const QuadCase cases[] = {{"gl", false, true, with(whole, {"0", "1", "0", "1"})},
                              {"rows down", false, false, with(whole, {"0", "1", "1", "0"})},
                              {"half pixel", true, true, with(shifted, {"0", "1", "0", "1"})},
                              {"d3d9", true, false, with(shifted, {"0", "1", "1", "0"})}};
    MakeTarget(1);
    MakeTarget(2);
    PaintInput(1);
    const std::vector<uint8_t> input = Read(1);
    // The device's answers, changed to another device's for the passes' making.
    auto& caps = const_cast<device::DeviceCaps&>(Device().GetCaps());
    const bool halfPixel = caps.Flag(device::kCapPixelCentersWhole);
    const bool flipped = caps.Flag(device::kCapOpenGLInterface);
    EXPECT_FALSE(halfPixel) << "llvmpipe's pixel centres lie halfway";
    EXPECT_TRUE(flipped);
    for (const QuadCase& c : cases) {
        caps.SetFlag(device::kCapPixelCentersWhole, c.halfPixel);
        caps.SetFlag(device::kCapOpenGLInterface, c.flippedRows);
        MakeSteps();
        caps.SetFlag(device::kCapPixelCentersWhole, halfPixel);
        caps.SetFlag(device::kCapOpenGLInterface, flipped);
        Bind(2);
        Device().Clear(device::kClearColor, math3d::Color32(0xFF000000), 1.0f, 0);
        steps->Copy().SetTexture(0, targets[1].fog.get());
        steps->Copy().Draw({});
        const std::vector<uint8_t> output = Read(2);
        ExpectNear(output, Reference("quad", {input}, c.corners), c.name);
        // Only the device's own corners keep every texel.
        EXPECT_EQ(output == input, !c.halfPixel && c.flippedRows) << c.name;
    }
}

// Copy, two blurs between the filter targets, then the blend: against numpy at every pass, and the
// blend drawing into the two fog targets in turn, each time from the fog drawn last.
TEST_F(FogOfWarPixelsTest, TheManagersPassesMatchNumpyAndTheBlendAlternates) {
    MakeSteps();
    for (uint8_t id = 1; id <= 5; ++id) {
        MakeTarget(id);
    }
    PaintInput(5);
    const std::vector<uint8_t> input = Read(5);
    auto bind = [this](uint8_t id) { Bind(id); };
    BoundPass copy(steps->Copy(), bind);
    BoundPass blur(steps->Blur(), bind);
    BoundPass blend(steps->Blend(), bind);
    const FogOfWarPasses passes{&copy, &blur, &blend};
    FogOfWarMgr manager;
    manager.SetInputTexture(targets[5].fog.get());
    for (size_t slot = 0; slot < FogOfWarMgr::kTargetCount; ++slot) {
        const uint8_t id = static_cast<uint8_t>(slot + 1);
        manager.SetTarget(slot, {targets[id].fog.get(), id, nullptr});
    }
    manager.SetEnabled(true);
    manager.Update(passes);

    // The filter: the copy into target 1, blurred into 2 and back into 1; the first blend the new fog alone.
    const std::vector<uint8_t> twice = Read(1);
    const std::vector<uint8_t> once = Read(2);
    ExpectNear(once, Reference("blur", {input}, {}), "first blur");
    ExpectNear(twice, Reference("blur", {once}, {}), "second blur");
    EXPECT_EQ(manager.GetFogTexture(), targets[3].fog.get());
    std::vector<uint8_t> fog = Read(3);
    EXPECT_EQ(fog, twice);

    // A new input filtered with the blend held at 0, then the blend moving towards it.
    Paint(5, {{10, 8, 54, 26, 0.1f, 0.6f, 0.9f}, {30, 34, 50, 56, 0.7f, 0.7f, 0.2f}});
    const std::vector<uint8_t> second = Read(5);
    manager.Update(passes);
    EXPECT_EQ(manager.GetFogTexture(), targets[4].fog.get());
    EXPECT_EQ(Read(4), fog) << "at factor 0 the fog stays";
    const std::vector<uint8_t> filtered = Read(1);
    const std::vector<uint8_t> blurred = Read(2);
    ExpectNear(blurred, Reference("blur", {second}, {}), "the new input's first blur");
    ExpectNear(filtered, Reference("blur", {blurred}, {}), "the new input's second blur");
    manager.SetRefresh(false);
    const float factors[] = {0.25f, 0.5f, 0.75f, 1.0f};
    uint8_t drawn = 4;
    for (float factor : factors) {
        manager.SetBlendFactor(factor);
        manager.Update(passes);
        const uint8_t next = drawn == 3 ? 4 : 3;
        EXPECT_EQ(manager.GetFogTexture(), targets[next].fog.get()) << factor;
        const std::vector<uint8_t> blended = Read(next);
        ExpectNear(blended, Reference("blend", {fog, filtered}, {std::to_string(factor)}),
                   "blend at " + std::to_string(factor));
        fog = blended;
        drawn = next;
    }
    EXPECT_EQ(fog, filtered) << "at factor 1 the fog is the new one";
}

}  // namespace
}  // namespace zubo::render
