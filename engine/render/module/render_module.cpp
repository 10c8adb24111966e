/*
 * Builds the renderer with its managers and services, connects them to the engine's interfaces and
 * takes them apart again in two stages. Init makes the parts, registers the interfaces and loads
 * the quality and macro documents; Prerelease frees what needs a live device; Release drops the
 * rest together with the renderer. The module owns the parts, while the renderer, the managers and
 * several process-wide singletons receive plain pointers to them. Teardown therefore detaches a
 * part before destroying it, or destroys its user first.
 */
#include "engine/render/module/render_module.h"

#include <string>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/game/i_file.h"
#include "engine/game/i_game.h"
#include "engine/game/i_res_file_system.h"
#include "engine/render/pipeline/post_process_pipeline.h"
#include "engine/render/pipeline/renderer_pipeline_services.h"
#include "engine/render/pipeline/shadow_blur_stages.h"
#include "engine/material/effect_mgr.h"
#include "engine/material/material_group_data_mgr.h"
#include "engine/material/material_mgr.h"
#include "engine/material/material_services.h"
#include "engine/render/d3d_device.h"
#include "engine/render/decal/decal_mgr.h"
#include "engine/render/draw_statistics.h"
#include "engine/render/fog/fog_of_war_mgr.h"
#include "engine/render/fog/fog_of_war_update.h"
#include "engine/render/ext/depth_buffer_step.h"
#include "engine/render/ext/ext_services.h"
#include "engine/render/ext/ext_technique_registry.h"
#include "engine/render/macro_const_table.h"
#include "engine/render/macro_table.h"
#include "engine/render/mirror/planar_mirror_registry.h"
#include "engine/render/mirror/renderer_mirror_services.h"
#include "engine/render/module/loader_context_runner.h"
#include "engine/render/module/pipeline_ext_targets.h"
#include "engine/render/module/renderer_decals.h"
#include "engine/render/module/renderer_effect_caches.h"
#include "engine/render/module/renderer_memory.h"
#include "engine/render/module/renderer_techniques.h"
#include "engine/render/module/scene_frame_passes.h"
#include "engine/render/module/target_texture_factory.h"
#include "engine/render/primitives/primitives_registry.h"
#include "engine/render/primitives/video_primitive.h"
#include "engine/render/render_options.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot/screen_capture.h"
#include "engine/render/shadow/shadow_map_mgr.h"
#include "engine/render/shadow/shadow_variant_cache.h"
#include "engine/render/sky/sky_box_render_step.h"
#include "engine/render/stereo_renderer.h"
#include "engine/render/text/text_render_manager.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/texture_render_manager.h"
#include "engine/render/texture_group/renderer_textures.h"
#include "engine/render/texture_group/texture_group.h"
#include "engine/render/texture_group/texture_group_res_loader.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_render_managers.h"
#include "engine/render/water/advanced_water_technique.h"
#include "engine/render/water/simple_water_technique.h"
#include "engine/render/water/water_render_effect.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/utils/i_log.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo::render {
namespace {

constexpr int32_t kRenderChannel = 19;
constexpr const char* kQualityDocument = "render_quality_setting/render_quality_setting.xml";

// Hands the bytes of a resource to `use`; false when the file system has no such file.
template <typename Use>
bool ReadResource(game::IResFileSystem& files, const char* name, Use use) {
    // The bytes are used before the file is released, so the callback must parse or copy them and
    // keep no pointer. True says that the file was read, not that its content was valid; callers
    // that care record the parse result themselves.
    game::IFile* file = files.Exists(name) ? files.Open(name, false) : nullptr;
    if (file == nullptr) {
        return false;
    }
    use(file->GetBuffer(), file->GetSize());
    file->Release();
    return true;
}

}  // namespace

