/*
 * Keeps a mesh as CPU arrays with matching device buffers and turns its stored draw settings into
 * one reusable render item. The primitive type and stream layouts come first, because Create sizes
 * the arrays and builds the vertex format from them. Callers then write through the data pointers,
 * upload, choose a draw range and call Draw, which fills the item in PrepareDraw and passes it to
 * the renderer. The capacity fixed by Create bounds the stored draw range, and quads are kept as
 * quads in the counts but reach the device as indexed triangles.
 */
#include "engine/render/primitives/primitives.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/device/device_buffers.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/device/zubo_device.h"
#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

constexpr const char* kVertexFormatName = "Primitives - m_vertex";
constexpr uint32_t kIndexBufferUsage = 1;

}  // namespace

// The layout and stride vectors start with one entry to match streamCount, so SetLayout can write
// stream 0 at once. A type or layout of 0 leaves the member defaults as they are.
Primitives::Primitives(IRenderer& renderer, uint32_t type, uint32_t layout, uint8_t flag)
    : renderer(renderer),
      worldMatrix(RenderContext::kIdentityMatrix),
      streamLayouts(1, 0),
      constructionFlag(flag),
      context(RenderContext::New()),
      streamStrides(1, 0) {
    samplerDescs.fill({1, 1, 1, 0, 1, 1, 0, 0, 0});
    for (uint32_t slot = 0; slot < states.blocks.size(); ++slot) {
        states.blocks[slot] = RenderStateCache::Instance().GetDefault(slot);
    }
    if (type != 0) {
        SetPrimitiveType(type);
    }
    if (layout != 0) {
        SetLayout(layout);
    }
    UpdateQueue();
}

Primitives::~Primitives() {
    // This must come before the vertex format is released, because it unbinds the streams through
    // that format.
    DropBuffers();
    if (vertexFormat != nullptr) {
        vertexFormat->Release();
    }
    // The context was handed the overrides pointer in SetTexture, so it is deleted before the
    // overrides.
    RenderContext::Delete(context);
    delete textures;
    if (material != nullptr) {
        material->Release();
    }
}

bool Primitives::IsQuadList() const { return primitiveType == kPrimitiveQuadList; }

// Quads go to the device as a triangle list and need indices, so choosing them turns indexed on.
// Moving to another type leaves indexed alone; Create decides it anew.
void Primitives::SetPrimitiveType(uint32_t type) {
    primitiveType = type;
    if (IsQuadList()) {
        devicePrimitiveType = kPrimitiveTriangleList;
        indexed = true;
    } else {
        devicePrimitiveType = type;
    }
    if (vertexFormat != nullptr) {
        vertexFormat->SetPrimitiveType(devicePrimitiveType);
    }
}

// A count above the device limit is ignored. Added streams start with layout 0 and stride 0, and
// the CPU arrays keep their old number until the next Create.
void Primitives::SetStreamCount(uint32_t count) {
    if (count > device::kVertexStreamCount) {
        return;
    }
    streamCount = count;
    streamLayouts.resize(count, 0);
    streamStrides.resize(count, 0);
    UpdateLayoutUnion();
}

void Primitives::UpdateLayoutUnion() {
    layoutUnion = 0;
    for (uint32_t flags : streamLayouts) {
        layoutUnion |= flags;
    }
}

uint32_t Primitives::GetStreamLayout(uint32_t stream) { return stream < streamCount ? streamLayouts[stream] : 0; }

// Layout, stride and union change together here, but existing vertex data and the vertex format
// keep the old shape until Create runs again.
void Primitives::SetStreamLayout(uint32_t stream, uint32_t flags) {
    if (stream >= streamCount) {
        return;
    }
    streamLayouts[stream] = flags;
    streamStrides[stream] = FieldsOfLayout(flags).stride;
    UpdateLayoutUnion();
}

uint32_t Primitives::GetStreamStride(uint32_t stream) { return stream < streamCount ? streamStrides[stream] : 0; }

