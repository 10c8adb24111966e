/*
 * Starts and stops the render module over small registries and configurations, and checks what a
 * start publishes, what it wires into the renderer and the managers, and what the stop takes back.
 * The module and many of the managers are shared by the whole process, so a test that starts the
 * module ends with Prerelease, Release and ClearEngineInterfaces, in that order, while its own
 * registry, configuration and game still exist. State left in a shared manager would reach the
 * next test, which is why several tests also reset what they set. The tests of documents and cache
 * options call the module's loading functions directly, without a start, and read from a temporary
 * resource folder where files are needed.
 */
#include "engine/render/module/render_module.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/i_d3d_device.h"
#include "engine/game/async_event.h"
#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/file_system.h"
#include "engine/game/game_file_systems.h"
#include "engine/game/interface_mgr.h"
#include "engine/game/res_file_system.h"
#include "engine/material/effect_mgr.h"
#include "engine/material/material_group_data_mgr.h"
#include "engine/material/material_mgr.h"
#include "engine/render/back_ends/device_back_ends.h"
#include "engine/render/d3d_device.h"
#include "engine/render/draw_statistics.h"
#include "engine/render/ext/depth_buffer_step.h"
#include "engine/render/fog/fog_of_war_mgr.h"
#include "engine/render/fog/fog_of_war_update.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/macro_const_table.h"
#include "engine/render/macro_table.h"
#include "engine/render/module/renderer_draw_host.h"
#include "engine/render/module/scene_frame_passes.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/pipeline/post_process_pipeline.h"
#include "engine/render/renderer.h"
#include "engine/render/sky/sky_box_render_step.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/texture_render_manager.h"
#include "engine/render/texture_group/texture_group.h"
#include "engine/render/vertex/vertex_render_managers.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/support/null_game.h"
#include "tests/support/null_texture.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

TEST(RenderModule, PublishesTheRendererAndTheDeviceOwner) {
    game::InterfaceMgr registry;
    utils::XmlDocHandle config;
    constexpr char kConfig[] = "<zubo><render EnableRenderThread='True'/></zubo>";
    // The size leaves out the terminating zero, so the parser is given the text alone.
    ASSERT_TRUE(config.LoadBuffer(kConfig, sizeof(kConfig) - 1));
    registry.RegisterInterface("Config", &config);

    IModule* module = GetRenderModule();
    ASSERT_TRUE(module->Init(&registry));
    ASSERT_TRUE(module->Start(&registry));
    auto* renderer = static_cast<IRenderer*>(registry.GetInterface("IRenderer_1.49"));
    auto* owner = static_cast<device::ID3DDevice*>(registry.GetInterface("ID3DDevice_1.2"));
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer, static_cast<IRenderer*>(static_cast<RenderModule*>(module)->GetRenderer()));
    EXPECT_EQ(owner, static_cast<device::ID3DDevice*>(&D3DDevice::Instance()));
    EXPECT_EQ(GetEngineInterface(EngineInterface::kRenderer), renderer);
    // The loaded options leave the render thread off, and the configuration is told so.
    bool renderThread = true;
    // The document was loaded with 'True', so reading false here shows that the start wrote its
    // own value back. The variable begins as true so that a read which leaves it untouched cannot
    // pass the next check.
    EXPECT_TRUE(config->GetAttrBool("render", "EnableRenderThread", &renderThread, true));
    EXPECT_FALSE(renderThread);
    EXPECT_EQ(renderer->GetDeviceType(), IRenderer::kDeviceGL);
    // The sky step is the weather; enable_weather switches it.
    auto* sky = dynamic_cast<SkyBoxRenderStep*>(renderer->GetWeather());
    ASSERT_NE(sky, nullptr);
    // The step is off after the start, so the check after EnableWeather sees a real change.
    EXPECT_FALSE(sky->IsEnabled());
    renderer->EnableWeather(true);
    EXPECT_TRUE(sky->IsEnabled());
    // The main scene updates the fog of war each frame.
    Renderer& made = *static_cast<RenderModule*>(module)->GetRenderer();
    EXPECT_NE(dynamic_cast<FogOfWarUpdate*>(made.GetFogOfWar()), nullptr);
    // And runs the skinning, water and mirror passes.
    EXPECT_NE(dynamic_cast<SceneFramePasses*>(made.GetSceneFramePasses()), nullptr);

    module->Prerelease();
    // Prerelease already detaches the fog and the passes, while the renderer itself can still be
    // asked. These checks have to stand before Release.
    EXPECT_EQ(made.GetFogOfWar(), nullptr);
    EXPECT_EQ(made.GetSceneFramePasses(), nullptr);
    module->Release();
    ClearEngineInterfaces();
}

