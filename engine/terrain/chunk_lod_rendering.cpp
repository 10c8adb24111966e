// A chunk on the device: its vertex streams over the terrain's texture-coordinate grid, its index buffer
// rewritten when its levels change, its draw item and material with the layer textures bound.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/device/zubo_device.h"
#include "engine/game/engine_interfaces.h"
#include "engine/render/i_material.h"
#include "engine/render/i_texture.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_format.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/terrain/chunk_batch_key.h"
#include "engine/terrain/chunk_blend_textures.h"
#include "engine/terrain/chunk_lod.h"
#include "engine/terrain/chunk_material.h"
#include "engine/terrain/chunk_streams.h"
#include "engine/terrain/chunk_vertex_pool.h"
#include "engine/terrain/terrain_materials.h"
#include "engine/terrain/terrain_system.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::terrain {
namespace {

constexpr const char* kStreamsName = "ChunkLod - m_zubo_vb";
constexpr uint32_t kIndexBufferUsage = 1;
constexpr uint32_t kLayerSamplers = 0;
constexpr uint32_t kBlendSamplers = 1;
// Stage of the combined blend texture, and of normal map i at 5 + i.
constexpr uint32_t kBlendStage = 2;
constexpr uint32_t kNormalStage = 5;
// The material's built-in texture of the light-map atlas.
constexpr uint32_t kLightMapSlot = 5;

render::IRenderer* Renderer() { return GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer); }

bool HasParam(render::IMaterial& material, const char* name) {
    return material.GetVarType(common::HashString(name)) != 0;
}

void SetNamedTexture(render::IMaterial& material, const std::string& name, render::ITexture* texture) {
    material.SetTexture(common::HashString(name.c_str()), texture, name.c_str());
}

}  // namespace

ChunkLod::~ChunkLod() { ReleaseRendering(); }

render::IMaterial* ChunkLod::GetMaterial() const { return context != nullptr ? context->GetMaterial() : nullptr; }

bool ChunkLod::InitRendering() {
    render::IRenderer* renderer = Renderer();
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    const TerrainMaterials* shared = terrain != nullptr ? terrain->GetMaterials() : nullptr;
    if (renderer == nullptr || device == nullptr || shared == nullptr || !data->HasGeometry())
        return false;
    if (context != nullptr)
        return true;
    TerrainSystem& system = TerrainSystem::Instance();
    const bool tangents = !data->GetTangents().empty();
    TerrainVertexFormat format;
    system.GetTerrainVertexFormat(format, tangents);
    render::VertexFormatDesc description;
    description.layout = format.layout;
    description.indexed = 1;
    render::VertexBuffer* binding = render::VertexBufferMgr::Instance().CreateVertexBuffer(description, kStreamsName);
    streams = binding;
    context = renderer->CreateRenderContext();
    textureSet = renderer->CreateOverrides();
    pool = terrain->GetVertexPool();
    const bool made = pool != nullptr ? InitPoolStreams(*pool) : InitOwnStreams(*device, *shared);
    if (!made || binding == nullptr || context == nullptr || textureSet == nullptr) {
        ReleaseRendering();
        return false;
    }
    binding->SetPrimitiveType(render::kPrimitiveTriangleList);
    context->GetGeometry().SetSource(reinterpret_cast<uintptr_t>(binding));
    context->SetOverrides(textureSet);
    depthStates = render::RenderStateCache::Instance().GetDepthPreset(render::DepthPreset::TestWrite);
    SetupMaterial();
    UpdateRenderParams();
    UpdateBatchKey();
    // A list built before the buffers existed goes in now; a merged chunk's indices point into its slot,
    // so they are built again.
    if (pool != nullptr)
        built = {};
    else if (!indices.empty())
        UploadIndices();
    return true;
}

