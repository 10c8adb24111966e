// A chunk on the device: its vertex streams over the terrain's texture-coordinate grid, its index buffer
// rewritten when its levels change, its draw item with its state blocks, and its drawing in the scene.
#include <algorithm>
#include <vector>

#include "engine/device/zubo_device.h"
#include "engine/game/engine_interfaces.h"
#include "engine/render/i_material.h"
#include "engine/render/i_render_effect.h"
#include "engine/render/i_texture.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_format.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/terrain/chunk_blend_textures.h"
#include "engine/terrain/chunk_lod.h"
#include "engine/terrain/chunk_streams.h"
#include "engine/terrain/chunk_vertex_pool.h"
#include "engine/terrain/terrain_materials.h"
#include "engine/terrain/terrain_system.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::terrain {
namespace {

constexpr const char* kStreamsName = "ChunkLod - m_zubo_vb";
constexpr uint32_t kIndexBufferUsage = 1;
// The render-state description of a chunk's state block 2: the stencil slot's defaults with the write mask
// 0xC0, the test on, the pass operation replace and the function always, so the ground marks its pixels.
constexpr uint32_t kStencilWriteMask = 0xC0;
constexpr uint32_t kStencilReplace = 2;
constexpr uint32_t kStencilAlways = 6;

render::IRenderer* Renderer() { return GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer); }

// Starts from the default description, so every entry not set here keeps its default. With the
// write mask 0xC0, binary 11000000, only the top two stencil bits change when a ground pixel is
// drawn and the lower six keep what other passes put there.
render::StatesPtr GroundStencilStates() {
    render::StencilDesc description = render::kDefaultStencil;
    description[1] = kStencilWriteMask;
    description[2] = 1;
    description[3] = kStencilReplace;
    description[6] = kStencilAlways;
    return render::RenderStateCache::Instance().GetStencilStates(description);
}

}  // namespace

// ReleaseRendering nulls what it lets go, so it does no harm if the rendering was already released
// or never made.
ChunkLod::~ChunkLod() { ReleaseRendering(); }

// Null before InitRendering has succeeded and after ReleaseRendering, since the material is read
// from the draw item.
render::IMaterial* ChunkLod::GetMaterial() const { return context != nullptr ? context->GetMaterial() : nullptr; }

// Makes the chunk's draw item, streams and water, and returns true at once if the item already
// exists. Missing services, or data without geometry, give false before anything is made. Any
// later failure goes through ReleaseRendering, so a false return leaves the chunk with no
// half-made state and the call can be tried again.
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
    // Stored before the stream functions run, because both attach their buffers through this
    // member and give up when it is null.
    streams = binding;
    context = renderer->CreateRenderContext();
    textureSet = renderer->CreateOverrides();
    pool = terrain->GetVertexPool();
    // A terrain with a vertex pool puts the chunk in a slot of a shared page; otherwise the chunk
    // gets buffers of its own. The pool member also steers uploading, drawing and release later,
    // so it must stay unchanged while the slot is held.
    const bool made = pool != nullptr ? InitPoolStreams(*pool) : InitOwnStreams(*device, *shared);
    // The results are tested together after all have been requested, since ReleaseRendering copes
    // with whichever of them is null.
    if (!made || binding == nullptr || context == nullptr || textureSet == nullptr) {
        ReleaseRendering();
        return false;
    }
    binding->SetPrimitiveType(render::kPrimitiveTriangleList);
    // The geometry keeps the binding's address as a plain integer. ReleaseRendering therefore has
    // to set the source back to 0 before it releases the streams.
    context->GetGeometry().SetSource(reinterpret_cast<uintptr_t>(binding));
    context->SetOverrides(textureSet);
    // Water that does not fit its grid, or has no vertices, still counts as success here. False
    // means that a needed service or the water's index buffer was not to be had, and then the
    // ground is given up as well.
    if (!InitWaterRendering()) {
        ReleaseRendering();
        return false;
    }
    RefreshMaterial();
    stencilStates = GroundStencilStates();
    // A list built before the buffers existed goes in now; a merged chunk's indices point into its slot,
    // so they are built again.
    if (pool != nullptr)
        built = {};
    else if (!indices.empty())
        UploadIndices();
    return true;
}

// Fills buffers that belong to this chunk alone. Positions are written without a world matrix and
// so stay chunk-local, which is why Submit has to set the node's matrix before each draw. On
// failure the buffers made so far stay in their members for the caller to release.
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
    // Room for the fullest list: b * b cells of two triangles, six indices of two bytes each. For
    // b = 16 that is 16 * 16 * 12 = 3072 bytes, or 1536 indices.
    indexBuffer = RefPtr<device::DeviceIndexBuffer>(
        device.CreateIndexBuffer(static_cast<unsigned>(b * b * 12), kIndexBufferUsage));
    // All buffers are tested before the first Init, so none is filled or bound unless the whole
    // set is there.
    if (!positionBuffer || !colourBuffer || !indexBuffer || shared.GetTexCoordBuffer() == nullptr ||
        streams == nullptr) {
        if (!positionBuffer)
            common::LogMessage(-20, "Terrain: unable to init vertex buffer");
        return false;
    }
    positionBuffer->Init(bytes.data());
    colourBuffer->Init(colours.data());
    // Zeros make each triangle use vertex 0 three times, which covers no pixels, so the buffer
    // holds valid indices until UploadIndices writes a real list.
    std::vector<uint16_t> empty(static_cast<size_t>(b * b * 6), 0);
    indexBuffer->Init(empty.data());
    // Stream 3 is bound only when the terrain bakes its texture. The zero fill gives defined
    // contents to any byte WriteBakeStream does not write.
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

