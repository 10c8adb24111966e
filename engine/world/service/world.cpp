/*
 * Drives the world's units through their life: Init starts them in a fixed order, Update and
 * LateUpdate step and render each frame, and Prerelease takes them down. The units come as a table
 * of pointers in which a slot may be null, so calls go through small helpers or explicit null
 * checks. Init fetches the renderer and device first, because starting the units and applying the
 * options use both. The current scene is not stored here but asked of the scene registry each time
 * it is needed.
 */
#include "engine/world/service/world.h"

#include <utility>

#include "engine/device/device_caps.h"
#include "engine/device/i_d3d_device.h"
#include "engine/device/zubo_device.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_texture.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/utils/i_timer.h"
#include "engine/utils/i_utils.h"
#include "engine/world/anim/anim_key_loader.h"
#include "engine/world/anim/animation_cache.h"
#include "engine/world/anim/skel_anims_registration.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_skeletal_data.h"
#include "engine/world/model/skel_anims_data_mgr.h"
#include "engine/world/interface/i_world_scene.h"
#include "engine/world/space/camera.h"
#include "engine/world/lighting/light.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/sfx/sfx_vertex_pools.h"
#include "engine/world/sfx/track_data_mgr.h"
#include "engine/world/sfx/track_factory.h"
#include "engine/world/effects/environment_effect_mgr.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/effects/weather_particle_effect.h"
#include "engine/world/scene/effect_placement.h"
#include "engine/world/scene/scene.h"
#include "engine/world/effects/gpu_particle_quads.h"
#include "engine/world/effects/gpu_polytube_meshes.h"
#include "engine/world/space/i_model_object_maker.h"
#include "engine/world/lighting/mirror_factory.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/service/particle_render_service.h"
#include "engine/world/lighting/render_view_mgr.h"
#include "engine/world/scene/scene_registry.h"
#include "engine/world/effects/decal_factory.h"
#include "engine/world/scene/scn_file_data.h"
#include "engine/world/objects/sim_ui_factory.h"
#include "engine/world/objects/sky_box.h"
#include "engine/world/objects/sim_ui_unit.h"
#include "engine/world/objects/space_lines_unit.h"
#include "engine/world/objects/speaker_factory.h"
#include "engine/world/objects/text_object.h"
#include "engine/world/effects/pixel_decal_merger.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/effects/sfx_cache.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/world_services.h"
#include "engine/world/service/world_sfx_settings.h"