bool ChunkLod::InitOwnStreams(device::ZuboDevice& device, const TerrainMaterials& shared) {
    const TerrainSystem& system = TerrainSystem::Instance();
    const bool halfFloats = system.UsesHalfFloatVertices();
    const ChunkVertexPool::StreamSizes sizes = ChunkVertexPool::SizesFor(halfFloats, !data->GetTangents().empty());
    const auto vertices = static_cast<uint32_t>(data->VertexCount());
    const int32_t b = data->GetGridSize();
    std::vector<uint8_t> bytes(size_t{sizes.position} * vertices);
    WritePositionStream(*data, halfFloats, nullptr, 0, bytes.data());
    positionBuffer =
        RefPtr<device::DeviceVertexBuffer>(device.CreateVertexBuffer(static_cast<unsigned>(bytes.size()), 0));
    std::vector<uint32_t> colours(vertices);
    WriteColourStream(*data, colours.data());
    colourBuffer = RefPtr<device::DeviceVertexBuffer>(device.CreateVertexBuffer(vertices * 4u, 0));
    indexBuffer = RefPtr<device::DeviceIndexBuffer>(
        device.CreateIndexBuffer(static_cast<unsigned>(b * b * 12), kIndexBufferUsage));
    if (!positionBuffer || !colourBuffer || !indexBuffer || shared.GetTexCoordBuffer() == nullptr ||
        streams == nullptr) {
        if (!positionBuffer)
            common::LogMessage(-20, "Terrain: unable to init vertex buffer");
        return false;
    }
    positionBuffer->Init(bytes.data());
    colourBuffer->Init(colours.data());
    std::vector<uint16_t> empty(static_cast<size_t>(b * b * 6), 0);
    indexBuffer->Init(empty.data());
    if (system.IsBakeTexture()) {
        std::vector<uint8_t> bake(size_t{sizes.bake} * vertices, 0);
        WriteBakeStream(*data, halfFloats, bake.data());
        bakeBuffer =
            RefPtr<device::DeviceVertexBuffer>(device.CreateVertexBuffer(static_cast<unsigned>(bake.size()), 0));
        if (!bakeBuffer)
            return false;
        bakeBuffer->Init(bake.data());
        streams->SetStream(3, bakeBuffer.Get(), 0);
    }
    streams->SetStream(0, positionBuffer.Get(), 0);
    streams->SetStream(1, colourBuffer.Get(), 0);
    streams->SetStream(2, shared.GetTexCoordBuffer(), 0);
    streams->SetIndexBuffer(indexBuffer.Get());
    return true;
}

bool ChunkLod::InitPoolStreams(ChunkVertexPool& pages) {
    if (streams == nullptr)
        return false;
    const TerrainSystem& system = TerrainSystem::Instance();
    const bool halfFloats = system.UsesHalfFloatVertices();
    const bool tangents = !data->GetTangents().empty();
    // Every page has colours, so that any chunk may take any slot of it.
    slot = pages.AllocateSlot(x, y, true, tangents);
    if (slot.slot < 0)
        return false;
    const uint32_t key = slot.pageKey;
    device::DeviceVertexBuffer* positions = pages.GetPositionBuffer(key);
    device::DeviceVertexBuffer* colours = pages.GetColourBuffer(key);
    if (positions == nullptr || colours == nullptr || pages.GetIndexBuffer(key) == nullptr) {
        if (colours == nullptr)
            common::LogMessage(-20, "Failed to get terrain color buffer.");
        return false;
    }
    const ChunkVertexPool::StreamSizes sizes = ChunkVertexPool::SizesFor(halfFloats, tangents);
    const auto vertices = static_cast<uint32_t>(data->VertexCount());
    // Row vectors, translation last: the chunk's place in the world.
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, origin.x, origin.y, origin.z, 1};
    std::vector<uint8_t> bytes(size_t{sizes.position} * vertices);
    WritePositionStream(*data, halfFloats, world, slot.slot, bytes.data());
    positions->Update(slot.vertexOffset * sizes.position, static_cast<unsigned>(bytes.size()), bytes.data());
    std::vector<uint32_t> colourBytes(vertices);
    WriteColourStream(*data, colourBytes.data());
    colours->Update(slot.vertexOffset * 4u, vertices * 4u, colourBytes.data());
    if (system.IsBakeTexture()) {
        device::DeviceVertexBuffer* bake = pages.GetBakeBuffer(key);
        if (bake == nullptr) {
            common::LogMessage(-20, "Failed to get terrain bake uv buffer.");
            return false;
        }
        std::vector<uint8_t> bakeBytes(size_t{sizes.bake} * vertices, 0);
        WriteBakeStream(*data, halfFloats, bakeBytes.data());
        bake->Update(slot.vertexOffset * sizes.bake, static_cast<unsigned>(bakeBytes.size()), bakeBytes.data());
        streams->SetStream(3, bake, 0);
    }
    streams->SetStream(0, positions, 0);
    streams->SetStream(1, colours, 0);
    streams->SetStream(2, pages.GetTexCoordBuffer(key), 0);
    streams->SetIndexBuffer(pages.GetIndexBuffer(key));
    return true;
}

