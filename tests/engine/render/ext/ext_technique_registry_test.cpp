/*
 * Drives the shared extension technique registry through a renderer that records each load and
 * texture, and checks what is looked up, initialised, logged and drawn. The registry, the services
 * and the real techniques outlive a single test, so the fixture fills the services before each
 * test and empties them and the registry afterwards. Tests register either the engine's own kinds
 * or small local ones, then reach them by type number. A local kind dies with its test body,
 * before TearDown runs, so those tests empty the registry themselves.
 */
#include "engine/render/ext/ext_technique_registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/render_states.h"
#include "engine/fx/states.h"
#include "engine/render/ext/ext_services.h"
#include "engine/render/ext/ext_technique.h"
#include "engine/render/ext/glow_technique.h"
#include "engine/render/ext/plane_shadow_technique.h"
#include "engine/render/ext/pre_pass_technique.h"
#include "engine/render/ext/target_ext_technique.h"
#include "engine/render/scene_context.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item_registry.h"
#include "engine/zbimage/pixel_format.h"
#include "tests/engine/render/ext/ext_test_renderer.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

using ext_test::ExtTestRenderer;

class ExtTechniqueRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        common::SetEngineLog(&log);
        // A kind's Init loads through this pointer, so it has to be in place before a test calls
        // RegisterAll or Get.
        GetExtServices().renderer = &renderer;
    }
    void TearDown() override {
        // This goes first: Uninit hands references back to textures that live inside the renderer,
        // and the services must still be filled while it does.
        registry.ShutdownAll();
        // The hook may hold a lambda that captured a test's locals by reference, so it must not
        // survive into the next test.
        ExtTechniqueRegistry::SetDecalManagerInit(nullptr);
        GetExtServices() = ExtServices{};
        common::SetEngineLog(nullptr);
    }

    testing::RecordingLog log;
    ExtTestRenderer renderer;
    ExtTechniqueRegistry& registry = ExtTechniqueRegistry::Instance();
};

TEST_F(ExtTechniqueRegistryTest, RegisterAllFilesEveryKindAndReadiesTheFirstFramesPassesBeforeTheDecals) {
    std::vector<bool> readyAtDecals;
    // The hook runs in the middle of RegisterAll and samples the flags at that moment. Checking
    // after the call could not show that the three passes were ready before the decals.
    ExtTechniqueRegistry::SetDecalManagerInit([&] {
        for (uint32_t type : {7u, 16u, 19u}) {
            readyAtDecals.push_back(ExtTechniqueRegistry::Instance().IsInitialised(type));
        }
    });
    registry.RegisterAll();

    struct Row {
        uint32_t type;
        const char* name;
        const char* description;
        bool initialised;
    } rows[] = {
        {1, "<Glow>", "辉光", false},
        {2, "<Halo>", "光晕", false},
        {3, "<Outline>", "勾边", false},
        {4, "<Emphasize>", "强调", false},
        {5, "<XRay>", "被遮挡时高亮", false},
        {7, "<ShadowOnPlaneShader>", "平面阴影", true},
        {13, "<SmoothOutline>", "勾边", false},
        {15, "<foreground_bypass>", "前景旁支", false},
        {16, "<PrePass>", "预写深度", true},
        {17, "<ScreenSpaceOutline>", "屏幕后效勾边", false},
        {18, "<ScreenSpaceSolidOutline>", "白描的人物描边", false},
        {19, "<PrePass>", "预写深度", true},
    };
    for (const Row& row : rows) {
        ExtTechnique* kind = registry.Find(row.type);
        ASSERT_NE(kind, nullptr) << row.type;
        EXPECT_EQ(kind->GetType(), row.type);
        EXPECT_STREQ(kind->GetName(), row.name);
        EXPECT_STREQ(kind->GetDescription(), row.description);
        // Types 7, 16 and 19 are started by RegisterAll itself. The others are filed but load
        // nothing until the first Get.
        EXPECT_EQ(registry.IsInitialised(row.type), row.initialised) << row.type;
    }
    // The planar shadow, the pre-pass and the pre-depth pass load in that order.
    ASSERT_EQ(renderer.loads.size(), 3u);
    // Types 7 and 16 share one effect file, which is why the first two names are equal.
    const char* files[] = {"shader/shadow_on_plane.fx", "shader/shadow_on_plane.fx", "shader/predepth.fx"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(renderer.loads[i].file, files[i]);
        EXPECT_EQ(renderer.loads[i].technique, "TShader");
        // The recording renderer stores "-" for a load that passed no macro set, and an empty
        // string for a set that lacks the macro.
        EXPECT_EQ(renderer.loads[i].macros.at("INSTANCE_TYPE"), "-") << "loaded without macros";
    }
    EXPECT_EQ(readyAtDecals, (std::vector<bool>{true, true, true}));
    // No kind for the processor glow; water is not there yet.
    for (uint32_t type : {6u, 8u, 9u, 10u}) {
        // An unknown type is an ordinary answer, null or false, even when Get is told to ignore
        // the device.
        EXPECT_EQ(registry.Find(type), nullptr);
        EXPECT_EQ(registry.Get(type, ExtTechniqueRegistry::kAnyDevice), nullptr);
        EXPECT_FALSE(registry.IsInitialised(type));
    }

    registry.ShutdownAll();
    EXPECT_EQ(registry.Find(16), nullptr);
    // Shutdown has to reach the technique object too, not just drop the registry's entry, because
    // the instance lives on and may be registered again.
    EXPECT_FALSE(PrePassTechnique::Instance().IsInitialised());
    EXPECT_EQ(PrePassTechnique::Instance().GetParamTable(), nullptr);
}