// Makes the parts that take no renderer. Those built over one have to wait for Init.
RenderModule::RenderModule()
    : vertexBuffers(std::make_unique<VertexBufferRenderManager>()),
      instanceData(std::make_unique<InstanceDataRenderManager>()),
      instanceInfos(std::make_unique<InstanceInfoRenderManager>()),
      skinCache(std::make_unique<GpuSkinCacheRenderManager>()),
      textures(std::make_unique<TextureRenderManager>()),
      primitives(std::make_unique<PrimitivesRenderManager>()),
      rendererTextures(std::make_unique<RendererTextures>()),
      screenshots(std::make_shared<ScreenCapture>()) {}

RenderModule::~RenderModule() = default;

// Sets the configuration first, because the macro document and the effect settings are read
// through it at the end. A repeated call keeps the existing renderer and its parts, and goes
// through the registration, the engine services and the documents again.
bool RenderModule::Init(IInterfaceMgr* registry) {
    SetRenderConfigDocument(static_cast<utils::XmlDocHandle*>(registry->GetInterface("Config")));
    D3DDevice& owner = D3DDevice::Instance();
    if (renderer == nullptr) {
        targets = std::make_unique<RenderTargetMgr>(owner);
        targetTextures = std::make_unique<TargetTextureFactory>(TextureMgr::Instance());
        // The mirror services fetch this factory through the target manager and can make no
        // texture without it.
        targets->SetTextureFactory(targetTextures.get());
        // The choice is made once, when the renderer is created; a later change of the option does
        // not replace the object.
        if (GetRenderOptions().enableStereo.value) {
            renderer = std::make_unique<StereoRenderer>(owner, *targets);
        } else {
            renderer = std::make_unique<Renderer>(owner, *targets);
        }
        // Needs both the renderer and the targets, which it dereferences while building the
        // services.
        RegisterManagers();
        sky = std::make_unique<SkyBoxRenderStep>(*renderer);
        renderer->SetWeatherStep(sky.get());
        // The sky step is known in two places, as the weather step and under its manager role, so
        // both have to be cleared before it is destroyed.
        renderer->GetManagers().Set(RenderManagerRole::SkyBoxStep, sky.get());
        fogOfWar = std::make_unique<FogOfWarUpdate>(*renderer, FogOfWarMgr::Instance());
        renderer->SetFogOfWar(fogOfWar.get());
        video = std::make_unique<VideoPrimitive>(*renderer);
        renderer->SetVideoPrimitive(video.get());
        // The game's statistics line shows what each frame drew.
        renderer->SetDrawStatsSink(
            [](int32_t draws, int32_t idealDraws, int32_t primitives, int32_t poolDraws, int32_t poolPrimitives) {
                // The game is looked up at the time of the call instead of being captured, so a
                // frame without a game is simply not reported.
                if (auto* game = GetEngineInterface<game::IGame>(EngineInterface::kGame)) {
                    game->SetDrawStats(draws, idealDraws, primitives, poolDraws, poolPrimitives);
                    // The effects' draws the game counts are the merged ones, one a batch of like effects.
                    game->SetFxDrawCalls(static_cast<int32_t>(GetFrameDrawStatistics().mergedSfxDraws));
                }
            });
    }
    registry->RegisterInterface("IRenderer_1.49", static_cast<IRenderer*>(renderer.get()));
    registry->RegisterInterface("ID3DDevice_1.2", static_cast<device::ID3DDevice*>(&owner));
    FetchEngineInterfaces(registry);
    // Materials, material groups and sprites post and cancel their events in the game's queue.
    common::IEventSink* events = GetEngineInterface<game::IGame>(EngineInterface::kGame);
    TextureMgr::Instance().SetEngineServices(GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem),
                                             GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader),
                                             events);
    MaterialMgr::Instance().SetEventSink(events);
    MaterialGroupDataMgr::Instance().SetEventSink(events);
    // A quality switch reloads every material group; the start's own quality below is the first.
    renderer->SetQualityListener(&MaterialGroupDataMgr::Instance());
    // The OpenGL device gives the loader's thread a context of its own through a task there.
    InstallLoaderContextRunner(GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader));
    // Material and material-group files are made by their managers; texture groups are resource type 20.
    if (auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader)) {
        // The loader is asked which type number belongs to each extension, whereas texture groups
        // bring theirs as a constant.
        loader->RegisterResLoader(loader->GetResType("x.mtl"), &MaterialMgr::Instance());
        loader->RegisterResLoader(loader->GetResType("x.mtg"), &MaterialGroupDataMgr::Instance());
        loader->RegisterResLoader(TextureGroup::kResourceType, &TextureGroupResLoader::Instance());
    }
    if (auto* log = GetEngineInterface<common::ILog>(EngineInterface::kLog)) {
        log->SetChannelName(kRenderChannel, "RENDER");
    }
    renderer->SetRenderQuality(GetRenderOptions().renderQuality.value);
    // Without a file system the three documents are skipped, and Init still succeeds. A document
    // that is absent or fails to load does not stop the start either.
    if (auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem)) {
        LoadQualityDocument(*files, *renderer);
        LoadMacroConstDocument(*files);
        LoadMacroValueDocument(*files, GetRenderConfigDocument());
    }
    ConfigureEffectMgr(GetRenderConfigDocument(), EffectMgr::Instance());
    return true;
}

