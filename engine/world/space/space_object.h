#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <typeinfo>

#include "engine/utils/log_front.h"
#include "engine/utils/watcher_object.h"
#include "engine/world/space/attach_counter.h"
#include "engine/world/space/component_update_registry.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/i_visible_object.h"

namespace zubo::world {

class ZBIComponentContainer {
public:
    // Forgets the component of that type key without destroying it.
    virtual void RemoveComponent(uint32_t key) = 0;

protected:
    ~ZBIComponentContainer() = default;
};

// The shared behaviour of the objects placed in scenes, as free functions the templates below call.
namespace space_object {

// Leaves every scene object group of the mask (bit 31 of word 0 is group 0) and clears the mask.
void LeaveObjectGroups(ISpaceObject& object, INodeScene* scene);
// false, logged, while the object's node is in a scene.
bool MayRename(const ISpaceObject& object, const char* newName);
// Drops one reference; the answer is the counter still held, null when none remain.
AttachCounter* ReleaseScriptReference(AttachCounter* counter);
// The object goes: its wrapper is told (a script may still hold it) and loses the reference of the
// node's link when the node is still linked.
void ForgetScriptObject(AttachCounter& counter, bool linked);
// Hands visibility, render level and camera influence down a node's subtree, without recursion.
void PassVisibilityDown(ISpaceNode& node, bool visible, bool keepOwn);
void PassRenderLevelDown(ISpaceNode& node, int8_t level);
void PassAffectByCameraDown(ISpaceNode& node, bool on);
// The teardown line of an object destroyed while still on a node.
void ReportStillAttached();

}  // namespace space_object

// Owns the components of one object, keyed by the hash of their type.
template <typename I>
class ZBComponentContainer : public I, public ZBIComponentContainer, public WatcherObject {
public:
    template <typename C>
    static uint32_t KeyOf() {
        return static_cast<uint32_t>(typeid(C).hash_code());
    }

    template <typename C>
    C* GetComponent() const {
        auto found = components.find(KeyOf<C>());
        return found != components.end() ? static_cast<C*>(found->second) : nullptr;
    }
    // Takes ownership; false (nothing taken) when a component of that type is there already.
    template <typename C>
    bool AddComponent(C* component) {
        return components.emplace(KeyOf<C>(), component).second;
    }
    void RemoveComponent(uint32_t key) override { components.erase(key); }
    size_t GetComponentCount() const { return components.size(); }

protected:
    ~ZBComponentContainer() override {
        for (auto& [key, component] : components) {
            ComponentUpdateRegistry::Instance().Remove(component);
            component->OnDetach();
            delete component;
        }
        components.clear();
    }

private:
    std::map<uint32_t, ZBIComponent*> components;
};

// Name, node, script wrapper, object groups and physics listener of an object placed in a scene.
template <typename I>
class SpaceObject : public ZBComponentContainer<I> {
public:
    void Release() override { delete this; }
    ISpaceNode* GetSpaceNode() const override { return spaceNode; }
    IVisibleObject* AsVisibleObject() override { return nullptr; }
    void SetSpaceNode(ISpaceNode* node) override {
        spaceNode = node;
        if (scriptObject != nullptr && node != nullptr && node->GetParent() != nullptr)
            scriptObject->AddRef();
    }
    void DetachSpaceNode(ISpaceNode* node) override {
        if (scriptObject != nullptr && node != nullptr && node->GetParent() != nullptr)
            scriptObject = space_object::ReleaseScriptReference(scriptObject);
        spaceNode = nullptr;
    }
    void OnEnterScene(INodeScene* scene) override {
        if (physicsListener != nullptr)
            physicsListener->OnEnterScene(scene);
    }
    void OnLeaveScene(INodeScene* scene) override {
        space_object::LeaveObjectGroups(*this, scene);
        if (physicsListener != nullptr)
            physicsListener->OnLeaveScene(scene);
    }
    void OnPreLeaveScene(INodeScene*) override {}
    void OnNodeAttached(ISpaceNode*) override {
        if (scriptObject != nullptr)
            scriptObject->AddRef();
    }
    void OnNodeDetached(ISpaceNode*) override {
        if (scriptObject != nullptr)
            scriptObject = space_object::ReleaseScriptReference(scriptObject);
    }
    const char* GetTypeName() const override { return "spaceobj base"; }
    int32_t GetType() const override { return kSpaceObjectBase; }
    bool NeedsUpdate() const override { return false; }
    void Update() override {}
    void EnableFrameSkipping(bool on) override { frameSkipping = on; }
    bool IsFrameSkippingEnabled() const override { return frameSkipping; }
    void OnTeleport(bool) override {}
    void NotifyMoved() override {}
    std::string GetName() const override { return name; }
    std::string GetFilename() const override { return std::string(); }
    ObjectGroupMask GetObjectGroupMask() const override { return groupMask; }
    bool SetName(const char* newName) override {
        if (!space_object::MayRename(*this, newName))
            return false;
        name = newName != nullptr ? newName : "";
        return true;
    }
    void SetObjectGroupMask(const ObjectGroupMask& mask) override { groupMask = mask; }
    void SetPhysicsListener(ISpaceObject::IPhysicsListener* listener) override {
        if (physicsListener != nullptr && listener != nullptr) {
            common::LogError("SetPhysicsListener() failed!");
            return;
        }
        physicsListener = listener;
    }
    ISpaceObject::IPhysicsListener* GetPhysicsListener() const override { return physicsListener; }
    AttachCounter* GetScriptObject() const override { return scriptObject; }
    void SetScriptObject(AttachCounter* object) override { scriptObject = object; }

protected:
    ~SpaceObject() override {
        if (scriptObject != nullptr) {
            AttachCounter* wrapper = scriptObject;
            scriptObject = nullptr;
            space_object::ForgetScriptObject(*wrapper, spaceNode != nullptr && spaceNode->GetParent() != nullptr);
        }
        if (spaceNode != nullptr) {
            space_object::ReportStillAttached();
            spaceNode->DetachObject();
        }
        if (physicsListener != nullptr)
            physicsListener->Release();
    }

private:
    std::string name = "untitled_obj";
    ISpaceNode* spaceNode = nullptr;
    AttachCounter* scriptObject = nullptr;
    ObjectGroupMask groupMask;
    ISpaceObject::IPhysicsListener* physicsListener = nullptr;
    bool frameSkipping = true;
};

// Visibility, render level, depth bias and camera influence of a drawn object, passed down the tree.
template <typename I>
class VisibleObject : public SpaceObject<I> {
public:
    IVisibleObject* AsVisibleObject() override { return this; }

