/*
 * Implements a scene node that carries collision bodies, a point cloud, vegetation, textures and
 * tracks. OnEnterScene registers the bodies, the cloud and the vegetation with the scene's content
 * host, and OnLeaveScene withdraws them. Leaving also records by name which groups the objects
 * below belong to, and entering puts them back. TearDown releases what the node holds without
 * unregistering it, so leaving the scene has to come first.
 */
#include "engine/world/space/scene_node.h"

#include <new>

#include "engine/render/i_texture.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/i_scene_content_host.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/object_group.h"
#include "engine/world/space/point_cloud.h"
#include "engine/world/space/unique_name_generator.h"
#include "engine/world/space/vegetation_data.h"
#include "engine/world/sfx/i_track.h"

namespace zubo::world {
namespace {

constexpr uint32_t kGroupWordBits = 32;

UniqueNameGenerator& SceneNodeNames() {
    static UniqueNameGenerator names("SceneNode");
    return names;
}

// Visits the root's own object as well, and each parent before its children. The explicit stack
// keeps a deep tree from using up the call stack.
template <typename Visit>
void ForEachObjectBelow(SpaceNode& root, Visit visit) {
    std::vector<ISpaceNode*> pending{&root};
    while (!pending.empty()) {
        ISpaceNode* node = pending.back();
        pending.pop_back();
        if (ISpaceObject* object = node->GetObject())
            visit(object);
        // Pushed last to first, so the first child is popped next and siblings are visited in
        // order.
        for (int32_t i = node->GetChildCount() - 1; i >= 0; --i)
            pending.push_back(node->GetChild(i));
    }
}

}  // namespace

SceneNode* SceneNode::Create() {
    void* slot = AllocateSlot();
    // A name is drawn only once there is a slot to build in; without one the caller gets null.
    return slot != nullptr ? ::new (slot) SceneNode(SceneNodeNames().Next()) : nullptr;
}

SceneNode::SceneNode(std::string name) : SpaceNode(std::move(name), kSceneNodeType) {}

SceneNode::~SceneNode() = default;

// Null outside a scene or when the scene has no content host; callers then have nowhere to
// register and only keep the content.
ISceneContentHost* SceneNode::GetHost() const {
    INodeScene* scene = GetScene();
    return scene != nullptr ? scene->GetContentHost() : nullptr;
}

void SceneNode::SetBoundingBox(const math3d::BoundingBox& box, int32_t space) {
    // Inside a scene the box is fixed: the call is logged and changes nothing, except for a node
    // named "Preload".
    if (GetScene() != nullptr && GetName() != "Preload") {
        common::LogError("Can't change aabb of scene node!");
        return;
    }
    SpaceNode::SetBoundingBox(box, space);
}

void SceneNode::SetPosition(const Vector3& position) {
    SpaceNode::SetPosition(position);
    for (ICollisionBody* body : collisionBodies)
        body->SetPosition(position);
    // The cloud keeps a position of its own, so it has to be moved along with the node.
    if (pointCloud != nullptr)
        pointCloud->SetPosition(position);
}

// A null name changes nothing, while an empty one drops the current cloud and loads no other.
void SceneNode::SetPointCloud(const char* fileName) {
    if (fileName == nullptr)
        return;
    pointCloudName = fileName;
    ISceneContentHost* host = GetHost();
    if (pointCloud != nullptr) {
        // The set holds a bare pointer, so the cloud must leave it before it is destroyed.
        if (host != nullptr)
            host->GetPointCloudSet().Remove(pointCloud.get());
        pointCloud.reset();
    }
    if (fileName[0] == '\0')
        return;
    pointCloud = std::make_unique<PointCloud>();
    pointCloud->Load(fileName);
    pointCloud->SetPosition(GetWorldPosition());
    // Added after loading, because the set compares the cloud's unit, which the file supplies.
    if (host != nullptr)
        host->GetPointCloudSet().Add(pointCloud.get());
}

// Only stores the body; it joins a collision world at the next OnEnterScene, and TearDown releases
// it.
void SceneNode::AddCollisionBody(ICollisionBody* body) {
    if (body != nullptr)
        collisionBodies.push_back(body);
}

void SceneNode::SetVegetationData(std::unique_ptr<VegetationData> data) {
    ISceneContentHost* host = GetHost();
    // The host must let go of the old data before the move below destroys it. Passing null
    // therefore just removes it.
    if (vegetation != nullptr && host != nullptr)
        host->RemoveVegetationData(vegetation.get());
    vegetation = std::move(data);
    if (vegetation != nullptr && host != nullptr)
        host->AddVegetationData(vegetation.get());
}

void SceneNode::HoldTexture(render::ITexture* texture) {
    if (texture != nullptr) {
        // The node's own reference keeps the texture alive until TearDown.
        texture->AddRef();
        heldTextures.push_back(texture);
    }
}

// No reference is added here, yet TearDown releases the track, so the node takes over the
// caller's. Names may repeat, in which case GetTrack finds the earliest.
void SceneNode::AddTrack(const std::string& name, ITrack* track) {
    if (track != nullptr)
        tracks.emplace_back(name, track);
}

ITrack* SceneNode::GetTrack(const std::string& name) const {
    for (const auto& [trackName, track] : tracks) {
        if (trackName == name)
            return track;
    }
    return nullptr;
}

void SceneNode::OnEnterScene() {
    ISceneContentHost* host = GetHost();
    if (host == nullptr)
        return;
    if (ICollisionWorld* collision = host->GetCollisionWorld()) {
        for (ICollisionBody* body : collisionBodies) {
            collision->AddBody(body);
            body->SetWorldMatrix(GetWorldMatrix());
        }
    }
    if (pointCloud != nullptr) {
        host->GetPointCloudSet().Add(pointCloud.get());
        pointCloud->SetPosition(GetWorldPosition());
    }
    for (auto& [hash, cached] : groupCache) {
        ObjectGroup* group = host->GetObjectGroup(cached.name.c_str(), true);
        for (ISpaceObject* object : cached.objects) {
            if (group != nullptr)
                group->AddMember(object);
        }
    }
    // Dropped once used, so entering again does not add the same objects from an old record.
    groupCache.clear();
    if (vegetation != nullptr)
        host->AddVegetationData(vegetation.get());
}

void SceneNode::OnLeaveScene() {
    ISceneContentHost* host = GetHost();
    if (host == nullptr)
        return;
    if (ICollisionWorld* collision = host->GetCollisionWorld()) {
        for (ICollisionBody* body : collisionBodies)
            collision->RemoveBody(body);
    }
    if (pointCloud != nullptr)
        host->GetPointCloudSet().Remove(pointCloud.get());
    groupCache.clear();
    // Needs the host, which turns mask bits into group names, so it must run while the node can
    // still reach its scene.
    ForEachObjectBelow(*this, [this](ISpaceObject* object) { CacheObjectGroups(object); });
    if (vegetation != nullptr)
        host->RemoveVegetationData(vegetation.get());
}

void SceneNode::CacheObjectGroups(ISpaceObject* object) {
    ISceneContentHost* host = GetHost();
    if (object == nullptr || host == nullptr)
        return;
    const ObjectGroupMask mask = object->GetObjectGroupMask();
    for (uint32_t word = 0; word < 4; ++word) {
        for (uint32_t bit = 0; bit < kGroupWordBits; ++bit) {
            if ((mask.words[word] & (1u << bit)) == 0)
                continue;
            // Groups are numbered from the top bit of each word down: bit 31 of word 0 is group 0,
            // bit 0 of word 0 is group 31, and bit 31 of word 1 is group 32.
            ObjectGroup* group = host->GetObjectGroupAt(word * kGroupWordBits + kGroupWordBits - 1 - bit);
            if (group == nullptr) {
                common::LogError("caching object group failed!");
                continue;
            }
            // Kept by name because OnEnterScene looks groups up by name, so the group's number
            // need not be the same there.
            AddToCachedGroup(group->GetName(), object);
        }
    }
}

void SceneNode::AddToCachedGroup(const std::string& name, ISpaceObject* object) {
    CachedGroup& cached = groupCache[common::HashStdString(name)];
    cached.name = name;
    cached.objects.push_back(object);
}

// The pointer leads into the cache, so it must not be kept across OnEnterScene or OnLeaveScene,
// which clear it.
const std::vector<ISpaceObject*>* SceneNode::GetCachedGroup(const std::string& name) const {
    auto found = groupCache.find(common::HashStdString(name));
    return found != groupCache.end() ? &found->second.objects : nullptr;
}

// Each list is emptied once its entries are released, so a second call releases nothing twice.
void SceneNode::TearDown(bool) {
    for (ICollisionBody* body : collisionBodies)
        body->Release();
    collisionBodies.clear();
    vegetation.reset();
    pointCloud.reset();
    // The vegetation that drew with them has gone.
    for (render::ITexture* texture : heldTextures)
        texture->Release();
    heldTextures.clear();
    for (auto& [name, track] : tracks)
        track->Release();
    tracks.clear();
}

}  // namespace zubo::world
