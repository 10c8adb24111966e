#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/world/anim/i_world_ray_query.h"
#include "engine/world/interface/i_world.h"
#include "engine/world/service/world_object_maker.h"
#include "engine/world/space/world_units.h"

namespace zubo {
class IInterfaceMgr;
}

namespace zubo::math3d {
struct BoundingBox;
}

namespace zubo::render {
class IMaterial;
class IPrimitives;
class IRenderer;
class ITexture;
}  // namespace zubo::render

namespace zubo::device {
class ID3DDevice;
}

namespace zubo::game {
class IResFileSystem;
}

namespace zubo::utils {
class IXmlDoc;
class ITimer;
class XmlDocHandle;
}  // namespace zubo::utils

namespace zubo::world {

class IWorldScene;
class RenderView;
class SfxBase;
struct EffectPlacement;

// The world's placer of weather particle effects' effect objects (installed as the world starts): the
// effect made by the effect factory of the record's effect name when there is none, placed in the current
// scene; false without a current scene.
bool PlaceEnvEffectRecord(SfxBase*& effect, const std::string& effectName, const EffectPlacement& record);

// The world service ("IWorld_1.51"): it owns no scene itself but drives the units that do, runs the
// per-frame update and the render of the current scene, and keeps the world-wide switches and the
// invalid-resource replacements; its ray query is the current scene's collision world's. One instance
// per process, made on first use. Main thread.
class World final : public IWorld, public IWorldRayQuery {
public:
    static constexpr size_t kPathCapacity = 260;

    static World& Instance();

    // The units to drive; set before Init.
    void SetUnits(const WorldUnits& units);
    const WorldUnits& GetUnits() const { return units; }
    // The render view manager's default view, made by the first Init.
    RenderView* GetDefaultView() const { return defaultView; }
    // The running program's units: its own mesh and skeletal-animation managers serve the loader.
    static WorldUnits DefaultUnits();

    bool Init(int32_t logicFrameRate) override;
    IScene* CreateScene(float x, float y, float z, int32_t option) override;
    bool SetCurrentScene(IScene* scene) override;
    IScene* GetCurrentScene() override;
    // False without a current scene or without its collision world (world_ray_query.cpp).
    bool RayQuery(const Vector3& from, const Vector3& to, uint32_t colour, uint16_t mask, uint16_t group,
                  int32_t filter, Vector3& hit) override;
    int32_t GetSceneCount() override;
    void SetFrameTime(float) override {}
    // No world step belongs to the unfixed logic frame.
    void FrameUpdate(float) override {}
    void Update(float deltaMs) override;
    int32_t GetTotalParticleNum() override { return updatedParticles; }
    int32_t GetDrawnParticleNum() override { return drawnParticles; }
    void LateUpdate(float deltaMs) override;
    void GetMemoryInfo(std::vector<utils::MemoryUsageEntry>& entries) override;
    void DumpDebugInfo(utils::IXmlDoc* document, uint32_t flags) override;
    IWorldController* GetWorldController() override;
    TrackData* LoadTrack(uint32_t id) override;
    TrackData* LoadTrack(const char* name) override;
    Light* LoadLightConfig(const char* path) override;
    Light* CreateLight(int32_t kind) override;
    IModel* CreateModel(const char* path, uint32_t flags) override;
    ISfxBase* CreateSfx(const char* path, uint32_t flags) override;
    IMirror* CreateMirror() override;
    bool ResetEffectState() override;
    void SetVegetationSwitch(bool on) override;
    bool GetVegetationSwitch() override;
    ISpeaker* CreateSpeaker(const char* path, bool isCue, int32_t soundMode, bool autoPlay) override;
    IDecalObject* CreateDecal(render::ITexture* texture) override;
    ISpaceObject* CreateAreaReverb(const char* preset) override;
    SpaceNode* LoadNodeFromFile(const char* path) override;
    bool GetShadowMapEnable() override;
    void SetSceneListener(ISceneListener* listener) override { sceneListener = listener; }
    void ReplaceResource(uint32_t kind, const char* path) override;
    void SetGimTypeConfigFile(const char* path) override;
    void SetShowSceneDetail(bool on) override;
    bool GetShowSceneDetail() override;
    void SetSelObjsSkipLod0(bool on) override;
    bool GetSelObjsSkipLod0() override;
    bool GetMergeTerrain() override { return mergeTerrain; }
    bool GetUseTerrainBakeTexture() override { return useTerrainBakeTexture; }
    uint32_t GetChunkRevisionLimit() override { return chunkRevisionLimit; }
    int32_t GetTerrainLodVisibleValue() override { return terrainLodVisibleValue; }
    void SetTerrainLodVisibleValue(int32_t value) override { terrainLodVisibleValue = value; }
    // The effects' switch the render views read.
    void SetEffectRenderEnable(bool on) override;
    bool GetEffectRenderEnable() override;
    void SetIgnoreStaticLight(bool on) override;
    uint8_t GetRenderCondition() override { return renderCondition; }
    void SetRenderCondition(uint8_t value) override { renderCondition = value; }
    void ClearAnimCache() override;
    void SetScriptShadowQuality(bool on) override;
    // The world controller's sampler calls.
    ITextureSamplerSettings* GetTextureSamplerSettings() override;

