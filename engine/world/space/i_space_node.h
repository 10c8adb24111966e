#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/matrix3.h"
#include "engine/math3d/matrix4.h"
#include "engine/math3d/transform.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

class IAttribute;
class IModel;
class INodeScene;
class ISpaceObject;

// Which parts of its parent's state a node takes over (the script constants of the module `world`).
enum InheritFlag : uint32_t {
    INHERIT_TRANSLATION = 0x1,
    INHERIT_ROTATION = 0x2,
    INHERIT_SCALE = 0x4,
    INHERIT_TRANSFORM = 0x7,
    INHERIT_VISIBLE = 0x8,
    INHERIT_ALPHA = 0x10,
    INHERIT_LOD = 0x20,
    INHERIT_RENDER_LEVEL = 0x40,
    INHERIT_EFFECT_SHADER = 0x80,
    INHERIT_ANIMATION = 0x100,
    INHERIT_ALL_FLAG = 0xFFFFFFFF & ~INHERIT_ANIMATION,
};

enum BillboardType : int32_t {
    BILLBOARD_TYPE_NONE = 0,
    BILLBOARD_TYPE_STANDARD = 1,
    BILLBOARD_TYPE_UP = 2,
};

enum NodeType : int32_t {
    kSpaceNodeType = 0,
    kSceneNodeType = 1,
    kSceneRootType = 2,
};

// Spaces of the bounds.
enum BoundsSpace : int32_t {
    kParentSpace = 0,
    kWorldSpace = 1,
    kLocalSpace = 2,
};

// Bind type of a node bound to a model's bone; any other value binds it to a socket.
inline constexpr uint32_t kBindToBone = 1;
inline constexpr uint16_t kNoBinding = 0xFFFF;

struct NodeMask {
    uint32_t words[4] = {0, 0, 0, 0};
    bool operator==(const NodeMask&) const = default;
};

// The second binding form of the model code: it supplies the parent placement of the nodes bound to
// one of its entries.
class INodeBindTarget {
public:
    // False when the entry supplies no placement (the node then hangs at the identity).
    virtual bool GetBindTransform(uint32_t index, math3d::Transform& out) = 0;

protected:
    ~INodeBindTarget() = default;
};

// A node of a scene graph as the rest of the engine reaches it: a placement relative to its parent,
// its children, the one object on it, its bounds, listeners and attributes. Main thread.
class ISpaceNode {
public:
    // Told of structural changes only; a transform change reaches no listener.
    class IListener {
    public:
        virtual void OnObjectAttached(ISpaceNode* node, ISpaceObject* object) {}
        virtual void OnObjectDetached(ISpaceNode* node, ISpaceObject* object) {}
        virtual void OnChildRemoved(ISpaceNode* node, ISpaceNode* child) {}
        virtual void OnChildAdded(ISpaceNode* node, ISpaceNode* child) {}
        virtual void OnDestroy(ISpaceNode* node) {}
        virtual void OnLeaveScene(INodeScene* scene) {}
        virtual void OnEnterScene(INodeScene* scene) {}

    protected:
        ~IListener() = default;
    };

    class IQueryChild {
    public:
        // False stops the walk.
        virtual bool Visit(ISpaceNode* child) = 0;

    protected:
        ~IQueryChild() = default;
    };

    // Tears the node and its subtree down and gives them back to the pool; the object on each node
    // is released with it.
    virtual void Release() = 0;
    virtual int32_t GetNodeType() const = 0;
    virtual void SetUserData(uint32_t value) = 0;
    virtual uint32_t GetUserData() const = 0;
    virtual void SetUserFlag(uint32_t value) = 0;
    virtual uint32_t GetUserFlag() const = 0;
    virtual void UpdateSpatialBounds() = 0;

    virtual bool AttachObject(ISpaceObject* object) = 0;
    virtual ISpaceObject* DetachObject() = 0;
    virtual ISpaceObject* GetObject() const = 0;

    virtual ISpaceNode* GetParent() const = 0;
    virtual bool RemoveFromParent() = 0;
    // Links the object's node, or a new node carrying the object; null when refused.
    virtual ISpaceObject* AddChild(ISpaceObject* child, bool keepWorld) = 0;
    virtual bool AddChild(ISpaceNode* child, bool keepWorld) = 0;
    virtual bool RemoveChild(ISpaceNode* child) = 0;
    virtual void RemoveAllChildren() = 0;
    virtual int32_t GetChildCount() const = 0;
    virtual ISpaceNode* GetChild(int32_t index) const = 0;
    virtual ISpaceNode* FindChild(const char* name) const = 0;
    virtual void QueryChildren(IQueryChild& query) const = 0;

