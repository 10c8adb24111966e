#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/math3d/bounding_box.h"
#include "engine/math3d/vector3.h"
#include "engine/open_world/abts_file.h"
#include "engine/open_world/material_ref.h"
#include "engine/open_world/pre_file.h"
#include "engine/render/i_render_data.h"
#include "engine/render/i_render_geometry.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::math3d {
class Frustum;
}

namespace zubo::render {
class ISceneContext;
class RenderContext;
class VertexBuffer;
}  // namespace zubo::render

namespace zubo::world {

class ConvexHullTask;
class OWLodRenderData;

// A tree as its loading task leaves it: the file's lists and the material made for it.
struct AbtRenderTree {
    AbtsTree tree;
    MaterialRef material;
};

// A tree made ready to draw: its buffers, geometry and render contexts, and the nodes it culls with.
struct RenderTree {
    AbtsTreeHeader header;
    AbtHeader abt;
    std::shared_ptr<std::vector<NodeAbt>> nodes;
    uint32_t vertexFormat = 0;
    uint8_t queue = 0;
    bool blended = false;
    MaterialRef material;
    RefPtr<device::DeviceVertexBuffer> vertexBuffer;
    RefPtr<device::DeviceIndexBuffer> indexBuffer;
    render::VertexBuffer* geometry = nullptr;
    std::vector<render::RenderContext*> contexts;
};

// The render-queue byte and blending of a tree's technique code.
std::pair<uint8_t, bool> TechniqueQueue(uint32_t technique);

// A loaded distant object: its trees, drawn range by range where their ABT leaves are seen, and the
// visible-set tree of a detail version. Made by a loader worker; prepared, culled and drawn on the main
// thread.
class ConvexHullNode final : public render::IRenderData {
public:
    using DrawEntry = std::pair<RenderTree*, render::DrawRange>;

    explicit ConvexHullNode(ConvexHullTask& task);
    ~ConvexHullNode() override;
    ConvexHullNode(const ConvexHullNode&) = delete;
    ConvexHullNode& operator=(const ConvexHullNode&) = delete;

    // Makes each tree's buffers, geometry and render contexts and drops the loaded lists. A tree whose
    // vertex format has no layout of its vertex size, or whose lists are missing, is left out with a log line.
    void Prepare() override;
    bool IsPrepared() const { return prepared.load(std::memory_order_acquire); }
    // Picks the ranges of the leaves the frustum keeps; with ids, only the leaves among them.
    void Cull(const math3d::Frustum& frustum, const std::set<uint16_t>& ids);
    void Draw(render::ISceneContext& sink, uint32_t sortWord1, uint32_t sortWord2);
    // The leaf ids seen from a point strictly inside the region, once prepared; nothing without a
    // visible-set tree.
    void QueryVisibleSet(const Vector3& position, std::set<uint16_t>& ids) const;

    const math3d::BoundingBox& GetRegion() const { return region; }
    const math3d::BoundingBox& GetBounds() const { return bounds; }
    const std::vector<DrawEntry>& GetDrawList() const { return drawList; }
    const std::vector<RenderTree>& GetRenderTrees() const { return *renderTrees; }
    // The trees as loaded, until the preparation turns them into render trees.
    const std::vector<AbtRenderTree>& GetLoadedTrees() const;
    bool HasVisibleSet() const { return preview != nullptr; }

private:
    bool PrepareTree(AbtRenderTree& loadedTree, RenderTree& out);
    void CullTree(RenderTree& tree, const math3d::Frustum& frustum, const std::set<uint16_t>& ids);

    std::shared_ptr<OWLodRenderData> renderData;
    math3d::BoundingBox region;
    math3d::BoundingBox bounds;
    std::atomic<bool> prepared{false};
    std::shared_ptr<std::vector<AbtRenderTree>> loaded;
    std::shared_ptr<PreViewTree> preview;
    std::shared_ptr<std::vector<RenderTree>> renderTrees = std::make_shared<std::vector<RenderTree>>();
    std::vector<DrawEntry> drawList;
};

}  // namespace zubo::world
