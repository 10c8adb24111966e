#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/world/effects/pixel_decal_batch.h"

namespace zubo::render {
class ISceneContext;
class VertexFormat;
class VertexPoolDynamic;
}  // namespace zubo::render

namespace zubo::world {

class PixelDecalObject;

// Collects a frame's merged pixel decals while a scene hands its objects to the queue, and then draws
// each group of like decals as one item: eight vertices of 120 bytes and 36 indices a decal, from one
// vertex pool shared by the process. Main thread.
class PixelDecalMerger {
public:
    static constexpr const char* kPoolName = "SfxRenderMerger - m_decal_vert_pool";

    static PixelDecalMerger& Instance();

    void Add(PixelDecalObject* decal);
    size_t GetGroupCount() const { return groups.GetGroupCount(); }
    // Every group into the queue, lent the first decal's item; the groups are emptied, also when
    // nothing can be drawn.
    void DrawAll(render::ISceneContext& queue);
    // Gives the pool back; the next merged frame makes it again.
    void Release();
    // Null until the first merged frame.
    render::VertexPoolDynamic* GetPool() const { return pool; }

private:
    PixelDecalMerger() = default;
    bool MakePool();
    void DrawGroup(std::span<PixelDecalObject* const> decals, render::ISceneContext& queue);

    PixelDecalGroups<PixelDecalObject*> groups;
    std::vector<MergedDecalInput> inputs;
    render::VertexPoolDynamic* pool = nullptr;
    render::VertexFormat* format = nullptr;
};

}  // namespace zubo::world