// The game whose statistics line shows what the frames drew.
class DrawStatsGame final : public testing::NullGame {
public:
    void SetDrawStats(int32_t draws, int32_t ideal, int32_t primitives, int32_t poolDraws,
                      int32_t poolPrimitives) override {
        // Each report is kept as its own entry, so a test can tell one report per frame from
        // several.
        reported.push_back({draws, ideal, primitives, poolDraws, poolPrimitives});
    }
    std::vector<std::array<int32_t, 5>> reported;
};

// The module's start over an empty configuration and the game.
RenderModule* StartOver(game::InterfaceMgr& registry, utils::XmlDocHandle& config, game::IGame& game) {
    constexpr char kConfig[] = "<zubo/>";
    EXPECT_TRUE(config.LoadBuffer(kConfig, sizeof(kConfig) - 1));
    registry.RegisterInterface("Config", &config);
    // The game is registered before Init, because the module looks for it during the start. The
    // caller owns the registry, the configuration and the game, and has to keep them until the
    // module is released.
    registry.RegisterInterface(EngineInterfaceName(EngineInterface::kGame), &game);
    auto* module = static_cast<RenderModule*>(GetRenderModule());
    // A failed start gives null, which the callers assert on before they use the module.
    return module->Init(&registry) ? module : nullptr;
}

TEST(RenderModule, EveryFrameEndHandsTheGameItsDrawCounts) {
    game::InterfaceMgr registry;
    utils::XmlDocHandle config;
    DrawStatsGame game;
    RenderModule* module = StartOver(registry, config, game);
    ASSERT_NE(module, nullptr);
    // These are the live counters of the process, taken by reference: the assignment below plants
    // numbers as if a frame had drawn them.
    DrawStatistics& drawn = GetFrameDrawStatistics();
    drawn = DrawStatistics{7, 120, 2, 40};
    module->GetRenderer()->CountGeometryDraw();
    module->GetRenderer()->EndFrame();
    ASSERT_EQ(game.reported.size(), 1u);
    // The planted 7, 120, 2 and 40 come back as draws, primitives, pool draws and pool primitives.
    // The 1 in second place is the ideal count, from the single CountGeometryDraw call.
    EXPECT_EQ(game.reported[0], (std::array<int32_t, 5>{7, 1, 120, 2, 40}));
    // The counters outlive the test, so the planted numbers are cleared.
    drawn = DrawStatistics{};
    module->Prerelease();
    module->Release();
    ClearEngineInterfaces();
}

// The game whose queue runs the events handed to it at once.
class EventRunningGame final : public testing::NullGame {
public:
    void PostEvent(common::IEvent* event) override {
        // The event runs inside PostEvent, on the posting thread, so a test can check its effect
        // right after posting without waiting. It is destroyed only after it has run.
        event->Execute();
        event->Destroy();
    }
};

// Materials, material groups and sprites are handed the game's queue at the start and lose it at the
// release, so that nothing posts into a game that may be gone; in between the material groups hear the
// renderer's quality switches.
TEST(RenderModule, MaterialsGroupsAndSpritesPostToTheGameFromTheStartToTheRelease) {
    game::InterfaceMgr registry;
    utils::XmlDocHandle config;
    EventRunningGame game;
    RenderModule* module = StartOver(registry, config, game);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(TextureMgr::Instance().GetEventSink(), &game);
    EXPECT_EQ(MaterialGroupDataMgr::Instance().GetEventSink(), &game);
    EXPECT_EQ(module->GetRenderer()->GetQualityListener(), &MaterialGroupDataMgr::Instance());
    int ran = 0;
    // The material manager's sink is checked by its effect: the posted event raises the count from
    // 0 to 1 only if it reaches the game.
    MaterialMgr::Instance().PostEvent(new common::AsyncEvent(
        nullptr, [&ran] { ++ran; }, false));
    EXPECT_EQ(ran, 1);
    module->Prerelease();
    module->Release();
    EXPECT_EQ(TextureMgr::Instance().GetEventSink(), nullptr);
    EXPECT_EQ(MaterialGroupDataMgr::Instance().GetEventSink(), nullptr);
    // The same post after the release must not reach the game, although the game object still
    // exists here. The count staying at 1 shows that the sink was dropped.
    MaterialMgr::Instance().PostEvent(new common::AsyncEvent(
        nullptr, [&ran] { ++ran; }, false));
    EXPECT_EQ(ran, 1);
    ClearEngineInterfaces();
}

