/*
 * Turns the trees a loading task has read into device buffers, geometry and render contexts, then
 * picks and submits the index ranges a frustum keeps. Prepare must run first: it fills renderTrees
 * from the loaded lists, drops those lists and raises the prepared flag. Cull then walks the node
 * hierarchies and rebuilds drawList, whose entries point into renderTrees, so that vector must not
 * grow or move afterwards. Draw hands one render context per entry to the scene, reusing the
 * contexts kept in each tree.
 */
#include "engine/open_world/convex_hull_node.h"

#include <algorithm>

#include "engine/device/vertex_layout.h"
#include "engine/device/zubo_device.h"
#include "engine/math3d/frustum.h"
#include "engine/open_world/convex_hull_task.h"
#include "engine/open_world/ow_lod_render_data.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/log_front.h"

namespace zubo::world {
namespace {

constexpr const char* kGeometryName = "OpenWorld";

Vector3 ToVector(const std::array<float, 3>& values) { return {values[0], values[1], values[2]}; }

// Reads the tree's queue, blending, material, geometry and counts, so all of these must be set
// before the call. The context gets raw pointers to the material and the geometry; the RenderTree
// keeps both alive. The range set here spans the whole index list until Draw narrows it. Blended
// trees are drawn without back-face culling.
render::RenderContext* NewContext(render::IRenderer& renderer, RenderTree& tree) {
    render::RenderContext* context = renderer.CreateRenderContext();
    if (context == nullptr)
        return nullptr;
    context->SetQueueId(tree.queue);
    context->SetMaterial(tree.material.get());
    context->SetPrimaryStates(tree.blended ? OWLodRenderData::kCullNone : OWLodRenderData::kCullBack, true);
    context->GetGeometry().SetSource(reinterpret_cast<uintptr_t>(tree.geometry));
    context->GetGeometry().SetDrawRange(
        OWLodRenderData::IndexedRange(tree.abt.indexCount / 3, tree.abt.vertexCount, 0));
    return context;
}

}  // namespace

// Queue and blending are chosen separately: 0x60 occurs with blending (201, 400, 401) and without
// it (300 to 302, 801). An unlisted code is drawn like 200, in queue 0x30 and unblended.
std::pair<uint8_t, bool> TechniqueQueue(uint32_t technique) {
    switch (technique) {
        case 200:
            return {0x30, false};
        case 201:
            return {0x60, true};
        case 202:
            return {0x40, true};
        case 300:
        case 301:
        case 302:
            return {0x60, false};
        case 400:
        case 401:
            return {0x60, true};
        case 402:
        case 403:
            return {0x40, true};
        case 800:
            return {0x47, false};
        case 801:
            return {0x60, false};
        default:
            return {0x30, false};
    }
}

ConvexHullNode::ConvexHullNode(ConvexHullTask& task)
    : renderData(task.GetRenderData()),
      region(task.GetRegion()),
      bounds(task.GetBounds()),
      loaded(task.GetTrees()),
      preview(task.GetVisibleSet()) {}

ConvexHullNode::~ConvexHullNode() {
    render::IRenderer* renderer = OpenWorldRenderer();
    // The renderer drops its record of this object before the contexts and geometry it may refer
    // to are given back.
    if (renderer != nullptr)
        renderer->ForgetRenderData(this);
    for (RenderTree& tree : *renderTrees) {
        for (render::RenderContext* context : tree.contexts) {
            if (renderer != nullptr)
                renderer->ReleaseRenderContext(context);
        }
        // The stream and index buffer are unbound while the RefPtrs in the tree still hold both
        // buffers; those let go only when renderTrees itself is destroyed, after this body.
        if (tree.geometry != nullptr) {
            tree.geometry->SetStream(0, nullptr, 0);
            tree.geometry->SetIndexBuffer(nullptr);
            tree.geometry->Release();
        }
    }
}

const std::vector<AbtRenderTree>& ConvexHullNode::GetLoadedTrees() const {
    // The result is a reference, so an empty static list stands in once Prepare has dropped the
    // loaded one.
    static const std::vector<AbtRenderTree> kNone;
    return loaded != nullptr ? *loaded : kNone;
}

// Moves the material out of loadedTree but only reads its lists. On false, the caller releases any
// geometry already stored in out and discards the rest.
bool ConvexHullNode::PrepareTree(AbtRenderTree& loadedTree, RenderTree& out) {
    const AbtsTree& tree = loadedTree.tree;
    const uint32_t variant =
        renderData->GetVariantIndex() < tree.header.variants.size() ? renderData->GetVariantIndex() : 0;
    const uint32_t format = tree.header.variants[variant].vertexFormat;
    const bool packed = (tree.header.flags & AbtsTreeHeader::kPackedVertices) != 0;
    const uint32_t size = AbtsVertexSize(format, packed);
    // The file reader's size and the layout's size for this format must agree, or the device would
    // step through the vertices with the wrong stride. A size of 0 marks a format code without
    // vertices.
    if (size == 0 || FileVertexSize(format, packed) != size) {
        common::LogWarning("ConvexHullNode: vertex format %u (%s) has no layout of its size, tree skipped", format,
                           packed ? "packed" : "unpacked");
        return false;
    }
    // The product is taken in 64 bits: 200 million vertices of 32 bytes make 6.4 billion, which
    // would wrap in 32 bits and could match a much shorter list.
    if (tree.indices->empty() || tree.vertices->size() != uint64_t{tree.abt.vertexCount} * size)
        return false;
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    if (device == nullptr)
        return false;
    out.header = tree.header;
    out.abt = tree.abt;
    // The node list is shared, not copied, and so outlives the loaded lists for culling.
    out.nodes = tree.nodes;
    out.vertexFormat = format;
    std::tie(out.queue, out.blended) = TechniqueQueue(tree.header.technique);
    out.material = std::move(loadedTree.material);
    const std::shared_ptr<const device::VertexLayout> layout = renderData->GetVertexLayout(format, packed);
    // Packed vertices lie tight in the file; the device reads every element four-byte aligned.
    const std::vector<uint8_t> laidOut =
        packed ? ToLayout(*tree.vertices, tree.abt.vertexCount, format, packed, *layout) : std::vector<uint8_t>();
    const std::vector<uint8_t>& vertices = packed ? laidOut : *tree.vertices;
    out.vertexBuffer =
        RefPtr<device::DeviceVertexBuffer>(device->CreateVertexBuffer(static_cast<unsigned>(vertices.size()), 0));
    // Indices are 16-bit, hence two bytes for each.
    out.indexBuffer = RefPtr<device::DeviceIndexBuffer>(
        device->CreateIndexBuffer(static_cast<unsigned>(tree.indices->size() * 2), 0));
    if (!out.vertexBuffer || !out.indexBuffer)
        return false;
    out.vertexBuffer->Init(vertices.data());
    out.indexBuffer->Init(tree.indices->data());
    render::VertexFormatDesc desc;
    desc.layout = layout;
    desc.indexed = 1;
    out.geometry = render::VertexBufferMgr::Instance().CreateVertexBuffer(desc, kGeometryName);
    if (out.geometry == nullptr)
        return false;
    out.geometry->SetPrimitiveType(OWLodRenderData::kTriangleList);
    out.geometry->SetIndexBuffer(out.indexBuffer.Get());
    out.geometry->SetStream(0, out.vertexBuffer.Get(), 0);
    // Contexts come last because NewContext reads the material, queue and geometry set above.
    // Without a renderer the tree is still ready, and Draw makes its contexts later.
    if (render::IRenderer* renderer = OpenWorldRenderer()) {
        // The file's count is only a hint: no more contexts than the tree has nodes to draw, and
        // Draw makes more when a tree needs them.
        const uint32_t contexts = std::min<uint32_t>(tree.abt.contextCount, static_cast<uint32_t>(tree.nodes->size()));
        for (uint32_t i = 0; i < contexts; ++i) {
            if (render::RenderContext* context = NewContext(*renderer, out))
                out.contexts.push_back(context);
        }
    }
    return true;
}

void ConvexHullNode::Prepare() {
    // A second call would find no loaded trees, and adding to renderTrees could move the entries
    // drawList points to.
    if (IsPrepared())
        return;
    if (loaded != nullptr) {
        renderTrees->reserve(loaded->size());
        for (AbtRenderTree& tree : *loaded) {
            RenderTree made;
            if (PrepareTree(tree, made))
                renderTrees->push_back(std::move(made));
            else if (made.geometry != nullptr)
                made.geometry->Release();
        }
    }
    loaded.reset();
    // The release store pairs with the acquire load in IsPrepared, so a thread that sees true also
    // sees the finished renderTrees. The flag is set even when trees were left out.
    prepared.store(true, std::memory_order_release);
}

void ConvexHullNode::CullTree(RenderTree& tree, const math3d::Frustum& frustum, const std::set<uint16_t>& ids) {
    const std::vector<NodeAbt>& nodes = *tree.nodes;
    if (nodes.empty())
        return;
    // The reader made sure that the nodes form a tree, so the walk ends.
    std::vector<uint32_t> pending{0};
    while (!pending.empty()) {
        const NodeAbt& node = nodes[pending.back()];
        pending.pop_back();
        // A box outside the frustum drops the node's whole subtree, without a test of its
        // children.
        if (frustum.CullsBox(ToVector(node.centre), ToVector(node.halfExtents), true))
            continue;
        if (node.leaf == 0) {
            // The second child goes on the stack first so that the first child is popped first.
            // Leaves are thus met in first-to-second order, which gives neighbouring index ranges
            // the chance to merge below.
            pending.push_back(node.secondChild);
            pending.push_back(node.leafId);
            continue;
        }
        // An empty id set means no filter, not that nothing is visible.
        if (!ids.empty() && ids.count(node.leafId) == 0)
            continue;
        const uint32_t triangles = node.indexCount / 3;
        if (!drawList.empty() && drawList.back().first == &tree) {
            render::DrawRange& last = drawList.back().second;
            // Element 1 of a range is its triangle count and element 4 its first index. A range
            // from index 0 with 10 triangles ends at 30; a leaf starting at 30 with 36 indices
            // extends it to 22 triangles, saving a context. Ranges of different trees never merge,
            // since each has its own index buffer.
            if (last[4] + 3 * last[1] == node.firstIndex) {
                last[1] += triangles;
                continue;
            }
        }
        drawList.emplace_back(&tree, OWLodRenderData::IndexedRange(triangles, tree.abt.vertexCount, node.firstIndex));
    }
}

void ConvexHullNode::Cull(const math3d::Frustum& frustum, const std::set<uint16_t>& ids) {
    drawList.clear();
    for (RenderTree& tree : *renderTrees)
        CullTree(tree, frustum, ids);
}

void ConvexHullNode::Draw(render::ISceneContext& sink, uint32_t sortWord1, uint32_t sortWord2) {
    render::IRenderer* renderer = OpenWorldRenderer();
    const RenderTree* current = nullptr;
    size_t k = 0;
    for (auto& [tree, range] : drawList) {
        // Counts the ranges within one tree: entries A, A, B give 0, 1, 0. This relies on Cull
        // adding all ranges of a tree in a row; otherwise a context would be handed out twice and
        // its first range overwritten.
        k = tree == current ? k + 1 : 0;
        current = tree;
        // A tree that yields more ranges than its file gave it contexts gets more.
        while (k >= tree->contexts.size()) {
            render::RenderContext* context = renderer != nullptr ? NewContext(*renderer, *tree) : nullptr;
            if (context == nullptr)
                return;
            tree->contexts.push_back(context);
        }
        render::RenderContext* context = tree->contexts[k];
        context->GetGeometry().SetSource(reinterpret_cast<uintptr_t>(tree->geometry));
        context->GetGeometry().SetDrawRange(range);
        // Contexts are reused between calls, so range and sort keys are written anew for every
        // entry.
        context->SetSortKeys(sortWord1, sortWord2);
        sink.AddRenderContext(context);
    }
}

// Leaves ids untouched when there is no visible-set tree, before preparation, or for a point on or
// outside the region's faces. If that set is empty, Cull takes it as no filter and keeps each leaf
// the frustum keeps.
void ConvexHullNode::QueryVisibleSet(const Vector3& position, std::set<uint16_t>& ids) const {
    if (preview == nullptr || !IsPrepared())
        return;
    const Vector3 low = region.min;
    const Vector3 high = region.max;
    if (!(position.x > low.x && position.x < high.x && position.y > low.y && position.y < high.y &&
          position.z > low.z && position.z < high.z))
        return;
    CollectVisibleIds(*preview, position, ids);
}

}  // namespace zubo::world