namespace zubo::world {
namespace {

// Resource type codes of the asynchronous loader.
constexpr uint32_t kSceneFileResource = 32;
constexpr uint32_t kMeshResource = 33;
constexpr uint32_t kSkelAnimResource = 34;
constexpr uint32_t kEffectDataResource = 35;
// A name of the kind of model files, whose extension the loader keys kinds by.
constexpr const char* kModelFileKind = "model.gim";

constexpr uint32_t kWhite = 0xFFFFFFFF;
// The renderer's built-in material of the scene background: screen positions, two textures blended.
constexpr int32_t kBackgroundMaterialKind = 1;
constexpr int32_t kBackgroundMaterialVariant = 10;

// This and the five helpers below accept a null unit and do nothing for it, so a program can leave
// slots of the unit table empty without the callers testing each one.
void Start(IWorldUnit* unit) {
    if (unit != nullptr)
        unit->Start();
}

void Step(IWorldUnit* unit) {
    if (unit != nullptr)
        unit->Step();
}

void EndFrame(IWorldUnit* unit) {
    if (unit != nullptr)
        unit->EndFrame();
}

void Clear(IWorldUnit* unit) {
    if (unit != nullptr)
        unit->Clear();
}

void ReleaseCaches(IWorldUnit* unit) {
    if (unit != nullptr)
        unit->ReleaseCaches();
}

void Shutdown(IWorldUnit* unit) {
    if (unit != nullptr)
        unit->Shutdown();
}

}  // namespace

bool PlaceEnvEffectRecord(SfxBase*& effect, const std::string& name, const EffectPlacement& record) {
    // The cast fails both when there is no current scene and when the current one is not a Scene.
    // Either way the function returns before it makes an effect, so the caller's pointer stays as
    // it was.
    auto* scene = dynamic_cast<Scene*>(World::Instance().GetCurrentWorldScene());
    if (scene == nullptr)
        return false;
    // The effect is passed by reference: one made here stays in the caller's pointer, and the next
    // call with that pointer places the same object again instead of making another.
    if (effect == nullptr)
        effect = SfxFactory::Instance().CreateSfx(name.c_str(), true, SfxBase::kFlagLoopFromData);
    return PlaceEffect(effect, name.c_str(), record, *scene);
}

// Filling the table calls Instance() on every default unit while the World static is still being
// built. A unit whose constructor called World::Instance() would re-enter that initialisation,
// which C++ leaves undefined.
World::World() : units(DefaultUnits()) { SetSfxSettings(&WorldSfxSettings::Instance()); }

// Slots not assigned here, such as renderViews, updateRegistry or effectService, keep whatever
// WorldUnits itself gives them.
WorldUnits World::DefaultUnits() {
    WorldUnits defaults;
    defaults.sceneFileLoader = &ScnFileDataMgr::Instance();
    defaults.meshLoader = &MeshDataMgr::Instance();
    defaults.skelAnimLoader = &SkelAnimsDataMgr::Instance();
    defaults.backgroundAnimLoader = &AnimKeyLoader::Instance();
    defaults.scenes = &SceneRegistry::Instance();
    defaults.modelFactory = &ModelFactory::Instance();
    defaults.cameraFactory = &CameraFactory::Instance();
    defaults.lightFactory = &LightFactory::Instance();
    defaults.trackFactory = &TrackFactory::Instance();
    defaults.trackDataMgr = &TrackDataMgr::Instance();
    defaults.effectFactory = &SfxFactory::Instance();
    defaults.effectDataMgr = &SfxDataMgr::Instance();
    // The same object as effectDataMgr under a second interface: that slot is used for the atlas
    // and the clearing, this one is registered with the asynchronous loader.
    defaults.effectDataLoader = &SfxDataMgr::Instance();
    defaults.effectCache = &SfxCache::Instance();
    defaults.particleRenderService = &ParticleRenderService::Instance();
    defaults.gpuParticleBuffers = &GpuParticleQuads::Instance();
    defaults.gpuPolyTubeMeshes = &GpuPolyTubeMeshes::Instance();
    defaults.environmentEffects = &EnvironmentEffectMgr::Instance();
    defaults.lineUnit = &SpaceLinesUnit::Instance();
    defaults.decalFactory = &DecalObjFactory::Instance();
    defaults.speakerFactory = &SpeakerFactory::Instance();
    defaults.mirrorFactory = &MirrorFactory::Instance();
    defaults.simUiUnit = &SimUiUnit::Instance();
    defaults.simUiFactory = &SimUiObjectFactory::Instance();
    defaults.textObjectFactory = &TextObjectFactory::Instance();
    defaults.skyBoxFactory = &SkyBoxFactory::Instance();
    return defaults;
}

World& World::Instance() {
    static World world;
    return world;
}

// Replaces the whole table but nothing derived from it. The factory map and the loader
// registrations are built in Init, so after a later change they would still point to the former
// units.
void World::SetUnits(const WorldUnits& newUnits) { units = newUnits; }

ITextureSamplerSettings* World::GetTextureSamplerSettings() { return &WorldController::Instance(); }

bool World::Init(int32_t logicFrameRate) {
    WorldSwitches& switches = GetWorldSwitches();
    CopyWorldInitOptions(switches);
    // A second Init keeps the existing timer; Prerelease resets the pointer, so an Init after it
    // makes a new one.
    if (utils::IUtils* utils = GetWorldServices().utils; utils != nullptr && timer == nullptr)
        timer = utils->CreateTimer();
    renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    device = GetEngineInterface<device::ID3DDevice>(EngineInterface::kD3DDevice);

    // Without a model unit there is nothing that could fail to start.
    if (units.modelFactory != nullptr && !units.modelFactory->Start())
        return false;
    StartUnits();
    // A rate of 30 gives about 33.3 ms. Zero and negative rates count as 1, giving 1000 ms and no
    // division by zero.
    SetFrameTime(1000.0f / static_cast<float>(logicFrameRate > 0 ? logicFrameRate : 1));
    RegisterResourceFactories();
    // This has to come before the atlas is loaded, since it sets atlasPath. Without a
    // configuration the path, the terrain flags and the instancing switches keep their earlier
    // values.
    if (GetWorldServices().config != nullptr)
        ApplyConfiguredOptions();

    if (units.effectDataMgr != nullptr) {
        units.effectDataMgr->SetAtlasReplacement(switches.useMergedSfxTexture);
        units.effectDataMgr->LoadAtlas(atlasPath.c_str());
    }
    // The effect units start only now, after the atlas call, and not with the others in
    // StartUnits.
    Start(units.effectFactory);
    Start(units.effectService);
    if (renderer != nullptr && defaultLineTexture == nullptr)
        defaultLineTexture = renderer->CreateColorTexture(1, 1, kWhite, 0, false);
    Start(units.renderViews);
    if (defaultView == nullptr)
        defaultView = RenderViewMgr::Instance().CreateRenderView(nullptr);
    return true;
}

// Expects the model factory to be running already and the renderer to be fetched; a null renderer
// only leaves the background material unset.
void World::StartUnits() {
    Start(units.backgroundAnimLoader);
    Start(units.trackDataMgr);
    objectMaker.SetSpeakerFactory(units.speakerFactory);
    SetModelObjectMaker(&objectMaker);
    SetEnvEffectPlacer(&PlaceEnvEffectRecord);
    // A repeated Init builds the map afresh, so no factory of an earlier unit table lingers in it.
    objectFactories.clear();
    // The casts bring the entries to one pointer type, which a braced list in a range-for needs.
    for (IObjectFactory* factory :
         {static_cast<IObjectFactory*>(units.modelFactory), static_cast<IObjectFactory*>(units.effectFactory),
          units.cameraFactory, static_cast<IObjectFactory*>(units.lightFactory)}) {
        // Each factory names its own key. If two reported the same type, the later one in the list
        // would replace the earlier, and Prerelease, which clears through this map, would then
        // miss the replaced one.
        if (factory != nullptr)
            objectFactories[factory->GetType()] = factory;
    }
    Start(units.particleRenderService);
    if (renderer != nullptr && backgroundMaterial == nullptr)
        backgroundMaterial = renderer->GetBuiltinMaterial(kBackgroundMaterialKind, kBackgroundMaterialVariant);
    Start(units.lineUnit);
    Start(units.simUiUnit);
    Start(units.gpuParticleBuffers);
    Start(units.gpuPolyTubeMeshes);
}

void World::RegisterResourceFactories() {
    auto* loader = GetWorldServices().asyncLoader;
    if (loader == nullptr)
        return;
    RegisterSkelAnimsData();
    RegisterSkeletalMeshData();
    const std::pair<uint32_t, game::IResLoader*> factories[] = {{kSceneFileResource, units.sceneFileLoader},
                                                                {kMeshResource, units.meshLoader},
                                                                {kSkelAnimResource, units.skelAnimLoader},
                                                                {kEffectDataResource, units.effectDataLoader}};
    // A null unit leaves its type code unregistered here. The mesh loader ends up under two codes:
    // its fixed one and the one the loader derives from the model file name below.
    for (const auto& [type, factory] : factories) {
        if (factory != nullptr)
            loader->RegisterResLoader(type, factory);
    }
    // Socket entries load their templates by the file's kind: a model file's is its mesh data.
    if (units.meshLoader != nullptr)
        loader->RegisterResLoader(loader->GetResType(kModelFileKind), units.meshLoader);
}

void World::ApplyConfiguredOptions() {
    const WorldOptions& options = GetWorldOptions();
    WorldSwitches& switches = GetWorldSwitches();
    if (units.decalFactory != nullptr)
        units.decalFactory->SetPixelDecal(options.pixelDecal.value);
    // Keeps at most 259 characters, one less than the capacity: a path of 300 characters loses its
    // last 41, a shorter one is kept whole.
    atlasPath = options.mergedSfxTextureConfig.value.substr(0, kPathCapacity - 1);
    device::ZuboDevice* zuboDevice = device != nullptr ? device->GetDevice() : nullptr;
    // The device can only turn the switch off. If no device is available to ask, the configured
    // value stands.
    if (zuboDevice != nullptr && !zuboDevice->GetCaps().Flag(device::kCapInstancing))
        switches.hardwareInstancing = false;
    // Must follow the capability test, because hardware instancing wins over shader instancing.
    // With both configured, a capable device ends with hardware only; one without the capability
    // has just lost hardware and so keeps shader instancing.
    if (switches.hardwareInstancing)
        switches.shaderInstancing = false;
    mergeTerrain = options.mergeTerrain.value;
    useTerrainBakeTexture = options.useTerrainBakeTexture.value;
}

void World::StepAutoMovingNodes(IWorldScene& scene, float deltaMs) {
    // The length is read again before every node: a step may take nodes off the list.
    for (size_t i = 0; i < scene.GetAutoMovingNodeCount(); ++i)
        scene.StepAutoMovingNode(i, deltaMs);
}

void World::Update(float deltaMs) {
    Step(units.backgroundAnimLoader);
    // Counting starts over before the scene and effect steps, so the total does not grow from
    // frame to frame.
    updatedParticles = 0;
    Step(units.meshVertexDataMgr);
    Step(units.effectCache);
    if (IWorldScene* scene = GetCurrentWorldScene()) {
        StepAutoMovingNodes(*scene, deltaMs);
        scene->Update();
    }
    // A script callback in the update may have destroyed the scene.
    if (IWorldScene* scene = GetCurrentWorldScene())
        scene->UpdateVegetationHitters();
    // The renderer's world step: the vertex pools free, compact and make their device buffers, so the
    // blocks the models placed last frame draw in this one. Without a device they could make none.
    if (renderer != nullptr && device::ZuboDevice::GetInstance() != nullptr)
        render::VertexBufferMgr::Instance().Update();
    // Runs after the scene's update, and whether or not there is a current scene.
    Step(units.updateRegistry);
    Step(units.effectFactory);
}

void World::LateUpdate(float deltaMs) {
    // The sun's direction as its node left it in the update.
    Light::PublishSunLight();
    if (IWorldScene* scene = GetCurrentWorldScene()) {
        StepAutoMovingNodes(*scene, deltaMs);
        scene->Render(0, 0, 0, 1.0f);
    }
    EndFrame(units.modelFactory);
    // Starts over just before the effect factory ends its frame; the count then stands until the
    // next late update.
    drawnParticles = 0;
    EndFrame(units.effectFactory);
}

void World::Prerelease() {
    // What the models shared of their cached poses, once at the end.
    AnimationCache::Instance().LogStats();
    // Takes back only the world's own maker; one that other code has installed since then stays in
    // place.
    if (GetModelObjectMaker() == &objectMaker)
        SetModelObjectMaker(nullptr);
    SetEnvEffectPlacer(nullptr);
    // The teardown goes from users to data: cached effects and scenes, then the object factories,
    // then the data managers. Clearing the data first could leave live objects referring to it.
    Clear(units.effectCache);
    Clear(units.scenes);
    for (auto& [kind, factory] : objectFactories)
        factory->Clear();
    // Their units may go with the module: a world that was shut down holds none.
    objectFactories.clear();
    Clear(units.decalFactory);
    Clear(units.trackFactory);
    Clear(units.effectDataMgr);
    Clear(units.meshDataMgr);
    Clear(units.skelAnimsDataMgr);
    ReleaseCaches(units.effectDataMgr);
    ReleaseCaches(units.meshDataMgr);
    Clear(units.trackDataMgr);
    Shutdown(units.trackDataMgr);
    // The renderer pointer is dropped further down, so a second Prerelease skips this shutdown.
    if (renderer != nullptr)
        Shutdown(units.particleRenderService);
    SfxVertexPools::Instance().Release();
    PixelDecalMerger::Instance().Release();
    Shutdown(units.effectFactory);
    // Each member is set to null before its material is released. A later Init or CreateBoxLines
    // tests for null and so asks the renderer again.
    for (render::IMaterial** material : {&backgroundMaterial, &boxLineMaterial}) {
        if (*material != nullptr)
            std::exchange(*material, nullptr)->Release();
    }
    for (IWorldUnit* unit : {units.lineUnit, units.gpuParticleBuffers, units.gpuPolyTubeMeshes, units.simUiUnit,
                             units.vegetationHitters, units.textObjectFactory, units.simUiFactory})
        Shutdown(unit);
    if (defaultLineTexture != nullptr) {
        defaultLineTexture->Release();
        defaultLineTexture = nullptr;
    }
    // The renderer was only looked up, so it is forgotten without a release. The timer was created
    // for the world and is released.
    renderer = nullptr;
    if (timer != nullptr) {
        timer->Release();
        timer = nullptr;
    }
    // The first unit StartUnits started is the last to be shut down.
    Shutdown(units.backgroundAnimLoader);
}

// Null without a registry or a current scene. Callers should ask again after anything that may run
// scripts, as Update does, rather than keep the pointer.
IWorldScene* World::GetCurrentWorldScene() {
    return units.scenes != nullptr ? units.scenes->GetCurrentScene() : nullptr;
}

// Reaches the scene that is current now and the renderer, each on its own; the value is not stored
// for scenes made current later.
void World::SetRenderQuality(int32_t quality) {
    if (IWorldScene* scene = GetCurrentWorldScene())
        scene->SetRenderQuality(quality);
    if (renderer != nullptr)
        renderer->SetRenderQuality(quality);
}

IObjectFactory* World::GetObjectFactory(uint32_t kind) const {
    // Uses find because operator[] would insert a null entry for an unknown kind, and Prerelease
    // calls Clear on every entry unchecked. Before Init and after Prerelease the result is null
    // for every kind.
    auto found = objectFactories.find(kind);
    return found != objectFactories.end() ? found->second : nullptr;
}

}  // namespace zubo::world