TEST_F(ExtTechniqueRegistryTest, GetInitialisesOnFirstUseAndReportsAKindThatCannotStart) {
    GlowTechnique& glow = GlowTechnique::Instance();
    registry.Register(glow);
    // The renderer notes a load before it refuses it, so this failed attempt still takes up
    // loads[0].
    renderer.failLoads = true;
    EXPECT_EQ(registry.Get(1, ExtTechniqueRegistry::kAnyDevice), nullptr);
    EXPECT_TRUE(log.Contains("ExtTechnique <Glow> init failed."));
    EXPECT_FALSE(glow.IsInitialised());

    renderer.failLoads = false;
    // A failed start is not remembered: the same kind is tried again on the next Get.
    EXPECT_EQ(registry.Get(1, ExtTechniqueRegistry::kAnyDevice), &glow);
    EXPECT_TRUE(glow.IsInitialised());
    // One refused load and one good load, so index 1 is the successful one.
    ASSERT_EQ(renderer.loads.size(), 2u);
    EXPECT_EQ(renderer.loads[1].file, "common/pipeline/glow.fx");
    EXPECT_EQ(renderer.loads[1].technique, "TGlowMask");
    // The mask kinds' white texture: 2 by 2, 32-bit ARGB, every byte 0xFF.
    ASSERT_EQ(renderer.textures.size(), 1u);
    const ext_test::KeptTexture& white = renderer.textures.front();
    EXPECT_EQ(white.width, 2u);
    EXPECT_EQ(white.height, 2u);
    EXPECT_EQ(white.format, image::PixelFormat::A8R8G8B8.value);
    // 2 x 2 texels of 4 bytes make 16. The kept texture starts out zeroed, so the 0xFF bytes must
    // have been written through Lock.
    EXPECT_EQ(white.texels, std::vector<uint8_t>(16, 0xFF));

    // Initialised once: a second Get loads nothing.
    EXPECT_EQ(registry.Get(1, ExtTechniqueRegistry::kAnyDevice), &glow);
    EXPECT_EQ(renderer.loads.size(), 2u);
    registry.ShutdownAll();
    // The count starts at 1 for the creator, so 0 means that one reference was returned. The
    // texture object itself stays in the renderer's deque and can still be read here.
    EXPECT_EQ(white.references, 0) << "Uninit gave the texture back";
}

