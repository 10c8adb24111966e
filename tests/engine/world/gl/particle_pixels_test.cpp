// Particle systems drawn by a world scene on llvmpipe: fixed particles of the processor kind, in the alpha
// and additive modes, lie and blend as numpy composes their textured quads
// (tests/engine/world/gl/particle_reference.py), soft ones faded by their depth gap to an opaque wall of the
// scene, which the post-process pipeline's redirect draws over the scene depth texture; the particle shaders' stages
// pass Debian's glslangValidator (glslang-tools) in every variant their macros make, and their techniques load on the
// driver.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/device/zubo_device.h"
#include "engine/fx/shader_source.h"
#include "engine/gl/device/gles2_program.h"
#include "engine/render/i_camera_base.h"
#include "engine/render/i_geometry_renderer.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_context.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/effects/gpu_particle_poly.h"
#include "engine/world/effects/gpu_particle_quads.h"
#include "engine/world/space/i_scene_drawable.h"
#include "engine/world/effects/particle_force.h"
#include "engine/world/effects/particle_poly.h"
#include "engine/world/effects/post_process_sfx.h"
#include "engine/world/service/particle_render_service.h"
#include "engine/world/effects/sfx_render_merger.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/space_object.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/sfx/particle_fx_data.h"
#include "engine/world/sfx/sfx_control_data.h"
#include "engine/world/sfx/sfx_render_res.h"
#include "engine/world/sfx/sfx_vertex_pools.h"
#include "tests/engine/world/gl/effect_pixels_fixture.h"
#include "tests/engine/world/gl/shader_stage_check.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

class ParticlePixelsTest : public EffectPixelsTest {
protected:
    void TearDown() override {
        scene.reset();
        data.loadedTexture.Release();
        EffectPixelsTest::TearDown();
    }

    // A camera-facing particle system of the blend mode whose particles stay where the test puts them: it
    // has no group, so its clock stands still, and it emits nothing in no time.
    ParticlePoly* Make(int32_t blendMode, bool gpu = false) {
        std::strcpy(data.texture, kTextureName);
        data.blendMode = blendMode;
        data.dirType = 0;
        data.alongMoveDir = false;
        data.particlesPerSecond = 4.0f;
        data.minSpriteLifespan = 2.0f;
        data.maxSpriteLifespan = 2.0f;
        data.emissionLifeSpan = 100.0f;
        data.colorType = 1;
        data.particleColor.AddKey(0.0f, 0xFFFFFFFFu);
        data.particleColor.AddKey(1.0f, 0x80FF8040u);
        data.spriteScale.AddKey(0.0f, 1.0f);
        data.scaleStyle = 0;
        data.hwRatio.AddKey(0.0f, 0.75f);
        ParticlePoly* effect = gpu ? GpuParticlePoly::Create() : ParticlePoly::Create();
        EXPECT_TRUE(effect->InitFromData(&data, 0));
        EXPECT_TRUE(scene->AddObject(effect));
        effect->SetActive(true);
        return effect;
    }
    // A live particle of half width size at the position, life fraction into its 2 s.
    static void Place(ParticlePoly& effect, const Vector3& position, float size, float fraction) {
        Emitter::Particle& particle = *effect.particles[static_cast<size_t>(effect.liveCount++)];
        effect.Emitter::InitParticle(particle, position, {}, 0.0f);
        particle.lifespan = 2.0f;
        particle.age = 2.0f * fraction;
        particle.lifeFraction = fraction;
        particle.size = size;
        particle.scale = {1.0f, 1.0f, 1.0f};
        particle.initialRotation = 0.0f;
        particle.previousPosition = position;
        // The record the GPU kind draws from, as the particle's spawn and steps leave it.
        Emitter::InstanceRecord& record = *particle.instance;
        record.position = position;
        record.width = record.height = size;
        record.lifeFraction = fraction;
        record.age = particle.age;
        record.rotation = 0.0f;
    }

    // The expected picture: numpy's composition of the particles' quads, effect by effect in each one's
    // order, their colours tinted (ARGB) as the material may tint them.
    std::vector<float> Compose(const std::vector<ParticlePoly*>& effects, int mode, uint32_t tint = 0xFFFFFFFFu) {
        const std::string inputs = zubo::testing::TempPath("particle_inputs.txt");
        const std::string expected = zubo::testing::TempPath("particle_expected.bin");
        std::ofstream out = BeginInputs(inputs);
        out << fogLine;
        for (ParticlePoly* effect : effects)
            WriteQuads(out, *effect, mode, tint);
        out.close();
        return RunPictureReference("particle_reference.py", inputs, expected);
    }
    void WriteQuads(std::ofstream& out, ParticlePoly& effect, int mode, uint32_t tint) {
        const ParticlePoly::BillboardAxes axes =
            effect.BuildBillboardAxes(camera->GetSpaceNode()->GetWorldRotation(), math3d::Matrix3::Identity());
        uint32_t color = 0xFFFFFFFFu;
        for (int32_t i = 0; i < effect.liveCount; ++i) {
            Emitter::Particle& particle = *effect.particles[static_cast<size_t>(i)];
            const ParticlePoly::Look look = effect.GetLook(particle, color);
            color = look.color;
            Vector3 corners[4];
            effect.ComputeQuadCorners(particle, look, axes, corners);
            std::vector<float> values = {static_cast<float>(mode)};
            for (const Vector3& c : corners)
                values.insert(values.end(), {c.x, c.y, c.z});
            for (const int shift : {16, 8, 0, 24})
                values.push_back(static_cast<float>(color >> shift & 0xFF) * static_cast<float>(tint >> shift & 0xFF) /
                                 255.0f);
            values.insert(values.end(), {0.0f, 0.0f, 1.0f, 1.0f});
            out << Line("quad", values.data(), values.size());
        }
    }
    void ExpectComposition(const std::vector<uint8_t>& pixels, ParticlePoly& effect, int mode) {
        EffectPixelsTest::ExpectComposition(pixels, Compose({&effect}, mode));
    }

