#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/game/async_record_task.h"
#include "engine/math3d/bounding_box.h"
#include "engine/open_world/convex_hull_node.h"
#include "engine/open_world/id_tables.h"

namespace zubo::world {

class OWLodRenderData;

// What a distant-object load leaves for its node: the boxes of the file, its trees with their materials
// and the visible-set tree. Busy (1) until a worker runs Load, -1 while it runs and 0 once it ended,
// with or without a result.
class ConvexHullTask : public common::AsyncRecordTask {
public:
    static constexpr const char* kJobName = "ConvexHullTask";

    const std::shared_ptr<OWLodRenderData>& GetRenderData() const { return renderData; }
    const math3d::BoundingBox& GetRegion() const { return region; }
    const math3d::BoundingBox& GetBounds() const { return bounds; }
    const std::shared_ptr<std::vector<AbtRenderTree>>& GetTrees() const { return trees; }
    const std::shared_ptr<PreViewTree>& GetVisibleSet() const { return preview; }
    // Null until the task ended, and when the file was missing or could not be used.
    const std::shared_ptr<ConvexHullNode>& GetResult() const { return node; }
    // Moves the node out once the task no longer runs, so that it dies on the main thread and not with
    // the loader's last reference to the task.
    std::shared_ptr<ConvexHullNode> TakeResult() { return std::move(node); }

protected:
    explicit ConvexHullTask(std::shared_ptr<OWLodRenderData> renderData);
    ~ConvexHullTask() override = default;

    std::shared_ptr<OWLodRenderData> renderData;
    math3d::BoundingBox region;
    math3d::BoundingBox bounds;
    std::shared_ptr<std::vector<AbtRenderTree>> trees;
    std::shared_ptr<ConvexHullNode> node;
    std::shared_ptr<PreViewTree> preview;
};

// Loads one version of a distant object: "<name up to its first _>_lod.abts" or "_detail.abts" in the
// open-world folder, with the ".pre" visible set of a detail version. Load runs on a loader worker and
// writes only the task; the id tables of the render data are only read.
class ConvexHullTaskImp final : public ConvexHullTask {
public:
    // The task holds the one reference of its making, which the pointer's last copy gives back; the loader
    // holds its own while the task is queued.
    static std::shared_ptr<ConvexHullTaskImp> Create(std::string name, std::shared_ptr<OWLodRenderData> renderData,
                                                     bool detail);

    int32_t Load() override;
    // The file name of the version in the open-world folder: "tower_lod" for "tower_12_3".
    static std::string FileName(const std::string& name, bool detail);
    const std::string& GetObjectName() const { return name; }
    bool IsDetail() const { return detail; }

    // The three local tables of a file name; a missing table stays empty.
    void LoadLocalTables(const std::string& fileName, IdTable& textures, IdTable& lightmaps, IdTable& materials) const;
    // A material from a local material value; null when its effect cannot be used.
    render::IMaterial* CreateLocalMaterial(const std::string& description) const;

private:
    ConvexHullTaskImp(std::string name, std::shared_ptr<OWLodRenderData> renderData, bool detail);
    ~ConvexHullTaskImp() override = default;

    // False, with the reason logged, when the file cannot be used.
    bool LoadFile(const std::string& basePath, const std::string& fileName);

    std::string name;
    bool detail;
};

}  // namespace zubo::world