// Creates the services in the order of their dependencies: the pipeline's services before the
// pipeline, and the pipeline before the extension targets and shadow blurs that refer to it. The
// renderer and the manager set get plain pointers, while the module's members keep the ownership,
// so a part added here also needs its place in the teardown.
void RenderModule::RegisterManagers() {
    RenderManagerSet& managers = renderer->GetManagers();
    managers.Set(RenderManagerRole::VertexBufferManager, vertexBuffers.get());
    managers.Set(RenderManagerRole::InstanceDataManager, instanceData.get());
    managers.Set(RenderManagerRole::InstanceInfoManager, instanceInfos.get());
    managers.Set(RenderManagerRole::GpuSkinCache, skinCache.get());
    managers.Set(RenderManagerRole::TextureManager, textures.get());
    managers.Set(RenderManagerRole::PrimitivesManager, primitives.get());
    renderer->SetPrimitivesManager(&PrimitivesRegistry::Instance());
    techniques = std::make_unique<RendererTechniques>(*renderer, TextureMgr::Instance());
    managers.Set(RenderManagerRole::TechniqueManager, techniques.get());
    renderer->SetTechniques(techniques.get());
    effectCaches = std::make_unique<RendererEffectCaches>(EffectMgr::Instance());
    renderer->SetEffectCaches(effectCaches.get());
    TextDrawerServices services;
    services.renderer = renderer.get();
    services.textures = &TextureMgr::Instance();
    text = std::make_unique<TextRenderManager>(services);
    managers.Set(RenderManagerRole::TextDrawer, text.get());
    renderer->SetTextServices(text.get());
    renderer->SetTextures(rendererTextures.get());
    memory = std::make_unique<RendererMemory>(TextureMgr::Instance(), VertexBufferMgr::Instance());
    renderer->SetMemoryFigures(memory.get());
    renderer->SetScreenshots(screenshots.get());
    // The scene depth texture, made when the renderer starts and with the device after loss.
    managers.Set(RenderManagerRole::DepthBufferStep, &DepthBufferStep::Instance());
    renderer->SetDepthTextureStep(&DepthBufferStep::Instance());
    pipelineServices = std::make_unique<RendererPipelineServices>(*renderer, D3DDevice::Instance(), *targets,
                                                                  DepthBufferStep::Instance());
    pipeline = std::make_unique<PostProcessPipeline>(*pipelineServices);
    renderer->SetPostProcessPipeline(pipeline.get());
    // The target manager gets its own pointer to the pipeline, which Prerelease clears along with
    // the renderer's.
    targets->SetTargetPipelines(pipeline.get());
    mirrorServices = std::make_unique<RendererMirrorServices>(*renderer, D3DDevice::Instance(), *targets);
    // From here on PlanarMirror::Create can make mirrors; before this it returns null.
    PlanarMirrorRegistry::Instance().SetServices(mirrorServices.get());
    // The callback captures the module and reads its techniques when it is called, so the frame
    // passes must go before the techniques do. Both teardown stages keep to that.
    framePasses = std::make_unique<SceneFramePasses>(
        [this](const std::string& effect, const std::string& technique,
               const std::shared_ptr<const std::vector<std::string>>& outputs) {
            // The device streams the skinned vertices into the cache under these names.
            const std::string extra = outputs != nullptr ? EffectMgr::StreamOutputExtra(*outputs) : std::string();
            // Without an output list the extra text is empty, and the technique loads without
            // stream output names.
            return techniques->LoadTechnique(effect.c_str(), technique.c_str(), nullptr, false, extra.c_str());
        },
        AdvancedWaterTechnique::Instance(), PlanarMirrorRegistry::Instance());
    renderer->SetSceneFramePasses(framePasses.get());
    MaterialServices& materials = MaterialServices::Instance();
    managers.Set(RenderManagerRole::MaterialGroupManager, &materials.GroupDataRole());
    managers.Set(RenderManagerRole::MaterialManager, &materials.MaterialRole());
    renderer->SetMaterialServices(&materials);
    ExtTechniqueRegistry& extensions = ExtTechniqueRegistry::Instance();
    ExtTechniqueRegistry::SetWaterKinds(&SimpleWaterTechnique::Instance(), &AdvancedWaterTechnique::Instance());
    managers.Set(RenderManagerRole::TechniqueExtensions, &extensions);
    renderer->SetExtTechniques(&extensions);
    waterEffects = std::make_unique<WaterEffectFactory>(*renderer);
    renderer->SetRenderEffects(waterEffects.get());
    extTargets = std::make_unique<PipelineExtTargets>(*pipeline);
    GetExtServices().renderer = renderer.get();
    GetExtServices().owner = &D3DDevice::Instance();
    // The extension services are one global structure of plain pointers. Prerelease clears the
    // targets before the pipeline goes, and Release resets the other fields.
    GetExtServices().targets = extTargets.get();
    // Hands over the initialisation as a callback instead of running it here. It captures the
    // module, so Release replaces it with an empty one before the renderer is destroyed.
    ExtTechniqueRegistry::SetDecalManagerInit([this] { DecalMgr::Instance().Init(*renderer); });
    decals = std::make_unique<RendererDecals>(*renderer, DecalMgr::Instance());
    renderer->SetDecalServices(decals.get());
    directionShadows = std::make_unique<ShadowVariantCache>(*renderer);
    pointShadows = std::make_unique<ShadowVariantCache>(*renderer);
    shadowBlurs = std::make_unique<ShadowBlurStages>(*pipeline, *pipelineServices, *renderer);
    ShadowMapMgr& shadows = ShadowMapMgr::Instance();
    // The cache for direction lights comes before the one for point lights. Both have the same
    // type, so swapping them would still compile.
    shadows.SetServices({targets.get(), &TextureMgr::Instance(), directionShadows.get(), pointShadows.get(),
                         shadowBlurs.get(), &materials});
    // The capture refers to the singleton itself, not to the local name, so it stays valid after
    // this method returns. The texture is looked up at each call and follows changes in which
    // shadow maps are enabled.
    pipelineServices->SetShadowMapSource([&shadows] { return shadows.GetFirstEnabledDepthTexture(); });
    managers.Set(RenderManagerRole::ShadowMapManager, &shadows);
    SetShadowMapMgr(&shadows);
}