// Takes a slot in a shared page and writes the chunk's vertices into it. The slot is kept in the
// member even when a later step fails, so that ReleaseRendering, called by InitRendering on false,
// can hand it back.
bool ChunkLod::InitPoolStreams(ChunkVertexPool& pages) {
    if (streams == nullptr)
        return false;
    const TerrainSystem& system = TerrainSystem::Instance();
    const bool halfFloats = system.UsesHalfFloatVertices();
    const bool tangents = !data->GetTangents().empty();
    // Every page has colours, so that any chunk may take any slot of it.
    slot = pages.AllocateSlot(x, y, true, tangents);
    // A negative slot number is the pool's sign that it had no place to give.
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
    // The world matrix is applied to the positions while they are written. Chunks of one page can
    // then be drawn together under a single identity matrix, but a chunk moved afterwards would
    // need its slot written again.
    std::vector<uint8_t> bytes(size_t{sizes.position} * vertices);
    WritePositionStream(*data, halfFloats, world, slot.slot, bytes.data());
    // vertexOffset counts vertices, so each stream multiplies it by its own vertex size. For the
    // colours, at four bytes each, an offset of 578 vertices starts at byte 2312.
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
    // The streams are bound from the start of the page, not from the slot, because the chunk's
    // indices already count from the page's first vertex.
    streams->SetStream(0, positions, 0);
    streams->SetStream(1, colours, 0);
    streams->SetStream(2, pages.GetTexCoordBuffer(key), 0);
    streams->SetIndexBuffer(pages.GetIndexBuffer(key));
    return true;
}