// Effects bind the fog drawn last as the fog-of-war texture, and none while the fog of war is off.
TEST(RenderModule, TheDrawHostHandsEffectsTheFogOfWar) {
    game::InterfaceMgr registry;
    utils::XmlDocHandle config;
    constexpr char kConfig[] = "<zubo/>";
    ASSERT_TRUE(config.LoadBuffer(kConfig, sizeof(kConfig) - 1));
    registry.RegisterInterface("Config", &config);
    auto* module = static_cast<RenderModule*>(GetRenderModule());
    ASSERT_TRUE(module->Init(&registry));
    RendererDrawHost host(*module->GetRenderer(), TextureMgr::Instance());
    testing::NullTexture fog;
    FogOfWarMgr& manager = FogOfWarMgr::Instance();
    manager.SetTarget(FogOfWarMgr::kFogA, {&fog, 0, nullptr});
    // The target is already set at this point, so the null comes from the fog of war being off and
    // not from a missing texture.
    EXPECT_EQ(host.GetEnvironment().fogOfWar, nullptr);
    manager.SetEnabled(true);
    EXPECT_EQ(host.GetEnvironment().fogOfWar, &fog);
    manager.SetEnabled(false);
    // The manager outlives this test and the texture is a local, so the target is emptied before
    // the pointer can dangle.
    manager.SetTarget(FogOfWarMgr::kFogA, {});
    module->Prerelease();
    module->Release();
    ClearEngineInterfaces();
}

// Tells whether the renderer's manager in the given role is of the given type. The cast gives null
// for an empty role as well as for a manager of another type, so both count as false.
template <typename Manager>
bool Holds(Renderer& renderer, RenderManagerRole role) {
    return dynamic_cast<Manager*>(renderer.GetManagers().Get(role)) != nullptr;
}

TEST(RenderModule, HandsTheVertexDataAndTextureManagersToTheRenderer) {
    game::InterfaceMgr registry;
    utils::XmlDocHandle config;
    constexpr char kConfig[] = "<zubo/>";
    ASSERT_TRUE(config.LoadBuffer(kConfig, sizeof(kConfig) - 1));
    registry.RegisterInterface("Config", &config);
    auto* module = static_cast<RenderModule*>(GetRenderModule());
    ASSERT_TRUE(module->Init(&registry));
    Renderer& renderer = *module->GetRenderer();
    EXPECT_TRUE(Holds<VertexBufferRenderManager>(renderer, RenderManagerRole::VertexBufferManager));
    EXPECT_TRUE(Holds<InstanceDataRenderManager>(renderer, RenderManagerRole::InstanceDataManager));
    EXPECT_TRUE(Holds<InstanceInfoRenderManager>(renderer, RenderManagerRole::InstanceInfoManager));
    EXPECT_TRUE(Holds<GpuSkinCacheRenderManager>(renderer, RenderManagerRole::GpuSkinCache));
    EXPECT_TRUE(Holds<TextureRenderManager>(renderer, RenderManagerRole::TextureManager));
    EXPECT_TRUE(Holds<PostProcessPipeline>(renderer, RenderManagerRole::PostProcessPipeline));
    // The depth step is one object for the process, so its identity is compared and not just its
    // type.
    EXPECT_EQ(renderer.GetManagers().Get(RenderManagerRole::DepthBufferStep), &DepthBufferStep::Instance());
    // The renderer's depth-texture switch is the step's own.
    renderer.SetDepthTextureEnabled(false);
    EXPECT_FALSE(DepthBufferStep::Instance().IsEnabled());
    // Switching it on again also leaves the shared step enabled for the tests that follow.
    renderer.SetDepthTextureEnabled(true);
    EXPECT_TRUE(DepthBufferStep::Instance().IsEnabled());
    EXPECT_EQ(renderer.GetPostProcessPipeline(), renderer.GetManagers().Get(RenderManagerRole::PostProcessPipeline));
    module->Prerelease();
    // The pipeline went before the device.
    EXPECT_EQ(renderer.GetPostProcessPipeline(), nullptr);
    module->Release();
    ClearEngineInterfaces();
}

