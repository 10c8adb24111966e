/*
 * Keeps line vertices and indices in arrays in memory and draws them through device buffers.
 * Create sizes the arrays and has MakeBuffers build the buffers and their binding; the setters
 * then change only the arrays, and Draw uploads them and queues the render context. The kind
 * decides how segments map to vertices: separate pairs, a connected strip, or pairs of indices.
 * Without a device or renderer the arrays still work and Draw does nothing.
 */
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/objects/space_lines.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/device/device_buffers.h"
#include "engine/device/vertex_layout.h"
#include "engine/device/zubo_device.h"
#include "engine/game/engine_interfaces.h"
#include "engine/math3d/bounding_box.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"
#include "engine/render/render_state_cache.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_format.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/objects/space_lines_unit.h"
#include "engine/world/space/i_world_host.h"

namespace zubo::world {
namespace {

constexpr const char* kBindingName = "SpaceLines - m_vertex";
constexpr uint32_t kIndexBufferUsage = 1;
// The colour follows three 4-byte position floats.
constexpr uint32_t kColorOffset = 12;

}  // namespace

SpaceLines::SpaceLines(uint8_t kind, bool perVertexColor, const uint32_t* initialColor)
    : color(initialColor != nullptr ? *initialColor : kWhite), perVertexColor(perVertexColor), kind(kind) {
    if (render::IRenderer* renderer = EngineRenderer())
        context = renderer->CreateRenderContext();
    if (context != nullptr) {
        context->SetOverrides(SpaceLinesUnit::Instance().GetTextureList());
        context->SetQueueId(kQueue);
    }
}

SpaceLines::~SpaceLines() {
    // Has to run while the context is still there, because it clears the context's geometry
    // source.
    DropBuffers();
    if (context != nullptr) {
        context->SetOverrides(nullptr);
        if (render::IRenderer* renderer = EngineRenderer())
            renderer->ReleaseRenderContext(context);
    }
}

void SpaceLines::SetSpaceNode(ISpaceNode* node) {
    VisibleObject<ISpaceLines>::SetSpaceNode(node);
    if (node != nullptr)
        node->SetBoundingBox(math3d::BoundingBox(), kLocalSpace);
}

// Counts what the arrays hold, not what is currently drawn. Eight vertices make 4 segments as a
// list and 7 as a strip; 24 indices make 12.
uint32_t SpaceLines::MaxSegments() const {
    switch (kind) {
        case kList:
            return vertexCount / 2;
        case kStrip:
            return vertexCount > 0 ? vertexCount - 1 : 0;
        case kIndexed:
            return indexCount / 2;
        default:
            return 0;
    }
}

// Every check comes before the first change, so a refused request leaves the old arrays and
// buffers as they were.
void SpaceLines::Create(int32_t segments, int32_t vertexTotal) {
    if (segments == 0 && vertexTotal == 0)
        return;
    // Script counts are checked in 64 bits before anything is sized by them.
    const int64_t s = segments;
    const int64_t v = vertexTotal;
    int64_t newVertices = 0;
    int64_t newIndices = 0;
    int64_t newSegments = 0;
    if (kind == kIndexed) {
        // The indexed kind needs both counts, since neither follows from the other. Its vertices
        // have a limit of their own because indices are stored in 16 bits.
        if (s <= 0 || v <= 0 || v > kMaxIndexedVertices || s > kMaxVertices)
            return;
        newVertices = v;
        newIndices = 2 * s;
        newSegments = s;
    } else if (s == 0) {
        newVertices = v;
        // Without a segment count, segments follow from the vertices: 10 vertices make 5 segments
        // as a list or 9 as a strip.
        newSegments = kind == kList ? v / 2 : (kind == kStrip ? v - 1 : 0);
    } else {
        // A given segment count wins and the vertex total is ignored: 4 segments take 8 vertices
        // as a list or 5 as a strip. Negative counts end up at zero or below and are refused next.
        newVertices = kind == kList ? 2 * s : (kind == kStrip ? s + 1 : 0);
        newSegments = s;
    }
    if (newVertices <= 0 || newVertices > kMaxVertices || newSegments < 0)
        return;
    DropBuffers();
    vertexCount = static_cast<uint32_t>(newVertices);
    indexCount = static_cast<uint32_t>(newIndices);
    segmentCount = static_cast<uint32_t>(newSegments);
    activeVertexCount = vertexCount;
    // Uploaded whole on every draw: never undefined bytes.
    vertices.assign(size_t{vertexCount} * Stride(), 0);
    indices.assign(indexCount, 0);
    MakeBuffers();
    // The new vertices start with zeroed colours; this gives them the object's current one.
    SetColor(color);
}

// On failure the object keeps its arrays but has no binding, which Draw checks for.
void SpaceLines::MakeBuffers() {
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    if (device == nullptr)
        return;
    deviceVertices =
        RefPtr<device::DeviceVertexBuffer>(device->CreateVertexBuffer(static_cast<unsigned>(vertices.size()), 0));
    if (kind == kIndexed)
        deviceIndices = RefPtr<device::DeviceIndexBuffer>(
            device->CreateIndexBuffer(static_cast<unsigned>(indices.size() * sizeof(uint16_t)), kIndexBufferUsage));
    // All or nothing: a vertex buffer without the index buffer it needs is dropped again.
    if (!deviceVertices || (kind == kIndexed && !deviceIndices)) {
        DropBuffers();
        return;
    }
    deviceVertices->Init(vertices.data());
    if (deviceIndices)
        deviceIndices->Init(indices.data());
    render::VertexFormatDesc format;
    format.layout = device::GetPredefinedLayout(perVertexColor ? device::PredefinedLayout::PositionColor
                                                               : device::PredefinedLayout::Position);
    format.indexed = kind == kIndexed ? 1 : 0;
    binding = render::VertexBufferMgr::Instance().CreateVertexBuffer(format, kBindingName);
    if (binding == nullptr) {
        DropBuffers();
        return;
    }
    binding->SetStream(0, deviceVertices.Get(), 0);
    binding->SetIndexBuffer(deviceIndices.Get());
    // The indexed kind draws as a list as well, with two indices per segment.
    binding->SetPrimitiveType(kind == kStrip ? render::kPrimitiveLineStrip : render::kPrimitiveLineList);
    if (context != nullptr)
        context->GetGeometry().SetSource(reinterpret_cast<uintptr_t>(binding));
}

void SpaceLines::DropBuffers() {
    // The context holds the binding's address as a plain number, so it is cleared before the
    // binding goes. Each step copes with parts that were never made, so this can follow a
    // half-finished MakeBuffers or run twice.
    if (context != nullptr)
        context->GetGeometry().SetSource(0);
    if (binding != nullptr) {
        binding->SetStream(0, nullptr, 0);
        binding->SetIndexBuffer(nullptr);
        binding->Release();
        binding = nullptr;
    }
    deviceVertices.Reset();
    deviceIndices.Reset();
}

void SpaceLines::SetVertex(uint32_t index, float x, float y, float z, const uint32_t* vertexColor) {
    SetVertex(index, Vector3{x, y, z}, vertexColor);
}

void SpaceLines::SetVertex(uint32_t index, const Vector3& position, const uint32_t* vertexColor) {
    // Writes past the end are dropped silently.
    if (index >= vertexCount)
        return;
    uint8_t* vertex = &vertices[size_t{index} * Stride()];
    const float xyz[3] = {position.x, position.y, position.z};
    std::memcpy(vertex, xyz, sizeof(xyz));
    // A null colour leaves the vertex's stored colour alone, so moving a vertex does not recolour
    // it.
    if (perVertexColor && vertexColor != nullptr) {
        const uint32_t converted = ToDeviceColor(*vertexColor);
        std::memcpy(vertex + kColorOffset, &converted, sizeof(converted));
    }
}

void SpaceLines::GetVertex(uint32_t index, Vector3* position, uint32_t* vertexColor) const {
    // An index out of range leaves both outputs untouched.
    if (index >= vertexCount)
        return;
    const uint8_t* vertex = &vertices[size_t{index} * Stride()];
    if (position != nullptr) {
        float xyz[3];
        std::memcpy(xyz, vertex, sizeof(xyz));
        *position = {xyz[0], xyz[1], xyz[2]};
    }
    // The same conversion serves for writing and reading, so it must be its own inverse for a
    // colour to come back unchanged.
    if (perVertexColor && vertexColor != nullptr) {
        uint32_t stored = 0;
        std::memcpy(&stored, vertex + kColorOffset, sizeof(stored));
        *vertexColor = ToDeviceColor(stored);
    }
}

void SpaceLines::SetVertexColor(uint32_t index, uint32_t vertexColor) {
    if (!perVertexColor || index >= vertexCount)
        return;
    const uint32_t converted = ToDeviceColor(vertexColor);
    std::memcpy(&vertices[size_t{index} * Stride() + kColorOffset], &converted, sizeof(converted));
}

uint32_t* SpaceLines::GetVertexColor(uint32_t* out, uint32_t index) const {
    // With one colour for the whole object the index does not matter, even one out of range.
    if (!perVertexColor)
        *out = color;
    else
        GetVertex(index, nullptr, out);
    return out;
}

void SpaceLines::SetIndex(uint32_t position, uint32_t vertex) {
    // Checking the vertex as well means a stored index points inside the vertex array.
    if (position < indexCount && vertex < vertexCount)
        indices[position] = static_cast<uint16_t>(vertex);
}

void SpaceLines::Transform(const Matrix& matrix, int32_t firstSegment, int32_t count) {
    const int64_t most = MaxSegments();
    int64_t first = firstSegment;
    int64_t n = count;
    // A first segment out of range restarts at 0, and a negative or overlong count runs to the
    // end. With 10 segments, first 8 and count 5 move segments 8 and 9.
    if (first > most || first < 0)
        first = 0;
    if (n < 0 || first + n > most)
        n = most - first;
    // Rewrites the stored positions, so repeated calls add up.
    auto move = [&](uint32_t index) {
        Vector3 position;
        GetVertex(index, &position, nullptr);
        SetVertex(index, position.TransformAffine(matrix), nullptr);
    };
    switch (kind) {
        case kList:
            for (int64_t i = 2 * first; i < 2 * (first + n); ++i)
                move(static_cast<uint32_t>(i));
            break;
        case kStrip:
            // n segments of a strip touch n + 1 vertices; the second bound covers an object with
            // no vertices.
            for (int64_t i = first; i < first + n + 1 && i < vertexCount; ++i)
                move(static_cast<uint32_t>(i));
            break;
        case kIndexed: {
            // Segments can share vertices, and each may move only once. In a box, corner 0 belongs
            // to three edges and would otherwise be transformed three times.
            std::vector<bool> moved(vertexCount, false);
            for (int64_t i = 2 * first; i < 2 * (first + n); ++i) {
                const uint16_t vertex = indices[static_cast<size_t>(i)];
                if (vertex < vertexCount && !moved[vertex]) {
                    moved[vertex] = true;
                    move(vertex);
                }
            }
            break;
        }
        default:
            break;
    }
}

void SpaceLines::SetColor(uint32_t value) {
    color = value;
    if (!perVertexColor)
        return;
    // Overwrites colours set on single vertices.
    for (uint32_t i = 0; i < vertexCount; ++i)
        SetVertexColor(i, value);
}

void SpaceLines::SetAlwaysOnTop(bool on) {
    alwaysOnTop = on;
    if (context != nullptr)
        context->SetQueueId(on ? kOnTopQueue : kQueue);
}

void SpaceLines::SetSegmentCount(uint32_t count) {
    if (vertexCount == 0)
        return;
    // The limit comes from the allocated size, so a count lowered earlier can be raised again.
    segmentCount = std::min(count, MaxSegments());
    // Three segments use 6 vertices as a list and 4 as a strip; for the indexed kind the active
    // count stays as it was.
    if (kind == kList)
        activeVertexCount = 2 * segmentCount;
    else if (kind == kStrip)
        activeVertexCount = segmentCount + 1;
}

// Reads any stored segment, even one beyond the current segment count. Segment 2 is vertices 4 and
// 5 in a list, 2 and 3 in a strip; either output may be null.
void SpaceLines::GetSegment(uint32_t segment, Vector3* first, Vector3* second) const {
    uint32_t a = segment;
    uint32_t b = segment;
    switch (kind) {
        case kList:
            a = 2 * segment;
            b = a + 1;
            break;
        case kStrip:
            b = segment + 1;
            break;
        case kIndexed:
            // Computed in size_t so that a huge segment number cannot wrap into range.
            if (2 * size_t{segment} + 1 >= indices.size())
                return;
            a = indices[2 * size_t{segment}];
            b = indices[2 * size_t{segment} + 1];
            break;
        default:
            break;
    }
    GetVertex(a, first, nullptr);
    GetVertex(b, second, nullptr);
}

void SpaceLines::Clear() {
    // Sizes, counts and buffers stay; every vertex falls to the origin and vertex colours become
    // zero too.
    std::fill(vertices.begin(), vertices.end(), uint8_t{0});
    std::fill(indices.begin(), indices.end(), uint16_t{0});
}

void SpaceLines::Submit(render::ISceneContext& sceneContext, const std::vector<render::ILightBase*>&) {
    // Lines kept on top are left out here and appear only where Draw is called directly.
    if (!alwaysOnTop)
        Draw(sceneContext);
}

void SpaceLines::Draw(render::ISceneContext& sceneContext) {
    // A binding exists only when MakeBuffers got every buffer it needed, so this check also covers
    // the device buffers used below.
    if (segmentCount == 0 || context == nullptr || binding == nullptr)
        return;
    SpaceLinesUnit& unit = SpaceLinesUnit::Instance();
    if (perVertexColor) {
        context->SetMaterial(unit.GetColoredMaterial());
    } else {
        context->SetMaterial(unit.GetPlainMaterial());
        // The plain layout stores no colour, so the object's colour goes along as a draw input.
        context->GetDrawInputs().color = color;
    }
    const render::RenderStateCache& cache = render::RenderStateCache::Instance();
    context->SetStates(render::kDepthSlot, alwaysOnTop ? cache.GetDepthPreset(render::DepthPreset::None)
                                                       : cache.GetDepthPreset(render::DepthPreset::TestWrite));
    if (ISpaceNode* node = GetSpaceNode())
        context->SetWorldMatrix(node->GetWorldMatrix().Data());
    if (render::RenderOverrides* textures = unit.GetTextureList())
        textures->SetTexture(0, GetWorldHost().GetDefaultLineTexture());
    // Edits reach the device here, so the setters need not track changes. The whole array goes up
    // even when fewer segments are drawn.
    deviceVertices->Update(0, static_cast<unsigned>(vertices.size()), vertices.data());
    if (deviceIndices)
        deviceIndices->Update(0, static_cast<unsigned>(indices.size() * sizeof(uint16_t)), indices.data());
    // The range follows the segment count, so a shorter count also draws less.
    render::DrawRange range{};
    // Counted in lines, not vertices: a strip of 5 vertices passes 4.
    range[1] = segmentCount;
    range[3] = kind == kIndexed ? vertexCount : 0;
    context->GetGeometry().SetDrawRange(range);
    sceneContext.AddRenderContext(context);
}

}  // namespace zubo::world