// Works out the counts first, then replaces the buffers. A value of -1 means not given: without
// indices one of the two counts is enough and the primitive count wins, while indexed types other
// than quads need both.
void Primitives::Create(int32_t p, int32_t v, int32_t, bool wantIndexed) {
    if (p == -1 && v == -1) {
        return;
    }
    buffersReady = false;
    if (!wantIndexed && !IsQuadList()) {
        indexed = false;
        if (p != -1) {
            capacity = std::max(p, 0);
            // Ten primitives of a triangle list give 30 vertices here.
            vertexCount = std::max(VerticesForPrimitives(primitiveType, capacity), 0);
            SetPrimitiveCount(capacity);
        } else {
            // The capacity has to be set before SetVertexCount, which compares the new primitive
            // count with it.
            capacity = std::max(PrimitivesForVertices(primitiveType, v), 0);
            SetVertexCount(v);
        }
    } else {
        if (p == -1 || v == -1) {
            if (!IsQuadList()) {
                return;
            }
            // Quads have four vertices each, so either count yields the other: 10 vertices give 2
            // quads, and 3 quads give 12 vertices.
            p = p == -1 ? v / 4 : p;
            v = v == -1 ? 4 * p : v;
        }
        indexed = true;
        capacity = std::max(p, 0);
        vertexCount = std::max(v, 0);
        // The vertex count goes first because SetDrawRange reads it for indexed meshes. The
        // primitive count follows so that it has the last word on the draw count.
        SetVertexCount(v);
        SetPrimitiveCount(capacity);
        indexCount = IndicesForPrimitives(primitiveType, capacity);
    }
    // The stored draw count is already 0 at this point, so PrepareDraw gives no item even if
    // buffers from an earlier Create remain.
    if (capacity < 1) {
        return;
    }
    DropBuffers();
    if (vertexFormat != nullptr) {
        vertexFormat->Release();
    }
    VertexFormatDesc desc;
    desc.layout = std::make_shared<const device::VertexLayout>(DeclarationOfLayout(layoutUnion));
    vertexFormat = VertexBufferMgr::Instance().CreateVertexBuffer(desc, kVertexFormatName);
    vertexFormat->SetPrimitiveType(devicePrimitiveType);
    // The context holds the format's address, so it has to be set again each time the format is
    // replaced.
    context->GetGeometry().SetSource(reinterpret_cast<uintptr_t>(vertexFormat));
    // Every CPU copy exists before any device buffer is asked for, so that a device failure leaves
    // whole copies for RestoreBuffers to upload later.
    streamData.resize(streamCount);
    for (uint32_t stream = 0; stream < streamCount; ++stream) {
        streamData[stream].assign(size_t{streamStrides[stream]} * static_cast<size_t>(vertexCount), 0);
    }
    if (indexed) {
        indexData.assign(static_cast<size_t>(indexCount), 0);
        if (IsQuadList()) {
            for (int32_t quad = 0; quad < capacity; ++quad) {
                // Indices are 16 bits wide, so the highest vertex they can name is 65535, the last
                // corner of quad 16383.
                const auto first = static_cast<uint16_t>(4 * quad);
                // Two triangles share the edge between corners 1 and 3. Quad 2 starts at vertex 8
                // and writes 8, 9, 11, 11, 9, 10 from index position 12.
                const uint16_t pattern[] = {first,
                                            static_cast<uint16_t>(first + 1),
                                            static_cast<uint16_t>(first + 3),
                                            static_cast<uint16_t>(first + 3),
                                            static_cast<uint16_t>(first + 1),
                                            static_cast<uint16_t>(first + 2)};
                std::copy(std::begin(pattern), std::end(pattern), indexData.begin() + 6 * quad);
            }
        }
    }
    if (MakeDeviceBuffers()) {
        BindBuffers();
        buffersReady = true;
    }
}