// Undoes InitRendering from any stage, including one that stopped halfway, so each member is
// tested before use and cleared afterwards. Users go before what they use: water and draw item
// first, then the bindings, then the slot, textures and buffers.
void ChunkLod::ReleaseRendering() {
    render::IRenderer* renderer = Renderer();
    ReleaseWater();
    chosenMaterial = nullptr;
    baked = false;
    pageParamsGiven = false;
    if (context != nullptr) {
        // The item is cut off from the overrides and the streams first, as both are destroyed
        // below and it would otherwise be given back still pointing at them.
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
        // All four streams are cleared, including stream 3, which is bound only when baking;
        // clearing it is needless but harmless otherwise.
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
        // The chunk leaves the draw list before its slot is returned, so the pool does not go on
        // listing a chunk whose place another may take.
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

// Made on first request and kept until ReleaseRendering. If there is no renderer, or the making
// yields null, the result is null and the next call tries again.
render::ITexture* ChunkLod::GetBlendTexture() {
    if (blendTexture == nullptr) {
        if (render::IRenderer* renderer = Renderer())
            blendTexture = MakeCombinedBlendTexture(*renderer, *data);
    }
    return blendTexture;
}

render::ITexture* ChunkLod::GetAlphaTexture(int32_t layer) {
    // The mask keeps the index within 0 to 3. The reference lets the new texture be stored
    // straight into its entry, where ReleaseRendering finds it.
    render::ITexture*& texture = alphaTextures[layer & 3];
    if (texture == nullptr) {
        if (render::IRenderer* renderer = Renderer())
            texture = MakeAlphaTexture(*renderer, *data, layer);
    }
    return texture;
}

// Copies the current index list to the device and does nothing while there is no draw item;
// InitRendering makes up for that by uploading a waiting list or, with a pool, by having it built
// again.
void ChunkLod::UploadIndices() {
    if (context == nullptr)
        return;
    const int32_t b = data->GetGridSize();
    const size_t most = static_cast<size_t>(b * b * 6);
    // The list is cut to what the buffer or slot can hold, so an update cannot run past its end
    // into a neighbour's indices.
    const size_t count = std::min(indices.size(), most);
    if (pool != nullptr) {
        device::DeviceIndexBuffer* page = pool->GetIndexBuffer(slot.pageKey);
        if (page == nullptr || count == 0)
            return;
        // The offset is in bytes. With b = 16, slot 2 starts at 2 * 16 * 16 * 12 = 6144. No draw
        // range is set on this path, because pooled chunks get their ranges at the moment of
        // drawing.
        page->Update(static_cast<unsigned>(slot.slot * b * b * 12), static_cast<unsigned>(count * sizeof(uint16_t)),
                     indices.data());
        return;
    }
    if (!indexBuffer)
        return;
    if (count > 0)
        indexBuffer->Update(0, static_cast<unsigned>(count * sizeof(uint16_t)), indices.data());
    // This runs for an empty list too, so the item then draws zero triangles and not the previous
    // list. A full list for b = 16 gives 1536 / 3 = 512 triangles.
    ApplyDrawInfo({0, static_cast<uint32_t>(count / 3), 0, static_cast<uint32_t>(data->VertexCount()), 0, 0});
}

// Replaces the item's whole geometry description, not just its range, so anything to be kept has
// to be carried over into the new one first.
void ChunkLod::ApplyDrawInfo(const render::DrawRange& range) {
    if (context == nullptr)
        return;
    render::RenderGeometry description;
    // The geometry draws from the streams' full object, which InitRendering set as its source.
    description.SetSource(context->GetGeometry().GetSource());
    description.SetDrawRange(range);
    description.SetWords(nullptr, 0);
    context->GetGeometry().Assign(description);
}

// Does nothing for a chunk with its own buffers, which is never on a pool's list.
void ChunkLod::LeaveDrawList() {
    if (pool != nullptr)
        pool->RemoveFromDrawList(this);
}

// Adds the ground, then the water. A pooled chunk's ground goes out through the pool's batches,
// but its water is always an item of its own, so the function carries on after either branch.
void ChunkLod::Submit(render::ISceneContext& sceneContext, const std::vector<render::ILightBase*>&) {
    if (context == nullptr || !IsVisible())
        return;
    if (pool != nullptr) {
        // The first chunk of the frame draws every listed one; the rest find the list empty.
        pool->DrawBatches(sceneContext);
    } else if (triangleCount != 0) {
        // Needed each time because own buffers hold chunk-local positions. Without a node the
        // matrix set last stays in place.
        if (world::ISpaceNode* node = GetSpaceNode())
            context->SetWorldMatrix(node->GetWorldMatrix().Data());
        context->SetStates(render::kStencilSlot, stencilStates);
        sceneContext.AddRenderContext(context);
    }
    render::RenderContext* water = GetWaterContext();
    world::ISpaceNode* node = GetSpaceNode();
    if (water == nullptr || waterTriangles == 0 || node == nullptr)
        return;
    // The water's grid lies at y = 0 of the chunk, raised to its level.
    Matrix world = node->GetWorldMatrix();
    // Row 3 holds the translation and column 1 is y. A chunk at height 10 with a water level of
    // 2.5 has its water drawn at 12.5. The change is made to a copy, so the node itself does not
    // move.
    world(3, 1) += data->GetWater()->level;
    water->SetWorldMatrix(world.Data());
    waterEffect->PrepareContext(*water, sceneContext);
    sceneContext.AddRenderContext(water);
}

// Draws this chunk's ground by itself, without water, without setting the stencil states and
// without the pool's batching.
void ChunkLod::RenderGeometryOnly(render::ISceneContext& sceneContext) {
    if (context == nullptr || triangleCount == 0 || !IsVisible())
        return;
    if (pool != nullptr) {
        // The item may hold a batch of the last frame: it draws the chunk's own slot.
        const int32_t b = data->GetGridSize();
        // The first index counts indices, not bytes: slot 2 with b = 16 gives 2 * 16 * 16 * 6 =
        // 3072, the same place as byte 6144 in UploadIndices. The two formulas must change
        // together.
        const render::DrawRange own{0,
                                    triangleCount,
                                    fillers,
                                    static_cast<uint32_t>(data->VertexCount()),
                                    static_cast<uint32_t>(slot.slot * b * b * 6),
                                    0};
        context->SetWorldMatrix(render::RenderContext::kIdentityMatrix.data());
        context->GetGeometry().SetDrawRanges(&own, 1);
    } else if (world::ISpaceNode* node = GetSpaceNode()) {
        context->SetWorldMatrix(node->GetWorldMatrix().Data());
    }
    sceneContext.AddRenderContext(context);
}

// Ground and water get the same keys. A water effect made later copies them from the ground item
// in SetWaterTechType.
void ChunkLod::SetSortKeys(uint32_t first, uint32_t second) {
    if (context != nullptr)
        context->SetSortKeys(first, second);
    if (render::RenderContext* water = GetWaterContext())
        water->SetSortKeys(first, second);
}

// A snapshot of what the pool needs to batch this chunk. Without a draw item it reports zero
// triangles, whatever list was built before.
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

// Draws several ranges of a page through this one chunk's item, which works because its streams
// are bound to the whole page. The item is used without a test, so the chunk must have finished
// InitRendering. The ranges stay in the item afterwards, which is why RenderGeometryOnly sets its
// own.
void ChunkLod::DrawPoolRanges(render::ISceneContext& sceneContext, const std::vector<PoolDrawRange>& ranges) {
    std::vector<render::DrawRange> drawn;
    drawn.reserve(ranges.size());
    for (const PoolDrawRange& range : ranges)
        drawn.push_back({0, range.triangles, range.fillers, range.vertices, range.firstIndex, 0});
    // World positions: the page's vertices are placed already.
    static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    context->SetWorldMatrix(kIdentity);
    context->SetStates(render::kStencilSlot, stencilStates);
    context->GetGeometry().SetDrawRanges(drawn.data(), static_cast<uint32_t>(drawn.size()));
    sceneContext.AddRenderContext(context);
}

}  // namespace zubo::terrain
