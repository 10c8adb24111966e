#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/render/camera_base.h"
#include "engine/render/primitives/primitives.h"
#include "engine/render/primitives/primitives_registry.h"
#include "engine/render/render_context.h"
#include "engine/render/render_method.h"
#include "engine/render/scene_context.h"
#include "engine/render/sky/planet.h"
#include "engine/render/sky/sky_box_render_step.h"
#include "engine/render/sky/sky_dome_layer.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/utils/frame_time_control.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_technique.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

// Keeps colours in the order of R and B swapped, as a GL device does.
class SwappingDevice final : public testing::RecordingDevice {
public:
    unsigned ToDeviceColor(unsigned argb) override {
        // Alpha and green stay in place while the bytes at bits 16 and 0 change places: 0xFF112233
        // becomes 0xFF332211. Applying it twice gives the input back.
        return (argb & 0xFF00FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
    }
};

// Hands out a material per technique and remembers which effect files were asked for; makes meshes
// through the primitives' registry and keeps the draw items of its current step.
class MaterialRenderer final : public testing::NullRenderer {
public:
    IPrimitives* CreatePrimitives(uint32_t type, uint32_t layout, uint8_t flag) override {
        return PrimitivesRegistry::Instance().Create(*this, type, layout, flag);
    }
    void DestroyPrimitives(IPrimitives* mesh) override { PrimitivesRegistry::Instance().Destroy(mesh); }
    // Only queued items arrive here. The sky draws through the installed effect method instead, so
    // a test can assert that this list stays empty.
    void AddRenderContext(RenderContext* item) override { items.push_back(item); }
    ICameraBase* GetCurrentCamera() override { return camera; }
    std::vector<RenderContext*> items;
    ICameraBase* camera = nullptr;
    // The file and technique names are joined with "::" in the order of the requests, so a test
    // can compare the whole creation order. One shared technique is enough, because
    // CreateMaterialFromTechnique ignores its argument.
    ITechnique* CreateTechnique(const char* file, const char* technique, ShaderMacro*, bool, const char*) override {
        files.push_back(std::string(file) + "::" + technique);
        return &nullTechnique;
    }
    IMaterial* CreateMaterialFromTechnique(ITechnique*) override {
        // The renderer owns the materials through unique_ptr, so the raw pointers handed out stay
        // valid when the vector grows, and two materials can be told apart by address.
        materials.push_back(std::make_unique<stand_in::StandInMaterial>());
        return materials.back().get();
    }
    std::vector<std::string> files;
    std::vector<std::unique_ptr<stand_in::StandInMaterial>> materials;
    testing::NullTechnique nullTechnique;
};

// The effect method: the items drawn at once, each with the material it held when drawn.
class RecordingMethod final : public RenderMethodEffect {
public:
    struct Drawn {
        IMaterial* material;
        RenderContext* item;
    };
    // The method is registered under kEffect for as long as this object lives; the destructor puts
    // null back so that no pointer to a dead recorder stays installed.
    RecordingMethod() { Install(kEffect, this); }
    ~RecordingMethod() override { Install(kEffect, nullptr); }
    void Begin() override {}
    void DrawItem(RenderContext& item, std::span<const uint32_t>) override { Draw(item); }
    // The material is read at the moment of drawing. Layers that share a mesh also share its item,
    // so reading the material after the frame would show just the last one set.
    void Draw(RenderContext& item) override { drawn.push_back({item.GetMaterial(), &item}); }
    std::vector<IMaterial*> Materials() const {
        std::vector<IMaterial*> out;
        for (const Drawn& d : drawn) {
            out.push_back(d.material);
        }
        return out;
    }
    std::vector<Drawn> drawn;
};

class SkyBoxRenderStepTest : public ::testing::Test {
protected:
    void SetUp() override { common::SetEngineLog(&log); }
    void TearDown() override {
        // Turning the step off gives its meshes back while the vertex buffer manager still holds
        // its buffers. The log is detached last, so messages from both steps still have a place to
        // go, and before the fixture's log is destroyed.
        step.Enable(false);
        VertexBufferMgr::Instance().ReleaseAll();
        common::SetEngineLog(nullptr);
    }
    void LoadSky() {
        std::ifstream file(std::string(ZUBO_SKY_FIXTURES) + "/inscatter_sky.dat", std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as the
        // declaration of a function named bytes.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(step.GetInscatter().Read(bytes, "inscatter.dat"));
    }

    // The weather's material of an effect, without the reference it hands out.
    IMaterial* EffectMaterial(uint32_t index) {
        // The pointer is used for comparing identities and reading recorded values. It stays
        // usable after Release because the renderer's list keeps the object.
        IMaterial* material = step.GetEffectMaterial(index);
        if (material != nullptr) {
            material->Release();
        }
        return material;
    }
    std::vector<float> Floats(IMaterial* material, const char* name) {
        // A value that was not set reads as an empty vector, since operator[] adds an empty entry;
        // tests rely on that to show that a material did not get a value. A material of another
        // type makes the cast throw.
        return dynamic_cast<stand_in::StandInMaterial&>(*material).floatArrays[name];
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse, so the renderer and the installed method exist before the step and outlive it.
    testing::RecordingLog log;
    SwappingDevice device;
    MaterialRenderer renderer;
    RecordingMethod method;
    SkyBoxRenderStep step{renderer};
    const std::vector<std::array<float, 3>> dome = {{0.0f, 1.0f, 0.0f}, {0.7f, 0.3f, 0.0f}, {0.0f, 0.1f, -0.9f}};
};

TEST_F(SkyBoxRenderStepTest, SunFollowsTheTimeOfDay) {
    step.Enable(true);
    // Sunrise at 21600 and sunset at 64800 seconds give a day of 43200. At 43200 the sun has done
    // 21600 / 43200 of its half circle, which is pi / 2; at 0, the middle of the night, it stands
    // at 3 pi / 2.
    step.SetDayCircle(21600, 64800);
    step.SetTime(43200);
    float sun[3];
    step.GetSunPosition(sun);
    EXPECT_TRUE(step.IsDaytime());
    EXPECT_NEAR(step.GetState().sunAngle, std::numbers::pi / 2, 1e-5);
    EXPECT_NEAR(sun[1], 1.0f, 1e-5f);
    step.SetTime(0);
    EXPECT_FALSE(step.IsDaytime());
    EXPECT_NEAR(step.GetState().sunAngle, 3 * std::numbers::pi / 2, 1e-5);
    step.GetSunPosition(sun);
    EXPECT_NEAR(sun[1], -1.0f, 1e-5f);
    // By night the light comes from above.
    float light[3];
    step.GetPlanetPosition(light);
    EXPECT_NEAR(light[1], 1.0f, 1e-5f);
}

TEST_F(SkyBoxRenderStepTest, ColoursAreComputedOnlyWhenDirty) {
    step.Enable(true);
    step.SetDayCircle(21600, 64800);
    step.SetTime(43200);
    // Without a table the call computes nothing and leaves the dirty mark set, so the same call
    // after LoadSky does the work.
    step.UpdateColors(dome);
    EXPECT_TRUE(step.GetDomeColors().empty()) << "no table yet";
    EXPECT_TRUE(step.IsColorDirty());
    LoadSky();
    step.UpdateColors(dome);
    ASSERT_EQ(step.GetDomeColors().size(), dome.size());
    EXPECT_FALSE(step.IsColorDirty());
    const std::vector<uint32_t> first = step.GetDomeColors();

    // A high sun within the interval leaves the colours; each change below marks them.
    step.SetTime(43200 + 100);
    EXPECT_FALSE(step.IsColorDirty());
    // A single direction is passed on purpose: if the clean step computed anyway, the result would
    // hold one colour instead of the three from before.
    step.UpdateColors({{1.0f, 0.0f, 0.0f}});
    EXPECT_EQ(step.GetDomeColors(), first);
    // A time of 43300 was still inside the interval counted from noon, while 43600 is past it.
    step.SetTime(43200 + 400);
    EXPECT_TRUE(step.IsColorDirty());
    step.UpdateColors(dome);
    // This jump of 21100 seconds would mark the colours by its length alone. The single second
    // from 64700 to 64701 below is what shows that a low sun marks them at each change.
    step.SetTime(64700);  // the sun low
    EXPECT_TRUE(step.IsColorDirty());
    step.UpdateColors(dome);
    step.SetTime(64701);
    EXPECT_TRUE(step.IsColorDirty());
    step.UpdateColors(dome);

    const float tint[4] = {1.0f, 0.5f, 0.5f, 0.5f};
    // UpdateColors clears the mark after each setter, so every expectation here speaks for the one
    // setter just before it.
    step.SetAdjustColor(tint);
    EXPECT_TRUE(step.IsColorDirty());
    step.UpdateColors(dome);
    step.SetSkyBoxHeightOffset(2.0f);
    EXPECT_TRUE(step.IsColorDirty());
    step.UpdateColors(dome);
    step.SetAltitudeScale(3.0f);
    EXPECT_TRUE(step.IsColorDirty());
    step.UpdateColors(dome);
    // With a sky texture the tint does not touch the computed colours.
    step.SetSkyTexture("sky.png");
    // This computes once more with the texture in place, so that the mark is clear and the tint
    // set next is the only thing that could set it.
    step.UpdateColors(dome);
    step.SetAdjustColor(tint);
    EXPECT_FALSE(step.IsColorDirty());
}

// The dome turned from its profile (24 segments, 9 rings between the poles), the star cap and the wide
// layer sphere; the dome's colours in the device's order, computed over its own vertices.
TEST_F(SkyBoxRenderStepTest, MeshesAreMadeWhileOnAndTheDomeCarriesItsColoursInTheDevicesOrder) {
    step.Enable(true);
    ASSERT_TRUE(step.IsMade());
    EXPECT_EQ(renderer.files.back(), "common/shader/skybox2.fx::RenderSkydome");
    auto& dome = dynamic_cast<Primitives&>(*step.GetMeshes().GetDome());
    // Nine rings of 24 vertices and the two poles make 218.
    EXPECT_EQ(dome.GetVertexCount(), 9u * 24 + 2);
    // Each pole closes with a fan of 24 triangles and the 8 bands between the rings take 48 each:
    // 48 + 384 = 432.
    EXPECT_EQ(dome.GetDrawCount(), 2u * 9 * 24);
    const auto& positions = step.GetMeshes().GetDomePositions();
    ASSERT_EQ(positions.size(), 9u * 24 + 2);
    // The vertices run from the top pole through the rings to the bottom pole, so index 1 is the
    // first vertex of the first ring. The poles lie 2 apart, around a centre about 0.7071 below
    // the origin.
    EXPECT_EQ(positions.front(), (std::array<float, 3>{0.0f, 0.292893f, 0.0f}));
    EXPECT_EQ(positions[1], (std::array<float, 3>{0.135f, 0.270271f, 0.0f}));
    EXPECT_EQ(positions.back(), (std::array<float, 3>{0.0f, -1.70711f, 0.0f}));
    auto& cap = dynamic_cast<Primitives&>(*step.GetMeshes().GetLayerMesh(0));
    // Rings 29 to 40, both included, are 12 rings of 16 vertices, which makes 192. The wide mesh
    // below has 80 - 40 + 1 = 41 rings of 31, which makes 1271.
    EXPECT_EQ(cap.GetVertexCount(), 16u * 12) << "rings 29 to 40, closed";
    auto& wide = dynamic_cast<Primitives&>(*step.GetMeshes().GetLayerMesh(4));
    EXPECT_EQ(wide.GetVertexCount(), 31u * 41) << "rings 40 to 80, open";
    EXPECT_EQ(wide.GetLayoutUnion(), 0x142u);

    step.SetDayCircle(21600, 64800);
    step.SetTime(43200);
    // A tint of weight 1 (the default) would leave only grey.
    const float untinted[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    step.SetAdjustColor(untinted);
    // Without an argument the step takes its own dome's vertices as view directions and writes the
    // results into the mesh.
    step.UpdateColors();
    EXPECT_TRUE(step.IsColorDirty()) << "no table yet";
    LoadSky();
    step.UpdateColors();
    EXPECT_FALSE(step.IsColorDirty());
    const std::vector<uint32_t> colors = step.GetDomeColors();
    ASSERT_EQ(colors.size(), positions.size());
    // A second step gets the same tint and a copy of the table, and is handed the vertex positions
    // explicitly. Equal colours then show that the overload without an argument used those
    // positions.
    SkyBoxRenderStep reference(renderer);
    reference.SetAdjustColor(untinted);
    reference.GetInscatter() = step.GetInscatter();
    reference.UpdateColors(positions);
    reference.Enable(false);
    EXPECT_EQ(reference.GetDomeColors(), colors) << "the dome's vertices are the view directions";
    void* data = nullptr;
    dome.GetVertexData(&data);
    int blue = 0;
    for (size_t v = 0; v < colors.size(); ++v) {
        uint32_t stored = 0;
        // A dome vertex takes 16 bytes, three floats of position and then the colour at byte 12.
        // The copy avoids reading a uint32_t through a byte pointer.
        std::memcpy(&stored, static_cast<uint8_t*>(data) + v * 16 + 12, 4);
        EXPECT_EQ(stored, device.ToDeviceColor(colors[v])) << "vertex " << v;
        // The low byte is blue in the computed colour and red in the stored one, so this counts
        // the vertices where the two differ. If red and blue were equal everywhere, the comparison
        // above would pass without any swap.
        blue += (stored & 0xFF) != (colors[v] & 0xFF) ? 1 : 0;
    }
    EXPECT_GT(blue, 0) << "the swap shows";

    step.Enable(false);
    EXPECT_FALSE(step.IsMade());
    EXPECT_EQ(step.GetMeshes().GetDome(), nullptr);
}

// The dome drawn from the camera with its translation removed, its values set; by night the stars too.
TEST_F(SkyBoxRenderStepTest, DrawSkyDrawsTheDomeAroundTheEye) {
    CameraBase moved(DepthRange::ZeroToOne);
    CameraBase still(DepthRange::ZeroToOne);
    // Both cameras share one projection and one rotation, and only the first is moved. The second
    // therefore gives the matrix expected from a dome that stays around the eye.
    for (CameraBase* camera : {&moved, &still}) {
        camera->SetPerspective(60.0f, 1.5f, 0.5f, 100.0f);
    }
    Matrix view;
    view.SetIdentity();
    // A quarter turn about the y axis, so that dropping the rotation together with the translation
    // would show in the comparison.
    view(0, 0) = 0.0f;
    view(0, 2) = -1.0f;
    view(2, 0) = 1.0f;
    view(2, 2) = 0.0f;
    still.SetViewMatrix(view);
    // The translation lies in the fourth row, as the matrices multiply row vectors. It is written
    // after the still camera has taken its view.
    view(3, 0) = 10.0f;
    view(3, 1) = -20.0f;
    view(3, 2) = 30.0f;
    moved.SetViewMatrix(view);
    SceneContext scene;
    renderer.camera = &moved;
    step.Enable(true);
    LoadSky();
    step.SetDayCircle(21600, 64800);
    step.SetTime(43200);
    step.DrawSky();
    EXPECT_TRUE(method.drawn.empty()) << "no scene, colours not made";
    // The preconditions are met one at a time: first no scene, then a scene without colours, and
    // after UpdateColors the dome is drawn.
    step.sceneContext = &scene;
    step.DrawSky();
    EXPECT_TRUE(method.drawn.empty()) << "colours not made";
    step.UpdateColors();
    step.DrawSky();
    IMaterial* dome = step.GetDomeMaterial();
    // Effects 5 and 6 are the planets. They follow the dome in the order of their indices, and the
    // stars of effect 0 are left out by day although that effect is enabled.
    EXPECT_EQ(method.Materials(), (std::vector<IMaterial*>{dome, EffectMaterial(5), EffectMaterial(6)}))
        << "by day the dome and the two planets";
    EXPECT_TRUE(renderer.items.empty()) << "drawn at once, nothing queued";
    auto& material = dynamic_cast<stand_in::StandInMaterial&>(*dome);
    const Matrix& expected = still.GetViewProjection(false);
    ASSERT_EQ(material.floatArrays["wvp"].size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(material.floatArrays["wvp"][i], expected.Data()[i], 1e-5f) << i;
    }
    EXPECT_EQ(material.floatArrays["offsetY"], std::vector<float>{0.001f});
    EXPECT_EQ(material.floatArrays["sky_scale"], (std::vector<float>{1.0f, 4.0f}));
    EXPECT_NEAR(material.floatArrays["sun_dir"][1], 1.0f, 1e-5f);

    // The recorder gathers draws across frames, so the day's draws are dropped before the night is
    // checked.
    method.drawn.clear();
    step.SetTime(0);
    step.UpdateColors();
    step.DrawSky();
    EXPECT_EQ(method.Materials(),
              (std::vector<IMaterial*>{dome, EffectMaterial(0), EffectMaterial(5), EffectMaterial(6)}))
        << "by night the stars after the dome";
    // The scene is a local of this test, while the step lives on into TearDown; the pointer is
    // cleared before it would dangle.
    step.sceneContext = nullptr;
}

// The sky layers share two meshes: each is drawn at once with its own material and colours, so that
// every layer of a frame is seen.
TEST_F(SkyBoxRenderStepTest, LayersShareTheirMeshButDrawWithTheirOwnMaterials) {
    CameraBase camera(DepthRange::ZeroToOne);
    renderer.camera = &camera;
    SceneContext scene;
    step.sceneContext = &scene;
    step.Enable(true);
    LoadSky();
    step.SetDayCircle(21600, 64800);
    step.SetTime(43200);
    const float tint[4] = {0.5f, 0.25f, 1.0f, 0.5f};
    const float cloud[4] = {0.125f, 0.5f, 0.75f, 1.0f};
    step.SetCloudColor(0, tint);
    step.SetCloudColor(1, cloud);
    // Layers 2 and 4 start disabled and are switched on here. With planet 5 switched off below,
    // the expected draws are the dome, 2, 4 and 6; the stars stay out at noon.
    for (uint32_t layer : {2u, 4u}) {
        step.EnableEffect(layer, true);
    }
    step.EnableEffect(5, false);
    step.UpdateColors();
    step.DrawSky();
    EXPECT_EQ(method.Materials(), (std::vector<IMaterial*>{step.GetDomeMaterial(), EffectMaterial(2), EffectMaterial(4),
                                                           EffectMaterial(6)}));
    RenderContext* wide = step.GetMeshes().GetLayerMesh(2)->GetRenderContext();
    ASSERT_EQ(method.drawn.size(), 4u);
    // Both draws name the same item, so only the material recorded with each draw tells the layers
    // apart.
    EXPECT_EQ(method.drawn[1].item, wide);
    EXPECT_EQ(method.drawn[2].item, wide);
    // The first cloud colour reaches layer 2 as "sky_color" and the second as "cloud_color2".
    // Layer 4 follows neither: it has its own grey of 0.76 and no second colour.
    EXPECT_EQ(Floats(EffectMaterial(2), "sky_color"), (std::vector<float>{0.5f, 0.25f, 1.0f, 0.5f}));
    EXPECT_EQ(Floats(EffectMaterial(2), "cloud_color2"), (std::vector<float>{0.125f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(Floats(EffectMaterial(4), "sky_color"), (std::vector<float>{0.76f, 0.76f, 0.76f, 1.0f}));
    EXPECT_TRUE(Floats(EffectMaterial(4), "cloud_color2").empty());
    EXPECT_EQ(Floats(EffectMaterial(4), "MAX_Z_JUDE"), std::vector<float>{0.99999f});
    EXPECT_EQ(Floats(EffectMaterial(6), "z_just"), std::vector<float>{0.99999f});
    step.sceneContext = nullptr;
}

// Each planet owns a quad of side 0.6 facing the eye from its direction: the first follows the sun,
// the second the planet's path.
TEST_F(SkyBoxRenderStepTest, PlanetsAreQuadsAtTheirDirections) {
    CameraBase camera(DepthRange::ZeroToOne);
    camera.SetPerspective(60.0f, 1.5f, 0.5f, 100.0f);
    renderer.camera = &camera;
    SceneContext scene;
    step.sceneContext = &scene;
    step.Enable(true);
    LoadSky();
    step.SetDayCircle(21600, 64800);
    // At 30000 the sun has done 8400 / 43200 of its half circle, 35 degrees. Away from noon its
    // direction differs from the planet's, so the two quads can be told apart.
    step.SetTime(30000);
    const float planetColor[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // The direct light's colour arrives as "planet_color" on both planets' materials.
    step.SetDirectLightColor(planetColor);
    step.UpdateColors();
    step.DrawSky();
    for (uint32_t i = 0; i < 2; ++i) {
        Planet& planet = *step.GetPlanet(i);
        auto& quad = dynamic_cast<Primitives&>(*planet.GetQuad());
        EXPECT_EQ(quad.GetPrimitiveType(), 7u);
        EXPECT_EQ(quad.GetLayoutUnion(), 0x102u);
        void* data = nullptr;
        quad.GetVertexData(&data);
        ASSERT_NE(data, nullptr);
        // A quad vertex starts with its position and then two texture coordinates. The first is
        // the upper left corner at (-0.3, 0.3), half the side of 0.6 from the centre.
        float first[5];
        std::memcpy(first, data, sizeof first);
        EXPECT_EQ(std::vector<float>(first, first + 5), (std::vector<float>{-0.3f, 0.3f, 0.0f, 0.0f, 0.0f}));
        IMaterial* material = planet.GetMaterial();
        EXPECT_EQ(Floats(material, "planet_color"), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
        // The quad's centre lands where the direction does through the view-projection.
        const std::array<float, 3>& direction = planet.Direction(step.GetState());
        const std::vector<float> wvp = Floats(material, "wvp");
        ASSERT_EQ(wvp.size(), 16u);
        const Matrix& viewProjection = camera.GetViewProjection(false);
        // With row vectors the quad's centre (0, 0, 0, 1) maps to the fourth row of wvp, which
        // holds elements 12 to 15. That row must equal (direction, 1) times the view-projection,
        // summed here by hand.
        for (int c = 0; c < 4; ++c) {
            float projected = viewProjection(3, c);
            for (int r = 0; r < 3; ++r) {
                projected += direction[r] * viewProjection(r, c);
            }
            EXPECT_NEAR(wvp[12 + c], projected, 1e-5f) << "planet " << i << " column " << c;
        }
    }
    EXPECT_EQ(step.GetPlanet(0)->Direction(step.GetState()), step.GetState().sunDirection);
    EXPECT_EQ(step.GetPlanet(1)->Direction(step.GetState()), step.GetState().planetDirection);
    EXPECT_NE(step.GetState().sunDirection, step.GetState().planetDirection);
    // Effect 6 is planet 1, as effect 5 is planet 0. The planet object remains after the switch
    // and can still be asked; only its quad is gone.
    step.EnableEffect(6, false);
    EXPECT_EQ(step.GetPlanet(1)->GetQuad(), nullptr) << "a planet switched off gives its quad back";
    step.sceneContext = nullptr;
}

// A quad placed at a direction: its axes orthonormal, its z axis and its place the direction, even
// straight up.
TEST(PlanetWorldTest, PutsTheQuadAtTheDirectionFacingAlongIt) {
    // The directions have unit length: 0.36 + 0.64 and 0.0784 + 0.9216 both give 1. Straight up is
    // included because a side axis made by crossing with the up vector would vanish there.
    const std::array<float, 3> directions[] = {{0.0f, 1.0f, 0.0f}, {0.6f, 0.8f, 0.0f}, {0.0f, -0.28f, 0.96f}};
    for (const auto& d : directions) {
        const Matrix world = PlanetWorld(d);
        for (int r = 0; r < 3; ++r) {
            EXPECT_NEAR(world(2, r), d[r], 1e-6f);
            EXPECT_NEAR(world(3, r), d[r], 1e-6f);
            // Every pair of the first three rows is multiplied: a row with itself must give 1, two
            // different rows 0.
            for (int other = 0; other < 3; ++other) {
                float dot = 0.0f;
                for (int c = 0; c < 3; ++c) {
                    dot += world(r, c) * world(other, c);
                }
                EXPECT_NEAR(dot, r == other ? 1.0f : 0.0f, 1e-6f) << r << " " << other;
            }
        }
    }
}

TEST_F(SkyBoxRenderStepTest, UvRulesReachOnlyTheSkyLayers) {
    step.SetCloudUVSpeed(4, 0.5f, 0.25f);
    // Index 5 is a planet, not a layer, so the rule is dropped. Reading it back must leave the
    // outputs alone, hence the -1 put into u and v before the read.
    step.SetCloudUVSpeed(5, 9.0f, 9.0f);
    float u = -1.0f;
    float v = -1.0f;
    step.GetCloudUVSpeed(4, u, v);
    EXPECT_EQ(u, 0.5f);
    EXPECT_EQ(v, 0.25f);
    u = v = -1.0f;
    step.GetCloudUVSpeed(5, u, v);
    EXPECT_EQ(u, -1.0f);
    step.SetCloudUVScale(0, 2.0f, 3.0f);
    step.GetCloudUVScale(0, u, v);
    EXPECT_EQ(u, 2.0f);
    step.SetCloudUVOffset(7, 9.0f, 9.0f);
    step.GetCloudUVOffset(7, u, v);
    // The 2 is left over from reading the scale of layer 0; reading index 7 wrote nothing over it.
    EXPECT_EQ(u, 2.0f);

    // Speed × time + base offset, wrapped into [0, 1).
    SkyDomeLayer layer(1, nullptr, false);
    layer.SetUvScale(2.0f, 3.0f);
    layer.SetUvSpeed(0.5f, -0.25f);
    // At 3 seconds u is 0.5 × 3 + 0.75 = 2.25, which wraps to 0.25. v is -0.25 × 3 = -0.75 and
    // must wrap upwards to 0.25, where a plain remainder would stay negative.
    layer.SetUvOffset(0.75f, 0.0f);
    WeatherState state;
    state.elapsed = 3.0f;
    layer.Update(state);
    const std::array<float, 4> expected = {2.0f, 3.0f, 0.25f, 0.25f};
    EXPECT_EQ(layer.UvScaleOffset(), expected);
}

// Each game update moves the layers' clock by the engine's frame time.
TEST_F(SkyBoxRenderStepTest, TheGameUpdateAdvancesTheLayersByTheFrameTime) {
    // The frame time is set in milliseconds and the layers' clock counts seconds: two updates of
    // 250 make 0.5.
    FrameTimeControl::Instance().SetFixedFrameTime(250.0f);
    static_cast<IRenderManager&>(step).Update();
    static_cast<IRenderManager&>(step).Update();
    // The frame time control is one for the process, so the fixed time is taken back before other
    // tests run.
    FrameTimeControl::Instance().SetFixedFrameTime(0.0f);
    EXPECT_FLOAT_EQ(step.GetState().elapsed, 0.5f);
}

TEST_F(SkyBoxRenderStepTest, EffectsMakeTheirMaterialsWhileTheWeatherIsOn) {
    EXPECT_EQ(step.GetEffectMaterial(0), nullptr);
    step.Enable(true);
    // One request per effect from 0 to 6 and the dome's last. Effects that start disabled, such as
    // 1, ask for theirs too; the sun shaft at 7 asks for none.
    const std::vector<std::string> files = {
        "common/shader/skydome_posuv.fx::Render", "common/shader/skydome_alpha.fx::Render",
        "common/shader/skydome_alpha.fx::Render", "common/shader/skydome_alphaedge.fx::Render",
        "common/shader/skydome_alpha.fx::Render", "common/shader/planet.fx::Render",
        "common/shader/planet.fx::Render",        "common/shader/skybox2.fx::RenderSkydome"};
    EXPECT_EQ(renderer.files, files);
    EXPECT_NE(step.GetEffectMaterial(5), nullptr);
    EXPECT_EQ(step.GetEffectMaterial(7), nullptr) << "the sun shaft has no material";
    EXPECT_TRUE(step.IsEffectEnabled(0));
    EXPECT_FALSE(step.IsEffectEnabled(1));
    EXPECT_TRUE(step.IsEffectEnabled(6));
    step.EnableEffect(6, false);
    EXPECT_FALSE(step.IsEffectEnabled(6));
    // Disabling an effect drops its material even while the weather stays on; turning the weather
    // off drops those of the effects still enabled.
    EXPECT_EQ(step.GetEffectMaterial(6), nullptr);
    step.Enable(false);
    EXPECT_EQ(step.GetEffectMaterial(0), nullptr);
}

// The ninth entry the scripts may name does not exist: its operations give none and only log.
TEST_F(SkyBoxRenderStepTest, TheNinthEffectOnlyLogs) {
    step.Enable(true);
    EXPECT_EQ(step.GetEffectMaterial(IWeather::kLensFlare), nullptr);
    // An index far past the end also gives null. Its message would carry another number, so it
    // does not add to the count of messages for effect 8.
    EXPECT_EQ(step.GetEffectMaterial(1000), nullptr);
    step.EnableEffect(IWeather::kLensFlare, true);
    EXPECT_FALSE(step.IsEffectEnabled(IWeather::kLensFlare));
    const uint32_t colors[8] = {};
    step.SetLensFlareColors(colors);
    step.SetBokehSize(1.0f);
    step.SetFlareLength(1.0f);
    step.SetNegativeFlare(1.0f);
    // The seven are one material request, the switch, the query of the switch and the four flare
    // setters.
    EXPECT_EQ(log.Count("the weather has no effect 8"), 7U);
    for (uint32_t i = 0; i < SkyBoxRenderStep::kEffectCount; ++i) {
        // Effects 0, 5 and 6 are the ones that start enabled, so the refused switch has changed no
        // neighbour.
        EXPECT_EQ(step.IsEffectEnabled(i), i == 0 || i == 5 || i == 6) << i;
    }
}

}  // namespace
}  // namespace zubo::render

namespace zubo::render {
namespace {

// The sun-shaft stage gets "sun_pos" on its passes from the last down to the second, only while enabled.
TEST_F(SkyBoxRenderStepTest, SunShaftFeedsTheStagePasses) {
    // Three passes are enough to tell the first, which gets no position, from the second and the
    // last.
    std::array<stand_in::StandInMaterial, 3> passes;
    const std::vector<IMaterial*> materials = {&passes[0], &passes[1], &passes[2]};
    step.Enable(true);
    step.SetDayCircle(21600, 64800);
    step.SetTime(43200);
    const float sunColor[3] = {0.5f, 0.25f, 0.125f};
    step.SetSunDirectRGB(sunColor);
    step.ApplySunShaft(materials);
    EXPECT_TRUE(passes[2].floatArrays.empty()) << "the sun shaft starts disabled";

    step.EnableEffect(IWeather::kSunShaft, true);
    step.ApplySunShaft(materials);
    float sun[3];
    step.GetSunPosition(sun);
    EXPECT_EQ(passes[0].floatArrays.count("sun_pos"), 0U);
    // The first two values are the sun's x and y. The fourth is 0.025 on the last pass and twice
    // that, 0.05, on the pass before it.
    EXPECT_EQ(passes[1].floatArrays["sun_pos"], (std::vector<float>{sun[0], sun[1], 1.0f, 0.05f}));
    EXPECT_EQ(passes[2].floatArrays["sun_pos"], (std::vector<float>{sun[0], sun[1], 1.0f, 0.025f}));
    // The colour goes to the first pass, with 1 added as its fourth component.
    EXPECT_EQ(passes[0].floatArrays["sun_clor"], (std::vector<float>{0.5f, 0.25f, 0.125f, 1.0f}));
}

}  // namespace
}  // namespace zubo::render