// Init has already done the start-up work.
bool RenderModule::Start(IInterfaceMgr*) { return true; }

// Frees the parts that hold device resources while the renderer and the device can still serve
// them. Users go before what they use, and plain pointers are cleared before their objects are
// destroyed. The renderer object and the target manager stay until Release. Without a renderer
// there is nothing to do.
void RenderModule::Prerelease() {
    if (renderer != nullptr) {
        // A cache build stops before its next effect rather than compile while the device goes.
        effectCaches->CancelEffectCacheBuild();
        // The text drawer's items, pages and atlases go while the device is still there.
        if (text != nullptr) {
            text->Shutdown();
        }
        // The shadow maps' textures, blurs, default texture and variants, while the pipeline the blurs draw
        // through is still there.
        ShadowMapMgr::Instance().Shutdown();
        // Leaves the manager with targets and textures alone, so that it keeps no pointer to the
        // variant caches and blurs destroyed next.
        ShadowMapMgr::Instance().SetServices({targets.get(), &TextureMgr::Instance()});
        directionShadows.reset();
        pointShadows.reset();
        shadowBlurs.reset();
        // So do the pipeline's targets, stage materials and quad buffers.
        renderer->SetPostProcessPipeline(nullptr);
        targets->SetTargetPipelines(nullptr);
        // The extension targets hold a reference to the pipeline, so the global pointer is cleared
        // and the object destroyed before the pipeline shuts down.
        GetExtServices().targets = nullptr;
        extTargets.reset();
        if (pipeline != nullptr) {
            pipeline->Shutdown();
        }
        pipeline.reset();
        // The pipeline was built over these services, so they go after it.
        pipelineServices.reset();
        // The sky's meshes and materials too, and the fog's passes and targets.
        renderer->SetWeatherStep(nullptr);
        renderer->GetManagers().Set(RenderManagerRole::SkyBoxStep, nullptr);
        sky.reset();
        renderer->SetFogOfWar(nullptr);
        fogOfWar.reset();
        renderer->SetSceneFramePasses(nullptr);
        framePasses.reset();
        // Needs the target manager, which exists until Release.
        FogOfWarMgr::Instance().ReleaseTargets(*targets);
        renderer->SetVideoPrimitive(nullptr);
        video.reset();
        // The decals' technique and falloff texture.
        DecalMgr::Instance().Uninit();
        // Meshes nobody destroyed go before the vertex buffers they were made over.
        PrimitivesRegistry::Instance().DestroyAll();
        // Comes after the parts above are detached, so the shut-down no longer meets pointers to
        // destroyed objects.
        renderer->Shutdown();
        // The water's mirrors and targets went with the extensions' shut-down.
        PlanarMirrorRegistry::Instance().SetServices(nullptr);
        // A mirror holds a reference to these services and calls them from its destructor to
        // release its target, so they have to outlive the mirrors.
        mirrorServices.reset();
    }
}