// Stops at the first failure but keeps what it has made, and a later call skips those buffers and
// carries on. A missing device counts as a failure.
bool Primitives::MakeDeviceBuffers() {
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    deviceBuffers.resize(streamData.size());
    for (size_t stream = 0; stream < streamData.size(); ++stream) {
        if (deviceBuffers[stream]) {
            continue;
        }
        const auto size = static_cast<unsigned>(streamData[stream].size());
        RefPtr<device::DeviceVertexBuffer> buffer = device != nullptr ? device->CreateVertexBuffer(size, 0) : nullptr;
        if (!buffer) {
            common::LogError("CreateVertexBuffer error!");
            return false;
        }
        buffer->Init(streamData[stream].data());
        deviceBuffers[stream] = buffer;
    }
    if (indexed && !deviceIndices) {
        const auto size = static_cast<unsigned>(indexData.size() * sizeof(uint16_t));
        RefPtr<device::DeviceIndexBuffer> buffer =
            device != nullptr ? device->CreateIndexBuffer(size, kIndexBufferUsage) : nullptr;
        if (!buffer) {
            common::LogError("CreateIndexBuffer error!");
            return false;
        }
        buffer->Init(indexData.data());
        deviceIndices = buffer;
    }
    return true;
}

// Needs a vertex format and a filled buffer list, so it runs after MakeDeviceBuffers has
// succeeded. Without indices it binds null in place of an index buffer.
void Primitives::BindBuffers() {
    for (size_t stream = 0; stream < deviceBuffers.size(); ++stream) {
        vertexFormat->SetStream(static_cast<uint32_t>(stream), deviceBuffers[stream].Get(), 0);
    }
    vertexFormat->SetIndexBuffer(indexed ? deviceIndices.Get() : nullptr);
}

// Tests the buffers themselves, stream by stream. An empty CPU array list also fails, which stops
// drawing after ReleaseBuffers.
bool Primitives::HasEveryBuffer() const {
    if (vertexFormat == nullptr || streamData.empty() || deviceBuffers.size() != streamData.size()) {
        return false;
    }
    const bool streams = std::all_of(deviceBuffers.begin(), deviceBuffers.end(),
                                     [](const RefPtr<device::DeviceVertexBuffer>& buffer) { return bool(buffer); });
    return streams && (!indexed || deviceIndices);
}

// Unbinds from the vertex format before letting go of the device buffers, so that the format is
// not left with streams that are gone. The CPU copies go too, while the format, layouts and counts
// stay.
void Primitives::DropBuffers() {
    if (vertexFormat != nullptr) {
        for (size_t stream = 0; stream < deviceBuffers.size(); ++stream) {
            vertexFormat->SetStream(static_cast<uint32_t>(stream), nullptr, 0);
        }
        vertexFormat->SetIndexBuffer(nullptr);
    }
    deviceBuffers.clear();
    deviceIndices.Reset();
    streamData.clear();
    indexData.clear();
    buffersReady = false;
}

void Primitives::ReleaseBuffers() { DropBuffers(); }

bool Primitives::RestoreBuffers() {
    // A mesh that never got its buffers has nothing to restore.
    if (vertexFormat == nullptr) {
        return true;
    }
    if (!MakeDeviceBuffers()) {
        return false;
    }
    BindBuffers();
    buffersReady = true;
    return true;
}

IVertexBuffer* Primitives::GetVertexFormat() { return vertexFormat; }

// Copies 16 floats, so the caller's array need not outlive the call; null keeps the current
// matrix.
void Primitives::SetWorldMatrix(const float* matrix) {
    if (matrix != nullptr) {
        std::copy(matrix, matrix + worldMatrix.size(), worldMatrix.begin());
    }
}

void Primitives::SetMaterial(IMaterial* value) {
    if (value != nullptr) {
        // The new reference is taken before the old one is given up, so setting the same material
        // again cannot destroy it in between.
        value->AddRef();
    }
    if (material != nullptr) {
        material->Release();
    }
    material = value;
    context->SetMaterial(value);
    // The queue depends on the material's transparent mode, so it is worked out after the member
    // has changed.
    UpdateQueue();
}