// Stand-ins of the two water kinds: the advanced one needs vertex shader constants 0, texture units
// 5, clip planes 1 and blend stages 5, and falls back to the simple one.
class WaterStandIn final : public ExtTechnique {
public:
    // Requirements are set only on the kind that gets a fallback; the simple one keeps the
    // defaults of its base.
    WaterStandIn(uint32_t type, const char* name, ExtTechnique* simple) : ExtTechnique(type, name, "") {
        if (simple != nullptr) {
            caps.textureUnits = 5;
            caps.userClipPlanes = 1;
            caps.textureBlendStages = 5;
            fallback = simple;
        }
    }
    bool Init() override {
        SetInitialised(true);
        return true;
    }
};

// With 4 texture units the advanced kind, which needs 5, falls short: mode 0 returns it anyway,
// mode 1 returns null and logs, mode 2 moves on to the simple kind, and mode 3 returns it without
// the warning. With 8 units the modes tried all return it.
TEST_F(ExtTechniqueRegistryTest, CheckModesFollowTheDeviceAndTheFallbackChain) {
    WaterStandIn simple(8, "<SimpleWater>", nullptr);
    WaterStandIn advanced(9, "<AdvancedWater>", &simple);
    registry.Register(simple);
    registry.Register(advanced);
    ext_test::KindOwner owner(6, false);
    ASSERT_TRUE(owner.created);
    GetExtServices().owner = owner.owner.get();

    struct Row {
        uint32_t textureUnits;
        int32_t mode;
        IExtTechnique* expected;
        bool warned;
    } rows[] = {
        {4, 0, &advanced, false}, {4, 1, nullptr, true},    {4, 2, &simple, false},   {4, 3, &advanced, false},
        {8, 0, &advanced, false}, {8, 1, &advanced, false}, {8, 2, &advanced, false},
    };
    for (const Row& row : rows) {
        device::DeviceCaps& caps = owner.Device().Caps();
        caps.maxTextureUnits = row.textureUnits;
        // Blend stages and clip planes stay above the required 5 and 1, so the texture units alone
        // decide each row.
        caps.maxTextureBlendStages = 8;
        caps.maxUserClipPlanes = 6;
        // Without this, the warning from the second row would still be found in the third.
        log.Clear();
        EXPECT_EQ(registry.Get(9, row.mode), row.expected) << row.textureUnits << " mode " << row.mode;
        EXPECT_EQ(log.Contains("ExtTechnique <AdvancedWater> exceed the device caps."), row.warned);
    }
    // Without a device nothing meets any requirement, and the chain ends with null.
    GetExtServices().owner = nullptr;
    // The advanced kind fails, then its fallback fails, and the fallback has no successor.
    EXPECT_EQ(registry.Get(9, ExtTechniqueRegistry::kFallBack), nullptr);
    // Both kinds are locals, so they must leave the registry before they are destroyed.
    registry.ShutdownAll();
}

TEST_F(ExtTechniqueRegistryTest, ThePlaneShadowBlendSwitchesItsStateBlock) {
    // This refers to the technique's live block, so each switch shows up without fetching it
    // again.
    const fx::States& states = ShadowOnPlaneShaderTechnique::Instance().GetStates();
    for (bool on : {true, false}) {
        registry.SetPlaneShadowBlend(on);
        // 2 is neither expected result, so a Get that left the variable alone would fail the
        // comparison.
        uint32_t blend = 2;
        ASSERT_TRUE(states.Get(device::kRsBlendEnable, &blend));
        EXPECT_EQ(blend, on ? 1u : 0u);
    }
}

class CountingKind final : public ExtTechnique {
public:
    explicit CountingKind(uint32_t type) : ExtTechnique(type, "<Counting>", "") {}
    bool Init() override {
        SetInitialised(true);
        return true;
    }
    // Replacing the base's Uninit means clearing the flag here; the test checks it after Shutdown.
    void Uninit() override {
        ++uninits;
        SetInitialised(false);
    }
    void BeginFrame() override { ++frames; }
    int frames = 0;
    int uninits = 0;
};