    virtual bool AddListener(IListener* listener) = 0;
    virtual bool RemoveListener(IListener* listener) = 0;

    virtual const std::string& GetName() const = 0;
    virtual std::string GetFilename() const = 0;
    virtual void SetInheritFlag(uint32_t flags) = 0;
    virtual uint32_t GetInheritFlag() const = 0;
    virtual INodeScene* GetScene() const = 0;
    virtual void SetSceneFlag(int32_t value) = 0;
    virtual int32_t GetSceneFlag() const = 0;
    // The 16-byte identifier scene files and mirrors name the node by; all zero until one is set.
    using Identifier = std::array<uint32_t, 4>;
    virtual void SetIdentifier(const Identifier& identifier) = 0;
    virtual const Identifier& GetIdentifier() const = 0;
    virtual NodeMask GetNodeMask() const = 0;
    virtual void SetNodeMask(const NodeMask& mask) = 0;
    virtual void SetBoundingBox(const math3d::BoundingBox& box, int32_t space) = 0;
    virtual const math3d::BoundingBox& GetBoundingBox(int32_t space) = 0;
    virtual void EnableTrackUpdate(bool on) = 0;
    virtual bool IsTrackUpdateEnabled() const = 0;

    virtual void SetLocalMatrix(const Matrix& matrix) = 0;
    virtual void SetPosition(const Vector3& position) = 0;
    virtual const Vector3& GetPosition() const = 0;
    virtual void SetWorldPosition(const Vector3& position) = 0;
    virtual const Vector3& GetWorldPosition() = 0;
    virtual void SetRotation(const math3d::Matrix3& rotation) = 0;
    virtual const math3d::Matrix3& GetRotation() const = 0;
    virtual void SetWorldRotation(const math3d::Matrix3& rotation) = 0;
    virtual const math3d::Matrix3& GetWorldRotation() = 0;
    virtual void SetTeleport(bool on) = 0;
    virtual bool IsTeleport() const = 0;
    virtual void SetScale(const Vector3& scale) = 0;
    virtual const Vector3& GetScale() const = 0;
    virtual void SetWorldScale(const Vector3& scale) = 0;
    virtual const Vector3& GetWorldScale() = 0;
    // Brings the world placement up to date and gives a number that changes (never to 0) each time it
    // is computed again: what was taken from it while the number stays is still right.
    virtual uint32_t GetWorldStamp() = 0;
    virtual bool HasWorldScale() = 0;
    virtual bool IsMirrored() const = 0;
    virtual bool IsWorldMirrored() = 0;
    virtual void SetPlacement(const Vector3& position, const Vector3& forward, const Vector3& up) = 0;
    virtual void Slide(const Vector3& delta) = 0;
    virtual void RotateX(float angle) = 0;
    virtual void RotateY(float angle) = 0;
    virtual void RotateZ(float angle) = 0;
    virtual void RotateAroundRay(const Vector3& origin, const Vector3& direction, float angle) = 0;
    virtual void RotateAxis(const Vector3& axis, float angle) = 0;
    virtual void RotateAroundRayInWorld(const Vector3& origin, const Vector3& direction, float angle) = 0;
    virtual Vector3 LocalToWorld(const Vector3& point) = 0;
    virtual Vector3 WorldToLocal(const Vector3& point) = 0;
    virtual Vector3 LocalToParent(const Vector3& point) const = 0;
    virtual Vector3 ParentToLocal(const Vector3& point) const = 0;
    virtual const math3d::Transform& GetTransform() const = 0;
    virtual void SetTransform(const math3d::Transform& transform) = 0;
    virtual const math3d::Transform& GetWorldTransform() = 0;
    virtual void SetWorldMatrix(const Matrix& matrix) = 0;
    virtual void SetWorldTransform(const math3d::Transform& transform) = 0;
    virtual const Matrix& GetWorldMatrix() = 0;
    virtual const Matrix& GetInverseWorldMatrix() = 0;
    virtual Matrix GetLocalMatrix() const = 0;
    virtual bool GetInverseLocalMatrix(Matrix& out) = 0;

    // The bone binding; each output may be null.
    virtual void GetBindInfo(uint16_t* index, uint16_t* part, IModel** model, uint32_t* bindType) const = 0;
    virtual uint32_t GetBindType() const = 0;

    // Made on first use, owned by the node.
    virtual IAttribute& GetAttributes() = 0;
    virtual void SetBillboardType(int32_t type) = 0;
    virtual int32_t GetBillboardType() const = 0;
    virtual void EnableSpatialEntry(bool on) = 0;

protected:
    ~ISpaceNode() = default;
};

}  // namespace zubo::world