    // The quality for the current scene and the renderer.
    void SetRenderQuality(int32_t quality);
    // The effects' shared techniques are taken again from their effect files; false, with nothing done,
    // while the effect cache keeps effects, which hold the old ones.
    bool ReloadSfxTechnique();

    // The module's shut-down of the world's services.
    void Prerelease();
    // Writes the memory statistics of the data managers, the model and effect units, the scenes and
    // the animation cache under a new child "World".
    void DumpMemoryStatistics(utils::IXmlDoc& document);
    // Statistics of one resource file, chosen by its extension (".gis", ".scn", ".nav").
    void OpenResourceByType(const char* path, utils::IXmlDoc& document);

    ISceneListener* GetSceneListener() const { return sceneListener; }
    // The file a model or effect that cannot load is made from instead; empty for other kinds. A copy:
    // loader threads ask while the main thread may replace it.
    std::string GetReplacement(uint32_t kind) const;
    const std::string& GetAtlasPath() const { return atlasPath; }
    IWorldScene* GetCurrentWorldScene();
    IObjectFactory* GetObjectFactory(uint32_t kind) const;
    // The particle code counts what it updated and drew this frame.
    void AddUpdatedParticles(int32_t count) { updatedParticles += count; }
    void AddDrawnParticles(int32_t count) { drawnParticles += count; }

    // The one per-frame walk of a scene's self-moving nodes; the scene's own update leaves them to it.
    static void StepAutoMovingNodes(IWorldScene& scene, float deltaMs);

    // The 1 x 1 white texture line objects bind; null without a renderer.
    render::ITexture* GetDefaultLineTexture() const { return defaultLineTexture; }
    // The material the scenes' background primitives draw with; null without a renderer.
    render::IMaterial* GetBackgroundMaterial() const { return backgroundMaterial; }
    // A line mesh of the renderer for the twelve edges of a box, drawn with the shared line material;
    // null without a renderer or its meshes. The caller destroys it through the renderer.
    render::IPrimitives* CreateBoxLines();
    // Writes the box's twelve edges, opaque green, into a mesh of CreateBoxLines and uploads them; any
    // other mesh is left alone.
    static void DrawBoxLines(const math3d::BoundingBox& box, render::IPrimitives& lines);

private:
    World();

    void StartUnits();
    void RegisterResourceFactories();
    void ApplyConfiguredOptions();
    // Reads a document through the resource file system; false (logged) when it cannot.
    bool ReadDocument(const char* path, utils::XmlDocHandle& document);

    WorldUnits units;
    // The objects of model sockets, from Init to Prerelease.
    WorldObjectMaker objectMaker;
    std::map<uint32_t, IObjectFactory*> objectFactories;
    ISceneListener* sceneListener = nullptr;
    render::IRenderer* renderer = nullptr;
    device::ID3DDevice* device = nullptr;
    utils::ITimer* timer = nullptr;
    render::ITexture* defaultLineTexture = nullptr;
    // Kept by the manager.
    RenderView* defaultView = nullptr;
    // The renderer's built-in materials of the scene background (1, 10) and of the box lines (0, 0).
    render::IMaterial* backgroundMaterial = nullptr;
    render::IMaterial* boxLineMaterial = nullptr;
    // Guards the two replacements.
    mutable std::mutex replacementLock;
    std::string modelReplacement = "invalidres/model.gim";
    std::string effectReplacement = "invalidres/invalid_sfx.sfx";
    std::string atlasPath;
    int32_t updatedParticles = 0;
    int32_t drawnParticles = 0;
    int32_t terrainLodVisibleValue = -1;
    uint8_t renderCondition = 20;
    bool mergeTerrain = false;
    bool useTerrainBakeTexture = false;
    uint32_t chunkRevisionLimit = kNoRevisionLimit;
};

}  // namespace zubo::world