    void SetVisible(bool show, bool keepOwn, bool fromParent) override {
        if (keepOwn) {
            if (!fromParent)
                ownVisible = show;
            else if (show)
                show = ownVisible;
        }
        visible = show;
        if (ISpaceNode* node = this->GetSpaceNode()) {
            node->EnableSpatialEntry(show);
            space_object::PassVisibilityDown(*node, show, keepOwn);
        }
    }
    bool IsVisible() const override { return visible; }
    void SetRenderLevel(int8_t level) override {
        if (level < IVisibleObject::kMinRenderLevel || level > IVisibleObject::kMaxRenderLevel)
            return;
        renderLevel = level;
        if (ISpaceNode* node = this->GetSpaceNode())
            space_object::PassRenderLevelDown(*node, level);
    }
    int8_t GetRenderLevel() const override { return renderLevel; }
    float GetSortDepth(const Vector3& cameraPosition, const Vector3& viewDirection) override {
        ISpaceNode* node = this->GetSpaceNode();
        if (node == nullptr)
            return 0.0f;
        const float along = (node->GetWorldPosition() - cameraPosition).Dot(viewDirection);
        return along * along + depthBias;
    }
    float GetSortDistance(const Vector3& cameraPosition) override {
        ISpaceNode* node = this->GetSpaceNode();
        return node != nullptr ? (node->GetWorldPosition() - cameraPosition).LengthSquared() + depthBias : 0.0f;
    }
    void SetBiasOffset(float bias) override { depthBias = bias; }
    float GetBiasOffset() const override { return depthBias; }
    void SetAffectByCamera(bool on) override {
        affectedByCamera = on;
        if (ISpaceNode* node = this->GetSpaceNode())
            space_object::PassAffectByCameraDown(*node, on);
    }
    bool IsAffectedByCamera() const override { return affectedByCamera; }
    bool PreRender() override { return false; }
    void Render(render::RenderContext*, bool) override {}
    void EnablePostProcess(bool) override {}
    uint8_t GetRenderCondition() const override { return 0; }
    void SetRenderCondition(uint8_t) override {}
    bool IsRenderConditionMet() const override { return true; }

protected:
    ~VisibleObject() override = default;

private:
    float depthBias = 0.0f;
    int8_t renderLevel = 0;
    bool visible = true;
    bool ownVisible = true;
    bool affectedByCamera = true;
};

}  // namespace zubo::world
