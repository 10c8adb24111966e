#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/game/async_record_task.h"
#include "engine/math3d/bounding_box.h"
#include "engine/open_world/lod_node_key.h"
#include "engine/open_world/material_ref.h"
#include "engine/open_world/qtm_file.h"

namespace zubo::world {

class OWLodRenderData;
class QuadTreeLodNode;

// One layer of a patch as its task leaves it: the parts, the vertices of one or two UV sets, the indices
// and the material made for it. A layer without parts draws nothing.
struct PatchLayerData {
    std::vector<QtmPart> parts;
    std::shared_ptr<std::vector<VERTEX_POS_UV>> vertices;
    std::shared_ptr<std::vector<VERTEX_POS_2UV>> vertices2;
    std::shared_ptr<std::vector<uint16_t>> indices;
    MaterialRef material;
};

// What a patch load leaves for its node: the patch box and its two layers. Busy (1) until a worker runs
// Load, -1 while it runs and 0 once it ended, with or without a result.
class LodTask : public common::AsyncRecordTask {
public:
    static constexpr const char* kJobName = "OpenWorldTask";

    const std::shared_ptr<OWLodRenderData>& GetRenderData() const { return renderData; }
    const math3d::BoundingBox& GetBounds() const { return bounds; }
    PatchLayerData& GetOpaque() { return opaque; }
    PatchLayerData& GetAlpha() { return alpha; }
    // Null until the task ended, and when the opaque file could not be used.
    const std::shared_ptr<QuadTreeLodNode>& GetResult() const { return node; }
    // Moves the node out once the task no longer runs, so that it dies on the main thread with its device
    // resources and not with the loader's last reference to the task.
    std::shared_ptr<QuadTreeLodNode> TakeResult() { return std::move(node); }

protected:
    explicit LodTask(std::shared_ptr<OWLodRenderData> renderData);
    ~LodTask() override;

    std::shared_ptr<OWLodRenderData> renderData;
    std::shared_ptr<QuadTreeLodNode> node;
    math3d::BoundingBox bounds;
    PatchLayerData opaque;
    PatchLayerData alpha;
};

// Loads the patch of one cell: "<depth>_<x>_<y>.qtm" and "<depth>_<x>_<y>_alpha.qtm" in the open-world
// folder with their textures. Load runs on a loader worker and writes only the task.
class OpenWorldLodTask final : public LodTask {
public:
    // The task holds the one reference of its making, which the pointer's last copy gives back; the loader
    // holds its own while the task is queued or runs.
    static std::shared_ptr<OpenWorldLodTask> Create(const LodNodeKey& key, std::shared_ptr<OWLodRenderData> renderData);

    int32_t Load() override;
    const LodNodeKey& GetKey() const { return key; }
    // "<depth>_<x>_<y>", the base name of the cell's files.
    static std::string BaseName(const LodNodeKey& key);

private:
    OpenWorldLodTask(const LodNodeKey& key, std::shared_ptr<OWLodRenderData> renderData);
    ~OpenWorldLodTask() override = default;

    // False when the opaque file's version ends the load.
    bool LoadOpaque(const std::string& basePath);
    void LoadAlpha(const std::string& basePath);
    // The file's mesh; false (logged) for a file that is damaged or lists ranges and indices beyond its
    // lists, which then draws nothing.
    bool ReadLayer(const std::string& path, const std::vector<uint8_t>& bytes, QtmLayer layer, QtmMesh& mesh);
    void TakeParts(QtmMesh& mesh, PatchLayerData& layer);

    LodNodeKey key;
};

}  // namespace zubo::world
