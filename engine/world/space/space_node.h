#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/python/align16.h"
#include "engine/utils/watcher_object.h"
#include "engine/world/space/i_space_node.h"

typedef struct _object PyObject;

namespace zubo::math3d {
struct TransInfo;
}

namespace zubo::world {

class Attribute;
class ITrack;
class SpaceNodePool;
struct SpatialEntry;

// A node of a scene graph: its local placement relative to its parent, a lazily recomputed world
// placement with matrix caches, its children (in insertion order, swap-removed), the one object on it,
// its bounds and spatial entry, listeners and attributes. Every node lives in a slot of the world's node
// pool: it is made by Create and ends by Release (or Destroy), never by new or delete. Create and
// Destroy may be called from loader threads; everything else runs on the main thread. Walks over a
// subtree use an explicit stack, so a tree of any depth is safe.
class SpaceNode : public ISpaceNode, public Align16, public WatcherObject {
public:
    static constexpr float kDefaultHalfExtent = 100000.0f;

    // A node named `name`, or "node_<n>" for a null name; null when the pool cannot allocate.
    static SpaceNode* Create(const char* name, int32_t nodeType = kSpaceNodeType);
    // Tears the node down and hands its slot back; a pointer that is not a live node is refused with
    // "Fatal Error! invalid memory!" and left alone.
    static void Destroy(SpaceNode* node);
    // Nodes made and not yet destroyed.
    static size_t GetLiveCount();
    static SpaceNodePool& GetPool();

    SpaceNode(const SpaceNode&) = delete;
    SpaceNode& operator=(const SpaceNode&) = delete;

    void Release() override;
    int32_t GetNodeType() const override { return nodeType; }
    void SetUserData(uint32_t value) override { userData = value; }
    uint32_t GetUserData() const override { return userData; }
    void SetUserFlag(uint32_t value) override { userFlag = value; }
    uint32_t GetUserFlag() const override { return userFlag; }
    void UpdateSpatialBounds() override;

    bool AttachObject(ISpaceObject* object) override;
    ISpaceObject* DetachObject() override;
    ISpaceObject* GetObject() const override { return object; }

    ISpaceNode* GetParent() const override { return parent; }
    bool RemoveFromParent() override;
    ISpaceObject* AddChild(ISpaceObject* child, bool keepWorld) override;
    bool AddChild(ISpaceNode* child, bool keepWorld) override;
    bool RemoveChild(ISpaceNode* child) override;
    void RemoveAllChildren() override;
    int32_t GetChildCount() const override { return static_cast<int32_t>(children.size()); }
    ISpaceNode* GetChild(int32_t index) const override;
    ISpaceNode* FindChild(const char* name) const override;
    void QueryChildren(IQueryChild& query) const override;
    // The first child bound to that bone or socket index and part, in table order.
    SpaceNode* FindBoundChild(uint16_t index, uint16_t part) const;

    bool AddListener(IListener* listener) override;
    bool RemoveListener(IListener* listener) override;

    const std::string& GetName() const override { return name; }
    // Renames the node and rekeys its entry in the parent's table.
    void SetName(const char* newName);
    std::string GetFilename() const override;
    void SetInheritFlag(uint32_t flags) override { inheritFlags = flags; }
    uint32_t GetInheritFlag() const override { return inheritFlags; }
    INodeScene* GetScene() const override { return scene; }
    void SetSceneFlag(int32_t value) override { sceneFlag = value; }
    int32_t GetSceneFlag() const override { return sceneFlag; }
    void SetIdentifier(const Identifier& value) override { identifier = value; }
    const Identifier& GetIdentifier() const override { return identifier; }
    // The id of the scene file whose content this node is the root of.
    void SetSceneFileId(uint32_t id) { sceneFileId = id; }
    uint32_t GetSceneFileId() const { return sceneFileId; }
    NodeMask GetNodeMask() const override { return nodeMask; }
    void SetNodeMask(const NodeMask& mask) override { nodeMask = mask; }
    void SetBoundingBox(const math3d::BoundingBox& box, int32_t space) override;
    const math3d::BoundingBox& GetBoundingBox(int32_t space) override;
    void EnableTrackUpdate(bool on) override { trackUpdateEnabled = on; }
    bool IsTrackUpdateEnabled() const override { return trackUpdateEnabled; }

