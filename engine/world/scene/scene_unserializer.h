#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/matrix4.h"
#include "engine/math3d/transform.h"

namespace zubo::common {
class AsyncData;
}
namespace zubo::render {
class ITexture;
}
namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

class ISceneContentMakers;
class ISpaceNode;
class ISpaceObject;
class ITrack;
class Scene;
class SceneNode;
class SpaceNode;
class VegetationData;

// Turns one scene file (.scn) into live objects under one new scene node: models with their lightmaps,
// material groups, level of detail and logic flags, effects, lights, speakers and area reverbs, tracks,
// decals, component and object groups, vegetation, collision data and the point cloud. One reader per file: Load runs
// once on a loader thread and builds only under its own node, which no scene holds yet; AddToScene then hands the node
// to a scene on the main thread. Every index the file gives is held to its table. The progress word, which the main
// thread may read meanwhile, falls from 65535 as entities are read.
class SceneUnserializer {
public:
    static constexpr int32_t kProgressStart = 65535;
    static constexpr int32_t kProgressLate = 3276;
    static constexpr int32_t kNoChunk = 65535;

    explicit SceneUnserializer(ISceneContentMakers& makers);
    ~SceneUnserializer();
    SceneUnserializer(const SceneUnserializer&) = delete;
    SceneUnserializer& operator=(const SceneUnserializer&) = delete;

    // Reads the file through the resource file system; the matrix places the node and the box bounds it
    // (both may be null). False (logged, progress 0) when the file does not read or a required part fails.
    bool Load(const char* fileName, const Matrix* placement, std::atomic<int32_t>* progress,
              const math3d::BoundingBox* box);
    // The same over a document parsed already; the name gives the content path.
    bool LoadDocument(utils::IXmlDoc& root, const char* fileName, const Matrix* placement,
                      std::atomic<int32_t>* progress, const math3d::BoundingBox* box);
    // Main thread: the node goes under the scene's root ("Unable add loaded data to scene! [%s]" and
    // destroyed when it cannot); the reader forgets it either way.
    bool AddToScene(Scene& scene);
    // The node built, for the caller to own; null before a successful load or once taken.
    SceneNode* TakeRoot();
    SceneNode* GetRoot() const { return root; }

    void SetChunk(int32_t x, int32_t z) {
        chunkX = x;
        chunkZ = z;
    }
    void SetLoadKind(int32_t kind) { loadKind = kind; }
    void SetCollision(bool on) { collision = on; }
    const std::string& GetContentPath() const { return contentPath; }
    int32_t GetProgressStep() const { return progressStep; }
    // The objects made from "Models" and "Fxes", in order (null where an instanced entry made none).
    const std::vector<ISpaceObject*>& GetCreatedObjects() const { return created; }
    const std::vector<SpaceNode*>& GetComponentGroups() const { return componentGroups; }
    // One entry per "lightmap_%d", empty where the path is lost; the indirect ones only with "Weather".
    const std::vector<std::string>& GetLightmapPaths() const { return lightmapPaths; }
    const std::vector<std::string>& GetIndirectLightmapPaths() const { return indirectPaths; }

    // Position, rotation and scale of an element; a scale below 0.0001 becomes 1 with a warning.
    static void LoadTransform(utils::IXmlDoc& element, math3d::Transform& out);

private:
    bool ReadScene(utils::IXmlDoc& scene);
    bool ReadBounding(utils::IXmlDoc& scene);
    void ReadLights(utils::IXmlDoc& scene);
    bool ReadEntities(utils::IXmlDoc& entities);
    void ReadModelLightmaps(utils::IXmlDoc& entities);
    void ReadVegetationTypes(utils::IXmlDoc& entities);
    bool ReadEntity(utils::IXmlDoc& list, int32_t index);
    // The last index of the file list holding the name; -1 when none does.
    int32_t FileIndexOf(const std::string& name);
    ISpaceObject* ReadModelEntity(common::AsyncData* mesh, int32_t flag, utils::IXmlDoc& entry, SpaceNode& parent);
    ISpaceObject* ReadModelEntry(common::AsyncData* mesh, utils::IXmlDoc& entry, SpaceNode& parent);
    ISpaceObject* ReadEffectEntry(common::AsyncData* effect, utils::IXmlDoc& entry, SpaceNode& parent);
    void ReadEntityAttributes(utils::IXmlDoc& entry, ISpaceObject& object);
    void ReadModelLightmap(utils::IXmlDoc& entry, ISpaceObject& object);
    void ReadMaterialGroup(utils::IXmlDoc& entry, ISpaceObject& object);
    void ReadTracks(utils::IXmlDoc& scene);
    void ReadDecals(utils::IXmlDoc& scene);
    void ReadCollision(utils::IXmlDoc& scene);
    void AddVegetationInstance(common::AsyncData* mesh, const Matrix& placement, render::ITexture* lightmap,
                               const std::array<float, 4>& lighting, const std::array<float, 4>& parameters,
                               int32_t cluster);
    bool ReadCompactVegetation(const std::vector<uint8_t>& bytes, int32_t version, int32_t count);
    void ReadComponentGroups(utils::IXmlDoc& groups);
    void ReadComponentGroup(utils::IXmlDoc& group);
    void ReadObjectGroups(utils::IXmlDoc& groups);
    void ReadPointCloud(utils::IXmlDoc& scene);
    bool ReadAudio(utils::IXmlDoc& scene);
    bool ReadSpeakers(utils::IXmlDoc& audio);
    void ReadAreaReverbs(utils::IXmlDoc& audio);
    // The file's resource of the index, loaded on first use; null outside the list or when it does not load.
    common::AsyncData* ResourceOf(size_t index, uint32_t type);
    render::ITexture* LightmapOf(size_t index);
    render::ITexture* IndirectLightmapOf(size_t index);
    // The three radiance-normal maps beside the lightmap of the index; false when the index has no path.
    bool RadianceMapsOf(size_t index, render::ITexture* (&out)[3]);
    void LowerProgress(int32_t amount);
    void Fail();

    ISceneContentMakers& makers;
    std::vector<std::string> files;
    std::unordered_map<std::string, int32_t> fileIndexByName;
    std::vector<std::string> componentPaths;
    std::vector<common::AsyncData*> resources;
    std::string fileName;
    SceneNode* root = nullptr;
    std::atomic<int32_t>* progress = nullptr;
    int32_t progressStep = 0;
    std::string contentPath;
    std::vector<std::string> lightmapPaths;
    std::vector<render::ITexture*> lightmaps;
    std::vector<std::string> indirectPaths;
    std::vector<render::ITexture*> indirectLightmaps;
    std::vector<std::array<render::ITexture*, 3>> radianceMaps;
    std::vector<ISpaceObject*> created;
    std::vector<SpaceNode*> componentGroups;
    std::unique_ptr<VegetationData> vegetation;
    int32_t loadKind = 0;
    bool collision = true;
    int32_t chunkX = kNoChunk;
    int32_t chunkZ = kNoChunk;
    std::map<int32_t, std::array<float, 3>> vegetationScales;
};

}  // namespace zubo::world
