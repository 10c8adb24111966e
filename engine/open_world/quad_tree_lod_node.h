#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/math3d/bounding_box.h"
#include "engine/open_world/lod_node_key.h"
#include "engine/open_world/material_ref.h"
#include "engine/open_world/qtm_file.h"
#include "engine/render/i_render_data.h"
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

class LodTask;
class OWLodRenderData;
class OpenWorldLodTask;

// What a patch asks of its scene: the index the scene registered for a part's name (-1 for none) and
// whether the scene's visibility test shows an index (-1 always passes).
class IPatchScene {
public:
    virtual int32_t FindIndex(const std::string& name) = 0;
    virtual bool IsIndexVisible(int32_t index) = 0;

protected:
    ~IPatchScene() = default;
};

// One layer of a patch: its parts with their render contexts, and once prepared its buffers and geometry.
struct PatchLayer {
    std::vector<QtmPart> parts;
    // The scene's index of each part, -1 for none.
    std::vector<int32_t> sceneIndices;
    // The parts chosen this frame, in order.
    std::vector<const QtmPart*> selected;
    // One a part: the i-th run of adjacent parts draws with the i-th.
    std::vector<render::RenderContext*> contexts;
    std::shared_ptr<std::vector<VERTEX_POS_UV>> vertices;
    std::shared_ptr<std::vector<VERTEX_POS_2UV>> vertices2;
    std::shared_ptr<std::vector<uint16_t>> indices;
    MaterialRef material;
    render::VertexBuffer* geometry = nullptr;
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    RefPtr<device::DeviceVertexBuffer> vertexBuffer;
    RefPtr<device::DeviceIndexBuffer> indexBuffer;
};

// A loaded patch of the open-world quad tree: an opaque and an alpha layer whose parts the system hides
// where finer patches or the near terrain cover them. Made by a loader worker; prepared, culled and drawn
// on the main thread, where it also dies.
class QuadTreeLodNode final : public render::IRenderData {
public:
    static constexpr uint8_t kOpaqueQueue = 0x35;
    static constexpr uint8_t kAlphaQueue = 0x43;

    // Takes the key, box, render data and both layers of a finished task.
    explicit QuadTreeLodNode(OpenWorldLodTask& task);
    ~QuadTreeLodNode() override;
    QuadTreeLodNode(const QuadTreeLodNode&) = delete;
    QuadTreeLodNode& operator=(const QuadTreeLodNode&) = delete;

    // Makes each layer's buffers, geometry and render contexts once and drops the read lists.
    void Prepare() override;
    bool IsPrepared() const { return prepared.load(std::memory_order_acquire); }
    // The parts' indices of the names "<depth>_<x>_<y>_<id>" (opaque) and "..._a<id>" (alpha).
    void BindSceneIds(IPatchScene& scene);
    void SetCover(const CoverMask& value, CoverState state);
    // Picks the parts drawn this frame; a whole patch with a part the scene hides is drawn part by part.
    void Cull(IPatchScene& scene, const math3d::Frustum& frustum);
    void Draw(render::ISceneContext& sink, uint32_t sortWord1, uint32_t sortWord2);

    const LodNodeKey& GetKey() const { return key; }
    const math3d::BoundingBox& GetBounds() const { return bounds; }
    const CoverMask& GetMask() const { return mask; }
    CoverState GetState() const { return state; }
    const PatchLayer& GetOpaque() const { return opaque; }
    const PatchLayer& GetAlpha() const { return alpha; }

private:
    void PrepareLayer(PatchLayer& layer, bool alphaLayer);
    // True when a whole patch's part is hidden by the scene.
    bool SelectParts(PatchLayer& layer, IPatchScene& scene, const math3d::Frustum& frustum, CoverState given);
    void DrawLayer(PatchLayer& layer, render::ISceneContext& sink, uint32_t sortWord1, uint32_t sortWord2);

    LodNodeKey key;
    std::shared_ptr<OWLodRenderData> renderData;
    math3d::BoundingBox bounds;
    CoverMask mask;
    CoverState state = CoverState::kWhole;
    std::atomic<bool> prepared{false};
    PatchLayer opaque;
    PatchLayer alpha;
};

}  // namespace zubo::world
