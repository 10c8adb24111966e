#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/frustum.h"
#include "engine/math3d/vector2.h"
#include "engine/render/draw_inputs.h"
#include "engine/render/i_camera_base.h"
#include "engine/render/light_probe_grid.h"
#include "engine/render/interface/i_render_operation.h"
#include "engine/world/space/color_blend.h"
#include "engine/world/space/convex_areas.h"
#include "engine/world/space/culling_sphere_set.h"
#include "engine/world/space/depth_slots.h"
#include "engine/world/scene/drawn_object_table.h"
#include "engine/world/space/get_obj_aabb_query.h"
#include "engine/world/scene/i_detour.h"
#include "engine/world/scene/i_scene_base.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/i_object_scene.h"
#include "engine/world/space/i_triggers_callback.h"
#include "engine/world/space/i_scene_content_host.h"
#include "engine/world/lighting/dynamic_gi_map.h"
#include "engine/world/lighting/i_view_scene.h"
#include "engine/world/space/lod_group.h"
#include "engine/world/space/occlude_id_map.h"
#include "engine/world/space/point_cloud.h"
#include "engine/world/space/scene_chunks.h"
#include "engine/world/scene/scene_description_resources.h"
#include "engine/world/space/scene_environment.h"
#include "engine/world/scene/billboard_basis.h"
#include "engine/world/scene/scene_ambient_lighting.h"
#include "engine/world/scene/scene_camera_sort.h"
#include "engine/world/space/scene_macro.h"
#include "engine/world/scene/scene_main_view.h"
#include "engine/world/scene/time_of_day_mgr.h"
#include "engine/world/space/visibility_data.h"
#include "engine/world/interface/i_world_scene.h"

namespace zubo::math3d {
struct Transform;
}

namespace zubo::collision {
class ISceneCol;
}

namespace zubo::common {
class AsyncData;
}

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::render {
class ICameraBase;
class IFont;
class IMaterial;
class IPrimitives;
class IRenderer;
class ISceneContext;
class ITexture;
class ITextureGroup;
class ILightBase;
struct ShadowLightValues;
}  // namespace zubo::render

