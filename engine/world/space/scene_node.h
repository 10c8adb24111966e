#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/world/space/space_node.h"

namespace zubo::render {
class ITexture;
}

namespace zubo::world {

class ICollisionBody;
class ISceneContentHost;
class ITrack;
class PointCloud;
class VegetationData;

// The root of one piece of streamed content (a chunk, an area's file or a whole scene file): its chunk,
// the load it came from, and the collision bodies, point cloud and vegetation that its reader attached.
// While the node is outside a scene it remembers the object groups of the objects under it, so that
// leaving and joining a scene again gives the scene back its groups, collision bodies and point cloud.
// Made on loader threads, used on the main thread once attached.
class SceneNode final : public SpaceNode {
public:
    static constexpr int32_t kNoChunk = -320;

    // "SceneNode_<n>", numbered from 0 across the process; null when the pool cannot allocate.
    static SceneNode* Create();

    // Refused while the node is in a scene ("Can't change aabb of scene node!"), except for "Preload".
    void SetBoundingBox(const math3d::BoundingBox& box, int32_t space) override;
    // The collision bodies and point cloud move with the node.
    void SetPosition(const Vector3& position) override;

    // Replaces the point cloud by the one of the file; an empty name leaves none, a null one changes nothing.
    void SetPointCloud(const char* fileName);
    PointCloud* GetPointCloud() const { return pointCloud.get(); }
    const std::string& GetPointCloudName() const { return pointCloudName; }
    // The node owns what it is given.
    void AddCollisionBody(ICollisionBody* body);
    size_t GetCollisionBodyCount() const { return collisionBodies.size(); }
    void SetVegetationData(std::unique_ptr<VegetationData> data);
    // The node keeps a reference on each texture (its vegetation's lightmaps) while it lives.
    void HoldTexture(render::ITexture* texture);
    VegetationData* GetVegetationData() const { return vegetation.get(); }
    // The file's motion tracks by name; the node takes the caller's reference and holds it while it lives.
    void AddTrack(const std::string& name, ITrack* track);
    // Null when no track has the name.
    ITrack* GetTrack(const std::string& name) const;
    size_t GetTrackCount() const { return tracks.size(); }

    void SetChunk(int32_t x, int32_t z) {
        chunkX = x;
        chunkZ = z;
    }
    int32_t GetChunkX() const { return chunkX; }
    int32_t GetChunkZ() const { return chunkZ; }
    void SetLoadId(int32_t id) { loadId = id; }
    int32_t GetLoadId() const { return loadId; }
    void SetLoadState(int32_t state) { loadState = state; }
    int32_t GetLoadState() const { return loadState; }

    // Files the object's groups in the cache ("caching object group failed!" for a group bit the scene
    // does not have).
    void CacheObjectGroups(ISpaceObject* object);
    // Files the object in the cached group of that name; it joins the group when the node joins a scene.
    void AddToCachedGroup(const std::string& name, ISpaceObject* object);
    // The cached group names with their objects, while the node is outside a scene.
    size_t GetCachedGroupCount() const { return groupCache.size(); }
    const std::vector<ISpaceObject*>* GetCachedGroup(const std::string& name) const;

protected:
    void OnEnterScene() override;
    void OnLeaveScene() override;
    void TearDown(bool keepChildren) override;

private:
    struct CachedGroup {
        std::string name;
        std::vector<ISpaceObject*> objects;
    };

    explicit SceneNode(std::string name);
    ~SceneNode() override;
    ISceneContentHost* GetHost() const;

    std::map<uint32_t, CachedGroup> groupCache;
    std::unique_ptr<PointCloud> pointCloud;
    std::string pointCloudName;
    int32_t chunkX = kNoChunk;
    int32_t chunkZ = kNoChunk;
    std::unique_ptr<VegetationData> vegetation;
    std::vector<ICollisionBody*> collisionBodies;
    std::vector<render::ITexture*> heldTextures;
    std::vector<std::pair<std::string, ITrack*>> tracks;
    int32_t loadId = -1;
    int32_t loadState = 0;
};

}  // namespace zubo::world
