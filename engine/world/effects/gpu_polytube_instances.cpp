/*
 * Feeds and issues the instanced draw of trail segments: Upload copies three point streams and a
 * word stream into vertex buffers, and Draw binds those over the shared mesh of the piece count
 * set beforehand. The two meet in count, which Upload clears first and sets last, so a Draw after
 * a failed upload submits nothing. The mesh and vertex format come from GpuPolyTubeMeshes, which
 * has to be started before a draw can reach the device.
 */
#include "engine/world/effects/gpu_polytube_instances.h"

#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/device/device_records.h"
#include "engine/device/zubo_device.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/gpu_polytube_meshes.h"

namespace zubo::world {
namespace {

constexpr uint32_t kPointBytes = sizeof(GpuPolyTubePoint);
constexpr uint32_t kWordBytes = 4;

}  // namespace

bool GpuPolyTubeInstances::Upload(const GpuPolyTubePoint* stream4, const GpuPolyTubePoint* stream6,
                                  const GpuPolyTubePoint* stream7, uint32_t instances, const void* indexWords) {
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    count = 0;
    if (device == nullptr || instances == 0)
        return false;
    // Buffers grow but do not shrink: after an upload of 10 instances, one of 6 reuses them and
    // one of 11 replaces all four. Release also clears wordsZero, because new buffers need their
    // words written.
    if (capacity < instances) {
        Release();
        for (size_t i = 0; i < buffers.size(); ++i) {
            const uint32_t stride = i < 3 ? kPointBytes : kWordBytes;
            buffers[i] = RefPtr<device::DeviceVertexBuffer>(device->CreateVertexBuffer(instances * stride, 0));
            if (!buffers[i]) {
                common::LogError("error:device->CreateVertexBuffer");
                Release();
                return false;
            }
            buffers[i]->Init(nullptr);
        }
        capacity = instances;
    }
    const GpuPolyTubePoint* points[3] = {stream4, stream6, stream7};
    for (size_t i = 0; i < 3; ++i)
        buffers[i]->Update(0, instances * kPointBytes, points[i]);
    if (indexWords != nullptr) {
        buffers[3]->Update(0, instances * kWordBytes, indexWords);
        wordsZero = false;
    } else if (!wordsZero) {
        // A single trail's words never change: written once, not every frame.
        const std::vector<uint32_t> words(capacity, 0u);
        // The zeros fill the whole capacity, not just this upload's instances, so a longer trail
        // that still fits finds its words already zero.
        buffers[3]->Update(0, capacity * kWordBytes, words.data());
        wordsZero = true;
    }
    count = instances;
    return true;
}

bool GpuPolyTubeInstances::Draw(const render::RenderGeometry&, uint32_t) {
    const GpuPolyTubeMeshes& meshes = GpuPolyTubeMeshes::Instance();
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    if (device == nullptr || count == 0 || meshes.GetFormat() == nullptr || meshes.GetIndices(pieces) == nullptr ||
        meshes.GetVertices(pieces) == nullptr)
        return true;
    device::StreamBoundState streams;
    streams.vertexFormat = meshes.GetFormat();
    streams.streams[0].buffer = meshes.GetVertices(pieces);
    for (size_t i = 0; i < 3; ++i)
        streams.streams[kPointStreams[i]].buffer = buffers[i].Get();
    streams.streams[kWordStream].buffer = buffers[3].Get();
    streams.indexBuffer = meshes.GetIndices(pieces);
    streams.primitiveType = device::PrimitiveType::TriangleList;
    // Four triangles and five vertices a piece: 3 pieces make 12 triangles over 15 vertices an
    // instance.
    streams.primitiveCount = 4 * pieces;
    streams.vertexCount = GpuPolyTubeMeshes::kVerticesPerPiece * pieces;
    streams.instanceCount = count;
    device->Draw(&streams);
    return true;
}

void GpuPolyTubeInstances::Release() {
    buffers = {};
    wordsZero = false;
    capacity = 0;
    count = 0;
}

}  // namespace zubo::world
