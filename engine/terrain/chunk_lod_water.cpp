// A chunk's water: its vertices over the terrain's flat water grid, its index list, and its draw item made
// by the renderer's water effect for the terrain system's technique type.
#include <vector>

#include "engine/device/zubo_device.h"
#include "engine/game/engine_interfaces.h"
#include "engine/render/i_render_effect.h"
#include "engine/render/i_material.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_format.h"
#include "engine/terrain/chunk_lod.h"
#include "engine/terrain/chunk_streams.h"
#include "engine/terrain/terrain_materials.h"
#include "engine/terrain/terrain_system.h"
#include "engine/utils/log_front.h"

namespace zubo::terrain {
namespace {

constexpr const char* kWaterStreamsName = "ChunkLod - m_water_zubo_vb";
constexpr uint32_t kWaterIndexUsage = 1;
// The stride of the water's own vertex stream. It sizes the memory that WriteWaterVertices fills,
// so it has to match what that function writes per vertex.
constexpr uint32_t kWaterVertexBytes = 20;
// The simple water takes the chunk's water texture as its texture 0.
constexpr uint32_t kWaterTextureKind = 8;
constexpr int32_t kWaterEffectFlag = 1;

// Whether the water's lists, built on the chunk's grid, index only vertices the water has: its own grid
// and the terrain's shared one must both be the chunk's, and its cell mask must cover the cells.
bool WaterFits(const ChunkWater& water, int32_t b, int32_t sharedGrid) {
    if (water.gridSize != b || sharedGrid != b)
        return false;
    // The mask is counted at one byte per cell, so b = 8 needs 64 bytes. Water without a mask has
    // no such limit.
    return water.maskPresent == 0 || static_cast<size_t>(b) * static_cast<size_t>(b) <= ChunkWater::kMaskBytes;
}

}  // namespace

// Null means there is no water to draw; Submit and SetSortKeys rely on this as their test.
render::RenderContext* ChunkLod::GetWaterContext() const {
    return waterEffect != nullptr ? waterEffect->GetRenderContext() : nullptr;
}

// Returns true when there is nothing to do, when the streams already exist and when the water has
// to be left out. InitRendering treats false as a failure of the whole chunk.
bool ChunkLod::InitWaterRendering() {
    const ChunkWater* water = data->GetWater();
    if (water == nullptr || waterStreams != nullptr)
        return true;
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    const TerrainMaterials* shared = terrain != nullptr ? terrain->GetMaterials() : nullptr;
    if (device == nullptr || shared == nullptr)
        return false;
    const int32_t b = data->GetGridSize();
    // Checked before any buffer is made. Indices built for another grid size would point outside
    // the vertices, so such water is logged and skipped while the ground is still drawn.
    if (!WaterFits(*water, b, shared->GetWaterGridSize()) || shared->GetWaterGrid() == nullptr) {
        common::LogMessage(common::kLogLevelVerbose, "Terrain: the water of chunk (%d, %d) does not fit its grid", x,
                           y);
        return true;
    }
    // Sized like the ground's own index buffer, two triangles for each of b * b cells, and filled
    // with zeros until a real list arrives.
    waterIndexBuffer = RefPtr<device::DeviceIndexBuffer>(
        device->CreateIndexBuffer(static_cast<unsigned>(b * b * 12), kWaterIndexUsage));
    if (!waterIndexBuffer)
        return false;
    std::vector<uint16_t> empty(static_cast<size_t>(b * b * 6), 0);
    waterIndexBuffer->Init(empty.data());
    // Without its vertices the water is not drawn; the ground still is.
    std::vector<uint8_t> vertices(water->VertexCount() * kWaterVertexBytes);
    WriteWaterVertices(*data, vertices.data());
    waterVertices =
        RefPtr<device::DeviceVertexBuffer>(device->CreateVertexBuffer(static_cast<unsigned>(vertices.size()), 0));
    if (!waterVertices)
        return true;
    waterVertices->Init(vertices.data());
    TerrainVertexFormat format;
    TerrainSystem::Instance().GetWaterVertexFormat(format);
    render::VertexFormatDesc description;
    description.layout = format.layout;
    description.indexed = 1;
    render::VertexBuffer* binding =
        render::VertexBufferMgr::Instance().CreateVertexBuffer(description, kWaterStreamsName);
    if (binding == nullptr)
        return true;
    binding->SetPrimitiveType(render::kPrimitiveTriangleList);
    // Stream 0 is the terrain's flat grid, shared by its chunks, and stream 1 is what differs for
    // this chunk. Only the second belongs to the chunk and is freed with it.
    binding->SetStream(0, shared->GetWaterGrid(), 0);
    binding->SetStream(1, waterVertices.Get(), 0);
    binding->SetIndexBuffer(waterIndexBuffer.Get());
    // Must be set before SetWaterTechType, which returns at once while this is null.
    waterStreams = binding;
    SetWaterTechType(TerrainSystem::Instance().GetWaterTechType());
    // A list built before the buffer existed is uploaded now; otherwise the water keeps zero
    // triangles and Submit passes it over.
    if (!waterIndices.empty())
        UploadWaterIndices();
    return true;
}

// Swaps the water's effect for one of the given type. The draw item belongs to the effect, so the
// new one starts without the old settings, and textures, material, sort keys and geometry are all
// given again. If no effect can be made, the streams remain and the water is simply not drawn.
void ChunkLod::SetWaterTechType(int32_t type) {
    if (waterStreams == nullptr)
        return;
    if (waterEffect != nullptr)
        waterEffect->Release();
    waterEffect = nullptr;
    render::IRenderer* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    waterEffect =
        renderer != nullptr ? renderer->CreateRenderEffect(static_cast<uint32_t>(type), kWaterEffectFlag) : nullptr;
    render::RenderContext* item = GetWaterContext();
    if (item == nullptr)
        return;
    render::RenderOverrides* textures = waterEffect->GetTextures();
    if (textures != nullptr) {
        // Only an effect of this kind takes the chunk's water texture, and only if the data has
        // one; other kinds keep the textures they came with.
        if (waterEffect->GetKind() == kWaterTextureKind && data->GetWater()->texture.Get() != nullptr)
            textures->SetTexture(0, data->GetWater()->texture.Get());
        item->SetOverrides(textures);
        item->GetDrawInputs().textures = textures->GetTextures();
    }
    if (render::IMaterial* material = terrain != nullptr ? terrain->GetWaterMaterial() : nullptr)
        item->SetMaterial(material);
    // The ground item's keys are copied because SetSortKeys may have run before this effect
    // existed.
    if (context != nullptr)
        item->SetSortKeys(context->GetSortKeys()[0], context->GetSortKeys()[1]);
    item->GetGeometry().SetSource(reinterpret_cast<uintptr_t>(static_cast<render::VertexBuffer*>(waterStreams)));
    // Uses the count from the last upload, so changing the effect does not require the indices to
    // be sent again.
    item->GetGeometry().SetDrawRange({0, waterTriangles, 0, static_cast<uint32_t>(data->VertexCount()), 0, 0});
}

void ChunkLod::UploadWaterIndices() {
    const int32_t b = data->GetGridSize();
    const size_t most = static_cast<size_t>(b * b * 6);
    // A list that is too long is refused whole, and the earlier indices and count stay in force.
    // The ground's list is cut short instead.
    if (!waterIndexBuffer || waterIndices.size() > most)
        return;
    if (!waterIndices.empty())
        waterIndexBuffer->Update(0, static_cast<unsigned>(waterIndices.size() * sizeof(uint16_t)), waterIndices.data());
    // Set for an empty list as well, which gives 0 and stops Submit from drawing the water. A list
    // of 96 indices gives 32 triangles.
    waterTriangles = static_cast<uint32_t>(waterIndices.size() / 3);
    if (render::RenderContext* item = GetWaterContext())
        item->GetGeometry().SetDrawRange({0, waterTriangles, 0, static_cast<uint32_t>(data->VertexCount()), 0, 0});
}

// The effect goes first, because its draw item holds the address of the streams; the streams then
// drop their buffers before these are released. The index list itself is kept, so a later
// InitWaterRendering can upload it again.
void ChunkLod::ReleaseWater() {
    if (waterEffect != nullptr)
        waterEffect->Release();
    waterEffect = nullptr;
    if (waterStreams != nullptr) {
        waterStreams->SetStream(0, nullptr, 0);
        waterStreams->SetStream(1, nullptr, 0);
        waterStreams->SetIndexBuffer(nullptr);
        waterStreams->Release();
        waterStreams = nullptr;
    }
    waterVertices.Reset();
    waterIndexBuffer.Reset();
    waterTriangles = 0;
}

}  // namespace zubo::terrain
