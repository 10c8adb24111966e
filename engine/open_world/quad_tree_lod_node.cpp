/*
 * Carries one loaded patch from a finished task to the render contexts that draw it. The
 * constructor moves the layers in, Prepare turns their lists into device buffers, and BindSceneIds
 * ties the parts to the scene. For a frame, SetCover comes first, then Cull, then Draw. They share
 * the cover state and the selected lists: Cull may turn kWhole into kUncovered, and Draw goes by
 * the state it finds.
 */
#include "engine/open_world/quad_tree_lod_node.h"

#include "engine/device/vertex_layout.h"
#include "engine/device/zubo_device.h"
#include "engine/math3d/frustum.h"
#include "engine/open_world/open_world_lod_task.h"
#include "engine/open_world/ow_lod_render_data.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"

namespace zubo::world {
namespace {

constexpr uint32_t kOneUvSetFormat = 5;
constexpr uint32_t kTwoUvSetsFormat = 9;

// A layer without parts keeps its defaults: no lists, no contexts and no geometry, which
// PrepareLayer and DrawLayer both take as nothing to do.
void TakeLayer(PatchLayerData& from, PatchLayer& to) {
    to.parts = std::move(from.parts);
    if (to.parts.empty())
        return;
    to.material = std::move(from.material);
    to.indices = std::move(from.indices);
    // The alpha layer draws its two UV sets when it has them.
    if (from.vertices2 != nullptr)
        to.vertices2 = std::move(from.vertices2);
    else
        to.vertices = std::move(from.vertices);
    // Until BindSceneIds runs, parts have index -1, which passes the visibility test. There is a
    // context slot for each part because, in the worst case, no two selected parts are adjacent
    // and each needs its own draw.
    to.sceneIndices.assign(to.parts.size(), -1);
    to.contexts.assign(to.parts.size(), nullptr);
}

bool PartShown(IPatchScene& scene, const PatchLayer& layer, size_t part) {
    return scene.IsIndexVisible(layer.sceneIndices[part]);
}

}  // namespace

// The layers are moved out of the task, so it cannot supply a second node with the same content.
QuadTreeLodNode::QuadTreeLodNode(OpenWorldLodTask& task)
    : key(task.GetKey()), renderData(task.GetRenderData()), bounds(task.GetBounds()) {
    TakeLayer(task.GetOpaque(), opaque);
    TakeLayer(task.GetAlpha(), alpha);
}

// Takes things down against the order in which they were built: contexts point at the geometry and
// the geometry at the buffers. The buffers go last, when the RefPtr members are destroyed after
// this body.
QuadTreeLodNode::~QuadTreeLodNode() {
    render::IRenderer* renderer = OpenWorldRenderer();
    if (renderer != nullptr)
        renderer->ForgetRenderData(this);
    for (PatchLayer* layer : {&opaque, &alpha}) {
        for (render::RenderContext* context : layer->contexts) {
            if (context != nullptr && renderer != nullptr)
                renderer->ReleaseRenderContext(context);
        }
        if (layer->geometry != nullptr) {
            // Unhooked before Release, so that the geometry does not keep pointing at buffers the
            // layer is about to let go.
            layer->geometry->SetStream(0, nullptr, 0);
            layer->geometry->SetIndexBuffer(nullptr);
            layer->geometry->Release();
        }
    }
}

// Builds in stages: buffers, geometry, contexts. A stage that fails returns at once, before the
// lists are dropped; if no geometry was made, DrawLayer skips the layer.
void QuadTreeLodNode::PrepareLayer(PatchLayer& layer, bool alphaLayer) {
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    render::IRenderer* renderer = OpenWorldRenderer();
    const bool twoUvSets = layer.vertices2 != nullptr;
    // The buffers hold what was read, never what a header claimed.
    const size_t vertexBytes = twoUvSets                   ? layer.vertices2->size() * sizeof(VERTEX_POS_2UV)
                               : layer.vertices != nullptr ? layer.vertices->size() * sizeof(VERTEX_POS_UV)
                                                           : 0;
    const size_t indexBytes = layer.indices != nullptr ? layer.indices->size() * 2 : 0;
    if (layer.parts.empty() || device == nullptr || renderer == nullptr || vertexBytes == 0 || indexBytes == 0)
        return;
    if (!layer.vertexBuffer) {
        layer.vertexBuffer =
            RefPtr<device::DeviceVertexBuffer>(device->CreateVertexBuffer(static_cast<unsigned>(vertexBytes), 0));
        if (!layer.vertexBuffer)
            return;
        if (twoUvSets)
            layer.vertexBuffer->Init(layer.vertices2->data());
        else
            layer.vertexBuffer->Init(layer.vertices->data());
    }
    if (!layer.indexBuffer) {
        layer.indexBuffer =
            RefPtr<device::DeviceIndexBuffer>(device->CreateIndexBuffer(static_cast<unsigned>(indexBytes), 0));
        if (!layer.indexBuffer)
            return;
        layer.indexBuffer->Init(layer.indices->data());
    }
    if (layer.geometry == nullptr) {
        render::VertexFormatDesc desc;
        desc.layout = renderData->GetVertexLayout(twoUvSets ? kTwoUvSetsFormat : kOneUvSetFormat, false);
        desc.indexed = 1;
        layer.geometry =
            render::VertexBufferMgr::Instance().CreateVertexBuffer(desc, alphaLayer ? "OpenWorld_alpha" : "OpenWorld");
        if (layer.geometry == nullptr)
            return;
        layer.geometry->SetPrimitiveType(OWLodRenderData::kTriangleList);
        layer.geometry->SetIndexBuffer(layer.indexBuffer.Get());
        layer.geometry->SetStream(0, layer.vertexBuffer.Get(), 0);
    }
    // front() is valid because the parts are not empty here and the constructor gives both lists
    // the same length.
    if (layer.contexts.front() == nullptr) {
        // The counts are stored now because the lists are dropped below, while DrawLayer needs the
        // numbers for each draw. For example, 2000 bytes of 20-byte vertices give 100, and 300
        // indices give 100 triangles.
        layer.vertexCount =
            static_cast<uint32_t>(vertexBytes / (twoUvSets ? sizeof(VERTEX_POS_2UV) : sizeof(VERTEX_POS_UV)));
        layer.triangleCount = static_cast<uint32_t>(layer.indices->size() / 3);
        for (render::RenderContext*& context : layer.contexts) {
            context = renderer->CreateRenderContext();
            // The slot stays null, and submit in DrawLayer passes over it.
            if (context == nullptr)
                continue;
            context->SetQueueId(alphaLayer ? kAlphaQueue : kOpaqueQueue);
            context->SetMaterial(layer.material.get());
            context->SetPrimaryStates(alphaLayer ? OWLodRenderData::kCullNone : OWLodRenderData::kCullBack, false);
            context->GetGeometry().SetSource(reinterpret_cast<uintptr_t>(layer.geometry));
            // The full range is a starting value; submit sets the range again before a context is
            // handed on.
            context->GetGeometry().SetDrawRange(
                OWLodRenderData::IndexedRange(layer.triangleCount, layer.vertexCount, 0));
        }
        layer.material.reset();
    }
    // The device buffers now hold the data. With the lists gone, another call would compute zero
    // bytes and return at the top.
    layer.vertices.reset();
    layer.vertices2.reset();
    layer.indices.reset();
}

void QuadTreeLodNode::Prepare() {
    if (IsPrepared())
        return;
    PrepareLayer(opaque, false);
    PrepareLayer(alpha, true);
    // The release store pairs with the acquire load in IsPrepared, so a thread that sees true also
    // sees the buffers and contexts. The flag tells that both layers were gone through, not that
    // both have geometry; DrawLayer tests that itself.
    prepared.store(true, std::memory_order_release);
}

// For depth 3, x 5, y 2 and part id 17 the names are "3_5_2_17" and "3_5_2_a17". The whole 16-bit
// id goes into the name, whereas the cover mask uses its low byte.
void QuadTreeLodNode::BindSceneIds(IPatchScene& scene) {
    const std::string base = std::to_string(key.depth) + "_" + std::to_string(key.x) + "_" + std::to_string(key.y);
    for (size_t i = 0; i < opaque.parts.size(); ++i)
        opaque.sceneIndices[i] = scene.FindIndex(base + "_" + std::to_string(opaque.parts[i].id));
    for (size_t i = 0; i < alpha.parts.size(); ++i)
        alpha.sceneIndices[i] = scene.FindIndex(base + "_a" + std::to_string(alpha.parts[i].id));
}

// Must run again before a Cull that should see kWhole, because a change to kUncovered made by Cull
// stays in the state.
void QuadTreeLodNode::SetCover(const CoverMask& value, CoverState cover) {
    mask = value;
    state = cover;
}

// For a whole patch neither the mask nor the frustum is consulted, and the result tells whether
// the scene hid a part; in other states it is false. The selected pointers refer into layer.parts,
// so that list must not change between Cull and Draw.
bool QuadTreeLodNode::SelectParts(PatchLayer& layer, IPatchScene& scene, const math3d::Frustum& frustum,
                                  CoverState given) {
    bool hidden = false;
    for (size_t i = 0; i < layer.parts.size(); ++i) {
        const QtmPart& part = layer.parts[i];
        if (given == CoverState::kWhole) {
            if (PartShown(scene, layer, i))
                layer.selected.push_back(&part);
            else
                hidden = true;
            continue;
        }
        // The low byte names the chunk, or the child; the mask has a bit for each.
        if (mask.test(part.id & 0xFFu))
            continue;
        const Vector3 centre(part.centre[0], part.centre[1], part.centre[2]);
        const Vector3 half(part.halfExtents[0], part.halfExtents[1], part.halfExtents[2]);
        if (!frustum.CullsBox(centre, half, true) && PartShown(scene, layer, i))
            layer.selected.push_back(&part);
    }
    return hidden;
}

void QuadTreeLodNode::Cull(IPatchScene& scene, const math3d::Frustum& frustum) {
    // Cleared before the early return, so that parts picked in an earlier frame do not linger in a
    // patch that draws nothing.
    opaque.selected.clear();
    alpha.selected.clear();
    if (state == CoverState::kNothing)
        return;
    const CoverState given = state;
    const bool opaqueHidden = SelectParts(opaque, scene, frustum, given);
    const bool alphaHidden = SelectParts(alpha, scene, frustum, given);
    // A whole patch with a part the scene hides is drawn part by part this frame.
    if (opaqueHidden || alphaHidden)
        state = CoverState::kUncovered;
}

void QuadTreeLodNode::DrawLayer(PatchLayer& layer, render::ISceneContext& sink, uint32_t sortWord1,
                                uint32_t sortWord2) {
    if (layer.geometry == nullptr || layer.contexts.empty())
        return;
    const auto submit = [&](size_t slot, const render::DrawRange& range) {
        render::RenderContext* context = layer.contexts[slot];
        if (context == nullptr)
            return;
        context->GetGeometry().SetSource(reinterpret_cast<uintptr_t>(layer.geometry));
        context->GetGeometry().SetDrawRange(range);
        context->SetSortKeys(sortWord1, sortWord2);
        sink.AddRenderContext(context);
    };
    // The whole index list goes out as one draw through the first context, and the selected list
    // is not used.
    if (state == CoverState::kWhole) {
        if (layer.triangleCount != 0)
            submit(0, OWLodRenderData::IndexedRange(layer.triangleCount, layer.vertexCount, 0));
        return;
    }
    // Parts whose index ranges touch are joined into one draw. Ranges (0, 300), (300, 150) and
    // (600, 90), given as first index and count, become 150 triangles from index 0 in slot 0 and
    // 30 from index 600 in slot 1. Runs cannot outnumber parts, so the slot stays within the
    // contexts. The 64-bit count keeps the sum from wrapping.
    size_t run = 0;
    for (size_t i = 0; i < layer.selected.size();) {
        const uint32_t first = layer.selected[i]->firstIndex;
        uint64_t count = layer.selected[i]->indexCount;
        for (++i; i < layer.selected.size() && layer.selected[i]->firstIndex == first + count; ++i)
            count += layer.selected[i]->indexCount;
        // A run of fewer than three indices is dropped and uses up no slot.
        if (count / 3 != 0)
            submit(run++, OWLodRenderData::IndexedRange(static_cast<uint32_t>(count / 3), layer.vertexCount, first));
    }
}

void QuadTreeLodNode::Draw(render::ISceneContext& sink, uint32_t sortWord1, uint32_t sortWord2) {
    if (state == CoverState::kNothing || !IsPrepared())
        return;
    DrawLayer(opaque, sink, sortWord1, sortWord2);
    DrawLayer(alpha, sink, sortWord1, sortWord2);
}

}  // namespace zubo::world