// Drops the links to the engine, then destroys what Prerelease left. Some steps repeat that
// method; clearing a null pointer or resetting an empty owner again has no effect.
void RenderModule::Release() {
    InstallLoaderContextRunner(nullptr);
    // The game's queue may go before the last materials and sprites do.
    TextureMgr& textures = TextureMgr::Instance();
    // Passing the current file system and loader back in changes nothing but the event sink.
    textures.SetEngineServices(textures.GetFiles(), textures.GetLoader(), nullptr);
    MaterialMgr::Instance().SetEventSink(nullptr);
    MaterialGroupDataMgr::Instance().SetEventSink(nullptr);
    if (renderer != nullptr) {
        renderer->SetQualityListener(nullptr);
        renderer->SetWeatherStep(nullptr);
        renderer->GetManagers().Set(RenderManagerRole::SkyBoxStep, nullptr);
        renderer->SetFogOfWar(nullptr);
        renderer->SetVideoPrimitive(nullptr);
        renderer->SetSceneFramePasses(nullptr);
        renderer->SetExtTechniques(nullptr);
        renderer->SetRenderEffects(nullptr);
    }
    // The factory refers to the renderer, so it goes first.
    waterEffects.reset();
    // Assigning a default structure drops the global pointers to the renderer and the device owner
    // in one step.
    GetExtServices() = ExtServices{};
    ExtTechniqueRegistry::SetDecalManagerInit({});
    SetShadowMapMgr(nullptr);
    ShadowMapMgr::Instance().SetServices({});
    sky.reset();
    fogOfWar.reset();
    video.reset();
    framePasses.reset();
    // The renderer was given plain pointers to the memory figures, decals, techniques, effect
    // caches and text services, and these have not been cleared. It is therefore destroyed before
    // them, so that its destructor finds them alive.
    renderer.reset();
    memory.reset();
    decals.reset();
    techniques.reset();
    effectCaches.reset();
    text.reset();
    // The targets outlast the renderer built over them, and the texture factory outlasts the
    // targets that point to it.
    targets.reset();
    targetTextures.reset();
    SetRenderConfigDocument(nullptr);
}