    // The fog tables' scene fog: on, linear from 2 to 12 or of density 0.15 by its type, in 0xC0D0E0.
    FogInfo& SceneFog() {
        FogInfo& fog = SetSceneFog(*scene, 4, 0xFFC0D0E0, 2.0f, 12.0f);
        fog.density = 0.15f;
        fog.exponent = 1.0f;
        return fog;
    }
    // The reference's line for that fog of the type and end.
    static std::string SceneFogLine(int32_t type, float end) {
        std::ostringstream line;
        line << "fog " << type << " 2 " << end << " 0.15 1 192 208 224\n";
        return line.str();
    }

    // The scene's fog as the reference reads it ("fog ..."), or nothing for none.
    std::string fogLine;
    ParticlePolyFxData data;
};

struct BlendCase {
    const char* name;
    int32_t blendMode;
    // The composition's mode: 0 by the source alpha, 2 added.
    int composition;
};

class ParticleBlendPixelsTest : public ParticlePixelsTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(ParticleBlendPixelsTest, FixedParticlesEqualNumpysCompositionOfTheirTexturedQuads) {
    ParticlePoly* effect = Make(GetParam().blendMode);
    ASSERT_NE(effect->GetMaterial(), nullptr);
    // Three overlapping particles at different points of their lives, so of different colours.
    effect->liveCount = 0;
    Place(*effect, {-0.8f, 0.3f, 0.0f}, 1.2f, 0.1f);
    Place(*effect, {0.2f, 0.0f, 0.5f}, 1.0f, 0.5f);
    Place(*effect, {0.9f, 0.6f, -0.5f}, 0.8f, 0.9f);
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    EXPECT_EQ(effect->liveCount, 3);
    EXPECT_EQ(effect->GetDrawnCount(), 3);
    ExpectComposition(pixels, *effect, GetParam().composition);
}

INSTANTIATE_TEST_SUITE_P(Modes, ParticleBlendPixelsTest,
                         ::testing::Values(BlendCase{"alpha_blend", 0, 0}, BlendCase{"additive", 2, 2}),
                         [](const ::testing::TestParamInfo<BlendCase>& info) { return info.param.name; });