// A real resource folder reached through the resource file system; removed at the end.
class ResourceFolder {
public:
    ResourceFolder() {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/zubo_render_resources_XXXXXX";
        folder = mkdtemp(pattern);
        std::filesystem::create_directories(folder + "/res");
        std::string work = folder;
        // The configured root is written with backslashes, so the work folder is given in the same
        // form: "/tmp/a" becomes "\tmp\a". The member keeps the forward slashes for the calls to
        // std::filesystem.
        std::replace(work.begin(), work.end(), '/', '\\');
        const std::string config =
            "<zubo><filesystems><filesystem name='res'><loader name='discrete' opener='os' "
            "root='%WORK_DIR%\\res' depth='0'/></filesystem></filesystems></zubo>";
        utils::XmlDocHandle document;
        EXPECT_TRUE(document.LoadBuffer(config.data(), config.size()));
        // The file systems are built before the next line asks for the resource one, which is the
        // one the document above describes.
        game::GameFileSystems::Build(document, {work, work}, "");
        files = std::make_unique<game::ResFileSystem>(game::FileSystem::Res());
    }
    // Deletes the files from the disk, so the folder object has to outlive whatever still reads
    // through it. The tests declare it before the loader and the registry, which are then
    // destroyed first.
    ~ResourceFolder() { std::filesystem::remove_all(folder); }

    void Write(const std::string& name, const std::string& text) const {
        // Names are relative to the "res" folder and use forward slashes, while the engine asks
        // for the same file with backslashes: "ui/empty.xml" is loaded as "ui\empty.xml". A second
        // write to a name replaces the file's text.
        const std::filesystem::path path = folder + "/res/" + name;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the whole text is
        // on the disk when Write returns.
        std::ofstream(path, std::ios::binary) << text;
    }

    game::IResFileSystem& Files() const { return *files; }

private:
    std::string folder;
    std::unique_ptr<game::ResFileSystem> files;
};

// Texture-group resources (type 20) come from the module's factory once it is initialised.
TEST(RenderModule, RegistersTheTextureGroupFactoryWithTheLoader) {
    ResourceFolder resources;
    resources.Write("ui/empty.xml", "<TextureGroup Version=\"1\"><Textures/><Clips/></TextureGroup>");
    game::AsyncLoader loader;
    game::InterfaceMgr registry;
    utils::XmlDocHandle config;
    constexpr char kConfig[] = "<zubo/>";
    ASSERT_TRUE(config.LoadBuffer(kConfig, sizeof(kConfig) - 1));
    registry.RegisterInterface("Config", &config);
    registry.RegisterInterface("IAsyncLoader_1.2", static_cast<game::IAsyncLoader*>(&loader));
    registry.RegisterInterface("IResFileSystem_1.3", &resources.Files());
    // As in the program, the game has published the engine's interfaces before the render module starts.
    FetchEngineInterfaces(&registry);
    IModule* module = GetRenderModule();
    ASSERT_TRUE(module->Init(&registry));
    // The loader's worker is not started in this test; the synchronous load does without it. It
    // finds a factory for this type only because Init has run.
    common::AsyncData* resource = loader.LoadResSync("ui\\empty.xml", TextureGroup::kResourceType);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->GetState(), common::AsyncData::kLoaded);
    TextureGroup* group = TextureGroup::FromResource(resource);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetVersion(), 1);
    // The loaded resource is given back while the module that supplied its factory is still
    // initialised.
    resource->Release();
    module->Prerelease();
    module->Release();
    ClearEngineInterfaces();
}