// Changes the item's material alone: the mesh keeps its own material, and the queue is still the
// one chosen for that.
void Primitives::SetRenderContextMaterial(IMaterial* value) { context->SetMaterial(value); }

// The override table is made at the first real texture, so clearing a key before then costs
// nothing. Later a null texture is passed on to the table.
void Primitives::SetTexture(uint32_t key, ITexture* texture) {
    if (textures == nullptr) {
        if (texture == nullptr) {
            return;
        }
        textures = new RenderOverrides();
        context->SetOverrides(textures);
    }
    textures->SetTexture(key, texture);
}

void Primitives::SetOverlay(bool value) {
    overlay = value;
    UpdateQueue();
}

// Overlay wins over transparency, and the material's mode is read at the moment of this call.
void Primitives::UpdateQueue() {
    uint8_t queue = kDefaultQueue;
    if (overlay) {
        queue = kOverlayQueue;
    } else if (material != nullptr && material->GetTransparentMode() == 1) {
        queue = kBlendQueue;
    }
    context->SetQueueId(queue);
}

// Limits the range to the capacity and derives the device's numbers from it. The start is settled
// first because the count depends on it: with a capacity of 10, start 4 and count 20 become 4 and
// 6, and start 12 becomes 0.
void Primitives::SetDrawRange(int32_t count, int32_t start) {
    if (start < 0 || start > capacity) {
        start = 0;
    }
    if (count < 0 || count > capacity - start) {
        count = capacity - start;
    }
    drawPrimitiveCount = static_cast<uint32_t>(count);
    if (!indexed) {
        // Counted from vertex 0, not from the start: triangles 2 to 4 of a list reach 15 vertices.
        drawVertexCount = static_cast<uint32_t>(std::max(VerticesForPrimitives(primitiveType, start + count), 0));
    } else if (IsQuadList()) {
        drawVertexCount = static_cast<uint32_t>(4 * (start + count));
    } else {
        // Indices may name any vertex of the mesh.
        drawVertexCount = static_cast<uint32_t>(vertexCount);
    }
    // An index position when indexed, otherwise a vertex position. Starting at primitive 2 gives 6
    // for a triangle list and 12 for quads.
    drawFirst = static_cast<uint32_t>(std::max(IndicesForPrimitives(primitiveType, start), 0));
    // Counts device primitives, so 3 quads are stored as 6 triangles.
    drawCount = static_cast<uint32_t>(IsQuadList() ? 2 * count : count);
}

// Sets how many vertices count as filled and draws what they make up, from the start of the mesh.
// With quads and a capacity of 5, 10 vertices make 2 whole quads and a draw count of 4.
void Primitives::SetVertexCount(int32_t count) {
    drawFirst = 0;
    vertexCount = std::max(count, 0);
    int32_t primitives = 0;
    if (indexed) {
        if (!IsQuadList()) {
            // Vertices say nothing about the number of primitives here, so the draw count stays.
            return;
        }
        primitives = vertexCount / 4;
    } else {
        primitives = std::max(PrimitivesForVertices(primitiveType, vertexCount), 0);
    }
    if (primitives > capacity) {
        SetPrimitiveCount(capacity);
    } else {
        drawCount = static_cast<uint32_t>(IsQuadList() ? 2 * primitives : primitives);
    }
}

void Primitives::Draw(int32_t first, int32_t count) {
    if (RenderContext* item = PrepareDraw(first, count)) {
        renderer.AddRenderContext(item);
    }
}