// The scene's fog over fixed particles: linear and exponential by the scene's type while the effect's
// switch is on, none with it off, with the scene's fog mode 1 or with an empty linear band; an additive
// system fades towards the background instead of glowing in the fog's colour.
TEST_F(ParticlePixelsTest, TheScenesFogOverParticlesEqualsNumpysFogFormula) {
    FogInfo& fog = SceneFog();
    const struct {
        const char* name;
        int32_t blendMode, composition, type, mode;
        float end;
        bool fogOn, fogged;
    } cases[] = {
        {"linear", 0, 0, 4, 2, 12.0f, true, true},          {"exponential", 0, 0, 2, 2, 12.0f, true, true},
        {"squared", 0, 0, 3, 2, 12.0f, true, true},         {"switched off", 0, 0, 4, 2, 12.0f, false, false},
        {"scene mode off", 0, 0, 4, 1, 12.0f, true, false}, {"empty band", 0, 0, 4, 2, 2.0f, true, false},
        {"additive", 2, 2, 4, 2, 12.0f, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fog.type = c.type;
        fog.mode = c.mode;
        fog.end = c.end;
        ParticlePoly* effect = Make(c.blendMode);
        effect->SetFogSky(c.fogOn, false);
        effect->liveCount = 0;
        Place(*effect, {-0.8f, 0.3f, 0.0f}, 1.2f, 0.1f);
        Place(*effect, {0.2f, 0.0f, 0.5f}, 1.0f, 0.5f);
        Place(*effect, {0.9f, 0.6f, -0.5f}, 0.8f, 0.9f);
        Frame();
        const std::vector<uint8_t> pixels = Frame();
        ASSERT_EQ(effect->GetDrawnCount(), 3);
        fogLine = c.fogged ? SceneFogLine(c.type, c.end) : "";
        EffectPixelsTest::ExpectComposition(pixels, Compose({effect}, c.composition));
        // The scene keeps it to the end; the next case draws alone.
        effect->SetVisible(false, false, false);
    }
    fogLine.clear();
}

// With merged effect rendering on, two like systems draw as one batch of their particles' quads, each
// quad where it lies alone (additive, so the order inside the batch does not show).
TEST_F(ParticlePixelsTest, LikeSystemsMergedDrawTheirOwnQuadsInOneBatch) {
    WorldController::Instance().SetIsSfxMergeRender(true);
    ParticlePoly* first = Make(2);
    ParticlePoly* second = ParticlePoly::Create();
    ASSERT_TRUE(second->InitFromData(&data, 0));
    ASSERT_TRUE(scene->AddObject(second));
    second->SetActive(true);
    // What the group gives from "CanMergeRender".
    first->SetKindFlag(1);
    second->SetKindFlag(1);
    ASSERT_EQ(first->GetMergeKey(), second->GetMergeKey()) << "one texture, one variant";
    first->liveCount = second->liveCount = 0;
    Place(*first, {-0.8f, 0.3f, 0.0f}, 1.2f, 0.1f);
    Place(*first, {0.2f, 0.0f, 0.5f}, 1.0f, 0.5f);
    Place(*second, {0.9f, 0.6f, -0.5f}, 0.8f, 0.9f);
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    WorldController::Instance().SetIsSfxMergeRender(false);
    EXPECT_EQ(SfxRenderMerger::Instance().GetMergedDrawCount(), 1u);
    EXPECT_EQ(SfxRenderMerger::Instance().GetBatchCount(), 0u) << "drawn and emptied with the scene's pass";
    EXPECT_EQ(first->GetDrawnCount(), 2);
    EXPECT_EQ(second->GetDrawnCount(), 1);
    EffectPixelsTest::ExpectComposition(pixels, Compose({first, second}, 2));
}

// A description with its own material ("DecalTech") draws through it: its shaders take the particle path
// (SPRITE_PARTICLE), the texture on stage 0 and the blend mode's blend, and its tint parameter named by
// "EffectColorName" holds the colour of the last particle written, by which numpy tints every quad.
TEST_F(ParticlePixelsTest, AnOwnMaterialDrawsTheParticlesTintedByTheLastOnesColour) {
    std::strcpy(data.decalTech, "fx/own_particle.zfx::TShader");
    std::strcpy(data.effectColorName, "TintColor");
    ParticlePoly* effect = Make(0);
    ASSERT_NE(effect->GetCustomMaterial(), nullptr);
    ASSERT_NE(effect->GetMaterial(), nullptr);
    EXPECT_EQ(effect->GetVertexFormat(), ParticlePoly::kCustomFormat);
    effect->liveCount = 0;
    Place(*effect, {-0.8f, 0.3f, 0.0f}, 1.2f, 0.1f);
    Place(*effect, {0.2f, 0.0f, 0.5f}, 1.0f, 0.5f);
    Place(*effect, {0.9f, 0.6f, -0.5f}, 0.8f, 0.6f);
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    EXPECT_EQ(effect->GetDrawnCount(), 3);
    uint32_t last = 0xFFFFFFFFu;
    for (int32_t i = 0; i < effect->liveCount; ++i)
        last = effect->GetLook(*effect->particles[static_cast<size_t>(i)], last).color;
    EffectPixelsTest::ExpectComposition(pixels, Compose({effect}, 0, last));
}

// An eligible system drawn by the GPU kind lies where numpy composes the processor kind's quads, and a
// slot that holds no live particle draws nothing, wherever its record says it is.
TEST_F(ParticlePixelsTest, TheGpuKindDrawsTheProcessorKindsPixelsAndNothingOfEmptySlots) {
    ASSERT_TRUE(GpuParticleQuads::Instance().Start());
    auto* effect = static_cast<GpuParticlePoly*>(Make(0, true));
    ASSERT_TRUE(effect->IsGpuEnabled());
    ASSERT_NE(effect->GetGpuMaterial(), nullptr);
    effect->liveCount = 0;
    Place(*effect, {-0.8f, 0.3f, 0.0f}, 1.2f, 0.1f);
    Place(*effect, {0.2f, 0.0f, 0.5f}, 1.0f, 0.5f);
    Place(*effect, {0.9f, 0.6f, -0.5f}, 0.8f, 0.9f);
    ASSERT_GT(effect->capacity, 4);
    Emitter::InstanceRecord& empty = effect->instances[static_cast<size_t>(effect->capacity - 1)];
    EXPECT_EQ(empty.lifeFraction, 100.0f);
    empty.position = {0.0f, 0.2f, 0.0f};
    empty.width = empty.height = 2.0f;
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    EXPECT_EQ(effect->GetDrawnCount(), 3);
    ExpectComposition(pixels, *effect, 0);
    GpuParticleQuads::Instance().Shutdown();
}

// Particles stepped under a magnet lie, and draw, where numpy's integration of the emitter's steps puts
// them (tests/engine/world/gl/magnet_steps.py), and they moved well away from where they started.
TEST_F(ParticlePixelsTest, ParticlesPulledByAMagnetLieWhereNumpysIntegrationPutsThem) {
    ParticlePoly* effect = Make(0);
    ParticleForceMagnetData described;
    described.fxLifeSpan = 10.0f;
    described.strength.AddKey(0.0f, 0.1f);
    described.affectRangeType = 1;
    described.affectRange = 6.0f;
    auto* magnet = new ParticleForceMagnet;
    ASSERT_TRUE(magnet->InitFromData(&described, 0));
    ASSERT_TRUE(scene->AddObject(magnet));
    const Vector3 pole{0.3f, 0.9f, 0.0f};
    magnet->GetSpaceNode()->SetPosition(pole);
    // Without a group the force runs on its own clock, active inside its life.
    magnet->SetCurTimeDirectly(1.0f);
    magnet->SetActive(true);
    magnet->UpdateFrame();
    ASSERT_EQ(magnet->GetState(), ISfxBase::kActive);
    ASSERT_EQ(magnet->GetStrength(), 0.1f);
    ASSERT_TRUE(magnet->Link(*effect));

    const std::string inputs = zubo::testing::TempPath("magnet_inputs.txt");
    const std::string outputs = zubo::testing::TempPath("magnet_positions.txt");
    constexpr float kStep = 0.05f;
    constexpr int kSteps = 20;
    std::ofstream out(inputs);
    out << "magnet " << pole.x << ' ' << pole.y << ' ' << pole.z << " 0.1 6\nstep " << kStep << ' ' << kSteps << "\n";
    struct Start {
        Vector3 position;
        Vector3 velocity;
        float fraction;
    };
    const Start starts[] = {{{-1.6f, -0.6f, 0.0f}, {0.5f, 0.0f, 0.0f}, 0.1f},
                            {{1.8f, -0.4f, 0.5f}, {0.0f, 0.2f, 0.0f}, 0.2f},
                            {{0.2f, -1.2f, -0.5f}, {}, 0.3f}};
    effect->liveCount = 0;
    std::vector<Vector3> before;
    for (const Start& start : starts) {
        Place(*effect, start.position, 1.2f, start.fraction);
        effect->particles[static_cast<size_t>(effect->liveCount - 1)]->velocity = start.velocity;
        out << "particle " << start.position.x << ' ' << start.position.y << ' ' << start.position.z << ' '
            << start.velocity.x << ' ' << start.velocity.y << ' ' << start.velocity.z << "\n";
        before.push_back(start.position);
    }
    out.close();
    for (int i = 0; i < kSteps; ++i) {
        effect->TakeForcePushes();
        effect->StepParticles(kStep);
    }
    ASSERT_EQ(std::system((std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_WORLD_GL_TESTS "/magnet_steps.py " + inputs + " " +
                           outputs)
                              .c_str()),
              0);
    // Drawn where the emitter's steps left them.
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    EXPECT_EQ(effect->GetDrawnCount(), 3);
    std::ifstream in(outputs);
    ASSERT_EQ(effect->liveCount, 3);
    for (int32_t i = 0; i < effect->liveCount; ++i) {
        Emitter::Particle& particle = *effect->particles[static_cast<size_t>(i)];
        Vector3 expected;
        in >> expected.x >> expected.y >> expected.z;
        SCOPED_TRACE(i);
        EXPECT_NEAR(particle.position.x, expected.x, 1e-4f);
        EXPECT_NEAR(particle.position.y, expected.y, 1e-4f);
        EXPECT_NEAR(particle.position.z, expected.z, 1e-4f);
        EXPECT_GT((particle.position - before[static_cast<size_t>(i)]).Length(), 0.4f) << "pulled a good way";
        EXPECT_LT((particle.position - pole).Length(), (before[static_cast<size_t>(i)] - pole).Length());
        // The picture numpy composes stands the quads at numpy's positions.
        particle.position = particle.previousPosition = expected;
    }
    ExpectComposition(pixels, *effect, 0);
}

// An opaque wall of one colour that writes depth, drawn by the scene's opaque pass.
constexpr char kWallEffect[] = R"(matrix4 WorldViewProjection : WorldViewProjection;
technique Main {
    pass P0 {
        EnableZTest = true;
        EnableZWritable = true;
        CullMode = CullNone;
        EnableAlphaBlend = false;
        VertexShader = "wall.vs" vs_3_0 VSMain;
        PixelShader = "wall.ps" ps_3_0 PSMain;
    }
})";
constexpr char kWallVertexShader[] = R"(POSITION in vec3 position;
uniform mat4 WorldViewProjection;
void VSMain() { gl_Position = WorldViewProjection * vec4(position, 1.0); })";
constexpr char kWallPixelShader[] = R"(precision mediump float;
void PSMain() { gl_FragColor = vec4(0.6, 0.4, 0.2, 1.0); })";

