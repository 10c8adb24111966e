/*
 * Gathers the decals submitted during a frame and turns each span of like decals into one render
 * item. Add files a decal by its texture and blend mode; DrawAll makes the vertex pool if needed,
 * then has DrawGroup fill a pool block and queue the render context of the span's first decal,
 * pointed at that block. PixelDecalObject::Submit sets a lent context up again before drawing its
 * decal singly.
 */
#include "engine/world/effects/pixel_decal_merger.h"

#include <memory>

#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_format.h"
#include "engine/render/vertex/vertex_pool_dynamic.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/effects/pixel_decal_object.h"

namespace zubo::world {
namespace {

constexpr uint32_t kMergedTriangleList = 3;
constexpr uint32_t kCubeTriangles = kDecalCubeIndices / 3;
// Texture rectangle, the inverse world matrix's four rows and the colour.
constexpr uint32_t kFloat4Elements = 6;

// The elements must follow the field order of MergedDecalVertex: 12 bytes of position, 12 of
// direction and six float4s of 16 make 120.
std::shared_ptr<const device::VertexLayout> MergedDecalLayout() {
    using namespace device;
    VertexDeclaration declaration;
    declaration.AddElement(kUsagePosition, kComponentFloat, 3, 0, false, false);
    declaration.AddElement(kUsageNormal, kComponentFloat, 3, 0, false, false);
    for (uint32_t i = 0; i < kFloat4Elements; ++i)
        declaration.AddElement(kUsageTexCoord0 + i, kComponentFloat, 4, 0, false, false);
    return std::make_shared<const VertexLayout>(declaration);
}

}  // namespace

PixelDecalMerger& PixelDecalMerger::Instance() {
    static PixelDecalMerger merger;
    return merger;
}

// The pointer is kept without a reference, so the decal must live until DrawAll. Its group is
// fixed here; a texture or blend mode changed afterwards does not move it.
void PixelDecalMerger::Add(PixelDecalObject* decal) { groups.Add(decal, decal->GetTexture(), decal->GetBlendMode()); }

bool PixelDecalMerger::MakePool() {
    if (pool != nullptr)
        return true;
    render::VertexBufferMgr& manager = render::VertexBufferMgr::Instance();
    format = manager.CreateVertexFormat({MergedDecalLayout(), nullptr, 1});
    // With another stride the fields would be read from the wrong places, so no pool is made; pool
    // stays null and the next frame with decals tries again.
    if (format == nullptr || format->GetStreamStride(0) != sizeof(MergedDecalVertex))
        return false;
    pool = manager.CreateVertexPoolDynamic(sizeof(MergedDecalVertex) * kDecalCubeVertices * kMergedDecalsPerDraw,
                                           kDecalCubeIndices * kMergedDecalsPerDraw, kPoolName);
    return pool != nullptr;
}

void PixelDecalMerger::DrawAll(render::ISceneContext& queue) {
    if (groups.GetGroupCount() == 0)
        return;
    // The groups are walked even when the pool could not be made, because that walk is what clears
    // the collected pointers.
    const bool ready = MakePool();
    groups.DrawAll([&](std::span<PixelDecalObject* const> decals) {
        if (ready)
            DrawGroup(decals, queue);
    });
}

void PixelDecalMerger::DrawGroup(std::span<PixelDecalObject* const> decals, render::ISceneContext& queue) {
    // One material can draw the whole span because its decals share texture and blend mode; what
    // differs goes into the vertices. 2500 like decals make spans of 1000, 1000 and 500, lent the
    // contexts of decals 0, 1000 and 2000.
    PixelDecalObject& first = *decals.front();
    render::RenderContext* item = first.GetRenderContext();
    if (item == nullptr || first.GetMaterial() == nullptr)
        return;
    const auto count = static_cast<uint32_t>(decals.size());
    const int32_t block =
        pool->Allocate(count * kDecalCubeVertices, count * kCubeTriangles, format, kMergedTriangleList);
    if (block < 0)
        return;
    void* vertices = nullptr;
    void* indices = nullptr;
    pool->GetVertexPointer(block, 0, &vertices);
    pool->GetIndexPointer(block, &indices);
    if (vertices == nullptr || indices == nullptr)
        return;
    inputs.clear();
    for (PixelDecalObject* decal : decals) {
        MergedDecalInput& input = inputs.emplace_back();
        if (ISpaceNode* node = decal->GetSpaceNode())
            input.world = node->GetWorldMatrix();
        input.uvRect = decal->GetTextureTransform();
        input.color = decal->GetColorFloats();
    }
    BuildMergedDecalVertices(inputs, static_cast<MergedDecalVertex*>(vertices), static_cast<uint16_t*>(indices));
    // The vertices are in world space already.
    item->SetWorldMatrix(render::RenderContext::kIdentityMatrix.data());
    first.SetMergeMacro(true);
    item->SetMaterial(first.GetMaterial());
    render::RenderGeometry& geometry = item->GetGeometry();
    geometry.SetBufferSource(reinterpret_cast<uintptr_t>(pool));
    geometry.SetWord(static_cast<uint32_t>(block));
    queue.AddRenderContext(item);
}

void PixelDecalMerger::Release() {
    if (pool != nullptr)
        pool->Release();
    pool = nullptr;
    format = nullptr;
}

}  // namespace zubo::world