// Fills the mesh's own item and returns it, or null when there is nothing to draw. The mesh keeps
// ownership, and the next call overwrites the same item. Negative arguments stand for the stored
// range; others are used without limiting them to the capacity.
RenderContext* Primitives::PrepareDraw(int32_t first, int32_t count) {
    // The device must never get a stream without its buffer.
    if (drawCount == 0 || !HasEveryBuffer()) {
        return nullptr;
    }
    // Transformed positions do not use the world matrix, so the item keeps the one it had.
    if ((layoutUnion & kLayoutPositionT) == 0) {
        context->SetWorldMatrix(worldMatrix.data());
    }
    // An explicit start is already in device units, while the count is in primitives: for quads,
    // first 12 and count 3 draw 6 triangles from the third quad on.
    const uint32_t start = first < 0 ? drawFirst : static_cast<uint32_t>(first);
    uint32_t primitives = drawCount;
    if (count >= 0) {
        primitives = static_cast<uint32_t>(IsQuadList() ? 2 * count : count);
    }
    DrawRange range{};
    range[1] = primitives;
    if (indexed) {
        range[3] = drawVertexCount;
        range[4] = start;
    } else {
        range[0] = start;
    }
    context->GetGeometry().SetDrawRange(range);
    context->SetStates(kBlendSlot, states.blocks[kBlendSlot]);
    context->SetStates(kStencilSlot, states.blocks[kStencilSlot]);
    context->SetStates(kDepthSlot, states.blocks[kDepthSlot]);
    context->SetPrimaryStates(rasterDesc[1], rasterDesc[2] == 0);
    for (uint32_t sampler = 0; sampler < 3; ++sampler) {
        // Starts empty for each sampler, so one without an entry gets an empty block in place of
        // that of an earlier draw. If an index occurs twice, the later entry wins.
        StatesPtr block;
        for (const auto& [index, entry] : states.samplers) {
            if (index == sampler) {
                block = entry;
            }
        }
        context->SetSamplerStates(sampler, block);
    }
    context->SetContextWord(contextWord);
    return context;
}

// The pointer leads into the CPU copy and holds until Create or ReleaseBuffers; it is null for an
// unknown or empty stream. Writes reach the device through UploadStream.
void Primitives::GetStreamData(uint32_t stream, void** out) {
    *out = stream < streamData.size() && !streamData[stream].empty() ? streamData[stream].data() : nullptr;
}

uint32_t Primitives::UploadVertexCount() const {
    // Indices may name any vertex of the mesh.
    if (indexed) {
        return static_cast<uint32_t>(vertexCount);
    }
    // For a triangle list with first vertex 6 and 3 primitives the reach is 6 + 9 = 15.
    const int32_t reach = static_cast<int32_t>(drawFirst) +
                          std::max(VerticesForPrimitives(primitiveType, static_cast<int32_t>(drawCount)), 0);
    return static_cast<uint32_t>(std::min(reach, vertexCount));
}

// Sends the stream from its first byte up to the last vertex the stored draw reaches, so the draw
// range should be set beforehand. With a stride of 24, 15 vertices make 360 bytes.
void Primitives::UploadStream(uint32_t stream) {
    if (stream < streamData.size() && stream < deviceBuffers.size() && deviceBuffers[stream]) {
        // SetVertexCount may name more vertices than Create allocated, so the size of the CPU copy
        // is the final limit.
        const size_t bytes = std::min(size_t{streamStrides[stream]} * UploadVertexCount(), streamData[stream].size());
        if (bytes != 0) {
            deviceBuffers[stream]->Update(0, static_cast<unsigned>(bytes), streamData[stream].data());
        }
    }
}

void Primitives::GetIndexData(uint16_t** out) { *out = indexData.empty() ? nullptr : indexData.data(); }

// Sends the whole index array whatever the draw range is, and does nothing without a device index
// buffer.
void Primitives::UploadIndices() {
    if (deviceIndices) {
        deviceIndices->Update(0, static_cast<unsigned>(indexData.size() * sizeof(uint16_t)), indexData.data());
    }
}

// An estimate in bytes: CPU vertex and index data count in full, while a device buffer adds just 4
// for its list entry.
size_t Primitives::GetMemorySize() {
    size_t size = sizeof(*this) + sizeof(worldMatrix);
    size += 4 * (streamLayouts.size() + streamStrides.size() + deviceBuffers.size() + streamData.size());
    for (const auto& data : streamData) {
        size += data.size();
    }
    return size + indexData.size() * sizeof(uint16_t);
}

}  // namespace zubo::render
