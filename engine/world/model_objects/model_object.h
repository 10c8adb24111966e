#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math3d/quaternion.h"
#include "engine/math3d/trans_info.h"
#include "engine/math3d/vector2.h"
#include "engine/render/render_state_cache.h"
#include "engine/world/space/i_collision_meshes.h"
#include "engine/world/space/i_fading_model.h"
#include "engine/world/space/i_instancing_model.h"
#include "engine/world/space/i_lod_groups.h"
#include "engine/world/model_objects/model_lod.h"
#include "engine/world/model_objects/model_sound_settings.h"
#include "engine/world/space/i_model_base.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/model_objects/mesh_renderer.h"
#include "engine/world/model_objects/socket_object_mgr.h"
#include "engine/world/space/space_object.h"

namespace zubo {
template <typename T, uint32_t N, size_t Alignment>
class BlockPool;
}

namespace zubo::audio {
class IAudioEvent;
}

namespace zubo::common {
class AsyncData;
}

namespace zubo::render {
class ILightBase;
class IMaterial;
class IMaterialGroup;
class IMaterialGroupData;
class ISceneContext;
class ITexture;
class VertexFormat;
struct VolumeProbeSet;
}  // namespace zubo::render

namespace zubo::world {

struct AnimGroup;
struct FiredKey;
struct AnimGroupMember;
class ICollisionBody;
class IDecalObject;
class ICollisionWorld;
class IRagdoll;
class IModelSceneServices;
struct SceneMacro;
class ISharedSceneObject;
class MeshSegment;
class ModelFactory;
class VegHitter;
class Socket;
class SpaceObjectCreationTask;
class SubMesh;
class TrackBase;

// A scene object that shows one or more mesh files: one segment per file, in load order, with a flat
// list of all their sub-mesh records. Models are made and destroyed by the model factory only (Release
// ends in the factory). Main thread, except that the factory makes models on loader threads too.
class Model : public VisibleObject<IModelBase>,
              public ICollisionMeshes,
              public IInstancingModel,
              public ISfxHostModel,
              public ILodModel,
              public IFadingModel,
              private ILodHost {
public:
    // Level of detail (model_level_of_detail.cpp): the models of levels 1 and 2 hang on child nodes
    // "LOD2" and "LOD3" of the model's node; the scene's manager drives the update.
    ILodModel* AsLodModel() override { return this; }
    const char* GetLodGroupName() const override { return lodGroupName.c_str(); }
    // Thresholds 0 to 2 go to -1: the group's settings supply them.
    void SetLodGroupName(const char* name) override;
    void SetLodDistances(const std::array<float, 4>& thresholds) override;
    void UpdateLod(const Vector3& viewer, int32_t fadeSpeed, bool recompute) override;
    bool TakesPartInLod() const override;
    void JoinLodManager(LODGroup& manager) override;
    // Index 0 to 3.
    void SetLodDistance(float value, int32_t index);
    bool GetLodDistance(float& out, int32_t index) const;
    // Releases the callback held before.
    void SetLodCallback(LodCallbackPtr callback) { lod.SetCallback(std::move(callback)); }
    // The model of the file at the level (1 or 2), hidden until its level is chosen; an empty path or one
    // starting with "0" clears the level. Level 0, levels from 3 and a model without a node are logged.
    void SetLodModel(const char* path, int32_t level);
    // Null for a level without a model.
    Model* GetLodModel(int32_t level) const;
    const ModelLod& GetLod() const { return lod; }

    // What effects on the model's nodes read of it (model_sfx_host.cpp): sockets by model-wide
    // number, bones (none on a plain model), hidden while not visible, flagged while script-made; a
    // plain model is never first-person and has no animation to rate.
    int32_t FindSocket(const char* name) override;
    int32_t FindBone(const char*) override { return -1; }
    bool GetSocketWorldMatrix(int32_t socket, Matrix& out) override;
    bool GetBoneWorldMatrix(int32_t bone, Matrix& out) override;
    bool IsHidden() override { return !IsVisible(); }
    bool IsScriptFlagged() override { return IsScriptCreated(); }
    bool IsFirstPerson() const override { return soundSettings.firstPerson; }
    void SetAnimRate(float, uint16_t, int32_t) override {}

    // The model kind of the object kinds.
    static constexpr int32_t kModelKind = 4;
    // State word bit set while the model has no animation component.
    static constexpr uint32_t kNotAnimatedBit = 1u << 3;
    // Flag word bit of models that take part in scene physics.
    static constexpr uint32_t kScenePhysicsBit = 1u << 3;
    // Flag word bit of the model whose position is the world's player position.
    static constexpr uint32_t kPlayerPositionBit = 1u << 0;
    // Node flag of fog-culled objects and the local box kind the model sets.
    static constexpr int32_t kFogSceneFlag = 0x1000;
    static constexpr int32_t kLocalBoxKind = 2;
    // Node flags of objects that cast and receive shadows and take decals.
    static constexpr int32_t kCastsShadowsFlag = 0x400000;
    static constexpr int32_t kReceivesShadowsFlag = 0x800000;
    static constexpr int32_t kDecalReceivableFlag = 0x2000;
    static constexpr int32_t kWeatherSceneFlag = 0x20000;
    // Node flag of objects the navigation builder takes.
    static constexpr int32_t kNavigationSceneFlag = 0x80000;

    Model();

    // Space object.
    void Release() override;
    void SetSpaceNode(ISpaceNode* node) override;
    void OnEnterScene(INodeScene* scene) override;
    void OnLeaveScene(INodeScene* scene) override;
    const char* GetTypeName() const override { return "Model"; }
    int32_t GetType() const override { return kModelKind; }
    std::string GetFilename() const override;
    void NotifyMoved() override;
    // The node updates the model each frame while its selected segment accumulates animation.
    bool NeedsUpdate() const override { return IsAnimAccumEnabled() || socketTrackCount != 0; }
    // The sockets' tracks move on by the frame time.
    void Update() override;
    bool IsAnimAccumEnabled() const;
    // The world units' view.
    void Show(bool visible, bool immediately, bool recursive) override;
    bool GetBoneMatrix(uint16_t bone, Matrix& out) override;
    // The socket's world matrix.
    bool GetSocketMatrix(uint16_t socket, Matrix& out) override;
    // The socket's matrix on its bone (the bone's model-space pose), then in space 2 (the model's),
    // 1 (the world) or 0 (the node's parent; the world for a node without one). False, the matrix
    // unchanged, for a socket the model does not have.
    bool GetSocketMatrix(uint16_t socket, Matrix& matrix, int32_t space);

    // Meshes.
    bool AddMesh(MeshData* data) override;
    bool AddMeshFile(const char* path) override;
    int32_t GetMeshByName(const char* name) override;
    int32_t GetSubMeshByName(const char* name) override;
    void GetSubMeshListByName(std::vector<int32_t>& out, const char* name) override;
    void GetBoundingVolume(int32_t space, math3d::BoundingBox& out) override;
    bool GetSubMeshBoundingVolume(int32_t index, int32_t space, math3d::BoundingBox& out) override;
    void GetBoundingBoxInSpace(Vector3& min, Vector3& max, const Matrix* extra) override;
    void GetVertexBounding(math3d::BoundingBox& out) override;
    bool HitByRay(const Vector3& start, const Vector3& end, int32_t pickMode, int32_t* subMesh, int32_t* triangle,
                  const Vector3* scale) override;
    bool HitByRayOnFaces(const Vector3& start, const Vector3& end, float* ratio, bool faceTest,
                         const Vector3* scale) override;
    bool HitByRayAt(const Vector3& origin, const Vector3& direction, float& t, bool precise, int32_t* subMesh,
                    int32_t* triangle, const Vector3* scale) override;
    // What a script's ray test hands a skinned model: the factor that widens each segment's bounds,
    // and an animation whose meshes alone are tested (null for all). A static model ignores both.
    struct RayPick {
        float param = 1.0f;
        const char* animName = nullptr;
    };
    bool HitByRayAt(const Vector3& origin, const Vector3& direction, float& t, bool precise, int32_t* subMesh,
                    int32_t* triangle, const Vector3* scale, const RayPick& pick);
    void SetPickable(bool on) override { pickable = on; }
    uint32_t GetSubMeshCount() const override { return static_cast<uint32_t>(subMeshes.size()); }
    uint32_t GetSegmentCount() const override { return static_cast<uint32_t>(segments.size()); }
    const char* GetSegmentFilename(int32_t index) override;
    const char* GetSubMeshName(int32_t index) const override;
    int32_t GetSubMeshIndex(const char* name) const override;
    bool GetSubMeshVisible(int32_t index) const override;
    bool HasPhysics() const override;
    MeshData* GetResObject(int32_t index) const override;
    bool IsPickable() const override { return pickable; }
    bool GetTriangleNormal(int32_t subMesh, uint32_t triangle, Vector3 out[3]) override;
    bool GetTriangleColor(int32_t subMesh, uint32_t triangle, uint32_t& out) override;
    bool GetTriangleUv(int32_t subMesh, uint32_t triangle, float out[6]) override;
    bool GetTrianglePos(int32_t subMesh, uint32_t triangle, Vector3 out[3]) override;
    uint32_t GetVertexCount() const override;
    uint32_t GetIndexCount() const override;
    bool IsScriptCreated() const override { return scriptCreated; }
    // Passed on to the models attached under the node.
    void SetScriptCreated(bool on) override;
    uint32_t GetUniqueId() const override { return uniqueId; }
    void SetOccludeId(int32_t id) override { occludeId = id; }
    int32_t GetOccludeId() const override { return occludeId; }
    uint32_t GetFlag() const override { return flag; }
    // Bit 3 turning on or off takes the model into or out of its scene's physics objects.
    void SetFlag(uint32_t value) override;
    void SetOptionWord(uint32_t word) override { optionWord = word; }
    uint32_t GetOptionWord() const override { return optionWord; }
    bool AddMeshData(MeshData* data, bool first) override;
    bool LoadMeshFile(const char* path) override;
    bool CanAddMeshData(MeshData*) override { return true; }
    void Reset() override;
    math3d::BoundingBox GetLocalBoundingBox() const override;
    math3d::BoundingBox GetSubMeshBoundingBox(int32_t index) const override;
    bool HitBoundingBox(const Vector3& start, const Vector3& end, float* ratio) override;
    bool SetupNewSegment() override;
    bool SetupPhysics() override;
    // Node flags; without a node nothing is set and all answer false. Casting refreshes the model only when
    // the flags change, receiving always does.
    void SetCastShadow(bool on);
    bool IsCastShadow() const;
    void SetReceiveShadow(bool on);
    bool IsReceiveShadow() const;
    void SetDecalReceivable(bool on);
    bool IsDecalReceivable() const;
    // Node bits 12 and 17 with the model's switches; both refresh the model.
    void SetFogEnable(bool on);
    void SetWeatherEnable(bool on);
    bool IsWeatherEnabled() const { return weatherEnabled; }
    uint32_t GetShadowType() const { return shadowType; }
    void SetShadowType(uint32_t type) { shadowType = type; }
    // The round shadow: a decal of the renderer's round-shadow texture on the child node "ShadowRound",
    // sized from the node's own box or, given, (a, b) across; one at most.
    void AddShadowRound(const Vector2* size);
    void RemoveShadowRound();
    // The round shadow's decal; null without a node or a shadow.
    IDecalObject* GetShadowRound() const;
    // White with the alpha in the top byte; the light index is not used.
    void SetShadowAlpha(int32_t light, uint8_t alpha);

    // The model's own collision object from its first mesh's collider data, made on the first enabling
    // and kept; while one exists, enabling puts it into the scene's collision world at the node's
    // placement (once) and disabling takes it out. Logs and does nothing without a node.
    void ActiveCollision(bool enable);
    bool IsCollisionActive() const { return collisionActive; }
    ICollisionBody* GetColObject() const { return colObject; }
    // Extra collision objects that follow the node, or a bone when named; one reference each.
    bool BindColObj(ICollisionBody* object, const char* bone);
    bool UnbindColObj(ICollisionBody* object);
    size_t GetBoundColObjCount() const { return boundColObjects.size(); }
    // Each bound object to its node or bone, times its local matrix; an unknown bone is skipped.
    void UpdateBoundColObjects();
    // Enabling stops every animation first; the listener keeps the switch.
    void SetPhysicsEnable(bool on);
    bool IsPhysicsEnabled() const;
    // The physics listener when it is a ragdoll; null otherwise.
    IRagdoll* GetRagdoll() const;
    // Stored for a cloth simulation, which no back end runs.
    void EnableClothSimulation(bool on) { clothSimulation = on; }
    bool IsClothSimulationEnabled() const { return clothSimulation; }
    // The first segment's collision mesh (its usage-0 mesh), three indices a triangle; false without one.
    bool GetCollisionMeshData(const float** positions, uint32_t* vertexCount, const uint16_t** indices,
                              uint32_t* indexCount, const uint32_t** colours) const;
    // What collision takes of the model: its collision mesh with colours, else its first mesh's geometry
    // without; false when it has neither.
    struct CollisionTriangles {
        const float* positions = nullptr;
        const uint16_t* indices = nullptr;
        const uint32_t* colours = nullptr;
        uint32_t vertexCount = 0;
        uint32_t indexCount = 0;
    };
    bool GetCollisionTriangles(CollisionTriangles& out) const;
    // The collider buffer alone, and the first mesh's geometry alone.
    bool GetColliderTriangles(CollisionTriangles& out) const;
    bool GetFirstMeshTriangles(CollisionTriangles& out) const;
    // A model whose node is flagged to collide (0x10) counts its collision triangles as a mesh of its file.
    void GetCollisionMeshes(std::vector<Mesh>& out) const override;
    // 0 stored takes the collision module's filter for the model's visibility.
    uint16_t GetCollisionMask() const;
    uint16_t GetCollisionGroup() const;
    void SetCollisionMaskAndGroup(uint16_t mask, uint16_t group);
    // A hitter that bends the scene's vegetation around the model, made only while the model is in a scene
    // with vegetation; off deletes it.
    void SetVegHitterEnable(bool enable);
    // Above 0 the hitter's radius; otherwise the larger of the world box's x and z half extents.
    void SetVegHitterRadius(float radius);
    VegHitter* GetVegHitter() const { return vegHitter; }
    void GetGeometryInfo(uint32_t& vertexCount, uint32_t& triangleCount) const override;
    Model* Clone(bool loadBoundObjects) override;
    // The collision module found the description physical.
    bool IsPhysicsCreated() const { return physicsCreated; }

    // The instance vertex format the instancing side uses: no model sets one of its own yet, so the
    // factory's.
    render::VertexFormat* GetVertexFormat() const;

    // Bit 3 of the state word follows whether the model has an animation component.
    void UpdateAnimatedFlag();
    bool IsAnimated() const override { return (stateWord & kNotAnimatedBit) == 0; }
    bool IsTransparent() const override { return transparent; }
    // Whether a mesh of the model carries picker geometry.
    bool HasPicker() const override;
    uint32_t GetPickType() const override;
    void SetPickType(uint32_t type) override;
    uint32_t GetDetourType() const override { return detourType; }
    void SetDetourType(uint32_t type) override { detourType = type; }
    uint32_t GetDetourArea() const override { return detourArea; }
    void SetDetourArea(uint32_t area) override { detourArea = area; }
    void SetKeepPrivateVisible(bool on) override { keepPrivateVisible = on; }
    void SetCamAutoOcclusion(bool on) { camAutoOcclusion = on; }
    bool GetCamAutoOcclusion() const { return camAutoOcclusion; }

    // Probe lighting (model_probe_lighting.cpp). While on, the light processor samples the scene's probes
    // for the model when its materials read them ("TOD_PROBE_GI_ENABLE"), at the update rate in frames.
    void SetProbeLightingEnable(bool on) { probeLighting = on; }
    bool GetProbeLightingEnable() const { return probeLighting; }
    void SetProbeLightingUpdateRate(int32_t rate) { probeUpdateRate = rate; }
    int32_t GetProbeLightingUpdateRate() const { return probeUpdateRate; }
    // The sample becomes the model's probe record and is blended into every sub-mesh's draw item.
    void SetProbeLighting(const render::ProbeLighting& sample);
    // Empty until a sample came.
    const std::vector<render::ProbeLighting>& GetProbeRecords() const { return probeRecords; }
    // The dominant light of the first probe record, from the harmonics of its ambient cube (the cube is
    // grey: the three channels are equal); false without a record.
    bool GetProbeDominantLight(Vector3* direction, Vector3* colour, Vector3* ambient) const;
    // While the renderer wants it, every material of the group takes the world box's half-extent sum over
    // the squared distance from the scene's camera (not divided within a distance of 1).
    void UpdateScreenSizeParameter();
    // The value above for a box seen from the eye; the box's sum alone without an eye.
    static float ScreenSizeValue(const math3d::BoundingBox& box, const Vector3& centre, const Vector3* eye);
    // The game's logic frames (the probe update rate and the skinned model's skipping count them) and
    // its drawn frames (the model's draws, in any pass, mark theirs), unless a test sets them.
    static void SetFrameCounter(uint32_t (*counter)());
    static void SetRenderFrameCounter(uint32_t (*counter)());
    static uint32_t FrameNumber();
    // Drawn in the drawn frame before the current one, or in the current one.
    bool WasRenderedLastFrame() const;
    void MarkDrawn() override;
    // Point lights sorted by distance for the model.
    void UseNearestLight(bool on) { nearestLights = on; }
    bool IsUseNearestLight() const { return nearestLights; }
    // Whether the model takes part in post-processing; the switch reaches every sub-mesh (SetHidden) and,
    // inherited, the models and effects attached to the node's children (models pass it further down).
    void EnablePostProcess(bool enable, bool inherit);
    void EnablePostProcess(bool on) override { EnablePostProcess(on, false); }
    // The model's own part of the switch above, which the shader control effects drive. Out of
    // post-processing, every sub-mesh draws in the queue drawn after the post-process stages.
    void EnableSelfPostProcess(bool on) override;
    bool IsPostProcessEnabled() const { return postProcess; }
    void SetHidden(bool on);
    bool GetHidden() const { return hidden; }
    // The pre-depth pass draws the model while on.
    void SetPreDepthState(bool on);
    bool GetPreDepthState() const { return preDepth; }
    // Kept for the shadow-map manager: drawn into the scene's static shadow map only, and the shadow
    // following the camera.
    void EnableStaticShadow(bool on) { staticShadow = on; }
    bool IsStaticShadow() const { return staticShadow; }
    void EnableShadowUpdateWithCamera(bool on) { shadowUpdateWithCamera = on; }
    bool IsShadowUpdateWithCamera() const { return shadowUpdateWithCamera; }
    bool IsKeepPrivateVisible() const { return keepPrivateVisible; }
    float GetVolume() const override { return volume; }
    void SetVolume(float value) override { volume = value; }
    MeshSegment* GetSegment(uint32_t index) const { return index < segments.size() ? segments[index] : nullptr; }
    // Two values every mesh segment of the model takes.
    void SetSegmentParams(uint32_t first, uint32_t second);
    SubMesh* GetSubMesh(uint32_t index) const { return index < subMeshes.size() ? subMeshes[index] : nullptr; }
    uint16_t GetSocketBase(uint32_t segment) const { return segment < socketBases.size() ? socketBases[segment] : 0; }
    uint32_t GetSocketCount() const;
    // Sockets by model-wide number, split over the meshes by their socket bases; a number past the
    // last mesh's sockets answers null, 0, false, 0xFF or 0xFFFF.
    uint32_t GetSocketIndex(const char* name) const;
    const char* GetSocketName(uint32_t index) const;
    uint32_t GetSocketBindType(uint32_t index) const;
    uint16_t GetSocketBoneIndex(uint32_t index) const;
    bool GetSocketMustShow(uint32_t index) const;
    uint32_t GetSocketObjCount(uint32_t index) const;
    const char* GetSocketObjFile(uint32_t index, uint16_t object) const;
    uint16_t GetSocketObjRefSocket(uint32_t index, uint16_t object) const;
    bool IsSocketObjActive(uint32_t index, uint16_t object) const;
    bool GetSocketLocalMatrix(uint32_t index, Matrix& out) const;
    // The child of the model's node attached to the socket with that entry; null without a node.
    ISpaceNode* FindSocketChild(uint16_t socket, uint16_t object) const;
    // The object on a child node of the model's, bound to the socket and entry (−1: any entry, never
    // refused as taken), inheriting the socket's bind type without its world-translation bit, or
    // the override's bits. A model without a node gets one.
    bool AttachToSocket(ISpaceObject* object, uint16_t socket, int16_t objectIndex, uint32_t inheritOverride);
    // The objects of the sockets' bound-object entries that name a file (must-show sockets, active
    // entries), made by the world's object maker and attached; speakers start. One mesh's after it
    // is added; all of them when a model is made with its bound objects. Only while the model makes
    // natural children or the world does not make bound objects on demand.
    void CreateNaturalChildObjects();
    void CreateSegmentChildObjects(uint32_t segmentIndex);
    // Every active entry's template loaded again and its object made anew (hidden) in place of the
    // old one, which its node keeps.
    void ReloadSockets();
    // An entry switched on or off: its object shown or hidden (a speaker started or stopped), or
    // made when it has none and it goes on.
    void OnActiveSocketBoundObj(uint16_t socketIndex, uint16_t entryIndex, bool active);
    // The object on the socket and entry: the attached one, else (when asked to create and the entry
    // is active) a parked one, the one its finished load made, or one the world's object maker makes
    // now, attached; a load started instead answers null until it is over. Null out of range; when not
    // asked to create (or the entry is off), null with the pair's loading task, the manager's, in
    // `task`.
    ISpaceObject* GetSocketObj(uint16_t socket, uint16_t entry, bool create, common::AsyncData** task);
    // The object, out of its parent, kept for reuse by its socket and entry.
    void RecycleSocketObject(ISpaceObject& object, uint16_t socket, uint16_t entry);
    // The attached object of the pair recycled, when there is one.
    void RecycleSocketObj(uint16_t socket, uint16_t entry);
    // The socket object, attached or parked, is destroyed with its node.
    void DestroySocketObject(uint16_t socket, uint16_t entry);
    size_t GetParkedSocketObjectCount() const { return socketObjects.GetParkedCount(); }
    size_t GetLoadingSocketObjectCount() const { return socketObjects.GetLoadingCount(); }
    // Natural child objects made in the background: one creation task per entry, whose event attaches
    // the object here on the main thread. A model reset or destroyed meanwhile cancels them; their
    // events find it gone through the handle and release what was made.
    size_t GetPendingSocketChildCount() const { return socketChildTasks.size(); }
    // The socket's bound object, the sampled track playing the socket's track, which gives the socket its
    // matrix; null without one. The flag, when asked, receives the socket's sync-to-morph byte.
    TrackBase* GetSocketBoundObject(uint32_t index, bool* syncToMorph) const;
    // The entry's loaded template, loaded again first when asked; null when the index does not split.
    common::AsyncData* GetSocketObjTemplate(uint32_t index, uint16_t object, bool reload);
    void AttachArrivedSocketChild(SpaceObjectCreationTask& task, uint16_t socket, uint16_t entry);
    // Null once the model is reset or destroyed; a new handle after that.
    std::shared_ptr<Model*> GetLifeHandle();
    // A value kept under the socket and entry; 0 when there was none.
    uint32_t SetSocketObjectValue(uint16_t socket, uint16_t object, uint32_t value);
    uint32_t TakeSocketObjectValue(uint16_t socket, uint16_t object);
    const MeshRenderer& GetMeshRenderer() const { return renderer; }

    // Drawing. The update before drawing: false without a scene; otherwise transforms baked for
    // static merging when the node moved or the model changed, then the mesh renderer's update,
    // whose blocks follow the sub-meshes' visibility; true when its drawn list was gathered again.
    bool RefreshVisibility() override;
    // Sets the prepared mark the update before drawing looks for.
    void PrepareForDraw();
    // Whether sub-mesh i is drawn mirrored: the node is mirrored in the world.
    bool GetMirrorState(uint32_t index);
    // Nothing while the model stands in the camera's way. Unbatched: every drawn sub-mesh at the node's
    // world matrix (the identity without a node or while the bones carry the world placement). Batched:
    // only the transparent ones, twice with the transparent pass 0 then 1 when the first mesh draws depth
    // before blending.
    void Draw(render::ISceneContext& queue, bool batched);
    // Every visible sub-mesh that has a material, after the merge refresh and the renderer's update; nothing
    // while the model stands in the camera's way (as for Draw).
    void SubmitToQueue(render::ISceneContext& queue);
    // Every drawn sub-mesh at the placement, for a model that no scene holds (a scene's sky box).
    void DrawAt(render::ISceneContext& queue, const Matrix& placement);
    // The GPU skin cache's jobs of the frame: a plain model skins nothing.
    virtual void SubmitSkinCache(render::ISceneContext&) {}

    // Extra techniques (glow, outline, x-ray, ...) shown on the drawn sub-meshes; the renderer's kinds.
    void ShowExtTechnique(uint32_t kind, bool show) override;
    bool IsExtTechniqueShown(uint32_t kind) const { return renderer.IsPassEnabled(kind); }
    // The model's variables of an extra technique it has been shown with; null otherwise.
    ModelExtTechnique* GetExtTechnique(uint32_t kind) { return renderer.GetPassVariables(kind); }
    ISfxPassTarget* GetExtTechniqueTarget(uint32_t kind) override;
    // The items of the shown techniques, placed as the model draws; nothing while the model is hidden.
    void DrawExtraPasses(render::ISceneContext& queue);
    // The same for a model its instancing basket drew, with items of its own drawn without instancing.
    void DrawBasketMemberExtraPasses(render::ISceneContext& queue);
    // The view layer the technique items belong to: the main view's (0xFF) until set.
    void SetExtPassLayer(uint8_t layer) { extPassLayer = layer; }

    // Fading (the hiding volume, group fades): the sub-meshes' materials, and instancing as the switch.
    uint32_t GetFadeSubMeshCount() const override { return static_cast<uint32_t>(subMeshes.size()); }
    IFadeMaterial* GetFadeMaterial(uint32_t subMesh) override;
    void SetFadeSwitch(bool on) override { EnableInstancing(on); }
    // One visible, non-empty sub-mesh by its model index.
    void SubmitSubMesh(render::ISceneContext& queue, uint32_t index, bool transparent);
    // The transparent pass of the batched draw under way.
    uint32_t GetTransparentPass() const { return transparentPass; }
    // Set while the bone matrices carry the node's world placement: draws take the identity.
    void SetWorldSpace(bool on) { worldSpace = on; }
    // The node's world matrix into the segments' copies under static merging, once and again after
    // a move; segments keep the vertex data's arrays otherwise.
    void BakeMergeTransforms();
    // Visible objects: the model's own visibility stays when it keeps it; every change refreshes.
    void SetVisible(bool show, bool keepOwn, bool fromParent) override;
    // Levels −8 to 7 reach every sub-mesh record.
    void SetRenderLevel(int8_t level) override;
    // Also every sub-mesh's draw item: a model the camera does not move is placed in camera space.
    void SetAffectByCamera(bool on) override;
    // Below 0.99 every sub-material draws blended with "AlphaMtl" the alpha; at 0.99 and above the
    // materials take back their modes and "AlphaMtl" is 1. The models on the node's children take the
    // same materials' rule (not their own stored alpha).
    void SetAlpha(float alpha);
    float GetAlpha() const { return alpha; }
    // Fading in from the start alpha: start + (1 − start) × (t / 1.5)² over the seconds t since the
    // start, written to the material group's alpha each update before drawing; at 1 the group is
    // reset and instancing turned on again.
    void StartFadeIn(float startAlpha);
    bool IsFadingIn() const { return fadingIn; }
    // The milliseconds the fade follows; null for the engine's clock.
    static void SetFadeClock(double (*clock)());
    // Every sub-mesh's draw item blends the eleven-float probe lighting into its own.
    void BlendProbeLighting(const float* values);
    // The two sort words of every sub-mesh's draw item.
    void SetSortKeys(uint32_t first, uint32_t second) override;
    // The second word names the combination of the view's lights chosen for the model.
    uint32_t GetLightKey() const { return sortKeys[1]; }
    // The lights every sub-mesh's draw item is lit by in this frame's draws; empty for none.
    void SetDrawLights(const std::vector<render::ILightBase*>& lights);
    // The scene's irradiance volume for the sub-meshes whose technique samples one; null for none, which
    // hands them an empty set.
    void SetVolumeProbes(const render::VolumeProbeSet* volume);
    // The stencil value's low byte when one is set (not negative); else from the node's scene
    // flags: 64 unless bit 23 is set, plus 128 unless bit 6 is.
    uint8_t GetDrawFlags() const override;
    void SetStencilValue(int32_t value) { stencilValue = value; }
    int32_t GetStencilValue() const { return stencilValue; }
    // The custom stencil state: the renderer's default front-face stencil settings (read mask,
    // write mask, enable, pass, fail, depth-fail operations, function) with each non-negative value
    // in place of its default, drawn by every sub-mesh, instancing off. All seven negative: no custom
    // state, instancing on.
    void SetStencilParams(const int32_t (&values)[7]);
    const render::StatesPtr& GetCustomStencil() const { return customStencil; }
    // Turning about the node's Y axis: the speed is the angle of one step (radians). An amount of
    // 0.01 or more starts turning by it, or turns at once when the speed is below 0.01; each step
    // turns by the speed towards what remains (the last by what remains) and turning stops once less
    // than 0.01 remains. The final turn applies what remains at once.
    void SetRotateSpeed(float speed) { rotateSpeed = speed; }
    void SetRotateAmount(float amount);
    void StepRotate();
    void ApplyFinalRotate();
    bool IsRotating() const { return rotating; }
    bool CanInstance() const { return canInstance; }
    // Copies per block of the shared layout of its vertex data.
    void SetInstanceCount(uint32_t count) override { renderer.SetInstanceCount(count); }
    // The box used while the model has no node.
    void SetStoredLocalBox(const math3d::BoundingBox& box) { storedLocalBox = box; }

    // The scene object of that name the model shares while in a scene.
    // In a scene, the shared object of the old name is given back and the new one looked up.
    void SetSharedObjectName(const std::string& name);
    ISharedSceneObject* GetSharedObject() const { return sharedObject; }
    // Basket records, one per instancing front end that has seen the model: the front ends take the
    // model out of their baskets when it leaves the scene.
    BasketRecord& GetBasketRecord(IModelInstanceRenderer* frontEnd) override;
    void RemoveBasketRecordEntry(IModelInstanceRenderer* frontEnd, int32_t subMesh) override;
    size_t GetBasketRecordCount() const { return basketRecords.size(); }

    // Batching keys of the instance baskets; 0 means not batchable. −1 asks for the whole model's
    // key, an index for that sub-mesh's key mixed with its material's class word (0 past the keys).
    uint64_t GetBatchKey(int32_t subMesh) override;
    bool HasBatchKey();
    // "INSTANCE_TYPE" of the type on the sub-mesh materials; types 11 to 14 are only stored.
    void SetInstanceType(uint32_t type) override;
    uint32_t GetInstanceType() const override { return instanceType; }

    // The rendering query, the light processor and the instance baskets. The world keeps no detail
    // limit yet and no model a detail class above 0; sub-meshes ask for no ambient block (the dynamic GI
    // cube when a material's technique has "DYNAMIC_GI_ENABLE", the probes when it has
    // "TOD_PROBE_GI_ENABLE"), no model waits for a deferred update, and the mesh renderer reports no
    // instancing change: those answer no. A plain model is not skinned.
    IInstancingModel* AsInstancingModel() override { return this; }
    ISortKeyed* AsSortKeyed() override { return this; }
    bool IsWithinDetailLimit() override { return true; }
    void SetVisibleInFrame(bool on) override { visibleInFrame = on; }
    bool IsVisibleInFrame() const override { return visibleInFrame; }
    uint32_t GetLightChannelMask() override { return static_cast<uint32_t>(lightChannel); }
    // The lights the model takes: -1 all of them.
    void SetLightChannel(int32_t channel) { lightChannel = channel; }
    int32_t GetLightChannel() const { return lightChannel; }
    bool UsesNearestLights() override { return nearestLights; }
    ModelLightNeeds GetLightNeeds() override;
    math3d::BoundingBox GetWorldBox() override;
    Vector3 GetWorldPosition() override;
    void SetRenderWord(uint32_t word) override { renderWord = word; }
    uint32_t GetRenderWord() const { return renderWord; }
    // Copied into every sub-mesh's draw item.
    void SetLightBlock(const AmbientBlock& block) override;
    // Into every sub-mesh's draw inputs.
    void SetAmbientCube(const AmbientBlock& cube) override;
    bool IsProbeLightingEnabled() override { return probeLighting; }
    // Every frame at a rate of 1 or below; otherwise when (frame + unique id) modulo the rate is 0.
    bool IsProbeUpdateDue() override;
    void BlendProbeLighting(const render::ProbeLighting& sample) override { SetProbeLighting(sample); }
    bool IsStatic() override { return !IsAnimated(); }
    bool AllowsInstancing() override { return canInstance && instancingEnabled && !drawnAlone; }
    int32_t GetLightmapMode() override { return lightmapKind; }
    bool HasLightmap(uint32_t) override { return lightmapTextures[0] != nullptr; }
    bool HasChanged() override { return keysChanged; }
    bool IsInstancingChanged() override { return false; }
    bool HasPendingUpdate() override { return false; }
    // The merge baking when it is due.
    void RefreshSubMeshInstancing() override;
    // Camera auto-occlusion: while on, the model stands in the camera's way when its parent's model does,
    // or when the camera is within twice its local box's radius and the camera's near plane cuts its
    // world box grown by 0.7 (1.0 while it already stands in the way). Such a model is not drawn.
    bool UpdateCameraOcclusion() override;
    bool IsOccludingCamera() const { return occludingCamera; }
    // Out of the batches while it occludes the camera (its batch key is then 0). No scene asks to keep its
    // script-made models out of them.
    bool IsExcludedFromBatching() const { return occludingCamera; }
    // The sub-mesh's item made ready at the model's draw matrix; null when it is not drawn.
    render::RenderContext* GetSubMeshRenderContext(uint32_t subMesh) override;
    int32_t GetSubMeshGeometry(uint32_t subMesh) override;
    Matrix GetWorldMatrix() override;
    // No model belongs to a merge group yet: all merge together.
    uint32_t GetMergeIdentity() override { return 0; }
    // Lightmap parameters: the kind as a float, then the three floats.
    void WriteLightmapRecord(float (&out)[4]) override;
    void WriteFakeLightmapRecord(float (&out)[4]) override;
    render::IMaterial* GetFirstMaterial() override;
    // The shared layout's instances per block; 1 without one.
    uint32_t GetShaderInstancingBatchSize() override;
    void DrawInstanced(render::ISceneContext& queue, render::IInstanceInfo* holder) override;
    void DrawAlone(render::ISceneContext& queue) override { Draw(queue, false); }
    void DrawSubMeshAlone(render::ISceneContext& queue, uint32_t subMesh) override {
        SubmitSubMesh(queue, subMesh, true);
    }
    void DrawPass(render::ISceneContext& queue, uint32_t pass) override { Draw(queue, pass != 0); }
    void SetDynamicMergedContext(uint32_t subMesh, render::RenderContext* context) override;
    render::RenderContext* GetDynamicMergedContext(uint32_t subMesh) const;
    bool IsSkeletal() override { return false; }
    void SetFollower(bool) override {}
    uint32_t GetMeshResourceIdentity() override;
    uint32_t GetCurrentAnimation(int32_t) override { return 0; }

    // Skeleton and animation as scripts reach them. A plain model has no bones and no animation and
    // answers so; the skinned model's answers are in model_skeletal_bones.cpp and
    // model_skeletal_playback.cpp. Kinds and the index 0xFFFF (the current animation) are the
    // animation component's.
    virtual uint16_t GetBoneCount() { return 0; }
    // The bones that follow the animation: those not cut off it.
    virtual uint16_t GetUpdateBoneCount() { return 0; }
    virtual uint16_t GetRootBoneCount() { return 0; }
    virtual int16_t GetRootBone(uint16_t) { return -1; }
    // -1 for a root.
    virtual int16_t GetParentBone(uint16_t) { return -1; }
    virtual const char* GetBoneName(uint16_t) { return nullptr; }
    // The bone's record relative to its parent.
    virtual bool GetBonePRS(uint16_t, Vector3&, Quaternion&, Vector3&) { return false; }
    // Blends the given parts into the bone's record by the weight; above 1 replaces them.
    virtual void SetBonePRS(uint16_t, float, const Vector3*, const Quaternion*, const Vector3*) {}
    // Space 0 the parent's, 1 the world's, 2 the model's; at a time of the current animation unless
    // the time is -1.
    virtual bool GetBoneMatrixInSpace(uint16_t, Matrix&, int32_t, float) { return false; }
    // The matrix is the bone's record relative to its parent, replacing the pose's.
    virtual void SetBoneMatrix(uint16_t, const Matrix*) {}
    // The bone's box in the first mesh's skeleton data; false without one.
    virtual bool GetBoneBounds(uint16_t, math3d::BoundingBox&) { return false; }
    // The box around the bones' positions; false for a model without bones.
    virtual bool GetBonesBounds(math3d::BoundingBox&) { return false; }
    virtual void UpdateBones() {}
    virtual void ResetBones() {}
    // Every mesh's skinning matrices become the identity.
    virtual void ResetBoneMatrices() {}
    virtual void SetBoneDisconnected(uint16_t, bool) {}
    virtual bool IsBoneDisconnected(uint16_t) { return false; }
    // Flags 1, 2 and 4 hold the bone's x, y and z at the position.
    virtual void LockBone(uint16_t, uint32_t, float, float, float) {}
    // The bones of the mesh's skeleton that the model cuts off its animation.
    virtual void GetCutBones(std::vector<uint16_t>&, const MeshData*) {}
    virtual bool GetAutoCutBones() { return false; }
    virtual void SetAutoCutBones(bool) {}
    // Physical bones: the chain below a bone swung as springs (kAllPhysicalBones: every chain of the
    // model); the bone, mode 1 to 4, the body part whose mesh it belongs to. A plain model has none.
    static constexpr uint16_t kAllPhysicalBones = 255;
    virtual void EnablePhysicalBone(uint16_t, bool, int32_t) {}
    virtual void BuildPhysicalBone(uint16_t) {}
    // Cuts the bones off the animation again: those no mesh skins, the main mesh cuts or nothing hangs on.
    virtual void UpdateCutBones() {}
    // The offset is kept as the chain's 32-bit word.
    virtual void SetPhysicalBoneParam(uint16_t, float, float, float, float, float) {}
    virtual void SetPhysicalBoneForce(uint16_t, const Vector3&, const Vector3&) {}
    // A key of "damping", "elasticity", "stiffness" or "m_inert"; another name changes nothing.
    virtual void AddPhysicalBoneKeyframe(uint16_t, const char*, float, float) {}
    // A collider on the other bone, at the offset in its space: radius, height, axis (0 x, 1 y, 2 z) and
    // mode (0 keeps points out); the other bone's collider is replaced.
    virtual void AddPhysicalBoneCollider(uint16_t, uint16_t, const Vector3&, float, float, int32_t, int32_t) {}

    // -1 when the model has no animation of the name in that kind.
    virtual int32_t GetAnimIndex(const char*, int32_t) { return -1; }
    virtual uint16_t GetAnimCount(int32_t) { return 0; }
    virtual const char* GetAnimName(uint16_t) { return nullptr; }
    virtual uint16_t GetCurAnimIndex(int32_t) { return 0xFFFF; }
    // Loop flags 0 none, 1 loop, 2 as the file says.
    virtual bool PlayAnimationOfType(uint16_t, int32_t, float, uint32_t) { return false; }
    virtual bool PlayAnimation(uint16_t, float, int32_t, float, uint32_t, float, int32_t) { return false; }
    virtual bool PlayAnimSegment(const char*) { return false; }
    virtual bool PlayAnimGroup(const char*, float, int32_t, float) { return false; }
    virtual bool PlayAnimGroupEntries(const AnimGroupMember*, size_t, float, int32_t, float) { return false; }
    virtual bool PlayAnimSeq(const char*) { return false; }
    virtual void StopAnimation(uint16_t, int32_t) {}
    virtual bool IsPlaying(uint16_t, int32_t) { return false; }
    virtual void SetAnimTime(float, uint16_t, int32_t) {}
    virtual float GetAnimTime(uint16_t, int32_t) { return 0.0f; }
    virtual float GetAnimRate(uint16_t, int32_t) { return 0.0f; }
    virtual void SetAnimLoop(bool, uint16_t, int32_t) {}
    virtual bool GetAnimDefaultLoop(uint16_t, int32_t) { return false; }
    virtual float GetAnimLength(uint16_t, int32_t) { return 0.0f; }
    virtual bool IsAnimAtEnd(uint16_t, int32_t) { return false; }
    // The group of the current animation file; its add type may be written.
    virtual AnimGroup* FindAnimGroup(const char*) { return nullptr; }
    // Additive animation (add type 1 adds, 2 subtracts) and the three attach layers, which play on a
    // bone's sub-tree without the sub-tree of the except bone (0xFF none); a layer outside 0 to 2 is
    // refused.
    virtual bool PlayAnimationAdd(uint16_t, float, float, uint32_t, int32_t) { return false; }
    virtual void StopAnimationAdd(uint16_t) {}
    // Milliseconds of the playing additive animation; -1 without one.
    virtual float GetAddAnimTime() { return -1.0f; }
    virtual bool PlayAnimationAttach(uint16_t, uint16_t, uint16_t, int32_t, float, bool, float, float) { return false; }
    virtual bool StopAnimationAttach(int32_t) { return false; }
    // The root's motion over one cycle of the animation.
    virtual bool GetAccumMatrix(uint16_t, Matrix&) { return false; }
    virtual uint16_t GetAnimGroupCount() { return 0; }
    virtual const char* GetAnimGroupName(uint16_t) { return nullptr; }
    virtual uint16_t GetAnimSegmentCount() { return 0; }
    virtual const char* GetAnimSegmentName(uint16_t) { return nullptr; }
    // A bone at a time of an animation: its record relative to its parent (parentSpace) or its
    // model-space matrix; its world matrix and position.
    virtual bool GetBoneTransInfo(uint16_t, uint16_t, float, Matrix&, bool) { return false; }
    virtual bool GetBoneMatrixByAnimFrame(uint16_t, uint16_t, float, Matrix&) { return false; }
    virtual bool GetBonePosByAnimFrame(uint16_t, uint16_t, float, Vector3&) { return false; }
    // Seconds between the skinned model's animation updates.
    virtual void SetVerticesUpdateInterval(float) {}
    // The animation's keys kept loaded: 0 none, 1 always, 2 until used.
    virtual void PreloadAnimation(const char*, int32_t) {}
    virtual void ClearLoadedAnimations() {}
    virtual bool ReleaseCachedAnimation(uint16_t) { return false; }
    // Kind 1 skeletal.
    virtual bool HasAnimType(int32_t) { return false; }
    // An animation's events (its cue events) by index and name; -1 for a name it lacks.
    virtual uint16_t GetAnimEventCount(uint16_t) { return 0; }
    virtual const char* GetAnimEventName(uint16_t, uint16_t) { return nullptr; }
    virtual int32_t FindAnimEvent(uint16_t, const char*) { return -1; }
    virtual float GetAnimEventTime(uint16_t, uint16_t) { return -1.0f; }
    bool HasAnimEvent(uint16_t animation, const char* name) { return FindAnimEvent(animation, name) >= 0; }
    // The time set in the editor at which the animation best changes to the next; -1 without one.
    virtual float GetAnimTransitTime(uint16_t) { return -1.0f; }
    // What the last frame fired; the end flags hold for that frame, the skeletal one until cleared.
    virtual size_t GetFiredKeyCount() { return 0; }
    virtual const FiredKey* GetFiredKey(size_t) { return nullptr; }
    virtual bool IsSkeletalAnimEnded() { return false; }
    virtual void ClearSkeletalAnimEnded() {}
    virtual bool IsAnimSeqEnded() { return false; }
    // Bones bent over the animation: two-bone IK and one-bone aiming towards a world point, the look-at
    // of a bone towards a camera point (held past the hold angle, ahead again past the maximum),
    // the simple twist and the face morph's bone offsets (relative to the parent).
    virtual bool TwoBoneIK(uint16_t, const Vector3&, float) { return false; }
    // The parent's, then the grandparent's record for the two-bone solution at an animation's time.
    virtual bool GetTwoBoneIKInfo(uint16_t, uint16_t, float, const Vector3&, math3d::TransInfo&, math3d::TransInfo&) {
        return false;
    }
    virtual bool FootPlacement(uint16_t, const Vector3&, bool, float, float) { return false; }
    virtual void LookAtCamera(uint16_t, const Vector3*, float, float, bool) {}
    virtual void SetLookAtResetSpeed(bool, float, float) {}
    virtual void SetLookAtUseDxMath(bool) {}
    virtual void ResetLookAtCamera() {}
    virtual void EnableSimpleTwist(bool) {}
    virtual void SetTwistBone(const char*) {}
    virtual void SetTwistDirection(const Vector3&) {}
    virtual void SetTwistAngles(const Vector3&) {}
    virtual void SetTwistHalflife(float) {}
    virtual void StartFaceMorph() {}
    virtual void StopFaceMorph() {}
    virtual void SetFaceMorphBonePRS(uint16_t, const Vector3*, const Quaternion*, const Vector3*) {}
    virtual bool ApplyFaceMorph(Model*, const char*, const char*) { return false; }
    // Objects on the sockets follow every frame: the skinned model skips no update while it holds any.
    void SetForceSocketUpdate(bool on) { forceSocketUpdate = on; }
    bool IsForceSocketUpdate() const { return forceSocketUpdate; }
    void ApplySubMeshState(uint32_t, render::RenderContext&) override {}
    void EnableInstancing(bool on);
    bool IsInstancingEnabled() const { return instancingEnabled; }
    // Effect models stay out of merging.
    void SetEffectModel(bool on);
    bool IsEffectModel() const { return effectModel; }
    // The tag the model's sounds are told apart by ("set_diff_audio_tag").
    void SetDiffAudioTag(uint16_t tag) { diffAudioTag = tag; }
    uint16_t GetDiffAudioTag() const { return diffAudioTag; }
    // What the model's triggers and attached sounds and effects read of it.
    // A change reaches the effects bound to the model's sockets too.
    void SetFirstPerson(bool on);
    void SetAudioDistance(float distance) { soundSettings.audioDistance = distance; }
    void SetAudioUseBonePos(bool on) { soundSettings.useBonePosition = on; }
    void SetAudioReplaceIndex(int32_t index, bool enable);
    void SetWwiseObjId(int32_t id) { soundSettings.soundObjectId = id; }
    int32_t GetWwiseObjId() const { return soundSettings.soundObjectId; }
    void SetSfxLevel(int32_t level) { soundSettings.sfxLevel = level; }
    void SetStaticSfxShake(bool on) { soundSettings.staticSfxShake = on; }
    const ModelSoundSettings& GetSoundSettings() const { return soundSettings; }
    // A looping sound event that follows the model (through the audio module); playing another stops it.
    void PlayModelSound(const char* path);
    void StopModelSound();
    bool IsModelSoundPlaying() const { return modelSound != nullptr; }
    // False only for the lightmap technique drawn with render kind 3.
    static bool UsesLightmapShader(render::IMaterial& material);

    // Meshes out and hidden. Removing keeps one mesh when asked ("too few mesh to remove ..."); a
    // file the model does not show is a warning. Later meshes' sockets move down.
    bool RemoveMesh(const char* gimFile, bool keepOne);
    bool SetMeshVisible(const char* gimFile, bool visible);
    // Model-wide sub-mesh numbers; out of range is ignored.
    void SetSubMeshVisible(int32_t index, bool visible);
    void SetSubMeshHitMask(int32_t index, uint16_t mask);
    // A box of the script's own (centre, full size) stands in for the meshes' bounds from then on.
    void SetBoundingBox(float cx, float cy, float cz, float sx, float sy, float sz);
    // Whether skinning rewrites the normals; starts as the engine's "EnableUpdateNormal".
    virtual void SetEnableNormalUpdate(bool on) { normalUpdate = on; }
    bool GetNormalUpdate() const { return normalUpdate; }
    // The display flag word, flag 2 set at the start; an effect's particle models clear it. Nothing
    // else reads it on this platform.
    static constexpr uint32_t kDefaultDisplayFlags = 2;
    void ClearDisplayFlag(uint32_t flag) { displayFlags &= ~flag; }
    uint32_t GetDisplayFlags() const { return displayFlags; }
    bool IsAllHiddenBefore() const { return allHiddenBefore; }
    // One word a mesh, −1 when added; a word names a mesh by its index and follows it when meshes
    // are removed.
    const std::vector<int32_t>& GetSegmentWords() const { return segmentWords; }
    void SetSegmentWord(uint32_t segment, int32_t word) {
        if (segment < segmentWords.size())
            segmentWords[segment] = word;
    }
    bool IsPrepared() const { return prepared; }

    // Materials (model_materials.cpp). The group every sub-mesh draws from, the material a sub-mesh draws
    // with now (null out of range or without one) and the group data a mesh draws from (null out of range).
    render::IMaterialGroup* GetMaterialGroup() const override { return renderer.GetMaterialGroup(); }
    // The drawn items are made again with the group's current values.
    void RefreshMaterials() override;
    void SetDrawnAlone(bool on) override;
    render::IMaterial* GetSubMaterial(uint32_t subMesh) const;
    render::IMaterialGroupData* GetMaterialGroupData(uint32_t segment) const;
    // The material group data of a mesh (null: the vertex data's own); on a change the material
    // slots are numbered again, in a scene the scene settings applied again, and the mesh's sub-meshes
    // take the render layers of their new materials. A mesh index out of range does nothing.
    void SetMaterialGroupData(uint32_t segment, render::IMaterialGroupData* group);
    // Each listed mesh takes the group at the same place of the list, or its own with no groups; the draw
    // list is left as it is.
    void SetBuffMaterialGroupData(const std::vector<uint32_t>& segmentList,
                                  const std::vector<render::IMaterialGroupData*>& groups);
    // Every mesh reads its group file (the mesh file's name ending in ".mtg") again; a mesh whose file does
    // not load ("Failed to load %s") draws with its own materials, one whose name is too long is left as it
    // is. The draw list is gathered again.
    void ReloadAllMaterials();
    // The scene's fog, shadow, lighting and weather macros, the model's fog and sky switches, on the
    // material group's materials; rebuilt where anything changed. A null scene does nothing.
    void ApplySceneSettings(INodeScene* scene);
    // Every record's macro that a sub-mesh material already has, where its value differs; never a
    // macro the material lacks.
    void ApplySceneMacros(const SceneMacro* macros, int32_t count);
    // The macro when the material has a value for it, unless keepTrue holds it at "TRUE"; true on a
    // change.
    static bool SetBoolMacro(bool value, render::IMaterial& material, const char* name, bool keepTrue);
    bool IsFogEnabled() const { return fogEnabled; }
    void SetSkyEnable(bool on) { skyEnabled = on; }

    // Lightmaps, on every sub-mesh material. Parameters are the kind (as a float: 0 or 2 a lightmap
    // texture, 3 a fake lightmap) and three floats; the UV transform is u scale, v scale, u offset, v
    // offset. Kinds 0 and 2 load the texture at the path.
    bool SetLightmap(const char* path, const std::array<float, 4>& uv, const std::array<float, 4>& parameters);
    // Kept only when some material takes the texture; false, nothing stored, at a sub-mesh without
    // a material.
    bool SetLightmapTexture(render::ITexture* texture, const std::array<float, 4>& uv,
                            const std::array<float, 4>& parameters, render::ITexture* second);
    // False at a material that lacks one of the three lightmap macros.
    bool SetRNMLightmaps(render::ITexture* const (&textures)[3], const std::array<float, 4>& uv);
    void ClearLightmap();
    // The stored lightmap set again, the scene settings applied again, and automatic shadows.
    void RefreshLighting();
    // While set, the model casts shadows exactly while its node lies within the scene's shadow
    // distance of the shadow reference object.
    void SetAutoShadow(bool on) { autoShadow = on; }
    render::ITexture* GetLightmapTexture() const { return lightmapTextures[0]; }
    bool GetLightmapUVTransform(std::array<float, 4>& out) const {
        out = lightmapUv;
        return true;
    }
    void GetLightmapParams(int32_t& kind, std::array<float, 3>& parameters) const;

protected:
    ~Model() override;

    // A new segment, initialised, before it joins the model; false refuses it (it is destroyed).
    virtual bool AcceptSegment(MeshSegment&) { return true; }
    // Segment `index` has left the lists and is destroyed next.
    virtual void OnSegmentRemoved(uint32_t) {}
    MeshRenderer& GetRenderer() { return renderer; }
    uint32_t GetCurrentSegmentIndex() const { return currentSegment; }
    // The model-space pose of the bone a socket hangs on; false for a model without bones.
    virtual bool GetSocketBonePose(uint16_t, Matrix&) { return false; }
    // A sub-mesh's box of the segment, moved as the pose moves the mesh; unmoved without bones.
    virtual void PoseSubMeshBox(const MeshSegment&, math3d::BoundingBox&) {}
    // Segment `index` made ready for a ray test: a skinned one takes the current pose.
    virtual void PrepareSegmentPicker(uint32_t) {}
    // Segment `index` made ready for the triangle test of the pick; false leaves it out. `bounds` may
    // point at `posed`, the matrix that moves the bounds that filter the ray, and `scale` widens them.
    virtual bool TakeSegmentForRay(uint32_t index, const RayPick& pick, std::array<float, 16>& posed,
                                   const std::array<float, 16>*& bounds, float& scale);
    // The nearest triangle hit along the model-space segment; `nearest` (a fraction of it) is lowered.
    bool HitTriangles(const Vector3& start, const Vector3& end, float& nearest, int32_t* subMesh, int32_t* triangle,
                      const RayPick& pick);
    void ClearPrepared() { prepared = false; }

private:
    // The segment in the model's own space, divided by the scale.
    void ToModelSpace(Vector3& start, Vector3& end, const Vector3* scale);
    friend class ModelFactory;
    template <typename T, uint32_t N, size_t Alignment>
    friend class zubo::BlockPool;
    // A level's model as its level of detail shows, hides and fades it.
    class LodLevelView final : public ILodLevel {
    public:
        explicit LodLevelView(Model& model) : model(model) {}
        bool IsLoaded() const override { return model.GetSegmentCount() != 0; }
        bool IsShown() const override { return model.IsVisible(); }
        void Show(bool on) override { model.SetVisible(on, false, false); }
        void SetFadeAlpha(uint8_t alpha) override { model.SetAlpha(static_cast<float>(alpha) / 255.0f); }
        void ResetFadeAlpha() override { model.SetAlpha(1.0f); }

    private:
        Model& model;
    };
    // ILodHost.
    ILodLevel* GetLevel(int32_t level) override;
    Vector3 GetPosition() override;
    int32_t GetSceneFlag() override;
    void SwitchLod(int32_t level) override;
    // Into the scene's level-of-detail manager while the model takes part, out of it otherwise.
    // The alpha rule on the material group alone.
    void ApplyAlphaToMaterials(float value);
    void RegisterLod();
    // The front ends whose baskets hold the model take it out.
    void LeaveBaskets();
    // The batch keys change: every front end holding the model sorts it again at its next look.
    void MarkBasketRecordsChanged();

    // Record i's segment and the record's number within it; false out of range.
    bool LocateSubMesh(int32_t index, MeshSegment*& segment, uint32_t& number) const;
    const uint16_t* TriangleCorners(int32_t subMesh, uint32_t triangle, MeshSegment*& segment) const;
    bool SubMeshNamesClash(MeshData& data);
    void DestroySegments();
    void SetStateWord(uint32_t word);
    // Applied to the node's box in space 2, or to the stored box without a node.
    math3d::BoundingBox ModelSpaceBox();
    math3d::BoundingBox TransformedBox(math3d::BoundingBox box, int32_t space);
    // Whether the model may be drawn instanced follows its selected segment's vertex data.
    void Refresh();
    // The slots numbered again over the meshes' groups and, in a scene, its settings applied to them.
    void TakeNewMaterials();
    static void ClassifySegmentMaterials(const MeshSegment& segment);
    MeshRenderer::Matrix DrawMatrix();
    bool IsDrawnSubMesh(uint32_t index) const;
    void UpdateFadeIn();
    void MoveModelSound();
    void UpdateAutoShadow(INodeScene* scene);
    Socket* SplitSocket(uint32_t index, uint32_t* segmentIndex = nullptr) const;
    // Children on sockets from `first` on take numbers `count` lower.
    void LowerSocketChildren(uint16_t first, uint16_t count);
    // Logs "Failed to create natural child object ..." when the maker gives none.
    ISpaceObject* MakeSocketObject(const char* path, common::AsyncData* loadedTemplate, bool visible);
    // Posts the background creation of the entry's object; false when it must be made at once (off the
    // game thread, without a game or loader, or a sound event).
    bool PostSocketChild(const char* path, uint16_t socket, uint16_t entry);
    // The pair's background creation, when one is pending, finished now: taken off the loader and run
    // here, or waited for (with the interpreter lock released) while the worker runs it.
    void FinishSocketChildNow(uint16_t socket, uint16_t entry);
    // Cancels the pending creations and lets the handle go.
    void CancelSocketChildren();
    // The table of socket tracks made again for the sockets there are now.
    void RebuildSocketTracks();
    void ReleaseSocketTracks();
    void DropLightmapTextures();
    void ForgetWrapper();
    // The model scene services of the node's scene; null outside a scene.
    IModelSceneServices* SceneServices() const;
    // The physics bit of the flag word on a model whose mesh data describes physics: one of the scene's
    // physics objects, whichever way it came to the scene or the bit.
    bool TakesScenePhysics() const { return (flag & kScenePhysicsBit) != 0 && HasPhysics(); }
    // The collision world of the scene the node is in; null without one.
    ICollisionWorld* SceneCollisionWorld() const;
    static ICollisionWorld* CollisionWorldOf(INodeScene* scene);
    void LeaveCollisionWorld();
    // Entering a scene brings the bound objects, and the own object while active, into its world;
    // leaving takes them all out.
    void JoinCollisionWorld(ICollisionWorld* world);
    void LeaveCollisionWorlds(ICollisionWorld* world);
    void ReleaseCollision();
    // Physics takes over from the animation: a skinned model stops every animation.
    virtual void StopAllAnimations() {}
    bool IsBatchable() const;
    void RebuildBatchKeys();

    void MoveVegHitter();
    // A live hitter follows the model into and out of a scene's vegetation.
    void JoinVegetation(INodeScene* scene, bool join);

    // The factory's live list.
    Model* previous = nullptr;
    Model* next = nullptr;

    std::vector<MeshSegment*> segments;
    MeshRenderer renderer{*this};
    uint32_t currentSegment = 0;
    std::vector<SubMesh*> subMeshes;
    std::vector<int32_t> segmentWords;
    std::vector<uint16_t> socketBases;
    uint32_t meshDataWord = 0;
    math3d::BoundingBox storedLocalBox;
    bool ownBoundingBox = false;
    bool normalUpdate = true;
    uint32_t displayFlags = kDefaultDisplayFlags;
    uint32_t uniqueId = 0;
    uint32_t optionWord = 0;
    uint32_t stateWord = 2;
    uint32_t flag = 0;
    int32_t occludeId = -1;
    bool pickable = false;
    bool scriptCreated = false;
    bool transparent = false;
    // Set when the node moves: the merge baking runs again.
    bool transformDirty = true;
    VegHitter* vegHitter = nullptr;
    float vegHitterRadius = -1.0f;
    bool mergeRefresh = true;
    bool prepared = true;
    bool updated = false;
    bool allHiddenBefore = false;
    bool worldSpace = false;
    // Set while the segments' copies carry the node's world transform.
    bool bakedInWorld = false;
    uint32_t transparentPass = 0;
    float alpha = 1.0f;
    bool fadingIn = false;
    float fadeStartAlpha = 0.0f;
    double fadeStartMs = 0.0;
    std::array<uint32_t, 2> sortKeys{};
    std::vector<render::ILightBase*> drawLights;
    // The plain lightmap first; all three for radiosity-normal-mapped lightmaps. Counted.
    std::array<render::ITexture*, 3> lightmapTextures{};
    render::ITexture* secondLightmap = nullptr;
    std::array<float, 4> lightmapUv{0.0f, 0.0f, 1.0f, 1.0f};
    std::array<float, 3> lightmapParameters{};
    int32_t lightmapKind = 0;
    SocketObjectMgr socketObjects;
    struct SocketChildTask {
        uint16_t socket;
        uint16_t entry;
        SpaceObjectCreationTask* task;
    };
    // One reference each.
    std::vector<SocketChildTask> socketChildTasks;
    // By global socket index; one reference each.
    std::vector<TrackBase*> socketTracks;
    uint32_t socketTrackCount = 0;
    std::shared_ptr<Model*> lifeHandle;
    bool forceSocketUpdate = false;
    // Set once the model is made: it makes its sockets' natural children.
    bool naturalChildren = true;
    bool autoShadow = false;
    int32_t stencilValue = -1;
    render::StatesPtr customStencil;
    float rotateSpeed = 0.0f;
    float rotateRemaining = 0.0f;
    bool rotating = false;
    bool fogEnabled = true;
    bool weatherEnabled = false;
    uint32_t shadowType = 0;
    ICollisionBody* colObject = nullptr;
    bool collisionActive = false;
    // The collision world the own object was put in; null while it is in none.
    ICollisionWorld* colObjectWorld = nullptr;
    // The bone each bound object follows, empty for the node.
    std::unordered_map<ICollisionBody*, std::string> boundColObjects;
    uint16_t collisionMask = 0;
    uint16_t collisionGroup = 0;
    bool skyEnabled = false;
    bool meshFileFlag = false;
    bool canInstance = false;
    bool physicsCreated = false;
    bool clothSimulation = true;
    bool keepPrivateVisible = false;
    float volume = 1.0f;
    uint32_t detourType = 0;
    uint32_t detourArea = 1;
    std::string sharedObjectName;
    ISharedSceneObject* sharedObject = nullptr;
    std::map<const IModelInstanceRenderer*, std::unique_ptr<BasketRecord>> basketRecords;
    // The last record asked for.
    BasketRecord* lastRecord = nullptr;
    const IModelInstanceRenderer* lastFrontEnd = nullptr;
    bool visibleInFrame = false;
    bool camAutoOcclusion = false;
    bool occludingCamera = false;
    // The hysteresis byte: set with the occluding byte by the near-plane test.
    bool occludingHysteresis = false;
    bool probeLighting = false;
    int32_t probeUpdateRate = 1;
    std::vector<render::ProbeLighting> probeRecords;
    bool drawnOnce = false;
    uint32_t drawnFrame = 0;
    bool postProcess = true;
    bool hidden = false;
    bool preDepth = false;
    bool staticShadow = true;
    bool shadowUpdateWithCamera = false;
    int32_t lightChannel = -1;
    bool nearestLights = false;
    uint32_t renderWord = 0;
    std::vector<render::RenderContext*> dynamicMergedContexts;
    // Set by whatever goes into a batching key; the keys are built again on the next question.
    bool keysChanged = true;
    bool instancingEnabled = true;
    // An effect's values on the material group's controller 2 (SetDrawnAlone).
    bool drawnAlone = false;
    bool effectModel = false;
    uint16_t diffAudioTag = 0;
    ModelSoundSettings soundSettings;
    audio::IAudioEvent* modelSound = nullptr;
    uint32_t instanceType = 0;
    uint64_t batchKey = 0;
    // One per render segment.
    std::vector<uint64_t> subMeshKeys;
    std::string lodGroupName;
    LodLevelView lodView{*this};
    ModelLod lod{*this};
    // Bit 2: a technique is shown; bit 3: one was hidden since (the model refreshes when one shows again).
    uint32_t extTechniqueFlags = 0;
    uint8_t extPassLayer = 0xFF;
    // A sub-mesh's material as the fades see it: its blend mode, the mode kept while it fades and its alpha.
    class SubMeshFade final : public IFadeMaterial {
    public:
        explicit SubMeshFade(Model& model, uint32_t index) : model(model), index(index) {}
        int32_t GetBlendMode() const override;
        void SetBlendMode(int32_t mode) override;
        int32_t GetSavedBlendMode() const override { return saved; }
        void SetSavedBlendMode(int32_t mode) override { saved = mode; }
        bool GetAlpha(uint8_t& out) const override;
        void SetAlpha(uint8_t alpha) override;

    private:
        render::IMaterial* Material() const;
        Model& model;
        uint32_t index;
        int32_t saved = kNoSavedBlendMode;
    };
    std::vector<std::unique_ptr<SubMeshFade>> fades;
};

}  // namespace zubo::world