class Wall final : public VisibleObject<IVisibleObject>, public ISceneDrawable, public render::IGeometryRenderer {
public:
    // Corners left top, right top, right bottom, left bottom.
    Wall(render::ITechnique* technique, const std::array<Vector3, 4>& corners)
        : technique(technique), corners(corners) {
        device::ZuboDevice& device = *device::ZuboDevice::GetInstance();
        const float vertices[18] = {corners[0].x, corners[0].y, corners[0].z, corners[1].x, corners[1].y, corners[1].z,
                                    corners[2].x, corners[2].y, corners[2].z, corners[0].x, corners[0].y, corners[0].z,
                                    corners[2].x, corners[2].y, corners[2].z, corners[3].x, corners[3].y, corners[3].z};
        buffer = RefPtr<device::DeviceVertexBuffer>(device.CreateVertexBuffer(sizeof vertices, 0));
        buffer->Init(vertices);
        device::VertexDeclaration declaration;
        declaration.AddElement(device::kUsagePosition, device::kComponentFloat, 3, 0, false, false);
        format = device.GetVertexFormat(device::VertexLayout(declaration));
        SetName("wall");
    }
    ~Wall() override { item.SetTechnique(nullptr); }
    int32_t GetType() const override { return 0x100000; }
    void Submit(render::ISceneContext& context, const std::vector<render::ILightBase*>&) override {
        item.SetTechnique(technique);
        item.GetDrawInputs().geometryRenderer = this;
        item.SetWorldMatrix(GetSpaceNode()->GetWorldMatrix().Data());
        context.AddRenderContext(&item);
    }
    bool Draw(const render::RenderGeometry&, uint32_t) override {
        device::StreamBoundState streams;
        streams.vertexFormat = format;
        streams.streams[0].buffer = buffer.Get();
        streams.primitiveType = device::PrimitiveType::TriangleList;
        streams.primitiveCount = 2;
        device::ZuboDevice::GetInstance()->Draw(&streams);
        return true;
    }