    void SetLocalMatrix(const Matrix& matrix) override;
    void SetPosition(const Vector3& position) override;
    const Vector3& GetPosition() const override { return local.translation; }
    void SetWorldPosition(const Vector3& position) override;
    const Vector3& GetWorldPosition() override;
    void SetRotation(const math3d::Matrix3& rotation) override;
    const math3d::Matrix3& GetRotation() const override { return local.rotation; }
    void SetWorldRotation(const math3d::Matrix3& rotation) override;
    const math3d::Matrix3& GetWorldRotation() override;
    void SetTeleport(bool on) override { teleport = on; }
    bool IsTeleport() const override { return teleport; }
    void SetScale(const Vector3& scale) override;
    const Vector3& GetScale() const override { return local.scale; }
    void SetWorldScale(const Vector3& scale) override;
    const Vector3& GetWorldScale() override;
    uint32_t GetWorldStamp() override {
        if (worldDirty)
            UpdateWorld();
        return worldStamp;
    }
    bool HasWorldScale() override;
    bool IsMirrored() const override;
    bool IsWorldMirrored() override;
    void SetPlacement(const Vector3& position, const Vector3& forward, const Vector3& up) override;
    void Slide(const Vector3& delta) override;
    void RotateX(float angle) override;
    void RotateY(float angle) override;
    void RotateZ(float angle) override;
    void RotateAroundRay(const Vector3& origin, const Vector3& direction, float angle) override;
    void RotateAxis(const Vector3& axis, float angle) override;
    void RotateAroundRayInWorld(const Vector3& origin, const Vector3& direction, float angle) override;
    Vector3 LocalToWorld(const Vector3& point) override;
    Vector3 WorldToLocal(const Vector3& point) override;
    Vector3 LocalToParent(const Vector3& point) const override;
    Vector3 ParentToLocal(const Vector3& point) const override;
    const math3d::Transform& GetTransform() const override { return local; }
    void SetTransform(const math3d::Transform& transform) override;
    const math3d::Transform& GetWorldTransform() override;
    void SetWorldMatrix(const Matrix& matrix) override;
    void SetWorldTransform(const math3d::Transform& transform) override;
    const Matrix& GetWorldMatrix() override;
    const Matrix& GetInverseWorldMatrix() override;
    Matrix GetLocalMatrix() const override { return local.ToMatrix(); }
    bool GetInverseLocalMatrix(Matrix& out) override;

    void GetBindInfo(uint16_t* index, uint16_t* part, IModel** model, uint32_t* bindType) const override;
    uint32_t GetBindType() const override { return bindType; }
    // Set by the model code; neither marks the node changed. A null index or part keeps its half.
    void SetBindInfo(IModel* model, const uint16_t* index, const uint16_t* part, uint32_t type);
    void SetBindTarget(INodeBindTarget* target, uint32_t index);

    IAttribute& GetAttributes() override;
    void SetBillboardType(int32_t type) override;
    int32_t GetBillboardType() const override { return billboardType; }
    // Nodes alive with a billboard type: none lets a frame skip turning its visible nodes to the camera.
    static int32_t CountBillboardNodes();
    void EnableSpatialEntry(bool on) override;
    SpatialEntry* GetSpatialEntry() const { return spatialEntry; }
    // The scene's culling-sphere set moves entries when it fills a hole.
    void SetSpatialEntry(SpatialEntry* entry) { spatialEntry = entry; }

    // Bytes held by the node and its subtree.
    size_t GetMemorySize() const;

    // Puts the node's subtree into a scene (a scene's root enters its scene so); a subtree already in
    // it is left alone.
    void SetScene(INodeScene* newScene);
    // Marks the node and its subtree changed and queues them with the scene.
    void SetTransformDirty();
    // Brings the world placement up to date unless the parent's is still stale.
    void UpdateWorld();
    // Hands the node's changes to its object; true when it had changed. Called by the scene's frame
    // update, parents first.
    bool Flush();
    bool IsChanged() const { return changed; }
    bool IsWorldDirty() const { return worldDirty; }

    // Depth in the scene's tree and the positions the scene keeps the node at in its lists.
    uint32_t GetDepth() const { return depth; }
    int32_t GetChangedListIndex() const { return changedListIndex; }
    void SetChangedListIndex(int32_t index) { changedListIndex = index; }
    int32_t GetUpdateListIndex() const { return updateListIndex; }
    void SetUpdateListIndex(int32_t index) { updateListIndex = index; }
    double GetAttachTime() const { return attachTime; }

    // ---- Movers: the node carries itself to a point or to a model and calls the script back on
    // arrival; at most one at a time. Main thread.
    class AutoMoving;
    class AutoTracing;
    class AutoTracingPos;
    class AutoTracingTail;
    struct HomingParams {
        float speed = 0.0f;
        float horizontalRate = 0.0f;
        float verticalRate = 0.0f;
        float acceleration = 0.0f;
        float stopDistance = 5.0f;
        bool faceMovement = true;
    };
    // Aim types of a homing mover that follows a model.
    static constexpr int32_t kAimAtBone = 1;
    static constexpr int32_t kAimAtSocket = 2;

    // Straight at constant speed (distance units per millisecond). The callback, when not null, is called
    // with (the object's script object, userData or None); `start`, when given, is where the node jumps
    // first. False when refused (logged); a destination at the start calls back at once.
    bool MoveTo(const Vector3& destination, float speed, PyObject* callback, const Vector3* start, PyObject* userData,
                bool faceMovement);
    bool MoveToPosition(const Vector3& target, const HomingParams& params, PyObject* callback, PyObject* userData,
                        const Vector3* start);
    // Towards a bone or socket of the scene's model of that name, which may move on.
    bool MoveToModel(const char* model, int32_t index, int32_t aimType, const HomingParams& params, PyObject* callback,
                     PyObject* userData, const Vector3* start);
    // Ends the move without calling back.
    void StopMoveTo();
    bool IsAutoMoving() const;
    // One step of the mover with the engine clock; the scene's frame update calls it.
    void StepMover();
    AutoMoving* GetMover() const { return mover.get(); }
    // The clock movers read (GetElapsedTimeMs unless replaced); null restores it.
    static void SetMoverClock(double (*clock)());

