// The draw items, overrides, scene contexts and lights the renderer makes for the world, and the start
// options it copies for the managers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/d3d_device.h"
#include "engine/render/i_light_base.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/light_pool.h"
#include "engine/render/light_usage.h"
#include "engine/render/render_context.h"
#include "engine/render/render_options.h"
#include "engine/render/render_overrides.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_globals.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item_registry.h"
#include "recording_back_ends.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"
#include "tests/support/null_texture.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

// Spells out the built-in value of each start option under test. The registry is shared by the
// whole process, so the tests load this text to undo what an earlier load left there.
constexpr const char* kBuiltInOptions =
    "DynamicDPBatching='False' UseClassifiedVertexPool='False' VertexPoolIncStep='2048' TextureLOD='False' "
    "UseTextureBudget='False' UseEffectTextureBudget='False' UseTerrainTextureBudget='False' "
    "OneLightOptimize='False'";

// Wraps the attributes as the render element of a whole configuration and loads it into the shared
// registry. A renderer that is already started does not notice, since it copies the options at
// Init. ASSERT_TRUE returns from the function on failure, so the return type must stay void.
void LoadRenderSection(const std::string& attributes) {
    utils::XmlDocHandle config;
    const std::string text = "<zubo><render " + attributes + "/></zubo>";
    ASSERT_TRUE(config.LoadBuffer(text.data(), text.size()));
    utils::ZuboConfigItemRegistry::Instance().LoadAll(config);
}

// A texture that counts its references.
class CountedTexture final : public testing::NullTexture {
public:
    void AddRef() override { ++references; }
    void Release() override { --references; }
    // Starts at one for the test's own reference, so a value of one at the end means that everyone
    // else gave theirs back.
    int references = 1;
};

// A renderer started on a recording device.
struct StartedRenderer {
    StartedRenderer() {
        RenderMode mode;
        mode.width = 64;
        mode.height = 64;
        mode.colorDepth = 32;
        EXPECT_TRUE(renderer.Init(nullptr, mode));
    }
    ~StartedRenderer() { renderer.Shutdown(); }
    // The cast holds because the owner was given recording back ends, whose devices are of this
    // type.
    testing::RecordingDevice& Device() { return *static_cast<testing::RecordingDevice*>(owner.GetDevice()); }

    std::unique_ptr<testing::RecordingBackEnds> ends = std::make_unique<testing::RecordingBackEnds>();
    // Members are built in the order of their declaration, so the back ends exist before the owner
    // takes them; ends is null from then on. The renderer is declared last and therefore goes
    // before the target manager and the owner it refers to.
    D3DDevice owner{DeviceOwnerSettings{}, std::move(ends)};
    RenderTargetMgr targets{owner};
    Renderer renderer{owner, targets};
};

struct GlobalCase {
    const char* attribute;
    // Answers true when the global holds the value the attribute sets, so the same function must
    // answer false for the built-in value.
    bool (*observe)(const RendererGlobals&);
};

TEST(RendererStartGlobals, EachOptionReachesItsGlobalAtInit) {
    const GlobalCase cases[] = {
        {"DynamicDPBatching='True'", [](const RendererGlobals& g) { return g.dynamicBatching; }},
        {"UseClassifiedVertexPool='True'", [](const RendererGlobals& g) { return g.classifiedVertexPool; }},
        {"VertexPoolIncStep='4096'", [](const RendererGlobals& g) { return g.vertexPoolIncStep == 4096; }},
        {"TextureLOD='True'", [](const RendererGlobals& g) { return g.textureLod; }},
        {"UseTextureBudget='True'", [](const RendererGlobals& g) { return g.textureBudget; }},
        {"UseEffectTextureBudget='True'", [](const RendererGlobals& g) { return g.effectTextureBudget; }},
        {"UseTerrainTextureBudget='True'", [](const RendererGlobals& g) { return g.terrainTextureBudget; }},
        {"OneLightOptimize='True'", [](const RendererGlobals& g) { return g.oneLightOptimize; }},
    };
    for (const GlobalCase& c : cases) {
        SCOPED_TRACE(c.attribute);
        LoadRenderSection(kBuiltInOptions);
        StartedRenderer off;
        EXPECT_FALSE(c.observe(GetRendererGlobals())) << "the built-in value";
        LoadRenderSection(c.attribute);
        // For VertexPoolIncStep the registry has been given 4096 here while the global is still
        // 2048; the Init of the next renderer copies it.
        EXPECT_FALSE(c.observe(GetRendererGlobals())) << "read once, at Init";
        StartedRenderer on;
        EXPECT_TRUE(c.observe(GetRendererGlobals()));
    }
    LoadRenderSection(kBuiltInOptions);
}

TEST(RendererStartGlobals, AStepThatGrowsNothingOrIsNoNumberKeepsTheBuiltInStep) {
    testing::EngineWideLog log;
    // Zero and a negative number would not let the pool grow, and the last text is no number, so
    // each start must fall back to 2048.
    for (const char* step : {"0", "-5", "many"}) {
        LoadRenderSection(std::string("VertexPoolIncStep='") + step + "'");
        StartedRenderer started;
        EXPECT_EQ(GetRendererGlobals().vertexPoolIncStep, 2048) << step;
    }
    LoadRenderSection(kBuiltInOptions);
    // Falling back may be logged, but not as an error.
    for (const auto& line : log.Lines()) {
        EXPECT_NE(line.level, common::kLogLevelError) << line.text;
    }
}

