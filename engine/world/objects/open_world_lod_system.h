#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/open_world/lod_node_key.h"
#include "engine/open_world/quad_tree_lod_node.h"
#include "engine/world/space/i_open_world_lod.h"
#include "engine/world/space/simple_mgr.h"

namespace zubo::world {

class ConvexHullNode;
class ConvexHullTaskImp;
class OWLodRenderData;
class OpenWorldLodTask;

// A scene's open-world level of detail: the patches of the quad tree around viewer 0, hidden where finer
// patches or the near terrain cover them, and the distant objects the scene's streaming names. Every
// scene owns one, made by its constructor and registered as its "OpenWorldLod" manager; the scene's
// "OpenWorld" element configures it. Loads run on the asynchronous loader's worker, everything else on
// the main thread, where every loaded node also dies.
class OpenWorldLodSystem final : public SimpleMgr, public IOpenWorldLod {
public:
    static constexpr const char* kTypeName = "OpenWorldLod";
    static constexpr size_t kMaxFilePath = 255;
    // Squared: a move of more than 20 units.
    static constexpr float kMoveThreshold = 400.0f;
    // The deepest level has at most 2^16 patches a side.
    static constexpr uint32_t kMaxDepth = 17;

    using Patches = std::map<LodNodeKey, std::shared_ptr<QuadTreeLodNode>>;
    using PatchTasks = std::map<LodNodeKey, std::shared_ptr<OpenWorldLodTask>>;
    using Hulls = std::map<std::string, std::shared_ptr<ConvexHullNode>>;
    using HullTasks = std::map<std::string, std::shared_ptr<ConvexHullTaskImp>>;

    explicit OpenWorldLodSystem(IOpenWorldScene& scene);

    // IObjectMgr
    void Update() override;
    // Withdraws every pending load, waits for those that run and goes.
    void Release() override;

    // IOpenWorldLod
    void Load(utils::IXmlDoc& openWorld) override { LoadConfig(openWorld); }
    bool IsOn() const override { return enabled; }
    void SetOn(bool on) override { enabled = on; }
    float ClampViewRange(float) const override { return GetVisibleRange(); }
    float GetAreaRadius() const override { return GetLodDistance(); }
    // Shows the far areas' distant objects; the near ones load as scene content unless detail versions
    // stand in for them.
    bool TakeAreaSets(const Vector3& position, const Names& near, const Names& far) override;
    bool TakeChange() override;
    void SetSortWords(uint32_t first, uint32_t second) override;
    void Render(render::ISceneContext& sink) override;

    // Reads the "OpenWorld" element; a configuration it refuses is logged and leaves the system off.
    void LoadConfig(utils::IXmlDoc& openWorld);
    // VisibleChunkRange × ChunkSize while on, else 0.
    float GetVisibleRange() const;
    // How far distant objects are shown: the used levels' patches and the near terrain.
    float GetLodDistance() const;
    void SetVisibleHulls(const std::string& region, const Names& detailNames, const Names& lodNames);
    void RequestDetailHull(const std::string& name) { Request(name, true); }
    void RequestLodHull(const std::string& name) { Request(name, false); }
    void CancelDetailHull(const std::string& name) { Cancel(name, true); }
    void CancelLodHull(const std::string& name) { Cancel(name, false); }
    // Withdraws the pending loads and lets the patches go.
    void Clear();

    // The cell of the depth holding the position; none for a position beyond the cells' integers.
    std::optional<LodNodeKey> CellOf(const Vector3& position, uint32_t depth) const;
    bool IsValidKey(const LodNodeKey& key) const;
    // Starts the visible list anew: the cells of the used levels around the position, finer levels first.
    void ComputeVisibleNodes(const Vector3& position);
    void MarkNearTerrainChunks(const Vector3& position);

    bool IsMoved() const { return moved; }
    uint32_t GetDepth() const { return depth; }
    const std::vector<VisibleLodNode>& GetVisibleList() const { return visible; }
    const Patches& GetLoadedPatches() const { return loadedPatches; }
    const PatchTasks& GetPendingPatches() const { return pendingPatches; }
    const std::vector<QuadTreeLodNode*>& GetPatchRenderList() const { return patchRenderList; }
    const Hulls& GetLoadedHulls(bool detail) const { return detail ? loadedDetail : loadedLod; }
    const HullTasks& GetPendingHulls(bool detail) const { return detail ? pendingDetail : pendingLod; }
    const std::vector<ConvexHullNode*>& GetObjectRenderList() const { return objectRenderList; }
    const std::set<uint16_t>& GetVisibleIds() const { return visibleIds; }
    const std::string& GetRegion() const { return regionName; }
    const std::shared_ptr<OWLodRenderData>& GetRenderData() const { return renderData; }
    float GetConvexHullRange() const { return convexHullRange; }
    bool UsesDetailConvexHull() const { return useDetailConvexHull; }

private:
    // The scene as the patches ask it.
    class PatchScene final : public IPatchScene {
    public:
        explicit PatchScene(IOpenWorldScene& scene) : scene(scene) {}
        int32_t FindIndex(const std::string& name) override { return scene.FindVisibilityIndex(name); }
        bool IsIndexVisible(int32_t index) override { return scene.IsIndexVisible(index); }

    private:
        IOpenWorldScene& scene;
    };

    ~OpenWorldLodSystem() override;

    void Request(const std::string& name, bool detail);
    void Cancel(const std::string& name, bool detail);
    // Takes a pending task back from the loader; one that runs is kept until it ends, so that its node
    // dies here and not on the worker.
    void Withdraw(const std::shared_ptr<OpenWorldLodTask>& task);
    void Withdraw(const std::shared_ptr<ConvexHullTaskImp>& task);
    // Lets the withdrawn tasks that ended go; with `wait`, waits for those that still run.
    void FinishWithdrawn(bool wait);
    void FinishLoads();
    void ShowPatches(const math3d::Frustum& frustum);
    void ShowObjects(const math3d::Frustum& frustum, const Vector3& viewer);
    // Drops a distant object from the render list and the loaded map.
    void Forget(Hulls& loaded, Hulls::iterator found);

    IOpenWorldScene& scene;
    PatchScene patchScene;
    std::shared_ptr<OWLodRenderData> renderData;
    uint32_t variantIndex = 0;
    uint32_t sortWord1 = 0;
    uint32_t sortWord2 = 0;
    float chunkSize = 0.0f;
    int32_t patchChunkNum = 0;
    uint32_t depth = 0;
    uint32_t lodNum = 0;
    uint32_t visibleChunkRange = 3;
    bool enabled = false;
    bool moved = false;
    uint32_t lowestLevel = 0;
    uint32_t highestLevel = 1;
    Vector3 lastPosition{0.0f, 0.0f, 0.0f};
    std::vector<QuadTreeLodNode*> patchRenderList;
    Patches loadedPatches;
    PatchTasks pendingPatches;
    std::vector<VisibleLodNode> visible;
    std::string regionName;
    Hulls loadedDetail;
    HullTasks pendingDetail;
    Hulls loadedLod;
    HullTasks pendingLod;
    std::vector<ConvexHullNode*> objectRenderList;
    std::set<uint16_t> visibleIds;
    float convexHullRange = 1000.0f;
    bool useDetailConvexHull = false;
    std::vector<std::shared_ptr<OpenWorldLodTask>> withdrawnPatches;
    std::vector<std::shared_ptr<ConvexHullTaskImp>> withdrawnHulls;
};

}  // namespace zubo::world