namespace zubo::world {

class CgiVisibilityMapView;
class ChunkVisibilityMapView;
class FogCulling;
class Gizmo;
class ICulling;
class IrradianceVolumes;
class ICamera;
class ILight;
class ISceneDrawable;
class Model;
class ILoadingUnit;
class IDynamicGiStore;
class IOpenWorldLod;
class SceneOpenWorld;
class ISceneTerrain;
class ILight;
class SceneTrigger;
class ISpeakerMgr;
class SceneMusic;
class Light;
class LightMgr;
class ILodGroups;
class IModelBase;
class IRenderDependency;
class IObjectMgr;
class IObjectQuery;
class IStreamingUnit;
class ITrack;
class ObjectGroup;
class ModelInstanceRenderer;
class RenderView;
class ScnFileData;
class SceneLoadMgr;
class DecalObjMgr;
class ISpeaker;
class SpeakerMgr;
class IDecalObject;
class SimUiObject;
class SimUiObjectMgr;
class PrimObject;
class PrimObjectMgr;
class SpaceLines;
class SpaceLinesMgr;
class TextObject;
class TextObjectMgr;
class VegetationMgr;
class RoadMgr;
class SceneModelServices;
class SceneSfxServices;
class IPhysicsConstraints;
class ISpaceObject;

// One 3D scene: the root of a tree of space nodes ("SceneRoot" with "DefaultScene", where objects hang,
// and "Preload"), one object manager per kind, 128 object groups and the per-depth lists its frame
// update walks. The scene owns its nodes, managers and groups; objects belong to their kind's manager
// while their node is in the scene. Main thread.
class Scene final : public IWorldScene,
                    public INodeScene,
                    public IViewScene,
                    public ISceneContentHost,
                    public IVisibilityScene,
                    public IObjectScene,
                    public ISceneBase {
public:
    static constexpr uint32_t kObjectGroupCount = 128;
    // A node flag: the object is hidden unless the world shows the scene's detail.
    static constexpr int32_t kDetailNodeFlag = 0x400;

    // Told of every object that enters the scene and of leaving objects no manager held.
    class IObjectListener {
    public:
        virtual void OnObjectAdded(ISpaceObject* object) = 0;
        virtual void OnObjectRemoved(ISpaceObject* object) = 0;

    protected:
        ~IObjectListener() = default;
    };

    // Two models the scene pairs, with three words of its own.
    struct ModelPair {
        ISpaceObject* first = nullptr;
        ISpaceObject* second = nullptr;
        uint32_t words[3] = {0, 0, 0};
    };

    Scene(uint32_t identity0, uint32_t identity1, uint32_t identity2);
    ~Scene();
    // Tells the script handle that the scene is gone, leaves the scene registry (and with it the world,
    // when the scene is current) and deletes the scene.
    void Destroy();
    // A step that may call back into the scripts runs between these: a Destroy meanwhile only marks the
    // scene, which goes when the outermost step ends. EndScriptPass is then true, and the caller touches
    // neither the scene nor what it owns after it.
    void BeginScriptPass() { ++scriptPasses; }
    bool EndScriptPass();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // IScene
    void StopSounds() override {}

    // IWorldScene
    size_t GetAutoMovingNodeCount() override { return autoMovingNodes.size(); }
    void StepAutoMovingNode(size_t index, float deltaMs) override;
    // With an active camera (else logged), the bindings and then the triggers step first. The object
    // managers update, the changed nodes flush parents first, the tracked nodes sample their tracks; then,
    // with the camera, the ambient and fog colour blends step, the viewer takes the camera's position, the
    // per-depth lists are compacted and the level-of-detail manager ticks from the camera. A script
    // callback destroying the scene meanwhile: it goes when the update ends.
    void Update() override;
    void UpdateVegetationHitters() override;
    // The frame's scene pass into the numbered target (0: the renderer's default): nothing without an
    // active camera or with rendering off. The objects the camera's frustum (and the fog, for models of
    // fog-culled nodes) keeps, in tree order, submit their draw items to the scene's context, drawn by a
    // scene step whose view clears to the background colour; the enabled lit lights fill its light list.
    void Render(int32_t target, int32_t view, int32_t shadow, float scale) override;
    // Render into the view's target with the step's viewport and scissor set to the rectangle.
    void RenderCustomStep(uint8_t view, const SceneViewport& viewport, int32_t clearDepth, float depth) override;
    void SetVegetationSwitch(bool on) override;
    bool GetVegetationSwitch() override;
    // The managers' statistics: effects, cameras, lines, decals, primitives, texts, sim-UI, models, speakers.
    void DumpManagerStatistics(utils::IXmlDoc& document) override;
    void* GetScriptObject() override { return scriptObject; }
    void SetScriptObject(void* object) override { scriptObject = object; }

    // INodeScene
    void QueueChangedNode(SpaceNode* node) override;
    void RemoveChangedNode(SpaceNode* node) override;
    bool AddSceneObject(ISpaceObject* object) override;
    bool DropSceneObject(ISpaceObject* object) override;
    void AddAutoMovingNode(SpaceNode* node) override;
    void RemoveAutoMovingNode(SpaceNode* node) override;
    void AddTrackedNode(SpaceNode* node) override;
    void RemoveTrackedNode(SpaceNode* node) override;
    IModel* FindModel(const char* name) override;
    SpatialEntry* CreateSpatialEntry(SpaceNode* node, IVisibleObject* object) override;
    void RemoveSpatialEntry(SpatialEntry* entry) override;
    bool RemoveFromObjectGroup(uint32_t group, ISpaceObject* object) override;
    // Made on first use (scene_sfx_services.cpp).
    ISfxSceneServices* GetSfxSceneServices() override;
    // Made on first use (scene_model_services.cpp).
    IModelSceneServices* GetModelSceneServices() override;
    // The models in scene physics (bit 3 of their flag word), in the order they joined.
    const std::vector<IModelBase*>& GetPhysicsModels();
    ISceneContentHost* GetContentHost() override { return this; }
    PointCloudSet& GetPointCloudSet() override { return pointClouds; }
    void AddVegetationData(VegetationData* data) override;
    void RemoveVegetationData(VegetationData* data) override;
    ICollisionWorld* GetCollisionWorld() override { return collisionWorld; }
    // The collision service's world of this scene (not owned); none leaves streamed bodies out of collision.
    void SetCollisionWorld(ICollisionWorld* world) { collisionWorld = world; }

    // The scene takes the manager over; false (logged) for a null or nameless one or a second of a kind.
    bool RegisterObjectMgr(IObjectMgr* mgr);
    // Takes that very manager out without releasing it; false when the scene does not hold it. The
    // managers the scene draws through stay (false).
    bool UnregisterObjectMgr(IObjectMgr* mgr);
    IObjectMgr* GetObjectMgr(uint32_t kind) const override;
    // Hangs the node under "DefaultScene".
    bool AddNode(SpaceNode* node);
    // Hangs the object under "DefaultScene"; false when its kind's manager refused it, which leaves it
    // out of the scene again.
    bool AddObject(ISpaceObject* object) override;
    bool RemoveObject(ISpaceObject* object);

    // A camera of the camera factory at the scene's default clip distances, added to the scene and,
    // with `activate`, made the active camera; null when it cannot be made or added.
    ICamera* CreateCamera(bool activate);
    // A line object of the line factory added to the scene; null when the scene refuses it.
    SpaceLines* CreateLine(uint8_t kind, bool perVertexColor, const uint32_t* color);
    // A primitive object of the scene's primitive manager (primitive type, layout, flag, own render
    // data) added to the scene; null when none can be made or the scene refuses it.
    PrimObject* CreatePrimObject(uint32_t primitiveType, uint32_t layout, uint8_t flag, bool ownRenderData);
    PrimObjectMgr* GetPrimObjectMgr() const { return primMgr; }
    // A text object of the text-object factory, measured in the font, added to the scene; null when the
    // scene refuses it.
    TextObject* CreateTextObject(const char* text, render::IFont* font, uint32_t flags);
    // A sim-UI object of the sim-UI factory added to the scene; null when the scene refuses it.
    SimUiObject* CreateSimUiFromTexture(render::ITexture* texture, int32_t depth);
    SimUiObject* CreateSimUiFromTextureGroup(render::ITextureGroup* group, int32_t depth);
    SimUiObjectMgr* GetSimUiMgr() const { return simUiMgr; }
    // A decal of the decal factory added to the scene; null when none can be made or the scene refuses it.
    IDecalObject* CreateDecal(render::ITexture* texture);
    DecalObjMgr* GetDecalMgr() const { return decalMgr; }
    // A speaker of the speaker factory added to the scene; null when it cannot be loaded or added.
    ISpeaker* CreateSpeaker(const char* path, bool isCue, int32_t soundMode, bool autoPlay);
    // The scene's own speaker manager.
    SpeakerMgr* GetSpeakers() const { return speakers; }
    // Off, no sim-UI object of the scene is drawn.
    void SetSimUiVisible(bool on) { simUiVisible = on; }
    bool IsSimUiVisible() const override { return simUiVisible; }
    // A light of the light factory added to the scene; null for an unknown kind or when it cannot be added.
    // Marks the lights as changed.
    Light* CreateLight(int32_t kind);
    // Set by each new light until the one who rebuilds from the scene's lights clears it.
    bool AreLightsChanged() const { return lightsChanged; }
    void ClearLightsChanged() { lightsChanged = false; }
    // "CameraMgr" with the active camera's world position as "position" ("x,y,z"); nothing without one.
    void WriteCameraMgr(utils::IXmlDoc& node);
    // Null clears it; a camera in no scene is added first; false (logged) for a camera of another scene.
    bool SetActiveCamera(ICamera* camera) override;
    ICamera* GetActiveCamera() const override { return activeCamera; }
    // The time of day in seconds; the scene's lights take their colours at that fraction of a day.
    void SetDayTime(float seconds);
    float GetDayTime() const override { return dayTime; }
    // The sky box's path; while it is set, lights hand their shadow alpha to the environment.
    void SetSkyBoxPath(const std::string& path) { skyBoxPath = path; }
    const std::string& GetSkyBoxPath() const override { return skyBoxPath; }
    void SetEnvironmentShadowAlpha(float alpha) override { environmentShadowAlpha = alpha; }
    float GetEnvironmentShadowAlpha() const { return environmentShadowAlpha; }

    // Picking. The nearest model the ray (origin + direction x t, t from 0 to 1) hits, of the scene or
    // of the named group; t becomes the hit's parameter. A scale, when given, divides the ray in each
    // model's own space.
    ISpaceObject* PickRay(const render::Ray& ray, float& t, int32_t* part, const char* group, bool includeHidden,
                          bool includeUnpickable, const Vector3* scale = nullptr);
    // Through the active camera's ray of the screen point (null, warned, without one); the hit point is
    // origin + direction x t.
    ISpaceObject* Pick(const Vector2& screen, Vector3* hit, int32_t* part, const char* group, bool includeHidden,
                       const Vector3* scale = nullptr);
    using RayHitCallback = void (*)(ISpaceObject* model, float t, void* userData, int32_t part, int32_t subPart);
    // Every model the ray hits, each with its own t; the bounds decide unless `precise`.
    void HitModelsByRay(const render::Ray& ray, RayHitCallback callback, bool precise, const char* group,
                        void* userData, bool pickableOnly, bool includeHidden, const Vector3* scale = nullptr);
    // Without a group, every object whose culling sphere meets the box (both lists); with one, the
    // group's models whose nodes' world boxes meet it. Each is handed to the visitor until it answers false.
    void AabbCast(const math3d::BoundingBox& box, IObjectQuery& visitor, const char* group) override;
    // Every object whose culling sphere meets the frustum (both lists) is visited, every other one culled.
    void FrustumCast(const math3d::Frustum& frustum, IQuery& query) override;
    // Puts one object's draws into another view's queue (a shadow map's, a mirror's): a model's render
    // contexts, or what a scene drawable submits; other objects draw nothing.
    void SubmitObjectAlone(ISpaceObject& object, render::ISceneContext& queue) override;
    void SubmitGeometryAlone(ISpaceObject& object, render::ISceneContext& queue) override;
    // The visible objects of the scene that take part in culling, with the bounding spheres of their nodes.
    CullingSphereSet& GetCullingSpheres() { return cullingSpheres; }

    // The objects whose nodes' world boxes meet the box, of every kind: up to `capacity` of them copied
    // into the buffer, the number copied returned (with a null buffer, the number found). The searches
    // share one collecting query; without a spatial index the scene's nodes are walked.
    uint32_t QueryBox(const Vector3& min, const Vector3& max, ISpaceObject** buffer, uint32_t capacity);

    // Writes "SceneCol" with one "ModelCol" per collision mesh of the objects under the first-level nodes.
    void DumpCollisionStatistics(utils::IXmlDoc& document);
    // The bytes a collision mesh takes, `count` times.
    static uint32_t CollisionMeshMemSize(uint32_t indexCount, uint32_t vertexCount, uint32_t count);

    // ---- Precomputed visibility (scene_visibility.cpp) ----
    // The frame's visibility view: the region map's when the scene has one, else the chunk data's; made
    // on the first frame that has either and updated with the active camera's position. Null before.
    ICulling* GetVisibilityView() const { return visibilityView; }
    // Off, the region map's view culls nothing of the frame.
    void SetVisibilityCullingEnabled(bool on) { cgiVisibilityCulling = on; }
    bool IsVisibilityCullingEnabled() const { return cgiVisibilityCulling; }
    // Replaces the region map; a view of the old one follows the new one.
    void SetVisibilityMap(std::unique_ptr<CgiVisibilityMap> map);
    // The chunk visibility of a streamed scene: made once with the chunk size and layer blend range.
    VisibilityData* CreateVisibilityData(float chunkSize, float blendRange);
    VisibilityData* GetVisibilityData() const { return visibilityData.get(); }
    OccludeIdMap& GetOccludeIdMap() { return occludeIds; }
    // True for -1, while the region map's culling is off and before its view exists; else whether the
    // region of the camera sees the cell.
    bool IsCellVisible(int32_t cell) const;
    // While the region map's culling is on: a model by its cell (its occlusion id; -1 is visible), a
    // terrain chunk by the cell the occlusion ids give its world position's chunk; everything else is
    // visible.
    bool IsObjectInVisibleCell(ISpaceObject* object);
    // Stored for the scripts' occlusion culling settings.
    void SetOcclusionCullingTransitHeight(float height) { occlusionTransitHeight = height; }
    float GetOcclusionCullingTransitHeight() const { return occlusionTransitHeight; }
    // "/vis/occlude_ids" of the content folder into the occlusion id map; a missing file is ignored.
    void LoadOccludeIds();
    // IVisibilityScene: the chunk of the chunk data's grid (floor(p / s + 0.5) in x and z); false
    // without chunk data.
    bool GetChunkOfPosition(const Vector3& position, int32_t& row, int32_t& col) override;
    int32_t GetTerrainChunkOccludeId(int32_t row, int32_t col) override;

    // The objects the last frame's view kept, in the order the walk met them.
    const std::vector<ISpaceObject*>& GetVisibleObjects() const;
    // The scene's own render view, made with the scene through the render-view manager; null when every
    // view id was taken.
    RenderView* GetRenderView() const { return renderView; }
    ModelInstanceRenderer* GetInstanceRenderer() override { return instanceRenderer.get(); }
    VegetationMgr& GetVegetationMgr() const { return *vegetationMgr; }
    RoadMgr& GetRoadMgr() const { return *roadMgr; }

    // IViewScene. The first list of the culling spheres is tested against the frustum and delivered;
    // then the visible lights, which take no part in culling, are visited.
    void QueryFrustum(const math3d::Frustum& frustum, IQuery& query) override;
    IAmbientLighting* GetAmbientLighting() override { return &ambientLighting; }
    // The scene has no irradiance volumes yet.
    uint32_t GetIrradianceWord() override { return 0; }
    // The vegetation takes the words.
    void SetSceneSortKeys(uint32_t first, uint32_t second) override;
    // Empty while the scene's light probes are off or its time of day holds none: the models then sample
    // none.
    const std::string& GetProbeSetName() override {
        return lightProbeEnabled ? timeOfDay.GetProbeSetName() : kNoProbeSet;
    }
    void SetLightProbeEnabled(bool on) { lightProbeEnabled = on; }
    bool IsLightProbeEnabled() const { return lightProbeEnabled; }
    // The scene's probe set sampled at the point; neutral without one.
    render::ProbeLighting GetLightProbes(const Vector3& point);
    DynamicGIMap* GetDynamicGIMap() override { return &dynamicGiMap; }
    // Made on the first frame and kept; null before.
    render::ISceneContext* GetSceneContext() const { return step->context; }
    const FogCulling* GetFogCulling() const { return fogCulling.get(); }
    // The background quad with the textures (an empty name leaves a slot empty) at the colour from
    // black to white by param. False (logged) when a texture or the quad cannot be made; the textures
    // already set stay.
    bool SetBackground(const char* texture, const char* second, float param);
    void SetBackgroundVisible(bool on) { backgroundVisible = on; }

    // ---- Drawing order (scene_render.cpp) ----
    // The camera's basis of the frame for the billboards; their shared orientations are built afresh.
    void PrepareBillboards(ICamera& camera);
    // Turns the object's node by its billboard type (1 to 5); other types leave it. Before any frame
    // prepared a basis, the active camera's is prepared.
    void OrientBillboard(ISpaceObject& object);
    const BillboardBasis& GetBillboardBasis() const { return billboards; }
    // The objects the view draws one by one that are transparent, back to front from the camera by the
    // way; equal keys keep the view's order.
    void SortTransparent(render::ICameraBase& camera, CameraSortWay way);
    const std::vector<TransparentRecord>& GetTransparentList() const { return cameraSort.GetList(); }

    // Hides the models of the "autohide" groups while they stand in the view volume from the active
    // camera towards the point; false (logged) without an active camera.
    bool HideModes(const Vector3& point, float angleScale, float distanceScale, int32_t minAlpha, float speed,
                   bool fadeBack);
    // The per-frame fading step.
    void UpdateAutoHide();
    const math3d::Frustum& GetHidingVolume() const { return hidingVolume; }
    // The millisecond clock the fading and the colour blends read (GetElapsedTimeMs unless replaced);
    // null restores it.
    static void SetClock(double (*clock)());
    static double ClockNow();

    // Null above 127.
    ObjectGroup* GetObjectGroupAt(uint32_t index) const override;
    // The group of that exact name; with `create`, a new one in the first free slot (null when all are taken).
    ObjectGroup* GetObjectGroup(const char* name, bool create) override;
    void RemoveObjectGroup(uint32_t index);

    // A track of the track file made by the world's track factory; it joins the scene's tracks under
    // the file's path. Null without a factory or a track.
    ITrack* CreateTrack(const char* path);
    // Warns that the track is not finished and lets it go.
    void RemoveTrack(ITrack* track);
    // Null past the last track.
    ITrack* GetTrack(size_t index) const;
    // Null past the last trigger.
    SceneTrigger* GetTrigger(size_t index) const { return index < triggers.size() ? triggers[index] : nullptr; }
    // The trigger leaves the list (the last one takes its place); the caller has it.
    void RemoveTrigger(SceneTrigger* trigger);
    // The three editing gizmos (0 position, 1 rotation, 2 scale): the first call fills the scene's slots
    // with the process's handles and keeps them process-wide; every later call, of any scene, answers
    // those. Null above 2.
    Gizmo* GetGizmo(uint32_t index);
    // The first track made from that path.
    ITrack* FindTrack(const char* path) const;

    std::vector<ModelPair>& GetModelPairs() { return modelPairs; }
    void SetObjectListener(IObjectListener* listener) { objectListener = listener; }

    // False (logged for null) for a dependency whose id the scene has; the new one is told of the scene.
    bool AddRenderDependency(IRenderDependency* dependency) override;
    // False (logged for null) when the scene does not have it.
    bool RemoveRenderDependency(IRenderDependency* dependency) override;
    const std::vector<IRenderDependency*>& GetRenderDependencies() const { return renderDependencies; }
    // Each dependency's Render, in list order, after the finished ones left; the rendering pass calls
    // it before the main view.
    void RenderDependencies();
    // Each dependency that reports itself finished is ended, its last call from the scene, and leaves
    // the list (the last entry takes its place).
    void PruneRenderDependencies();
    // The global dependencies leave with the scene's turn as the current scene.
    void DetachGlobalRenderDependencies();

    // The level-of-detail groups visible objects and effects are registered with: the scene's own
    // manager unless others are given (not owned; null, none).
    void SetLodGroups(ILodGroups* groups) { lodGroups = groups; }
    ILodGroups* GetLodGroups() const override { return lodGroups; }
    LODGroup& GetLodManager() { return lodManager; }
    // Preset cameras: 16 floats that describe a camera, by name. False when there is none of that name.
    void SetPresetCamera(const char* name, const std::array<float, 16>& camera);
    bool GetPresetCamera(const char* name, std::array<float, 16>& camera) const;
    void ClearPresetCameras() { presetCameras.clear(); }

    void SetStreamingUnit(IStreamingUnit* unit) { streaming = unit; }
    // ---- Streaming (scene_streaming.cpp) ----
    // The load manager, made on first need (with `create`) and kept for the scene's life; it becomes the
    // scene's streaming unit. Null before.
    SceneLoadMgr* GetLoadMgr(bool create);
    // Streams the file around the scene's viewers through the load manager (made here); false when the
    // manager refuses the file. The id names a plain file's layer for Unload (0 for a chunked scene).
    bool LoadStreaming(const char* path, uint32_t* outId, const Matrix* placement);
    // The load manager's viewers; without it AddViewer answers -1, RemoveViewer false, the others nothing.
    int32_t AddViewer();
    void UpdateViewer(int32_t id, const Vector3& position);
    bool RemoveViewer(int32_t id);
    // Whether the streamed chunk at the position has finished loading (a cached one is attached again).
    bool IsNodeLoaded(const Vector3& position);
    // The id the next scene file takes.
    uint32_t TakeFileId() { return nextFileId++; }
    // Set by the load manager once every submitted task finished.
    void SetLoadingFinished(bool on) { loadingFinished = on; }
    bool IsLoadingFinished() const { return loadingFinished; }
    // On, a chunk loads only when its file exists.
    void SetChunkFilesRequired(bool on) { chunkFilesRequired = on; }
    bool GetChunkFilesRequired() const { return chunkFilesRequired; }
    void SetTerrainUnit(ILoadingUnit* unit) { terrain = unit; }
    void SetLandscape(ILoadingUnit* unit) { landscape = unit; }
    float GetProgress() const;
    const math3d::BoundingBox& GetBounding() const { return bounding; }
    void SetBounding(const math3d::BoundingBox& box) { bounding = box; }
    void GetSize(Vector3& max, Vector3& min) const;
    // An estimate of the scene's bytes: the scene, the streaming unit's chunks, every first-level node
    // with its child pointers and the objects under it, and the render-view records.
    size_t GetMemorySize() const;
    // Writes the managers' object counts to the engine log.
    void PrintStatistics() const;
    // Off, a scene file's "Collision" section builds no collision world.
    void SetCollisionAutoBuild(bool on) { collisionAutoBuild = on; }
    bool GetCollisionAutoBuild() const { return collisionAutoBuild; }
    // Null while the optional collision or navigation service is absent (warned when asked to build).
    // Building makes the collision service's world of the scene, which becomes its collision world.
    collision::ISceneCol* GetCollisionScene(bool build);
    // The navigation object, made by the navigation module on demand (with `build`); null without it.
    INavigationObject* GetNavigationObject(bool build);
    NavigationSetting GetNavigationSetting() const { return {terrainNavigation, navigationColor}; }

    // Scene files. Load adds the content of loaded scene-file data under the scene root, placed by the
    // transform when one is given, and gives it the next file id (also written to outId); the first
    // file added sets the scene's settings from its description, with its content folder's music and
    // time of day. Null when the data is not loaded scene data or its content cannot be added; a refused
    // content still takes its id, name and triggers.
    SpaceNode* Load(common::AsyncData* data, uint32_t* outId, const Matrix* transform);
    // Hands the renderer the path hashes of the file's folder, loads the file synchronously and adds it;
    // the folder's irradiance volumes ("vol_gi/vol_gi.iv"), when it holds them, replace the scene's, and
    // its road file ("road.scn") adds the scene's road pieces.
    SpaceNode* LoadFromFile(const char* path, uint32_t* outId, const Matrix* transform);
    // Null while no volumes were loaded.
    IrradianceVolumes* GetIrradianceVolumes() const { return irradianceVolumes.get(); }
    // The volume's textures and texture coordinate scale as the models that sample it take them; null
    // without volumes.
    const render::VolumeProbeSet* GetVolumeProbes();
    // The content folder's road file ("\road.scn"), and its irradiance volumes ("\vol_gi\vol_gi.iv"),
    // which replace the scene's when the file exists.
    void LoadRoads();
    void LoadVolumeGi();
    // The content folder's music areas ("\scnmusic.scn"), read afresh.
    void LoadMusic();
    // Off at first; the description's "Global" turns it on ("TimeOfDay"). While off, the "tod" files are
    // never opened.
    void SetTimeOfDayEnabled(bool on) { timeOfDayEnabled = on; }
    bool IsTimeOfDayEnabled() const { return timeOfDayEnabled; }
    // With the switch on, the content folder's "\tod\tod_conf.xml" and then its light probes
    // ("\tod\tod_probe.xml", named by the content folder); the earlier time of day goes first.
    void LoadTimeOfDay();
    const TimeOfDayManager& GetTimeOfDay() const { return timeOfDay; }
    // The music and ambience that follow the listener: switched on or off, the area the listener was
    // last found in (empty before one), and a named parameter of their events.
    void SetMusicEnabled(bool on);
    const std::string& GetMusicArea() const;
    void SetMusicParam(const char* name, float value);
    // The music played outside every music area; empty for none.
    const std::string& GetDefaultBgm() const;
    void SetDefaultBgm(const std::string& name);
    SceneMusic& GetMusic() const { return *music; }
    // Null past the last file added.
    const char* GetFileName(size_t index) const;
    // The height map of half floats (width, height, then the samples in rows). False, with no map,
    // when the file is missing, shorter than its header or sized by a NaN or an infinity.
    bool LoadSceneHeightmap(const char* path);
    // The sample at the truncated (x, z); 0 outside the map or without one.
    float QuerySceneHeightmap(float x, float z) const;

    // Scene description readers. Each takes the element among whose children its section lies and
    // reads nothing outside it; what is missing or unreadable keeps its default.
    // "Global": the environment settings; the name only labels the warning about missing baked lighting.
    void LoadEnv(utils::IXmlDoc& global, const char* dataName);
    // True when the sky module took the "Nubel" element.
    bool LoadNubelSky(utils::IXmlDoc& nubel);
    // The environment map of a ".dds" path with the "R", "G" and "B" irradiance matrices of its "_irrad.sh"
    // document beside it; false, changing nothing, when either cannot be read.
    bool SetDefaultEnvMap(const std::string& path);
    // The two irradiance maps in turn; false at the first that does not load, an earlier one staying.
    bool SetIrradianceMaps(const std::array<std::string, 2>& paths);
    // The "Env" of a document's "DefaultSceneConfig", read as LoadEnv reads "Global"; false without it.
    bool LoadEnvFile(const char* path);
    // Switches the post-process stages of the settings document and sets their parameters.
    void LoadPostProcess(const char* path);
    // The "Lights" and "Mirrors" of "Global", into "DefaultScene".
    void LoadLights(utils::IXmlDoc& global);
    void LoadMirrors(utils::IXmlDoc& global);
    void LoadLodConfig(utils::IXmlDoc& element);
    void LoadVegetation(utils::IXmlDoc& element);
    void LoadPresetCameras(utils::IXmlDoc& element);
    // False only for a "Detour" without the navigation module.
    bool LoadDetourSettings(utils::IXmlDoc& element);
    // False when the irregular-chunk document cannot be read.
    bool LoadConvexScn(utils::IXmlDoc& element);
    void LoadOverLarge(utils::IXmlDoc& element);
    // Through the terrain or landscape module: true when the scene has a terrain or a landscape afterwards.
    bool LoadTerrain(utils::IXmlDoc& element);
    bool LoadLandscape(utils::IXmlDoc& element);
    // Hands "OpenWorld" to the open-world level-of-detail system, when the scene has one.
    void LoadOpenWorld(utils::IXmlDoc& element);
    // Without an "Audio" child, the "Audio" of "/music.scn" in the content folder.
    void LoadAudio(utils::IXmlDoc& element);
    // Each child of "Triggers" becomes a trigger of the factory, its position moved by the offset when given.
    void LoadTriggers(utils::IXmlDoc& element, const float* offset);

    // Scene description writers: the elements the readers read, under the given node.
    void WriteMirrors(utils::IXmlDoc& node);
    void WriteEnvironment(utils::IXmlDoc& node);
    void WriteTriggers(utils::IXmlDoc& node);
    void WritePresetCameras(utils::IXmlDoc& node);
    // "PointCloud" with the file of "DefaultScene" in the resource file system's relative form.
    void WritePointCloud(utils::IXmlDoc& node);
    void WriteNavigationFlags(utils::IXmlDoc& node);
    // "pos", "rot" and "scale", each only when it differs from the identity's by more than 0.0001.
    static void WriteTransform(const math3d::Transform& transform, utils::IXmlDoc& node);

    // Replaces the sky box by one of the world's sky-box factory loaded from the mesh path, which keeps
    // the old one's offset ((0, -500, 0) without one); false, keeping the old sky box, when it fails to load.
    bool SetSkyBox(const char* meshPath);
    ISkyBase* GetSkyBox() const { return described.skyBox.get(); }
    // Forwarded to the sky box when the scene has one.
    void SetSkyBoxOffset(const Vector3& offset);
    void SetSkyBoxFogRange(float range);
    render::ITexture* GetEnvironmentMap() const { return described.environmentMap.get(); }
    render::ITexture* GetIrradianceMap(size_t index) const { return described.irradianceMaps.at(index).get(); }
    CgiVisibilityMap* GetVisibilityMap() const { return described.visibilityMap.get(); }
    // Set once a light of the description casts shadows; never cleared.
    bool GetLightsCastShadow() const { return described.lightsCastShadow; }
    void SetPointCloudPath(const std::string& path) { described.pointCloudPath = path; }
    const SceneEnvironment& GetEnvironment() const { return env; }
    SceneEnvironment& GetEnvironment() { return env; }
    // LOD1 distance, LOD2 distance, invisible distance and -1, by configuration name.
    const std::map<std::string, std::array<float, 4>>& GetLodTable() const { return lodTable; }
    const std::unordered_map<std::string, std::array<float, 16>>& GetPresetCameras() const { return presetCameras; }
    // The vegetation manager's size setting, as "Vegetation" gives it.
    uint32_t GetVegetationSize() const { return vegetationSize; }
    bool GetNavigationSwitch() const { return navigation; }
    void SetNavigationSwitch(bool on) { navigation = on; }
    bool GetTerrainNavigationSwitch() const { return terrainNavigation; }
    void SetTerrainNavigationSwitch(bool on) { terrainNavigation = on; }
    bool HasIrregularChunks() const { return irregularChunks; }
    float GetChunkRangeInConvex() const { return chunkRangeInConvex; }
    // The chunk range loaded inside ordinary convex regions.
    void SetChunkRangeInConvex(float range) { chunkRangeInConvex = range; }
    const std::map<std::string, IrregularChunk>& GetIrregularChunks() const { return chunks; }
    const std::map<std::string, std::vector<ChunkLink>>& GetChunkLinks() const { return chunkLinks; }
    const std::vector<OverLargeEntry>& GetOverLargeEntries() const { return overLargeEntries; }
    // The terrain its module loaded for the scene (not owned); null without one.
    ISceneTerrain* GetSceneTerrain() const { return sceneTerrain; }
    int32_t GetNavigationColor() const { return navigationColor; }
    ILoadingUnit* GetLandscape() const { return landscape; }
    const std::vector<SceneTrigger*>& GetTriggers() const { return triggers; }

    // ---- Triggers (scene_triggers.cpp) ----
    // The tracked point moved: every trigger it left runs its exit, then every trigger it entered its
    // entry, and every trigger steps its events. A script callback that destroys the scene stops the
    // pass; the scene goes once the pass is out of its triggers.
    void UpdateTriggers(const Vector3& point);
    // Every trigger back to its loaded state; asked from a trigger's callback, once the pass has ended.
    void ResetTriggers();
    // Reaches the triggers the scene has now (not owned).
    void SetTriggerCallback(ITriggersCallback* callback);
    // The scripts' scene-wide callback, kept until the scene goes; null before the first.
    void SetScriptTriggerCallback(std::unique_ptr<ITriggersCallback> callback) {
        scriptTriggerCallback = std::move(callback);
    }
    ITriggersCallback* GetScriptTriggerCallback() const { return scriptTriggerCallback.get(); }
    // Null when none has the name.
    SceneTrigger* FindTrigger(const char* name) const;
    // The first of the nearest triggers' positions; null without triggers.
    SceneTrigger* GetNearestTrigger(const Vector3& point) const;
    // The first trigger the point is inside; null for none.
    SceneTrigger* GetActiveTrigger() const;
    // Every event of the type in every trigger.
    void EnableAllTriggerEvents(int32_t type, bool on);
    // The object of the kind's manager with that name; null without one.
    ISpaceObject* FindObject(uint32_t kind, const char* name) const;
    // The first light of the main view's first light list; null without one.
    ILight* GetMainLight() const;
    // The default radiance, used wherever no volume of the dynamic GI map applies: six RGB triples, +X,
    // -X, +Y, -Y, +Z, -Z. Setting it sets the scene's own six directional colours too.
    void SetDefaultRadianceCube(const AmbientBlock& cube);
    void GetDefaultRadianceCube(AmbientBlock& out) const;
    // Six 0xAARRGGBB colours: the cube of their red, green and blue.
    void SetDefaultRadiance(const std::array<uint32_t, 6>& colors);
    // The sky box's first material; null without one.
    render::IMaterial* GetSkyMaterial() const;
    // The store the description's dynamic GI map and radiance go to: the scene's own map unless another
    // is given (not owned); without one they are not read.
    void SetDynamicGiStore(IDynamicGiStore* store) { dynamicGi = store; }
    // The open-world level-of-detail system: the scene's own manager "OpenWorldLod" unless another is
    // given (not owned).
    void SetOpenWorldLod(IOpenWorldLod* system) { openWorldLod = system; }
    IOpenWorldLod* GetOpenWorldLod() const { return openWorldLod; }
    // The speaker manager the description's sounds go to and the scene's turn switches (the scene's own
    // unless another is given; not owned); none are read without one.
    void SetSpeakerMgr(ISpeakerMgr* mgr) { speakerMgr = mgr; }
    // The folder of the scene's side documents.
    void SetContentPath(const std::string& path) { contentPath = path; }
    const std::string& GetContentPath() const { return contentPath; }

    // ---- Scene settings (scene_settings.cpp) ----
    bool SetLoadingListener(IListener* listener) override;
    IListener* GetLoadingListener() const override { return loadingListener; }
    // The load manager's word that streamed scene-file content came or went.
    void NotifyStreamedContent(bool added);
    // One listener per scene: a second one is refused (logged) until null clears the first.
    bool SetListener(ISpaceObject* listener);
    ISpaceObject* GetListener() const { return listener; }
    // The same rule for the terrain: a different terrain is refused while the scene has one. Null also
    // forgets the terrain as a loading unit.
    bool SetTerrain(ISceneTerrain* terrain);
    // Each record replaces the value of the macro of its name or is appended; the whole list then goes to
    // every model and effect of the scene and to the terrain. Names and values are read within their fields.
    void SetSceneMacros(const SceneMacro* records, uint32_t count);
    const std::vector<SceneMacro>& GetSceneMacros() const { return sceneMacros; }
    void SetFogBlock(const FogInfo& block) { env.fog = block; }
    void GetFogBlock(FogInfo& block) const { block = env.fog; }
    // The fog of a mode, a packed colour and twelve values: density f2, shader density f5, start f0,
    // end f1, height f3, f4, f6 to f9, f10 and f11 at their words of the block.
    void SetFog(int32_t mode, uint32_t color, const std::array<float, 12>& values);
    // Words 43 to 46 of the fog block: a, c, b, d.
    void SetSkyFog(float a, float b, float c, float d);
    void SetFogShaderDensity(float density);
    void SetFogEnd(float end);
    // The saved start, and the current, from and to starts while no start blend runs.
    void SetFogStart(float start);
    // Index 0 and 1 store a value each; other indices are ignored.
    void SetWeatherInfo(int32_t index, float value);
    const std::array<float, 2>& GetWeatherInfo() const { return weatherInfo; }
    enum class LightmapColor { Environment, Directional, Point, NoLightmap };
    void SetLightmapColor(LightmapColor which, uint32_t argb);
    const ColorBlend& GetLightmapColor(LightmapColor which) const { return lightmapColors[static_cast<size_t>(which)]; }
    void SetLightmapDirScale(float scale) { lightmapDirScale = scale; }
    void SetLightmapPointScale(float scale) { lightmapPointScale = scale; }
    float GetLightmapDirScale() const { return lightmapDirScale; }
    float GetLightmapPointScale() const { return lightmapPointScale; }
    // Off, the environment effects (weather and the like) are not drawn in the scene's step.
    void EnableEnvEffect(bool on) { envEffectsEnabled = on; }
    bool IsEnvEffectEnabled() const { return envEffectsEnabled; }
    // Below 1 the frame's materials darken by it; 1 and above leave them as they are.
    void SetBrightnessFactor(float factor) { brightnessFactor = factor; }
    float GetBrightnessFactor() const { return brightnessFactor; }
    // The ambient colour's blend, stepped each frame beside the fog colour's.
    ColorBlend& GetAmbientBlend() { return ambientBlend; }
    ColorBlend& GetFogColorBlend() { return env.fog.color; }
    // Stored and handed to the terrain.
    void SetRenderQuality(int32_t quality) override;
    int32_t GetRenderQuality() const { return renderQuality; }
    void SetMinLodLevel(int32_t level) { minLodLevel = level; }
    int32_t GetMinLodLevel() const { return minLodLevel; }
    void SetTerrainVisible(bool on);
    void SetSceneSetting(const char* key, const char* value);
    // Null when the key has no value.
    const char* GetSceneSetting(const char* key) const;
    // Every child node of the scene root moves by the offset.
    void TranslateAll(const Vector3& offset);
    // Releases the scene file's node (its own two nodes never); a negative id is refused (logged).
    void Unload(int32_t fileId);
    // Copies at most the buffer's capacity of the values.
    static constexpr size_t kGpuParticleFloats = 720;
    void SetGpuParticlePositions(const float* values, size_t count);
    const std::array<float, kGpuParticleFloats>& GetGpuParticlePositions() const { return gpuParticlePositions; }
    void SetGrassCollision(const std::array<float, 4>& values) { grassCollision = values; }
    const std::array<float, 4>& GetGrassCollision() const { return grassCollision; }
    // Streaming forwards: nothing without a streaming unit.
    void SetViewerPosition(float x, float y);
    void SetViewRange(int32_t index, float range);
    void SetTerrainRange(int32_t index, float range);
    // The last position the frame update gave the viewer.
    const Vector3& GetViewerPosition() const { return viewerPosition; }

    // ---- Object bindings (scene_object_bindings.cpp) ----
    // Object A's socket (A's node itself for a negative socket) follows the socket of target B (B's node
    // for a negative one) each frame, its world rotation held to the limits: the angles of the row-vector
    // order X, Y, Z (radians) each within [minimum, maximum]. A physical A gets a constraint there instead.
    // False unless both are in this scene and A is no binding's target; binding A again replaces its binding.
    bool BindObject(ISpaceObject* bound, int32_t boundSocket, ISpaceObject* target, int32_t targetSocket,
                    const Vector3& minimum = kFullTurnMinimum, const Vector3& maximum = kFullTurnMaximum);
    void UnbindObject(ISpaceObject* bound);
    // The float nearest to pi, either way: no limit.
    static constexpr float kPi = 3.1415927f;
    static constexpr Vector3 kFullTurnMinimum{-kPi, -kPi, -kPi};
    static constexpr Vector3 kFullTurnMaximum{kPi, kPi, kPi};
    size_t GetBindingCount() const { return bindings.size(); }
    // The physics scene's constraints (not owned); without them no binding is physical.
    void SetPhysicsConstraints(IPhysicsConstraints* constraints) { physicsConstraints = constraints; }

    // ---- Convex areas (scene_convex_areas.cpp) ----
    // True while the irregular chunks are off or no streaming unit is in state 2; else whether an enabled
    // area holds the position.
    bool CheckInActivityConvex(const Vector3& position) const;
    // The first enabled area holding the position; empty for none.
    std::string GetConvexAreaName(const Vector3& position) const;
    // A change calls game.onConvexAreaChanged(previous, its flag, name, its flag).
    void SetCurrentConvexArea(const char* name);
    const std::string& GetCurrentConvexArea() const { return currentConvexArea; }
    ConvexAreas& GetConvexAreas() { return convexAreas; }

    // ---- Editing, the environment block's extras and activation (scene_editing.cpp) ----
    // The vegetation's hit sounds: accepted and ignored, no sound is played.
    void SetVegetationHitSound(const char*) {}
    void SetVegetationHitSoundInterval(float) {}
    // A setting of the scripts, kept within 0 to 1 (a NaN is 0); nothing thins the vegetation by it.
    void SetVegetationDensity(float density);
    float GetVegetationDensity() const { return vegetationDensity; }
    // Off, the models and effects that scripts made are not drawn.
    void SetScriptObjectsVisible(bool on) { scriptObjectsVisible = on; }
    bool AreScriptObjectsVisible() const { return scriptObjectsVisible; }
    void SetEnvironmentScale(float scale) { env.environmentScale = scale; }
    // Layers 0 to 3 of the environment block; false (changing nothing) past them.
    bool SetEnvironmentLayer(uint32_t index, bool enabled, const std::array<float, 4>& first,
                             const std::array<float, 4>& second);
    bool GetEnvironmentLayer(uint32_t index, bool& enabled, std::array<float, 4>& first,
                             std::array<float, 4>& second) const;
    // Six RGB colours of the weather; the environment effects read them from the block.
    void SetWeatherColours(const std::array<std::array<float, 3>, 6>& colours) { env.weatherColours = colours; }
    // The sky box's offset; zeros without a sky box.
    void GetSkyVector(Vector3& out) const;
    // The terrain (kind 1) or else the landscape (kind 2) loading unit; null and 0 without either.
    ILoadingUnit* GetOptionalHelper(int32_t& kind) const;
    // The visibility cell the occlusion ids give a 16-byte model identity; -1 for another size, without
    // the ids or without the key.
    int32_t LookupCellIndex(const void* key, size_t size) const;
    // Objects that wake when something breaks near them: a record per object, done once woken. Woken
    // objects are enabled and shown and their physics takes over. An object leaving the scene takes its
    // record with it.
    // False for an object not in this scene or one that has a record.
    bool AddDependencyRecord(ISpaceObject* object);
    void RemoveDependencyRecord(ISpaceObject* object);
    // Every record not yet done whose object's node box meets the box; the number woken.
    uint32_t ActivateRecordsInBox(const math3d::BoundingBox& box);
    bool IsDependencyRecordDone(ISpaceObject* object) const;
    size_t GetDependencyRecordCount() const { return dependencyRecords.size(); }
    // Breaks the breakable objects whose node boxes meet the box and wakes the records there; the number
    // broken.
    uint32_t BreakBuildings(const math3d::BoundingBox& box);

    uint16_t GetSerial() const { return serial; }
    const std::array<uint32_t, 3>& GetIdentity() const { return identity; }
    const std::vector<std::string>& GetNameSuffixes() const { return nameSuffixes; }
    SpaceNode* GetRoot() const override { return root; }
    SpaceNode* GetDefaultNode() const { return defaultNode; }
    SpaceNode* GetPreloadNode() const { return preloadNode; }
    void EnableRender(bool on) { renderEnabled = on; }
    bool IsRenderEnabled() const { return renderEnabled; }
    void GetCameraClip(float& nearClip, float& farClip) const;
    // Only a change acts: the speakers sound while the scene is current.
    void SetActive(bool on);
    bool IsActive() const { return active; }
    void SetName(const char* text);
    const std::string& GetName() const { return name; }

private:
    // Update's steps, inside a script pass.
    void UpdateSteps();
    struct Heightmap {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint16_t> samples;
    };

    void ApplyDescription(ScnFileData& data);
    // Volumes read from the file take the place of the scene's; an unreadable file leaves them.
    void ReplaceIrradianceVolumes(const std::string& path);
    void RegisterDrawnObject(ISpaceObject* object);
    void SubmitDrawn(const DrawnObjectTable::Entry& found);
    // The lights of the models the view draws; the render list's draws, the transparent ones last.
    void LightDrawnModels(bool batchView);
    void SubmitRenderList();
    // The debug batch view's macro on every material of the model's sub-meshes.
    void MarkBatches(Model& model);
    void BuildCulling();
    void UpdateVisibilityView(const Vector3& camera);
    void CollectVisible(render::ICameraBase& camera);
    // The visible gizmos' lines, on top of the frame.
    void DrawGizmos();
    void CreateRenderView();
    void BeginSceneStep(render::IRenderer& renderer, uint8_t target);
    void FillFrameValues();
    static void FillShadowLight(render::ILightBase& light, render::ShadowLightValues& shadow);
    void ReleaseSceneContext();
    bool LoadBackgroundTexture(size_t slot, const char* texture);
    void DrawBackground();
    void ReleaseBackground();
    void LoadEnvSky(utils::IXmlDoc& global);
    void LoadEnvironmentMap(const std::string& path);
    void LoadIrradianceMaps(utils::IXmlDoc& maps);
    void LoadVisibilityMap(utils::IXmlDoc& element);
    void RegisterManagers();
    void FlushChangedNodes();
    void UpdateTrackedNodes();
    void DropModelPairs(ISpaceObject* model);
    void ReleaseTracks();
    void FadeGroupMembers(ObjectGroup& group, int32_t step);
    void FadeWholeGroup(ObjectGroup& group, int32_t step);
    bool CollectCandidates(const char* group, std::vector<ISpaceObject*>& models);

    struct NamedTrack {
        std::string path;
        ITrack* track;
    };

    std::array<uint32_t, 3> identity;
    std::array<Gizmo*, 3> gizmos{};
    uint16_t serial;
    bool renderEnabled = true;
    bool active = false;
    // The script passes running now (nested ones too); a Destroy meanwhile waits for the outermost end.
    uint32_t scriptPasses = 0;
    bool destroyPending = false;
    // The trigger passes running now, and a reset asked meanwhile.
    uint32_t triggerPasses = 0;
    bool triggerResetPending = false;
    float defaultNear = 1.0f;
    float defaultFar = 10000.0f;
    std::vector<std::string> nameSuffixes;
    // Per name suffix, the hash of the loaded file's folder with it.
    std::vector<uint32_t> suffixHashes;
    std::vector<std::string> fileNames;
    uint32_t nextFileId = 0;
    Heightmap heightmap;
    // What the renderer's step of a frame reads: the scene context and the step's operations. They go
    // with the renderer's deferred releases, so that a scene destroyed before its step ran leaves the
    // step an empty context.
    struct StepResources {
        ~StepResources();
        render::ISceneContext* context = nullptr;
        // One list per renderer step id (0 for the default target): a scene drawn into several
        // steps in a frame, the world's and the UI's layers, keeps each step's viewport and clear.
        // A map, so that the lists the renderer's entries point at stay where they are.
        std::map<uint8_t, render::RenderOperationList> operations;
    };
    std::shared_ptr<StepResources> step = std::make_shared<StepResources>();
    // The step being made by RenderCustomStep: its viewport and whether it clears depth, to which
    // value; none draws the whole target.
    struct CustomStepArea {
        SceneViewport viewport;
        bool clearDepth = false;
        float depth = 1.0f;
    };
    std::optional<CustomStepArea> stepArea;
    SceneMainView mainView;
    std::unique_ptr<FogCulling> fogCulling;
    std::unique_ptr<IrradianceVolumes> irradianceVolumes;
    // What the models that sample the volume are handed, refreshed each frame.
    render::VolumeProbeSet volumeProbes;
    bool useFogCulling = false;
    std::unique_ptr<CgiVisibilityMapView> regionView;
    std::unique_ptr<ChunkVisibilityMapView> chunkView;
    ICulling* visibilityView = nullptr;
    bool cgiVisibilityCulling = true;
    std::unique_ptr<VisibilityData> visibilityData;
    OccludeIdMap occludeIds;
    DrawnObjectTable drawnObjects;
    std::vector<render::ILightBase*> frameLights;
    // Of each combination of the view's lights its light processor chose for models, by key.
    std::vector<std::vector<render::ILightBase*>> chosenLights;
    RenderView* renderView = nullptr;
    std::unique_ptr<ModelInstanceRenderer> instanceRenderer;
    SceneAmbientLighting ambientLighting{env};
    static inline const std::string kNoProbeSet;
    TimeOfDayManager timeOfDay;
    bool timeOfDayEnabled = false;
    BillboardBasis billboards;
    SceneCameraSort cameraSort;
    float occlusionTransitHeight = 0.0f;
    bool lightProbeEnabled = true;
    std::array<std::string, 2> backgroundNames;
    std::array<render::ITexture*, 2> backgroundTextures{};
    render::IPrimitives* backgroundQuad = nullptr;
    uint32_t backgroundColor = 0;
    bool backgroundVisible = true;
    std::array<int32_t, 2> backgroundFitted{};
    std::string name;
    void* scriptObject = nullptr;
    SpaceNode* root = nullptr;
    SpaceNode* defaultNode = nullptr;
    SpaceNode* preloadNode = nullptr;
    std::map<uint32_t, IObjectMgr*> objectMgrs;
    // The managers the frame draws through, also held in objectMgrs.
    SpaceLinesMgr* lineMgr = nullptr;
    LightMgr* lightMgr = nullptr;
    PrimObjectMgr* primMgr = nullptr;
    DecalObjMgr* decalMgr = nullptr;
    VegetationMgr* vegetationMgr = nullptr;
    RoadMgr* roadMgr = nullptr;
    SpeakerMgr* speakers = nullptr;
    TextObjectMgr* textMgr = nullptr;
    SimUiObjectMgr* simUiMgr = nullptr;
    bool simUiVisible = true;
    // Objects whose node entered the scene but whose kind's manager refused them.
    std::unordered_set<ISpaceObject*> refusedObjects;
    std::array<std::unique_ptr<ObjectGroup>, kObjectGroupCount> objectGroups;
    // These outlive the nodes, which the destructor's body releases.
    CullingSphereSet cullingSpheres;
    PointCloudSet pointClouds;
    ICollisionWorld* collisionWorld = nullptr;
    LODGroup lodManager{this};
    DepthSlots<ISpaceObject> updateLists;
    DepthSlots<SpaceNode> changedLists;
    std::vector<std::vector<SpaceNode*>> trackedLists;
    std::vector<SpaceNode*> autoMovingNodes;
    std::vector<ModelPair> modelPairs;
    std::vector<NamedTrack> tracks;
    std::vector<IRenderDependency*> renderDependencies;
    // The list as a frame began to render it, kept for its storage.
    std::vector<IRenderDependency*> dependencyFrame;
    IObjectListener* objectListener = nullptr;
    ILodGroups* lodGroups = &lodManager;
    std::unordered_map<std::string, std::array<float, 16>> presetCameras;
    IStreamingUnit* streaming = nullptr;
    std::unique_ptr<SceneLoadMgr> loadMgr;
    bool loadingFinished = false;
    bool chunkFilesRequired = false;
    ILoadingUnit* terrain = nullptr;
    ILoadingUnit* landscape = nullptr;
    math3d::BoundingBox bounding;
    ICamera* activeCamera = nullptr;
    bool lightsChanged = false;
    GetObjAABBQuery boxQuery;
    float dayTime = 0.0f;
    std::string skyBoxPath;
    float environmentShadowAlpha = 0.0f;
    bool hiding = false;
    math3d::Frustum hidingVolume;
    int32_t hideMinAlpha = 0;
    float hideSpeed = 1.0f;
    bool hideFadeBack = true;
    double previousHideTime = 0.0;
    collision::ISceneCol* collisionScene = nullptr;
    bool collisionAutoBuild = true;
    INavigationObject* navigationObject = nullptr;
    SceneEnvironment env;
    std::map<std::string, std::array<float, 4>> lodTable;
    uint32_t vegetationSize = 0;
    bool navigation = false;
    bool terrainNavigation = false;
    bool irregularChunks = false;
    float chunkRangeInConvex = 0.0f;
    std::map<std::string, IrregularChunk> chunks;
    std::map<std::string, std::vector<ChunkLink>> chunkLinks;
    ConvexAreas convexAreas{chunks, chunkLinks};
    std::vector<OverLargeEntry> overLargeEntries;
    ISceneTerrain* sceneTerrain = nullptr;
    int32_t navigationColor = -1;
    // Owned.
    std::vector<SceneTrigger*> triggers;
    std::unique_ptr<ITriggersCallback> scriptTriggerCallback;
    ISpeakerMgr* speakerMgr = nullptr;
    IOpenWorldLod* openWorldLod = nullptr;
    // What the own open-world system asks of the scene; it outlives the managers.
    std::unique_ptr<SceneOpenWorld> openWorldScene;
    // Emptied when the scene context is released.
    DynamicGIMap dynamicGiMap;
    IDynamicGiStore* dynamicGi = &dynamicGiMap;
    std::string contentPath;
    SceneDescriptionResources described;
    std::unique_ptr<SceneSfxServices> sfxServices;
    std::unique_ptr<SceneModelServices> modelServices;
    std::unique_ptr<SceneMusic> music;
    // One bound object following a target's socket; a physical one through its constraint (-1 without).
    struct ObjectBinding {
        ISpaceObject* bound = nullptr;
        ISpaceObject* target = nullptr;
        int32_t boundSocket = -1;
        int32_t targetSocket = -1;
        int32_t constraint = -1;
        Vector3 minimum = kFullTurnMinimum;
        Vector3 maximum = kFullTurnMaximum;
    };
    void UpdateBindings();
    // An object that leaves the scene takes its bindings, as bound object or as target, with it.
    void DropBindingsOf(ISpaceObject* object);
    // Every object that asks for a per-frame update, depth by depth.
    void UpdateObjects();
    void CompactLists();
    ISpaceObject* listener = nullptr;
    IListener* loadingListener = nullptr;
    std::vector<SceneMacro> sceneMacros;
    std::array<float, 2> weatherInfo = {};
    std::array<ColorBlend, 4> lightmapColors;
    float lightmapDirScale = 1.0f;
    float lightmapPointScale = 1.0f;
    float brightnessFactor = 1.0f;
    bool envEffectsEnabled = true;
    ColorBlend ambientBlend;
    int32_t renderQuality = 0;
    int32_t minLodLevel = 0;
    std::map<std::string, std::string> sceneAttributes;
    std::array<float, kGpuParticleFloats> gpuParticlePositions = {};
    std::array<float, 4> grassCollision = {};
    Vector3 viewerPosition{0.0f, 0.0f, 0.0f};
    std::vector<ObjectBinding> bindings;
    IPhysicsConstraints* physicsConstraints = nullptr;
    std::string currentConvexArea;
    Released<SpaceLines> gizmoLines;
    float vegetationDensity = 1.0f;
    bool scriptObjectsVisible = true;
    struct DependencyRecord {
        double time = 0.0;
        bool done = false;
        ISpaceObject* object = nullptr;
    };
    std::vector<DependencyRecord> dependencyRecords;
};

}  // namespace zubo::world