void ChunkLod::ReleaseRendering() {
    render::IRenderer* renderer = Renderer();
    if (context != nullptr) {
        context->SetOverrides(nullptr);
        context->GetGeometry().SetSource(0);
        if (renderer != nullptr)
            renderer->ReleaseRenderContext(context);
        context = nullptr;
    }
    if (textureSet != nullptr && renderer != nullptr)
        renderer->DestroyOverrides(textureSet);
    textureSet = nullptr;
    if (streams != nullptr) {
        for (uint32_t stream = 0; stream < 4; ++stream)
            streams->SetStream(stream, nullptr, 0);
        streams->SetIndexBuffer(nullptr);
        streams->Release();
        streams = nullptr;
    }
    if (ownMaterial != nullptr)
        ownMaterial->Release();
    ownMaterial = nullptr;
    if (pool != nullptr) {
        pool->RemoveFromDrawList(this);
        pool->ReleaseSlot(slot.pageKey, slot.slot);
        slot = {};
        pool = nullptr;
    }
    for (render::ITexture*& texture : alphaTextures) {
        if (texture != nullptr)
            texture->Release();
        texture = nullptr;
    }
    if (blendTexture != nullptr)
        blendTexture->Release();
    blendTexture = nullptr;
    positionBuffer.Reset();
    colourBuffer.Reset();
    bakeBuffer.Reset();
    indexBuffer.Reset();
}

render::ITexture* ChunkLod::GetBlendTexture() {
    if (blendTexture == nullptr) {
        if (render::IRenderer* renderer = Renderer())
            blendTexture = MakeCombinedBlendTexture(*renderer, *data);
    }
    return blendTexture;
}

render::ITexture* ChunkLod::GetAlphaTexture(int32_t layer) {
    render::ITexture*& texture = alphaTextures[layer & 3];
    if (texture == nullptr) {
        if (render::IRenderer* renderer = Renderer())
            texture = MakeAlphaTexture(*renderer, *data, layer);
    }
    return texture;
}

void ChunkLod::UploadIndices() {
    if (context == nullptr)
        return;
    const int32_t b = data->GetGridSize();
    const size_t most = static_cast<size_t>(b * b * 6);
    const size_t count = std::min(indices.size(), most);
    if (pool != nullptr) {
        device::DeviceIndexBuffer* page = pool->GetIndexBuffer(slot.pageKey);
        if (page == nullptr || count == 0)
            return;
        page->Update(static_cast<unsigned>(slot.slot * b * b * 12), static_cast<unsigned>(count * sizeof(uint16_t)),
                     indices.data());
        return;
    }
    if (!indexBuffer)
        return;
    if (count > 0)
        indexBuffer->Update(0, static_cast<unsigned>(count * sizeof(uint16_t)), indices.data());
    context->GetGeometry().SetDrawRange(
        {0, static_cast<uint32_t>(count / 3), 0, static_cast<uint32_t>(data->VertexCount()), 0, 0});
}