// A missing file is accepted silently and leaves the renderer's quality tables as they are. A file
// that is there but does not parse is logged and changes nothing either.
void LoadQualityDocument(game::IResFileSystem& files, Renderer& renderer) {
    utils::XmlDocHandle document;
    bool parsed = false;
    if (!ReadResource(files, kQualityDocument,
                      [&](const void* data, size_t length) { parsed = document.LoadBuffer(data, length); })) {
        return;
    }
    // The read succeeds for malformed content too, so the parse result is tested separately.
    if (!parsed || document.Get() == nullptr) {
        common::LogError("Failed to read %s!", kQualityDocument);
        return;
    }
    renderer.GetQualityTables().Load(*document.Get());
}

void LoadMacroConstDocument(game::IResFileSystem& files) {
    MacroConstTable& table = MacroConstTable::Instance();
    // A filled table is kept, so calling Init again does not read the file a second time.
    if (!table.IsEmpty()) {
        return;
    }
    if (!ReadResource(files, MacroConstTable::kFileName,
                      [&table](const void* data, size_t length) { table.LoadFromBuffer(data, length); })) {
        common::LogError("[shader] ------- missing common\\shader\\macro_const.xml ----------");
    }
}

// The file's name comes from the MacroDefIni attribute of the configuration's render node. Without
// a configuration, or with an empty name, nothing is loaded and nothing is logged.
void LoadMacroValueDocument(game::IResFileSystem& files, const utils::XmlDocHandle* config) {
    std::string name;
    if (config == nullptr || config->Get() == nullptr) {
        return;
    }
    config->Get()->GetAttrString("render", "MacroDefIni", &name, "");
    if (!name.empty()) {
        LoadMacroValueResource(files, name.c_str());
    }
}

// Without a configuration the manager keeps its present settings. With one, all three are set,
// using empty paths and false as the fallbacks passed to the reads.
void ConfigureEffectMgr(const utils::XmlDocHandle* config, EffectMgr& effects) {
    if (config == nullptr || config->Get() == nullptr) {
        return;
    }
    std::string text;
    config->Get()->GetAttrString("render", "EffectPreloadList", &text, "");
    effects.SetCacheListPath(text);
    config->Get()->GetAttrString("render", "EffectCachePath", &text, "");
    effects.SetCacheFolder(text);
    bool keep = false;
    config->Get()->GetAttrBool("render", "UseShaderCache", &keep, false);
    effects.SetKeepEffects(keep);
}

// The flag stays false both for a missing file and for one that does not parse, so one message
// covers the two. They differ in their effect on the table: a missing file leaves the former
// entries, while a file that was read has already cleared them before parsing fails.
bool LoadMacroValueResource(game::IResFileSystem& files, const char* name) {
    bool loaded = false;
    ReadResource(files, name, [&loaded](const void* data, size_t length) {
        loaded = MacroTable::Instance().LoadFromBuffer(data, length);
    });
    if (!loaded) {
        common::LogError("[shader] Failed to read macro definitions %s!", name);
    }
    return loaded;
}

IModule* GetRenderModule() {
    // Made at the first call and kept until the process ends; the caller gets a pointer it must
    // not delete.
    static RenderModule module;
    return &module;
}

}  // namespace zubo::render