TEST(RendererDrawItems, ItemsAreMadeClonedAndGivenBack) {
    StartedRenderer started;
    Renderer& renderer = started.renderer;
    // The count covers the live items of the whole process, so the checks compare with this
    // starting value and not with zero.
    const size_t live = RenderContext::GetLiveCount();
    stand_in::StandInTechnique technique;
    stand_in::StandInMaterial material(&technique);
    RenderContext* item = renderer.CreateRenderContext();
    ASSERT_NE(item, nullptr);
    item->SetMaterial(&material);
    item->SetQueueId(0x50);
    // Doubles the three axes and, in its last row, moves by (5, 6, 7), so a clone that lost either
    // part would differ.
    const RenderContext::Matrix world{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1};
    item->SetWorldMatrix(world.data());
    RenderContext* copy = renderer.CloneRenderContext(item);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetMaterial(), &material);
    EXPECT_EQ(copy->GetQueueId(), 0x50);
    EXPECT_EQ(copy->GetWorldMatrix(), world);
    EXPECT_EQ(renderer.CloneRenderContext(nullptr), nullptr);
    EXPECT_EQ(RenderContext::GetLiveCount(), live + 2);

    RenderOverrides* overrides = renderer.CreateOverrides();
    CountedTexture texture;
    overrides->SetTexture(3, &texture);
    copy->SetOverrides(overrides);
    ITexture* found = nullptr;
    EXPECT_TRUE(copy->GetOverrideValue(3, &found));
    EXPECT_EQ(found, &texture);
    // The overrides are taken off the item before they are destroyed, so the item is not left
    // pointing at them.
    copy->SetOverrides(nullptr);
    renderer.DestroyOverrides(overrides);
    EXPECT_EQ(texture.references, 1) << "the overrides' reference went with them";

    EXPECT_TRUE(renderer.ReleaseRenderContext(item));
    EXPECT_TRUE(renderer.ReleaseRenderContext(copy));
    EXPECT_EQ(RenderContext::GetLiveCount(), live);
    EXPECT_FALSE(renderer.ReleaseRenderContext(nullptr));
}

TEST(RendererDrawItems, WithoutAPipelineSceneContextsKeepTheirItems) {
    StartedRenderer started;
    Renderer& renderer = started.renderer;
    stand_in::StandInTechnique technique;
    stand_in::StandInMaterial material(&technique);
    // The material asks for the blend buffer, yet with no pipeline set the scene context keeps the
    // item itself: no target of that name turns up and the renderer's extra list stays empty.
    material.blendBuffer = true;
    RenderContext* item = renderer.CreateRenderContext();
    item->SetMaterial(&material);
    ISceneContext* scene = renderer.CreateSceneContext();
    scene->AddRenderContext(item);
    EXPECT_TRUE(scene->ContainsRenderContext(item));
    EXPECT_FALSE(scene->IsEmpty());
    EXPECT_EQ(renderer.GetRenderTargetByName("[BlendBuffer]"), nullptr);
    EXPECT_TRUE(renderer.GetSceneContextExtra().empty());
    scene->Clear();
    EXPECT_TRUE(scene->IsEmpty());
    // The scene context goes first. The item is still the test's to release, even though Clear has
    // dropped it from the scene.
    scene->Release();
    renderer.ReleaseRenderContext(item);
}

TEST(RendererDrawItems, LightsOfEachKindAndLightListsOfACapacity) {
    StartedRenderer started;
    Renderer& renderer = started.renderer;
    // The pool is shared by the process, so the test checks at its end that the count is back at
    // this value.
    const size_t before = LightPool::Instance().GetCount();
    struct Case {
        uint32_t kind;
        bool made;
    } cases[] = {{kPointLight, true}, {kSpotLight, true}, {kDirectionLight, true}, {0, false}, {4, false}};
    for (const Case& c : cases) {
        // 0 and 4 lie outside the three kinds and give null, which must not be released.
        ILightBase* light = renderer.CreateLight(c.kind);
        EXPECT_EQ(light != nullptr, c.made) << c.kind;
        if (light != nullptr) {
            EXPECT_EQ(light->GetType(), c.kind);
            light->Release();
        }
    }
    ILightUsage* usage = renderer.CreateLightUsage(2);
    ILightBase* first = renderer.CreateLight(kPointLight);
    ILightBase* second = renderer.CreateLight(kSpotLight);
    ILightBase* third = renderer.CreateLight(kDirectionLight);
    EXPECT_TRUE(usage->Add(first));
    EXPECT_TRUE(usage->Add(second));
    // Both places, indexes 0 and 1, are taken, so the third light is refused and Get(1) still
    // gives the second.
    EXPECT_FALSE(usage->Add(third)) << "a list of two";
    EXPECT_EQ(usage->Get(1), second);
    // The list goes before its lights. Had it kept a reference to one of them, the pool's count
    // would stay above the starting value.
    usage->Release();
    for (ILightBase* light : {first, second, third}) {
        light->Release();
    }
    EXPECT_EQ(LightPool::Instance().GetCount(), before);
}

TEST(RendererDrawItems, TheFormerDepthSharingSetterWarnsWhereTheDeviceCouldShareDepth) {
    for (bool depthTextures : {false, true}) {
        testing::EngineWideLog log;
        StartedRenderer started;
        // The capability is changed after Init, so the warning has to follow what the device
        // answers at the time of the call.
        started.Device().Caps().SetFurtherFlag(device::kCapDepthTextures, depthTextures);
        started.renderer.EnableRenderTargetSharingDS(true);
        EXPECT_EQ(log.Has(common::kLogLevelWarning, "[WARNING] EnableRenderTargetSharingDS is deprecated!"),
                  depthTextures);
    }
}

}  // namespace
}  // namespace zubo::render