    // ---- Tracks: the node follows a motion track, cross-fading from the previous one. Main thread.
    // Mask bits: 1 translation, 2 rotation, 4 scale.
    bool AttachToTrack(ITrack* track, float blendTime, bool relative, uint16_t mask, uint32_t start);
    // The track that was current (the node may already have dropped its reference).
    ITrack* DetachFromTrack(float blendTime);
    ITrack* GetTrack() const { return track; }
    ITrack* GetBlendingOutTrack() const { return blendingOutTrack; }
    bool GetTrackTransform(Vector3* position, math3d::Matrix3* rotation, Vector3* scale) const;
    // The per-frame sampling the scene runs for a tracked node, with the game's frame time.
    void UpdateTrack(float frameTimeMs);
    const math3d::Transform& GetTrackRecord() const { return trackRecord; }

protected:
    explicit SpaceNode(std::string name, int32_t nodeType = kSpaceNodeType);
    virtual ~SpaceNode();
    // A pool slot for a node of a kind that derives from this one, counted as live; null when the pool
    // cannot allocate.
    static void* AllocateSlot();
    // Runs before the node's slot goes back.
    virtual void TearDown(bool keepChildren) {}
    // Once the node's whole subtree has joined a scene, and before any of it leaves.
    virtual void OnEnterScene() {}
    virtual void OnLeaveScene() {}

private:
    struct ChildEntry {
        uint32_t nameHash;
        SpaceNode* node;
    };

    // node is this node or lies below it.
    bool Contains(const SpaceNode* node) const;
    // Steps of Release before the children go; false when the node cannot leave its parent.
    bool BeginRelease();
    // Steps of Release after the children went: the object goes and the slot goes back.
    void FinishRelease();
    void ClearScene();
    void TakeObjectIntoScene();
    bool RemoveSceneObject();
    void ResetBinding();
    bool StartMover(std::unique_ptr<AutoMoving> newMover, float speed, PyObject* callback, PyObject* userData,
                    const Vector3* start);
    void FireReachCallback();
    void CancelMover();
    static bool SampleTrack(const ITrack* track, uint16_t mask, Vector3* position, math3d::Matrix3* rotation,
                            Vector3* scale);
    void EndBlend();
    void RebaseTrack();
    void SamplePlain();
    bool BlendStep(float frameTimeMs);
    void SaveStartPose();
    void ReleaseTracks();
    void RecomputeWorld();
    math3d::Transform GetParentTransform();
    void InvalidateMatrices();
    float GetWorldRadius();
    template <typename Notify>
    void NotifyListeners(Notify notify);

    // First, beside the table pointer: a world stamp is read in one cache line.
    bool worldDirty = true;
    uint32_t worldStamp = 1;
    double attachTime = 0.0;
    SpaceNode* parent = nullptr;
    int32_t indexInParent = -1;
    uint32_t nameHash = 0;
    std::vector<ChildEntry> children;
    ISpaceObject* object = nullptr;
    math3d::Transform local;
    uint32_t inheritFlags = INHERIT_ALL_FLAG;
    bool teleport = false;
    uint32_t userData = 0;
    uint32_t userFlag = 0;
    INodeScene* scene = nullptr;
    std::string name;
    math3d::Transform world;
    Matrix worldMatrix;
    Matrix inverseWorldMatrix;
    bool worldMatrixValid = false;
    bool inverseWorldMatrixValid = false;
    bool changed = true;
    bool trackUpdateEnabled = true;
    math3d::BoundingBox localBox;
    bool worldBoxValid = true;
    math3d::BoundingBox worldBox;
    float localRadius = 0.0f;
    SpatialEntry* spatialEntry = nullptr;
    std::unique_ptr<Attribute> attributes;
    int32_t billboardType = BILLBOARD_TYPE_NONE;
    int32_t sceneFlag = 0;
    Identifier identifier{};
    uint32_t sceneFileId = 0;
    NodeMask nodeMask;
    std::vector<IListener*> listeners;
    IModel* bindModel = nullptr;
    uint16_t bindPart = kNoBinding;
    uint16_t bindIndex = kNoBinding;
    uint32_t bindType = kBindToBone;
    INodeBindTarget* bindTarget = nullptr;
    uint32_t bindTargetIndex = 0;
    uint32_t depth = 0;
    int32_t changedListIndex = -1;
    int32_t updateListIndex = -1;
    int32_t nodeType = kSpaceNodeType;
    std::unique_ptr<AutoMoving> mover;
    ITrack* track = nullptr;
    ITrack* blendingOutTrack = nullptr;
    uint16_t trackMask = 0;
    uint16_t blendingOutMask = 0;
    bool relativeTrack = false;
    float blendDuration = 0.0f;
    float blendLeft = 0.0f;
    std::unique_ptr<math3d::TransInfo> startPose;
    math3d::Transform trackRecord;
};

}  // namespace zubo::world