// The process's texture manager outlives a start: each start hands it the files and loader then published.
TEST(RenderModule, EachStartHandsTheTextureManagerTheFilesAndLoaderThenPublished) {
    IModule* module = GetRenderModule();
    utils::XmlDocHandle config;
    constexpr char kConfig[] = "<zubo/>";
    ASSERT_TRUE(config.LoadBuffer(kConfig, sizeof(kConfig) - 1));
    {
        // The first start publishes neither a loader nor resource files. The shared texture
        // manager has then been through a start without them, and the checks below can pass only
        // if the second start hands them over.
        game::InterfaceMgr registry;
        registry.RegisterInterface("Config", &config);
        ASSERT_TRUE(module->Init(&registry));
        module->Prerelease();
        module->Release();
        ClearEngineInterfaces();
    }
    ResourceFolder resources;
    game::AsyncLoader loader;
    game::InterfaceMgr registry;
    registry.RegisterInterface("Config", &config);
    registry.RegisterInterface("IAsyncLoader_1.2", static_cast<game::IAsyncLoader*>(&loader));
    registry.RegisterInterface("IResFileSystem_1.3", &resources.Files());
    FetchEngineInterfaces(&registry);
    ASSERT_TRUE(module->Init(&registry));
    EXPECT_EQ(TextureMgr::Instance().GetFiles(), &resources.Files());
    EXPECT_EQ(TextureMgr::Instance().GetLoader(), &loader);
    module->Prerelease();
    module->Release();
    ClearEngineInterfaces();
}

// The quality document is read through the resource file system, from a real folder.
TEST(RenderModule, ReadsTheQualityDocumentOfTheResources) {
    ResourceFolder resources;
    resources.Write("render_quality_setting/render_quality_setting.xml",
                    "<quality><low><SHADOW value='2'/></low><RenderStageHint><ALPHA render_stage_hint='3'/>"
                    "</RenderStageHint></quality>");
    DeviceOwnerSettings settings;
    // The test makes its own device owner, targets and renderer, so it needs no module start and
    // leaves the shared ones alone. Each is built on the one before it and is destroyed in the
    // reverse order.
    D3DDevice owner(settings, std::make_unique<DeviceBackEnds>());
    RenderTargetMgr targets(owner);
    Renderer renderer(owner, targets);
    LoadQualityDocument(resources.Files(), renderer);
    // The "low" section becomes table 0, with the element's name as the key and its value
    // attribute as the number: SHADOW gives 2. The stage hints go to a table of their own.
    EXPECT_EQ(renderer.GetQualityTables().GetQualityTable(0), (QualityTables::Table{{"SHADOW", 2}}));
    EXPECT_EQ(renderer.GetQualityTables().GetRenderStageHints(), (QualityTables::Table{{"ALPHA", 3}}));

    // The macro constants come from the same resources; a missing file is reported and read again later.
    zubo::testing::EngineWideLog log;
    LoadMacroConstDocument(resources.Files());
    EXPECT_EQ(log.Count("[shader] ------- missing common\\shader\\macro_const.xml ----------"), 1U);
    // After the failed read the platform value is the table's mark for absent, so the 4 found
    // later can only come from the file written below.
    EXPECT_EQ(MacroConstTable::Instance().GetPlatformValue(), MacroConstTable::kAbsent);
    resources.Write("common/shader/macro_const.xml", "<c><Macros><m Name='PLATFORM_WIN32' Value='4'/></Macros></c>");
    LoadMacroConstDocument(resources.Files());
    EXPECT_EQ(MacroConstTable::Instance().GetPlatformValue(), 4U);
}