TEST_F(ExtTechniqueRegistryTest, EveryKindStartsEachFrameAndShutdownEmptiesTheRegistry) {
    CountingKind used(40);
    CountingKind idle(41);
    registry.Register(used);
    registry.Register(idle);
    ASSERT_EQ(registry.Get(40, ExtTechniqueRegistry::kAnyDevice), &used);
    // BeginFrameAll and OnStepsDone each start a frame for every registered kind, hence the count
    // of 2.
    registry.BeginFrameAll();
    registry.OnStepsDone();
    EXPECT_EQ(used.frames, 2);
    EXPECT_EQ(idle.frames, 2) << "initialised or not";
    registry.Shutdown();
    EXPECT_EQ(used.uninits, 1);
    // Shutdown calls Uninit even on a kind that was not initialised, so an Uninit must cope with
    // that.
    EXPECT_EQ(idle.uninits, 1);
    EXPECT_FALSE(used.IsInitialised());
    EXPECT_EQ(registry.Find(40), nullptr);
    EXPECT_EQ(registry.Find(41), nullptr);
}

// A kind under a real type number that notes the views it draws.
class JournalKind final : public ExtTechnique {
public:
    // The journal is held by reference and must outlive the kind; the test declares it first for
    // that reason.
    JournalKind(uint32_t type, std::vector<uint32_t>& journal) : ExtTechnique(type, "", ""), journal(journal) {}
    void Render(SceneContext&) override { journal.push_back(GetType()); }

private:
    std::vector<uint32_t>& journal;
};

void LoadShadowPlaneSwitch(bool on) {
    utils::XmlDocHandle config;
    const std::string text = std::string("<zubo><render EnableShadowPlane='") + (on ? "True" : "False") + "'/></zubo>";
    // A failed assertion leaves only this helper, and the calling test carries on with the
    // previous setting.
    ASSERT_TRUE(config.LoadBuffer(text.data(), text.size()));
    utils::ZuboConfigItemRegistry::Instance().LoadAll(config);
}

// Each point draws its kinds in their order; the planar shadow only while the configuration has it on.
TEST_F(ExtTechniqueRegistryTest, EachPassDrawsItsKindsInOrder) {
    std::vector<uint32_t> journal;
    std::vector<std::unique_ptr<JournalKind>> kinds;
    for (uint32_t type : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 13u, 15u, 16u, 17u, 18u, 19u}) {
        // The registry is given the object's address, so each kind sits in its own allocation that
        // does not move when the vector grows.
        kinds.push_back(std::make_unique<JournalKind>(type, journal));
        registry.Register(*kinds.back());
    }
    SceneContext view;
    struct Row {
        ExtPass pass;
        std::vector<uint32_t> kinds;
    } rows[] = {
        {ExtPass::PrePass, {16}},  {ExtPass::XRay, {5}},           {ExtPass::AfterOpaque, {19, 3, 7}},
        {ExtPass::Emphasize, {4}}, {ExtPass::GlowAndHalo, {1, 2}}, {ExtPass::PostProcessTargets, {13, 17, 18, 15}},
    };
    LoadShadowPlaneSwitch(true);
    for (const Row& row : rows) {
        journal.clear();
        registry.DrawPass(row.pass, view);
        EXPECT_EQ(journal, row.kinds) << static_cast<int>(row.pass);
    }
    LoadShadowPlaneSwitch(false);
    journal.clear();
    registry.DrawPass(ExtPass::AfterOpaque, view);
    EXPECT_EQ(journal, (std::vector<uint32_t>{19, 3}));
    registry.ShutdownAll();
}

// Scripts switch only the smooth outline's use of the scene depth; it starts on.
TEST_F(ExtTechniqueRegistryTest, TheSmoothOutlineDepthTestSwitchesOnlyItsDepthTexture) {
    EXPECT_TRUE(SmoothOutline::Instance().GetUseDepthTexture());
    registry.SetSmoothOutlineDepthTest(false);
    EXPECT_FALSE(SmoothOutline::Instance().GetUseDepthTexture());
    EXPECT_TRUE(ScreenSpaceOutline::Instance().GetUseDepthTexture());
    EXPECT_TRUE(ForegroundBypassTechnique::Instance().GetUseDepthTexture());
    // The instance is shared between tests, so the starting value is put back.
    registry.SetSmoothOutlineDepthTest(true);
    EXPECT_TRUE(SmoothOutline::Instance().GetUseDepthTexture());
}

}  // namespace
}  // namespace zubo::render
