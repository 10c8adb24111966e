#pragma once

#include <cstdint>
#include <string>

#include "engine/math3d/vector3.h"

namespace zubo::math3d {
struct BoundingBox;
}  // namespace zubo::math3d

namespace zubo::world {

class AttachCounter;
class INodeScene;
class ISpaceNode;
class IVisibleObject;

// 128 group bits: bit 31 of word 0 is group 0, bit 0 of word 3 group 127.
struct ObjectGroupMask {
    uint32_t words[4] = {0, 0, 0, 0};
    bool operator==(const ObjectGroupMask&) const = default;
};

// Kind bits of the objects placed in scenes.
enum SpaceObjectType : int32_t {
    kSpaceObjectBase = -1,
    kLightObject = 0x1,
    kCameraObject = 0x2,
    kModelObject = 0x4,
    kEffectObject = 0x8,
    kLineObject = 0x10,
    kPrimitiveObject = 0x20,
    kSpeakerObject = 0x40,
    kReverbAreaObject = 0x80,
    kDecalObject = 0x100,
    kMirrorObject = 0x800,
    kTextObject = 0x1000,
    kSimUiObject = 0x2000,
};

// An object placed in a scene: it hangs on at most one node and enters and leaves scenes with the
// node's tree. Main thread.
class ISpaceObject {
public:
    // Follows the object into and out of scenes; owned by the object once set. A ragdoll (i_ragdoll.h)
    // or a vehicle; what a kind has no use for does nothing.
    class IPhysicsListener {
    public:
        virtual void Release() = 0;
        virtual void OnEnterScene(INodeScene* scene) = 0;
        virtual void OnLeaveScene(INodeScene* scene) = 0;
        // Whether the physics drives the object rather than its animation.
        virtual void SetEnabled(bool on) = 0;
        virtual bool IsEnabled() const = 0;
        // The world box of what the physics moves; the object's bounds while the physics drives it.
        virtual void GetBoundingBox(math3d::BoundingBox& out) const = 0;
        // The sound of the object starting to move under the physics.
        virtual void PlayActiveSound() {}
        // Each body's linear velocity times the factors, axis by axis.
        virtual void ScaleVelocity(const Vector3&) {}
        // The simulated poses into the object, after the physics step.
        virtual void ApplyToModel() {}
        // The bodies that animation drives follow their bones; wake: the bodies joined to them wake.
        virtual void FollowAnimation(bool) {}
        // The collision filter of every body.
        virtual void SetMaskAndGroup(uint16_t, uint16_t) {}

    protected:
        ~IPhysicsListener() = default;
    };

    virtual void Release() = 0;
    virtual ISpaceNode* GetSpaceNode() const = 0;
    virtual IVisibleObject* AsVisibleObject() = 0;
    virtual void SetSpaceNode(ISpaceNode* node) = 0;
    virtual void DetachSpaceNode(ISpaceNode* node) = 0;
    virtual void OnEnterScene(INodeScene* scene) = 0;
    virtual void OnLeaveScene(INodeScene* scene) = 0;
    virtual void OnPreLeaveScene(INodeScene* scene) = 0;
    virtual void OnNodeAttached(ISpaceNode* parent) = 0;
    virtual void OnNodeDetached(ISpaceNode* parent) = 0;
    virtual const char* GetTypeName() const = 0;
    virtual int32_t GetType() const = 0;
    // When true the scene calls Update every frame.
    virtual bool NeedsUpdate() const = 0;
    virtual void Update() = 0;
    virtual void EnableFrameSkipping(bool on) = 0;
    virtual bool IsFrameSkippingEnabled() const = 0;
    // The node's teleport flag, handed over at the flush that moved the object.
    virtual void OnTeleport(bool teleport) = 0;
    virtual void NotifyMoved() = 0;
    virtual std::string GetName() const = 0;
    virtual std::string GetFilename() const = 0;
    virtual ObjectGroupMask GetObjectGroupMask() const = 0;
    // False while the object's node is in a scene.
    virtual bool SetName(const char* name) = 0;
    virtual void SetObjectGroupMask(const ObjectGroupMask& mask) = 0;
    virtual void SetPhysicsListener(IPhysicsListener* listener) = 0;
    virtual IPhysicsListener* GetPhysicsListener() const = 0;
    virtual AttachCounter* GetScriptObject() const = 0;
    // Stored without a reference.
    virtual void SetScriptObject(AttachCounter* object) = 0;

protected:
    virtual ~ISpaceObject() = default;
};

}  // namespace zubo::world