void ChunkLod::SetupMaterial() {
    if (context == nullptr || terrain == nullptr)
        return;
    if (ownMaterial != nullptr)
        ownMaterial->Release();
    ownMaterial = nullptr;
    const int32_t blendMode = data->GetBlendMode();
    if (!data->GetMaterialName().empty()) {
        if (blendMode == 0 || blendMode == 2)
            common::LogMessage(
                -20, "single texture for full chunk and vertex alpha for texture blending are not supported!");
        else
            ownMaterial = CreateChunkMaterial(
                *data, terrain->GetMaterials() != nullptr ? terrain->GetMaterials()->GetLook() : ChunkMaterialLook{});
    }
    if (ownMaterial != nullptr) {
        context->SetMaterial(ownMaterial);
        return;
    }
    MaterialChoice choice;
    choice.kind = blendMode;
    choice.layerCount = data->GetLayerCount();
    const TerrainMaterials* shared = terrain->GetMaterials();
    context->SetMaterial(shared != nullptr ? shared->GetMaterial(choice) : nullptr);
}

void ChunkLod::BindTexture(uint32_t stage, render::ITexture* texture, const float* matrix, uint32_t samplerBlock) {
    textureSet->SetTexture(stage, texture);
    if (matrix != nullptr)
        textureSet->SetMatrix(stage, matrix);
    context->SetSamplerStates(stage, TerrainSystem::Instance().GetSamplerStates(samplerBlock));
}