TEST(RenderModule, TheEffectManagerTakesItsCacheOptions) {
    struct Case {
        const char* config;
        const char* list;
        const char* folder;
        bool keep;
    };
    // The rows cover options that are missing, options that are all set, and a switch written out
    // as false. A missing switch must give the same result as false.
    const Case cases[] = {
        {"<zubo/>", "", "", false},
        {"<zubo><render EffectPreloadList='preload.xml' EffectCachePath='cache' UseShaderCache='true'/></zubo>",
         "preload.xml", "cache", true},
        {"<zubo><render UseShaderCache='false'/></zubo>", "", "", false},
    };
    for (const Case& c : cases) {
        EffectMgr effects;
        // The flag starts as the opposite of what the row expects, so the check fails if
        // ConfigureEffectMgr leaves it alone. For the empty configuration it starts as true and
        // has to become false.
        effects.SetKeepEffects(!c.keep);
        utils::XmlDocHandle config;
        ASSERT_TRUE(config.LoadBuffer(c.config, std::strlen(c.config)));
        ConfigureEffectMgr(&config, effects);
        EXPECT_EQ(effects.GetCacheListPath(), c.list) << c.config;
        EXPECT_EQ(effects.GetCacheFolder(), c.folder) << c.config;
        EXPECT_EQ(effects.GetKeepEffects(), c.keep) << c.config;
    }
}

// Reads a fixture whole, byte for byte. A file that cannot be opened gives an empty text and no
// error, so a wrong name shows up only in the checks of the test that uses it.
std::string FixtureText(const char* name) {
    std::ifstream in(std::string(ZUBO_RENDER_FIXTURES) + "/macros/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The macro value table comes from the resource that the configuration names, when it names one.
TEST(RenderModule, ReadsTheMacroValueFileTheConfigurationNames) {
    ResourceFolder resources;
    zubo::testing::EngineWideLog log;
    MacroTable& table = MacroTable::Instance();
    // KEPT marks the old content of the shared table: GetValues gives 1, its number of values, for
    // as long as nothing has replaced or emptied the table, and -1 once the name is gone.
    ASSERT_TRUE(table.LoadFromMap({{"KEPT", {"1"}}}));
    std::vector<std::string> values;
    // A configuration without the attribute and one with an empty attribute both mean that no file
    // is named, so neither may touch the table or log a failure.
    for (const char* text : {"<zubo/>", "<zubo><render MacroDefIni=''/></zubo>"}) {
        utils::XmlDocHandle config;
        ASSERT_TRUE(config.LoadBuffer(text, std::strlen(text)));
        LoadMacroValueDocument(resources.Files(), &config);
        EXPECT_EQ(table.GetValues("KEPT", values), 1) << "nothing read: " << text;
    }
    LoadMacroValueDocument(resources.Files(), nullptr);
    EXPECT_EQ(table.GetValues("KEPT", values), 1) << "nothing read without a configuration";
    EXPECT_EQ(log.Count("macro definitions"), 0U);

    constexpr char kNamed[] = "<zubo><render MacroDefIni='common\\shader\\macro_def.xml'/></zubo>";
    utils::XmlDocHandle config;
    ASSERT_TRUE(config.LoadBuffer(kNamed, sizeof(kNamed) - 1));
    LoadMacroValueDocument(resources.Files(), &config);
    EXPECT_EQ(log.Count("[shader] Failed to read macro definitions common\\shader\\macro_def.xml!"), 1U);
    EXPECT_EQ(table.GetValues("KEPT", values), 1) << "a missing file changes nothing";

    // The file now exists but holds no document. Unlike the missing file, this empties the table,
    // so KEPT is lost. The log keeps its earlier lines, so the count goes from 1 to 2.
    resources.Write("common/shader/macro_def.xml", "");
    LoadMacroValueDocument(resources.Files(), &config);
    EXPECT_EQ(log.Count("[shader] Failed to read macro definitions"), 2U);
    EXPECT_EQ(table.GetValues("KEPT", values), -1) << "an unreadable file leaves the table empty";

    resources.Write("common/shader/macro_def.xml", FixtureText("macro_values.xml"));
    LoadMacroValueDocument(resources.Files(), &config);
    // The count is still 2, so this read has added no failure.
    EXPECT_EQ(log.Count("[shader] Failed to read macro definitions"), 2U);
    EXPECT_TRUE(table.IsLoaded());
    EXPECT_EQ(table.GetValues("SHADOW_QUALITY", values), 3);
    EXPECT_EQ(values, (std::vector<std::string>{"HIGH", "LOW", "MEDIUM"}));
    // The table is shared by the process, so it is emptied again for the tests that follow.
    ASSERT_TRUE(table.LoadFromMap({}));
}

}  // namespace
}  // namespace zubo::render
