/*
 * Keeps one shared quad for the particle draws and issues the instanced draws over it. Start makes
 * the quad buffers and the device format; each GpuParticleInstances then owns its record and index
 * word buffers. Upload fills those and sets the instance count, which a later Draw reads while
 * binding them beside the shared quad. The stream numbers must agree between the format built in
 * Start and the bindings in Draw.
 */
#include "engine/world/effects/gpu_particle_quads.h"

#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/device/device_records.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/device/zubo_device.h"
#include "engine/utils/log_front.h"

namespace zubo::world {
namespace {

// Three elements of four floats: 3 * 4 * 4 = 48 bytes, the layout Start declares for the instance
// stream.
constexpr uint32_t kInstanceRecordBytes = 48;
constexpr uint32_t kParticleInstanceStream = 4;
constexpr uint32_t kParticleIndexStream = 5;
constexpr uint32_t kIndexWordBytes = 4;
constexpr uint32_t kUnitQuadVertexBytes = 20;
constexpr uint16_t kUnitQuadIndices[6] = {0, 1, 2, 0, 2, 3};
// Position and texture coordinate of the four corners, the texture as it is and mirrored.
constexpr float kUnitQuadVertices[2][20] = {
    {-1, -1, 0, 0, 1, -1, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, -1, 0, 1, 1},
    {-1, -1, 0, 1, 1, -1, 1, 0, 1, 0, 1, 1, 0, 0, 0, 1, -1, 0, 0, 1},
};

}  // namespace

GpuParticleQuads& GpuParticleQuads::Instance() {
    static GpuParticleQuads quads;
    return quads;
}

// Returns true even when a buffer could not be made; Draw tests each piece before using it. While
// the index buffer is empty, another Start builds everything again.
bool GpuParticleQuads::Start() {
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    if (device == nullptr || indices)
        return true;
    indices = RefPtr<device::DeviceIndexBuffer>(device->CreateIndexBuffer(sizeof kUnitQuadIndices, 0));
    if (indices)
        indices->Init(kUnitQuadIndices);
    else
        common::LogError("error:device->CreateIndexBuffer");
    for (int i = 0; i < 2; ++i) {
        quads[i] = RefPtr<device::DeviceVertexBuffer>(device->CreateVertexBuffer(4 * kUnitQuadVertexBytes, 0));
        if (quads[i])
            quads[i]->Init(kUnitQuadVertices[i]);
        else
            common::LogError("error:device->CreateVertexBuffer");
    }
    device::VertexDeclaration declaration;
    declaration.AddElement(device::kUsagePosition, device::kComponentFloat, 3, 0, false, false);
    declaration.AddElement(device::kUsageTexCoord0, device::kComponentFloat, 2, 0, false, false);
    // The record: position and sprite start; width, height, life fraction, age; rotation, its speed and
    // two words no particle code writes.
    for (uint32_t part = 0; part < 3; ++part)
        declaration.AddElement(device::kUsageTexCoord0 + 4 + part, device::kComponentFloat, 4, kParticleInstanceStream,
                               false, false);
    // The system of the instance in a merged group, in every byte of the word.
    declaration.AddElement(device::kUsageBlendIndices, device::kComponentUByte, 4, kParticleIndexStream, false, false);
    device::VertexLayout layout(declaration);
    // Streams 4 and 5 advance once an instance, not once a vertex, so the four corners of a quad
    // read the same record and word.
    layout.SetInstanced(kParticleInstanceStream, true);
    layout.SetInstanced(kParticleIndexStream, true);
    format = device->GetVertexFormat(layout);
    return true;
}

void GpuParticleQuads::Shutdown() {
    quads = {};
    indices = {};
    format = nullptr;
}

bool GpuParticleInstances::Upload(const void* records, const void* indexWords, uint32_t slots) {
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    // Cleared first, so that a failed upload leaves Draw with nothing to draw instead of the
    // previous count.
    count = 0;
    if (device == nullptr || slots == 0)
        return false;
    // Buffers grow but do not shrink: after 100 slots, an upload of 60 reuses them and leaves
    // capacity at 100.
    if (!buffer || !words || capacity < slots) {
        buffer = RefPtr<device::DeviceVertexBuffer>(device->CreateVertexBuffer(slots * kInstanceRecordBytes, 0));
        words = RefPtr<device::DeviceVertexBuffer>(device->CreateVertexBuffer(slots * kIndexWordBytes, 0));
        if (!buffer || !words) {
            common::LogError("error:device->CreateVertexBuffer");
            // Drops a half-made pair and resets capacity, so the next upload tries to make both
            // again.
            Release();
            return false;
        }
        buffer->Init(nullptr);
        words->Init(nullptr);
        capacity = slots;
        wordsZero = false;
    }
    buffer->Update(0, slots * kInstanceRecordBytes, records);
    if (indexWords != nullptr) {
        words->Update(0, slots * kIndexWordBytes, indexWords);
        wordsZero = false;
    } else if (!wordsZero) {
        // Zeroes the whole capacity, not just the used slots. With capacity 100 and 60 slots, 400
        // bytes are written, and a later upload of 90 slots can skip this step.
        const std::vector<uint32_t> zeros(capacity, 0u);
        words->Update(0, capacity * kIndexWordBytes, zeros.data());
        wordsZero = true;
    }
    count = slots;
    return true;
}

// Returns true also when a piece is missing or the count is 0; the device draw is then skipped.
bool GpuParticleInstances::Draw(const render::RenderGeometry&, uint32_t) {
    const GpuParticleQuads& quads = GpuParticleQuads::Instance();
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    if (device == nullptr || !buffer || !words || count == 0 || quads.GetFormat() == nullptr ||
        quads.GetIndices() == nullptr || quads.GetQuad(mirrored) == nullptr)
        return true;
    device::StreamBoundState streams;
    streams.vertexFormat = quads.GetFormat();
    streams.streams[0].buffer = quads.GetQuad(mirrored);
    streams.streams[kParticleInstanceStream].buffer = buffer.Get();
    streams.streams[kParticleIndexStream].buffer = words.Get();
    streams.indexBuffer = quads.GetIndices();
    streams.primitiveType = device::PrimitiveType::TriangleList;
    streams.primitiveCount = 2;
    streams.vertexCount = 4;
    streams.instanceCount = count;
    device->Draw(&streams);
    return true;
}

void GpuParticleInstances::Release() {
    buffer = {};
    words = {};
    wordsZero = false;
    capacity = 0;
    count = 0;
}

}  // namespace zubo::world