    render::ITechnique* technique;
    std::array<Vector3, 4> corners;
    RefPtr<device::DeviceVertexBuffer> buffer;
    device::DeviceVertexFormat* format = nullptr;
    render::RenderContext item;
};

// The scene drawn into the pipeline's redirect over the scene depth texture and copied to the back buffer.
class SoftParticleFixture : public ParticlePixelsTest {
protected:
    void TearDown() override {
        scene.reset();
        if (wallTechnique != nullptr)
            wallTechnique->Release();
        ParticlePixelsTest::TearDown();
    }
    void ServeFiles() override {
        ParticlePixelsTest::ServeFiles();
        ServeSampleFiles(*res, "common/shader", {"post_copy.zfx", "post_copy_gl.vs", "post_copy_gl.ps"});
        std::ifstream in(std::string(ZUBO_SAMPLE_RES) + "/common/pipeline/pipeline.xml");
        std::stringstream text;
        text << in.rdbuf();
        std::string pipeline = text.str();
        const std::string off = "AllowDepthTexture=\"false\"";
        pipeline.replace(pipeline.find(off), off.size(), "AllowDepthTexture=\"true\"");
        res->Write("fx/soft_pipeline.xml", pipeline, 0);
        res->Write("fx/wall.zfx", kWallEffect, 0);
        res->Write("fx/wall_gl.vs", kWallVertexShader, 0);
        res->Write("fx/wall_gl.ps", kWallPixelShader, 0);
    }

    // The pipeline over scene depth, and a wall slanted away to the right, so a particle's gap to it
    // grows from right to left; it covers the window.
    void StartSoft() {
        EXPECT_FALSE(renderer->SupportsSoftParticles()) << "no pipeline draws over scene depth yet";
        renderer->SetDepthTextureEnabled(true);
        renderer->ReloadPostProcessFromFile("fx/soft_pipeline.xml");
        renderer->SetPostProcessActive("copy", true);
        EXPECT_TRUE(renderer->IsPostProcessSupported("copy"));
        std::vector<std::string> active;
        renderer->GetActivePostProcesses(active);
        EXPECT_EQ(active, std::vector<std::string>{"copy"});
        ASSERT_TRUE(renderer->SupportsSoftParticles());
        wallTechnique = renderer->CreateTechnique("fx/wall.zfx", "Main", nullptr, false, "");
        ASSERT_NE(wallTechnique, nullptr);
        const auto at = [](float x, float y) { return Vector3{x, y, 1.0f + 0.25f * x}; };
        wall = new Wall(wallTechnique, {at(-8.0f, 7.0f), at(8.0f, 7.0f), at(8.0f, -6.0f), at(-8.0f, -6.0f)});
        ASSERT_TRUE(scene->AddObject(wall));
        data.softSprite = true;
    }
    // Across the wall (its right part behind it), near it, and well in front of it.
    static void PlaceThree(ParticlePoly& effect) {
        effect.liveCount = 0;
        Place(effect, {0.2f, 0.3f, 0.95f}, 1.2f, 0.1f);
        Place(effect, {-1.6f, -0.4f, 0.3f}, 1.0f, 0.5f);
        Place(effect, {-2.2f, 1.6f, -1.0f}, 0.8f, 0.9f);
    }
    // The frame against numpy's composition over the wall, the quads faded by their gap to it.
    void ExpectSoftComposition(const std::vector<uint8_t>& pixels, ParticlePoly& effect, int composition) {
        const std::string inputs = zubo::testing::TempPath("soft_particle_inputs.txt");
        const std::string expected = zubo::testing::TempPath("soft_particle_expected.bin");
        std::ofstream out = BeginInputs(inputs);
        std::vector<float> values;
        for (const Vector3& corner : wall->corners)
            values.insert(values.end(), {corner.x, corner.y, corner.z});
        values.insert(values.end(), {153.0f, 102.0f, 51.0f});
        // The soft technique's fade range.
        const float range = 0.5f;
        out << Line("wall", values.data(), values.size()) << Line("soft", &range, 1) << fogLine;
        WriteQuads(out, effect, composition, 0xFFFFFFFFu);
        out.close();
        // Coverage counted against the wall's colour, not the background's.
        EffectPixelsTest::ExpectComposition(pixels, RunPictureReference("particle_reference.py", inputs, expected),
                                            2000, {153.0f, 102.0f});
    }

