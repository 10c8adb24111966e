#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/world/mesh_render_segment.h"

namespace zubo::world {

class Model;

// The part of a model that turns its mesh segments into render data: one render segment per mesh
// segment, in the model's segment order. Main thread.
class MeshRenderer {
public:
    explicit MeshRenderer(Model& owner) : owner(owner) {}
    MeshRenderer(const MeshRenderer&) = delete;
    MeshRenderer& operator=(const MeshRenderer&) = delete;

    // The segment shares its layout when its primary streams are in use and merging of static models
    // does not claim it; every sub-mesh record of the segment is given this renderer.
    void AddSegment(MeshSegment& segment, bool wantShared);
    // An index out of range does nothing.
    void RemoveSegment(uint32_t index);
    void Clear();

    uint32_t GetSegmentCount() const { return static_cast<uint32_t>(segments.size()); }
    // Null out of range.
    const MeshRenderSegment* GetRenderSegment(uint32_t index) const;
    // Whether the last segment added shares its layout.
    bool IsSharedLayout() const { return sharedLayout; }
    // Set when the drawn sub-meshes must be gathered again.
    bool IsDirty() const { return dirty; }

private:
    std::vector<std::unique_ptr<MeshRenderSegment>> segments;
    Model& owner;
    bool sharedLayout = true;
    bool dirty = true;
};

}  // namespace zubo::world