void ChunkLod::UpdateRenderParams() {
    render::IMaterial* material = GetMaterial();
    const TerrainMaterials* shared = terrain != nullptr ? terrain->GetMaterials() : nullptr;
    if (material == nullptr || shared == nullptr || textureSet == nullptr)
        return;
    const TerrainSystem& system = TerrainSystem::Instance();
    const int32_t layers = data->GetLayerCount();
    const bool byName = HasParam(*material, "Tex_terrain_color0");
    float uv[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    uv[0] = data->GetLayerUV()[0] * shared->GetLayerMatrix(0)[0];

    render::ITexture* layer0 = layers > 0 ? data->GetLayerTexture(0).Get() : nullptr;
    if (byName)
        SetNamedTexture(*material, "Tex_terrain_color0", layer0);
    else
        BindTexture(0, layer0, shared->GetLayerMatrix(0), kLayerSamplers);
    if (data->HasNormalMaps() && layers > 0) {
        for (int32_t i = 0; i < layers; ++i) {
            render::ITexture* normal = data->GetNormalTexture(i).Get();
            if (normal == nullptr)
                continue;
            if (byName)
                SetNamedTexture(*material, "Tex_terrain_normal" + std::to_string(i), normal);
            else
                BindTexture(kNormalStage + static_cast<uint32_t>(i), normal, nullptr, kLayerSamplers);
        }
    }
    const int32_t blendMode = data->GetBlendMode();
    if (system.IsSinglePassMultiLayer() && blendMode == ChunkData::kBlendVertexAlpha && layers > 1) {
        BindTexture(1, data->GetLayerTexture(1).Get(), shared->GetLayerMatrix(1), kLayerSamplers);
    } else if (system.IsSinglePassMultiLayer() && blendMode == ChunkData::kBlendMaps) {
        if (!system.UsesCombinedBlendMaps()) {
            for (int32_t i = 1; i < layers; ++i) {
                const auto stage = static_cast<uint32_t>(2 * i);
                BindTexture(stage - 1, data->GetLayerTexture(i).Get(), shared->GetLayerMatrix(i), kLayerSamplers);
                BindTexture(stage, GetAlphaTexture(i), nullptr, kBlendSamplers);
            }
        } else {
            if (byName)
                SetNamedTexture(*material, "Tex_blend_all", GetBlendTexture());
            else
                BindTexture(kBlendStage, GetBlendTexture(), nullptr, kBlendSamplers);
            for (int32_t i = 1; i < layers; ++i) {
                render::ITexture* texture = data->GetLayerTexture(i).Get();
                if (byName)
                    SetNamedTexture(*material, "Tex_terrain_color" + std::to_string(i), texture);
                else
                    BindTexture(static_cast<uint32_t>(2 * i - 1), texture, shared->GetLayerMatrix(i), kLayerSamplers);
            }
        }
    }
    // The draw item samples the set's textures by stage.
    context->GetDrawInputs().textures = textureSet->GetTextures();
    material->SetFloatArray(common::HashString("uv_transform"), uv, 4, "uv_transform");
    material->SetFloatArray(common::HashString("DyeingColor"), data->GetDyeingColour(), 3, "DyeingColor");
}

void ChunkLod::LeaveDrawList() {
    if (pool != nullptr)
        pool->RemoveFromDrawList(this);
}

void ChunkLod::SetLightMap(const char* atlas, const float rect[4], uint32_t word, const float value[3]) {
    if (context == nullptr)
        return;
    data->SetLightMap(atlas, rect, word, value);
    if ((atlas == nullptr || atlas[0] == '\0') && GetMaterial() != nullptr)
        GetMaterial()->SetBuiltinTexture(kLightMapSlot, nullptr);
    SetupMaterial();
    UpdateRenderParams();
}

void ChunkLod::RefreshMaterial() {
    SetupMaterial();
    UpdateRenderParams();
}

void ChunkLod::Submit(render::ISceneContext& sceneContext, const std::vector<render::ILightBase*>&) {
    if (context == nullptr || triangleCount == 0 || !IsVisible())
        return;
    if (pool != nullptr) {
        // The first chunk of the frame draws every listed one; the rest find the list empty.
        pool->DrawBatches(sceneContext);
        return;
    }
    if (world::ISpaceNode* node = GetSpaceNode())
        context->SetWorldMatrix(node->GetWorldMatrix().Data());
    context->SetStates(render::kDepthSlot, depthStates);
    sceneContext.AddRenderContext(context);
}

PoolDrawItem ChunkLod::GetPoolDrawItem() {
    PoolDrawItem item;
    item.pageKey = slot.pageKey;
    item.slot = slot.slot;
    item.batchKey = batchKey;
    item.triangles = context != nullptr ? triangleCount : 0;
    item.fillers = fillers;
    item.visible = IsVisible();
    item.chunk = this;
    return item;
}

void ChunkLod::DrawPoolRanges(render::ISceneContext& sceneContext, const std::vector<PoolDrawRange>& ranges) {
    std::vector<render::DrawRange> drawn;
    drawn.reserve(ranges.size());
    for (const PoolDrawRange& range : ranges)
        drawn.push_back({0, range.triangles, range.fillers, range.vertices, range.firstIndex, 0});
    // World positions: the page's vertices are placed already.
    static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    context->SetWorldMatrix(kIdentity);
    context->SetStates(render::kDepthSlot, depthStates);
    context->GetGeometry().SetDrawRanges(drawn.data(), static_cast<uint32_t>(drawn.size()));
    sceneContext.AddRenderContext(context);
}

void ChunkLod::UpdateBatchKey() {
    render::IMaterial* material = GetMaterial();
    const TerrainMaterials* shared = terrain != nullptr ? terrain->GetMaterials() : nullptr;
    if (shared == nullptr)
        return;
    const TerrainSystem& system = TerrainSystem::Instance();
    ChunkBatchInputs inputs;
    inputs.blendMode = data->GetBlendMode();
    inputs.singlePass = system.IsSinglePassMultiLayer();
    inputs.combinedTexture = system.UsesCombinedBlendMaps();
    inputs.layerCount = std::min(data->GetLayerCount(), ChunkData::kMaxLayers);
    for (int32_t i = 0; i < inputs.layerCount; ++i)
        inputs.layerTextures[i] = FoldIdentity(data->GetLayerTexture(i).Get());
    inputs.samplerBlock = FoldIdentity(system.GetSamplerStates(kLayerSamplers).get());
    inputs.layerMatrices = shared->GetLayerMatrices();
    for (int32_t i = 0; i < 3; ++i)
        inputs.dyeing[i] = data->GetDyeingColour()[i];
    inputs.atlas = FoldIdentity(data->GetLightMapAtlas().Get());
    inputs.technique = FoldIdentity(material != nullptr ? material->GetTechnique() : nullptr);
    batchKey = ComputeChunkBatchKey(inputs);
}

}  // namespace zubo::terrain