    render::ITechnique* wallTechnique = nullptr;
    Wall* wall = nullptr;
};

class SoftParticlePixelsTest : public SoftParticleFixture, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(SoftParticlePixelsTest, SoftParticlesFadeByTheirDepthGapToTheScene) {
    StartSoft();
    ParticlePoly* effect = Make(GetParam().blendMode);
    ASSERT_TRUE(effect->soft);
    PlaceThree(*effect);
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    EXPECT_EQ(effect->GetDrawnCount(), 3);
    ExpectSoftComposition(pixels, *effect, GetParam().composition);
}

// Soft particles in the scene's fog: fogged at their view depth before the fade, linear and exponential
// while the effect's switch is on, none with it off; additive ones fade towards the wall behind them.
TEST_F(SoftParticleFixture, TheScenesFogOverSoftParticlesEqualsNumpysFogFormula) {
    StartSoft();
    FogInfo& fog = SceneFog();
    const struct {
        const char* name;
        int32_t blendMode, composition, type;
        bool fogOn;
    } cases[] = {
        {"linear", 0, 0, 4, true},        {"exponential", 0, 0, 2, true}, {"squared", 0, 0, 3, true},
        {"switched off", 0, 0, 4, false}, {"additive", 2, 2, 4, true},    {"additive squared", 2, 2, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fog.type = c.type;
        ParticlePoly* effect = Make(c.blendMode);
        ASSERT_TRUE(effect->soft);
        effect->SetFogSky(c.fogOn, false);
        PlaceThree(*effect);
        Frame();
        const std::vector<uint8_t> pixels = Frame();
        ASSERT_EQ(effect->GetDrawnCount(), 3);
        fogLine = c.fogOn ? SceneFogLine(c.type, fog.end) : "";
        ExpectSoftComposition(pixels, *effect, c.composition);
        // The scene keeps it to the end; the next case draws alone.
        effect->SetVisible(false, false, false);
    }
    fogLine.clear();
}

INSTANTIATE_TEST_SUITE_P(Modes, SoftParticlePixelsTest,
                         ::testing::Values(BlendCase{"alpha_blend", 0, 0}, BlendCase{"additive", 2, 2}),
                         [](const ::testing::TestParamInfo<BlendCase>& info) { return info.param.name; });

TEST_F(ParticlePixelsTest, EveryVariantOfTheParticleEffectPassesGlslangAndLoads) {
    int variants = 0;
    for (const char* textures : {"TEX_COUNT_1", "TEX_COUNT_2"}) {
        for (const char* colorMode : {"VCOLOR_MODE_MUL", "VCOLOR_MODE_ADD", "VCOLOR_MODE_CHANGE"}) {
            for (const char* ratio : {"MUL_RATIO_1", "MUL_RATIO_2", "MUL_RATIO_4"}) {
                for (const char* alpha : {"TRUE", "FALSE"}) {
                    const std::vector<std::pair<std::string, std::string>> macros = {{"TEX_COUNT", textures},
                                                                                     {"VCOLOR_MODE", colorMode},
                                                                                     {"MUL_RATIO", ratio},
                                                                                     {"HSV_CHANGE_HUE", "TRUE"},
                                                                                     {"SEPARATE_ALPHA_TEX", alpha}};
                    SCOPED_TRACE(std::string(textures) + " " + colorMode + " " + ratio + " " + alpha);
                    EXPECT_TRUE(GlslangAccepts(0, "common/shader/blendadd_gl.vs", "VSMain", macros));
                    EXPECT_TRUE(GlslangAccepts(1, "common/shader/blendadd_gl.ps", "PSMain", macros));
                    ++variants;
                }
            }
        }
    }
    EXPECT_EQ(variants, 36);
    // The default record and the variants of blend modes 0 to 8 with one and two textures load.
    SfxRenderRes& resources = SfxRenderRes::Instance();
    for (int32_t mode = 0; mode < SfxRenderRes::kBlendModes; ++mode) {
        SCOPED_TRACE(mode);
        for (render::ITechnique* technique :
             {resources.GetEffect(mode, false, true, 0), resources.GetEffectTwoTex(mode, false, true, 0)}) {
            ASSERT_NE(technique, nullptr);
            EXPECT_FALSE(technique->IsPlaceholder());
        }
    }
}

TEST_F(ParticlePixelsTest, EverySoftTechniquePassesGlslangAndLoads) {
    for (const char* entry : {"VSOneTex", "VSTwoTex"})
        EXPECT_TRUE(GlslangAccepts(0, "common/shader/softparticle_gl.vs", entry, {})) << entry;
    SfxRenderRes& resources = SfxRenderRes::Instance();
    for (int32_t mode = 0; mode < SfxRenderRes::kBlendModes; ++mode) {
        SCOPED_TRACE(mode);
        for (render::ITechnique* technique :
             {resources.GetSoftTechnique(mode), resources.GetSoftTechniqueTwoTex(mode)}) {
            ASSERT_NE(technique, nullptr);
            EXPECT_FALSE(technique->IsPlaceholder());
            // The technique's pixel entry is "PS" and its name without the leading "T".
            const std::string entry = std::string("PS") + (technique->GetName() + std::strlen("T"));
            EXPECT_TRUE(GlslangAccepts(1, "common/shader/softparticle_gl.ps", entry, {})) << entry;
        }
    }
}

// The fog variants of the sample's particle, model and simple shaders, by each fog mode, and the models'
// volume lighting.
TEST_F(ParticlePixelsTest, TheFogVariantsOfTheSampleShadersPassGlslang) {
    const std::pair<const char*, const char*> stages[][2] = {
        {{"common/shader/blendadd_gl.vs", "VSMain"}, {"common/shader/blendadd_gl.ps", "PSMain"}},
        {{"common/shader/softparticle_gl.vs", "VSOneTex"}, {"common/shader/softparticle_gl.ps", "PSOneTexSoft1X"}},
        {{"common/shader/softparticle_gl.vs", "VSTwoTex"},
         {"common/shader/softparticle_gl.ps", "PSTwoTexSoftModulate"}},
        {{"common/shader/lit_gl.vs", "VSMain"}, {"common/shader/lit_gl.ps", "PSGround"}},
        {{"common/shader/lit_gl.vs", "VSMain"}, {"common/shader/lit_gl.ps", "PSCrate"}},
        {{"common/shader/skinned_gl.vs", "VSMain"}, {"common/shader/skinned_gl.ps", "PSMain"}},
        {{"common/shader/simpletech_gl.vs", "VSMain"}, {"common/shader/simpletech_gl.ps", "PSMain"}},
    };
    for (const auto& pair : stages) {
        for (const char* mode : {"FOG_MODE_LINEAR", "FOG_MODE_EXP", "FOG_MODE_EXP2"}) {
            for (const char* enable : {"TRUE", "FALSE"}) {
                SCOPED_TRACE(std::string(pair[1].first) + " " + mode + " " + enable);
                const std::vector<std::pair<std::string, std::string>> macros = {{"FOG_ENABLE", enable},
                                                                                 {"FOG_MODE", mode}};
                EXPECT_TRUE(GlslangAccepts(0, pair[0].first, pair[0].second, macros));
                EXPECT_TRUE(GlslangAccepts(1, pair[1].first, pair[1].second, macros));
            }
        }
    }
}

// The sun's caster effect, plain and skinned, and the lit models receiving its map.
TEST_F(ParticlePixelsTest, TheShadowVariantsOfTheSampleShadersPassGlslang) {
    for (const char* skin : {"TRUE", "FALSE"}) {
        SCOPED_TRACE(std::string("GPU_SKIN_ENABLE ") + skin);
        EXPECT_TRUE(GlslangAccepts(0, "shader/shadow_gl.vs", "VSMain", {{"GPU_SKIN_ENABLE", skin}}));
    }
    EXPECT_TRUE(GlslangAccepts(1, "shader/shadow_gl.ps", "PSMain", {}));
    for (const char* pixel : {"PSGround", "PSCrate"}) {
        for (const char* shadow : {"TRUE", "FALSE"}) {
            SCOPED_TRACE(std::string(pixel) + " SHADOW_MAP_ENABLE " + shadow);
            const std::vector<std::pair<std::string, std::string>> macros = {{"SHADOW_MAP_ENABLE", shadow}};
            EXPECT_TRUE(GlslangAccepts(0, "common/shader/lit_gl.vs", "VSMain", macros));
            EXPECT_TRUE(GlslangAccepts(1, "common/shader/lit_gl.ps", pixel, macros));
        }
    }
}

TEST_F(ParticlePixelsTest, EveryVariantOfTheGpuParticleEffectPassesGlslangAndLoads) {
    for (const char* color : {"COLOR_CONTROL_WHOLE_TIME", "COLOR_CONTROL_LIFESPAN",
                              "COLOR_CONTROL_MULTIPLY_WHOLE_PARTICLE", "COLOR_CONTROL_INTRP_WHOLE_PARTICLE"}) {
        for (const char* scale : {"SCALE_CONTROL_RATION", "SCALE_CONTROL_WIDTH_HEIGHT"}) {
            for (const char* sprite : {"SPR_MODE_PARTICLE_LIFE", "SPR_MODE_SPR_LIFE", "SPR_MODE_NONE"}) {
                SCOPED_TRACE(std::string(color) + " " + scale + " " + sprite);
                EXPECT_TRUE(GlslangAccepts(
                    0, "shader/gpu_particle_gl.vs", "VSMain",
                    {{"COLOR_CONTROL_MODE", color}, {"SCALE_CONTROL_MODE", scale}, {"SPR_MODE", sprite}}));
            }
        }
    }
    EXPECT_TRUE(GlslangAccepts(1, "shader/gpu_particle_gl.ps", "PSMain", {}));
    render::ITechnique* technique = renderer->CreateTechnique("shader\\gpu_particle.fx", "TShader", nullptr, false, "");
    ASSERT_NE(technique, nullptr);
    EXPECT_FALSE(technique->IsPlaceholder());
    technique->Release();
}

// The scene drawn into the pipeline's redirect and through a stage of the tests that turns the picture
// towards its negative by its "Amount" (fixtures/invert.zfx), which a post-process effect's variables set.
class PostProcessPixelsTest : public ParticlePixelsTest {
protected:
    void ServeFiles() override {
        ParticlePixelsTest::ServeFiles();
        ServeFixtureFiles(*res, "fx", {"invert.zfx", "invert.vs", "invert.ps"});
        res->Write("fx/wall.zfx", kWallEffect, 0);
        res->Write("fx/wall_gl.vs", kWallVertexShader, 0);
        res->Write("fx/wall_gl.ps", kWallPixelShader, 0);
        std::ifstream in(std::string(ZUBO_SAMPLE_RES) + "/common/pipeline/pipeline.xml");
        std::stringstream text;
        text << in.rdbuf();
        std::string pipeline = text.str();
        for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
                 {"id=\"copy\"", "id=\"invert\""},
                 {"technique=\"common\\shader\\post_copy.zfx\"", "technique=\"fx\\invert.zfx\""}})
            pipeline.replace(pipeline.find(from), from.size(), to);
        res->Write("fx/invert_pipeline.xml", pipeline, 0);
    }
    std::string Grab(const char* name) {
        Frame();
        const std::vector<uint8_t> pixels = Frame();
        const std::string path = zubo::testing::TempPath(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        return path;
    }
};

// Active, the effect switches the stage on and sets its "Amount" to 1: the window is the negative of the
// scene (numpy, tests/engine/world/gl/invert_reference.py); deactivated, the scene shows as it was.
TEST_F(PostProcessPixelsTest, APostProcessEffectInvertsThePictureWhileActiveOnly) {
    renderer->ReloadPostProcessFromFile("fx/invert_pipeline.xml");
    // The redirect is not cleared to the scene's background: an opaque wall covers the window.
    render::ITechnique* technique = renderer->CreateTechnique("fx/wall.zfx", "Main", nullptr, false, "");
    ASSERT_NE(technique, nullptr);
    const auto at = [](float x, float y) { return Vector3{x, y, 1.0f}; };
    ASSERT_TRUE(
        scene->AddObject(new Wall(technique, {at(-8.0f, 7.0f), at(8.0f, 7.0f), at(8.0f, -6.0f), at(-8.0f, -6.0f)})));
    ParticlePoly* particles = Make(0);
    particles->liveCount = 0;
    Place(*particles, {-0.8f, 0.3f, 0.0f}, 1.2f, 0.1f);
    Place(*particles, {0.9f, 0.6f, -0.5f}, 0.8f, 0.9f);
    const std::string before = Grab("invert_before.rgba");

    constexpr char kDescription[] = R"(<PostProcess Name="negative" FxLifeSpan="4" PostProcessName="invert">
  <ShaderComponent><Uniforms><Variables><Var Type="FloatKeyFrame" Name="Amount" Value="Full"/></Variables>
  <Full><Key Time="0" Value="1"/></Full></Uniforms></ShaderComponent></PostProcess>)";
    utils::XmlDocHandle doc;
    ASSERT_TRUE(doc.LoadBuffer(kDescription, sizeof kDescription - 1));
    PostProcessFxData described;
    described.Read(*doc.Get());
    auto* effect = new PostProcessSfx;
    ASSERT_TRUE(effect->InitFromData(&described, 0));
    effect->SetCurTimeDirectly(1.0f);
    effect->SetActive(true);
    effect->UpdateFrame();
    ASSERT_TRUE(effect->HasSwitchedOn());
    std::vector<std::string> active;
    renderer->GetActivePostProcesses(active);
    EXPECT_EQ(active, std::vector<std::string>{"invert"});
    const std::string during = Grab("invert_during.rgba");

    effect->SetActive(false);
    active.clear();
    renderer->GetActivePostProcesses(active);
    EXPECT_TRUE(active.empty());
    const std::string after = Grab("invert_after.rgba");
    effect->Release();
    // The wall drew with the technique to the last frame.
    scene.reset();
    technique->Release();

    const std::string command = std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_WORLD_GL_TESTS "/invert_reference.py " +
                                std::to_string(kWidth) + " " + std::to_string(kHeight) + " " + before + " " + during +
                                " " + after;
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace zubo::world
