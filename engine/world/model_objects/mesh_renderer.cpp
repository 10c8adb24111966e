/*
 * Turns a model's mesh segments into vertex pool blocks and queued draw items. AddSegment wraps a
 * segment for rendering, hands out materials and marks the renderer dirty. Update then allocates
 * blocks, gathers the visible records that have one into the drawn list, flushes marked streams
 * and binds cloth output. The draw methods fill a record's render context with its matrix, block
 * and bones just before queueing it. A record's draw index is its place in the drawn list and also
 * picks its bone buffer, so Update has to run after a change that sets the dirty flag and before
 * the next draw.
 */
#include "engine/world/model_objects/mesh_renderer.h"

#include <algorithm>
#include <bit>

#include "engine/render/i_material.h"
#include "engine/render/i_material_group.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/vertex_pool.h"
#include "engine/utils/log_front.h"
#include "engine/world/anim/animation_cache.h"
#include "engine/world/model_objects/mesh_block_layout.h"
#include "engine/world/model/clothing_data_provider.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {

void MeshRenderer::AddSegment(MeshSegment& segment, bool wantShared) {
    const WorldSwitches& switches = GetWorldSwitches();
    const bool instancingData = segment.GetVertexData()->GetFlag(MeshVertexData::kHwInstancingEnable);
    // Instancing needs a world switch and data flagged for it, and it wins over merging. With
    // shaderInstancing on and the flag set, merged is false and the layout is shared if the
    // segment has primary streams. With both switches off, mergeStaticModel on and wantShared
    // true, merged is true and the segment is not shared.
    const bool instanced = (switches.hardwareInstancing || switches.shaderInstancing) && instancingData;
    const bool merged = switches.mergeStaticModel && wantShared && !instanced;
    const bool shared = segment.GetPrimaryStreams() && !merged;
    if (!shared && instancingData)
        common::LogError("don't use instancing on non-static object %s!!", owner.GetFilename().c_str());
    segments.push_back(std::make_unique<MeshRenderSegment>(*this, segment, shared, pools));
    // The flag follows the last segment added, and CheckLayoutGeneration and SetInstanceCount read
    // it on behalf of the whole model.
    sharedLayout = shared;
    for (uint32_t i = 0; i < segment.GetSubMeshCount(); ++i) {
        segment.GetSubMesh(i)->SetRenderer(this);
        segment.GetSubMesh(i)->GetRenderContext().GetDrawInputs().viewSpace = renderContextFlag;
    }
    // Slots come first because ApplyMaterials looks each material up by its slot.
    AssignMaterialSlots(segment);
    // SetGpuSkinning only stores its flag, so it has to be called before this point for the macro
    // to be set here. The macro in turn precedes ApplyMaterials, which rebuilds the group's
    // techniques.
    if (gpuSkinning && materialGroup != nullptr) {
        if (render::IMaterialController* macros = materialGroup->GetController(0))
            macros->SetMacro("GPU_SKIN_ENABLE", "TRUE");
    }
    ApplyMaterials();
    dirty = true;
}

void MeshRenderer::RemoveSegment(uint32_t index) {
    if (index >= segments.size())
        return;
    segments.erase(segments.begin() + index);
    drawables.clear();
    // Slots are offsets into one numbering over all segments, so taking a segment out shifts those
    // behind it and the group has to be filled again.
    RebuildMaterialSlots();
    dirty = true;
}

void MeshRenderer::Clear() {
    segments.clear();
    drawables.clear();
    boneData.clear();
    extraPasses.clear();
    skinCacheQueued = false;
    ClearMaterialGroup();
    dirty = true;
}

const MeshRenderSegment* MeshRenderer::GetRenderSegment(uint32_t index) const {
    return index < segments.size() ? segments[index].get() : nullptr;
}

MeshRenderSegment* MeshRenderer::RenderSegmentOf(const SubMesh& record) const {
    // Matches by the address of the mesh segment, so a record whose segment was never added, or
    // was removed, gives null.
    for (const auto& segment : segments) {
        if (&segment->GetSegment() == record.GetSegment())
            return segment.get();
    }
    return nullptr;
}

int32_t MeshRenderer::GetBlock(const SubMesh& record) const {
    const MeshRenderSegment* segment = RenderSegmentOf(record);
    // Blocks are filed under layout entries, not record numbers, hence the translation through
    // GetEntry.
    return segment != nullptr ? segment->GetLayout().GetBlock(segment->GetEntry(record.GetNumber())) : -1;
}

namespace {

// The record's cloth output when it has a holder with vertices to draw; null otherwise.
const ClothOutput* ClothOf(const SubMesh& record) {
    return record.GetClothHolder() != nullptr ? record.GetClothHolder()->GetOutput() : nullptr;
}

}  // namespace

uint32_t MeshRenderer::IndexOf(const MeshRenderSegment& segment) const {
    for (size_t i = 0; i < segments.size(); ++i) {
        if (segments[i].get() == &segment)
            return static_cast<uint32_t>(i);
    }
    // BindClothData rejects an index equal to the count, so a segment that is not found leads to
    // no binding.
    return static_cast<uint32_t>(segments.size());
}

void MeshRenderer::BindClothData(uint32_t segmentIndex, uint32_t recordIndex, bool allocate) {
    if (segmentIndex >= segments.size())
        return;
    MeshRenderSegment& segment = *segments[segmentIndex];
    SubMesh* record = segment.GetSegment().GetSubMesh(recordIndex);
    if (record == nullptr || ClothOf(*record) == nullptr)
        return;
    // Binding happens on every call, even when no block is wanted, so that an existing block goes
    // on reading the holder's current provider.
    ApexClothingDataProvider& provider = record->GetClothHolder()->BindProvider();
    if (allocate)
        segment.GetLayout().AllocBlock(segment.GetEntry(recordIndex), 0xFFFFFFFF, 0xFFFFFFFF, &provider,
                                       provider.GetSubMeshRanges());
}

// Gives the segment's records their pool blocks and leaves existing ones alone, so repeated calls
// add only what is lacking. The two kinds of layout differ: an unshared one follows the visibility
// of this model's records, a shared one holds a block for hidden records too.
void MeshRenderer::AllocateSegmentBlocks(MeshRenderSegment& segment) {
    MeshBlockLayout& layout = segment.GetLayout();
    const WorldSwitches& switches = GetWorldSwitches();
    const uint32_t segmentIndex = IndexOf(segment);
    bool allocated = false;
    for (uint32_t i = 0; i < segment.GetSegment().GetSubMeshCount(); ++i) {
        const SubMesh& record = *segment.GetSegment().GetSubMesh(i);
        const uint32_t entry = segment.GetEntry(record.GetNumber());
        // A record drawn from cloth output takes its block over the output.
        const bool cloth = ClothOf(record) != nullptr;
        if (!segment.IsShared()) {
            if (!record.IsVisible()) {
                // Freeing on hide means that showing the record again needs a new block, which the
                // next dirty Update allocates.
                layout.FreeBlock(entry);
                continue;
            }
            if (layout.GetBlock(entry) != -1)
                continue;
            if (cloth) {
                BindClothData(segmentIndex, i, true);
                // BindClothData returns nothing and may decline, so success is read back from the
                // layout.
                allocated |= layout.GetBlock(entry) != -1;
                continue;
            }
            // Blocks of one material sit together in the pool: its 128-bit key folded to two words.
            const uint32_t* key = record.GetMaterialKey().words;
            allocated |= layout.AllocBlock(entry, key[0] ^ key[2], key[1] ^ key[3]) != -1;
            continue;
        }
        // A shared block serves every model of the vertex data, hidden records included.
        if (layout.GetBlock(entry) != -1)
            continue;
        // Data flagged for instancing that still has one copy per block is asked to hold two. This
        // only files the request; CheckLayoutGeneration compares it with the count in use and
        // rebuilds the layout. A request already above one is left as it is.
        if (switches.shaderInstancing &&
            segment.GetSegment().GetVertexData()->GetFlag(MeshVertexData::kHwInstancingEnable) &&
            layout.GetInstancesInUse() == 1 && layout.GetInstancesRequested() == 1 &&
            switches.maxShaderInstancingBatchSize > 1)
            layout.SetInstancesRequested(2);
        if (cloth)
            BindClothData(segmentIndex, i, true);
        else
            layout.AllocBlock(entry, 0xFFFFFFFF, 0xFFFFFFFF);
        allocated |= layout.GetBlock(entry) != -1;
    }
    // New blocks have not been filled yet, so the indices and both streams are marked here for the
    // FlushSegment calls that follow in Update.
    if (allocated) {
        segment.OnIndicesDirty();
        segment.OnStreamDirty(0);
        segment.OnStreamDirty(1);
    }
}

void MeshRenderer::RebuildDrawables() {
    // The old list's records lose their index first, otherwise one that has since been hidden
    // would still point at a place now taken by another record.
    for (SubMesh* record : drawables)
        record->SetDrawIndex(SubMesh::kNotDrawn);
    drawables.clear();
    for (const auto& segment : segments) {
        for (uint32_t i = 0; i < segment->GetSegment().GetSubMeshCount(); ++i) {
            SubMesh* record = segment->GetSegment().GetSubMesh(i);
            // Visibility alone is not enough: a record whose allocation failed has block -1 and
            // stays out of the list.
            if (record->IsVisible() && segment->GetLayout().GetBlock(segment->GetEntry(i)) != -1) {
                if (ClothOf(*record) != nullptr)
                    record->GetClothHolder()->UpdateMatrix();
                // The index is the list's length before the push, so the first record gets 0. It
                // is kept in sixteen bits, which bounds how many records can be drawn.
                record->SetDrawIndex(static_cast<uint16_t>(drawables.size()));
                drawables.push_back(record);
            }
        }
    }
    // Kept parallel to the drawn list, because FillRecordBones picks the buffer by draw index.
    boneData.resize(drawables.size());
    dirty = false;
}

// Picks one of three sources for the record's bones: the model's packed palettes, the current
// matrices, or the shared pose cache. The packed palettes are used only when the cache does not
// serve this frame. Null with a count of 0 means the record is not GPU-skinned, has no matrices,
// is not in the drawn list or has no palette.
const BoneData* MeshRenderer::FillRecordBones(SubMesh& record, uint32_t& count) {
    count = 0;
    MeshVertexData* data = record.GetSegment()->GetVertexData();
    if (!gpuSkinning || boneMatrices == nullptr || !data->IsSkinned() || record.GetDrawIndex() >= boneData.size())
        return nullptr;
    // The cast relies on the IsSkinned test above, which has already turned other vertex data
    // away.
    auto& skinned = *static_cast<MeshSkelVertexData*>(data);
    const auto& palettes = skinned.GetPalettes();
    const auto& packs = skinned.GetSecondPalettes();
    if (record.GetNumber() >= palettes.size())
        return nullptr;
    // Once the data's sub-meshes are packed, their vertices name slots of their pack.
    const std::vector<uint8_t>& palette = record.GetNumber() < packs.size() && !packs[record.GetNumber()].empty()
                                              ? packs[record.GetNumber()]
                                              : palettes[record.GetNumber()];
    uint16_t clip = 0, frame = 0;
    const bool cached = poseCache != nullptr && poseCache->BeginCachedFrame(clip, frame);
    const uint16_t shared = record.GetPaletteIndex();
    if (!cached && packedBuffers != nullptr && shared < packedBuffers->size() && shared < packedSizes->size()) {
        // The model's palette that every sub-mesh of its pack shares, filled once per skinning.
        const std::vector<float>& buffer = (*packedBuffers)[shared];
        // One slot is eight floats: four of rotation, three of translation and one of scale. The
        // recorded size is capped by what the buffer holds, so 400 floats allow at most 50 bones.
        count = std::min<uint32_t>((*packedSizes)[shared], static_cast<uint32_t>(buffer.size() / 8));
        return reinterpret_cast<const BoneData*>(buffer.data());
    }
    // The list belongs to the renderer because the skin constants keep a pointer into it after
    // this call returns.
    std::vector<BoneData>& out = boneData[record.GetDrawIndex()];
    out.resize(palette.size());
    count = static_cast<uint32_t>(palette.size());
    if (!cached) {
        FillBoneData(palette.data(), count, boneMatrices, boneMatrixCount, out.data());
        return out.data();
    }
    // The current clip's frame from the shared pose cache: a bone not cached yet is decomposed and stored.
    for (uint32_t k = 0; k < count; ++k) {
        const uint8_t bone = palette[k];
        if (bone >= boneMatrixCount)
            continue;
        PoseBlock block;
        if (!poseCache->GetCachedBone(clip, frame, bone, block)) {
            BoneData decomposed;
            FillBoneData(&bone, 1, boneMatrices, boneMatrixCount, &decomposed);
            // The pose keeps the rotation without the scale, which rides in its word.
            zubo::Matrix rotation = boneMatrices[bone];
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c)
                    rotation.m[r][c] = decomposed.scale != 0.0f ? rotation.m[r][c] / decomposed.scale : 0.0f;
            }
            if (!poseCache->StoreCachedBone(clip, frame, bone, rotation, decomposed.scale, block)) {
                common::LogError("Set animation cache failed");
                continue;
            }
        }
        BoneData& entry = out[k];
        entry.rotation[0] = block.rotation.x;
        entry.rotation[1] = block.rotation.y;
        entry.rotation[2] = block.rotation.z;
        entry.rotation[3] = block.rotation.w;
        entry.translation[0] = block.position.x;
        entry.translation[1] = block.position.y;
        entry.translation[2] = block.position.z;
        // The word holds the bits of a float, so it is reinterpreted, not converted as a number.
        entry.scale = std::bit_cast<float>(block.word);
    }
    poseCache->MarkFrameCached(clip, frame);
    return out.data();
}

void MeshRenderer::UploadBoneData(SubMesh& record) {
    // This frame's skin job took the bones: the item draws what the cache skinned, and nothing skins again.
    if (IsSkinCacheServed()) {
        record.SetSkinConst(nullptr, 0);
        return;
    }
    uint32_t count = 0;
    if (const BoneData* bones = FillRecordBones(record, count))
        record.SetSkinConst(reinterpret_cast<const float*>(bones), 2 * count);
}

bool MeshRenderer::Update() {
    // Taken before RebuildDrawables clears the flag, since the caller is told whether the list
    // changed.
    bool rebuilt = dirty;
    if (dirty) {
        // Blocks come before the list, which admits only records that have one, and the flush
        // below comes after both so that it reads data into the new blocks.
        for (const auto& segment : segments)
            AllocateSegmentBlocks(*segment);
        RebuildDrawables();
    }
    for (uint32_t i = 0; i < segments.size(); ++i)
        FlushSegment(i);
    for (SubMesh* record : drawables) {
        if (ClothHolder* holder = record->GetClothHolder(); holder != nullptr && holder->IsMatrixValid())
            holder->UpdateMatrix();
    }
    // Cloth output that came (or went on) since: bound again, a block made where it has none.
    for (uint32_t s = 0; s < segments.size(); ++s) {
        MeshRenderSegment& segment = *segments[s];
        // Bounded by both counts, so only sub-meshes that the segment and its vertex data both
        // have are visited.
        const uint32_t count =
            std::min(segment.GetSegment().GetSubMeshCount(), segment.GetSegment().GetVertexData()->GetSubMeshCount());
        for (uint32_t i = 0; i < count; ++i) {
            const SubMesh& record = *segment.GetSegment().GetSubMesh(i);
            if (!record.IsVisible() || ClothOf(record) == nullptr)
                continue;
            if (segment.GetLayout().GetBlock(segment.GetEntry(i)) == -1) {
                BindClothData(s, i, true);
                dirty = true;
                // The new block makes its record drawable, so the list is gathered again at once
                // and the record can be drawn this frame. RebuildDrawables also clears the flag
                // set just above.
                RebuildDrawables();
                rebuilt = true;
            } else {
                BindClothData(s, i, false);
            }
        }
    }
    updatedOnce = true;
    return rebuilt;
}

void MeshRenderer::FlushSegment(uint32_t index) {
    if (index < segments.size())
        segments[index]->Flush();
}

void MeshRenderer::MarkSkinnedStreamsDirty() {
    for (uint32_t i = 0; i < segments.size(); ++i) {
        segments[i]->OnStreamDirty(0);
        segments[i]->OnStreamDirty(1);
        FlushSegment(i);
    }
}

void MeshRenderer::ResetFirstDrawableList() {
    if (!drawables.empty())
        drawables.front()->GetRenderContext().GetDrawInputs().pendingInstances.clear();
}

void MeshRenderer::SetRenderContextFlag(uint8_t flag) {
    renderContextFlag = flag;
    for (const auto& segment : segments) {
        for (uint32_t i = 0; i < segment->GetSegment().GetSubMeshCount(); ++i)
            segment->GetSegment().GetSubMesh(i)->GetRenderContext().GetDrawInputs().viewSpace = flag;
    }
}

render::RenderContext* MeshRenderer::PrepareSubMesh(SubMesh& record, const Matrix& matrix, uint8_t drawFlags) {
    const MeshRenderSegment* segment = RenderSegmentOf(record);
    if (segment == nullptr)
        return nullptr;
    render::RenderContext& context = record.GetRenderContext();
    // Cloth output is placed where the simulation put it.
    const ClothHolder* holder = record.GetClothHolder();
    // A valid simulation matrix replaces the caller's matrix altogether; the two are not combined.
    context.SetWorldMatrix(holder != nullptr && holder->IsMatrixValid() ? holder->GetMatrix().data() : matrix.data());
    context.GetGeometry().SetCountSource(segment->GetLayout().GetDrawSource());
    context.GetGeometry().SetWord(static_cast<uint32_t>(GetBlock(record)));
    // Clears any instance source left from an earlier use of the context, so the item is drawn as
    // a single copy.
    context.GetGeometry().SetInstanceSource(nullptr);
    UploadBoneData(record);
    context.SetContextWord(drawFlags);
    return &context;
}

void MeshRenderer::DrawSubMesh(render::ISceneContext& queue, SubMesh& record, const Matrix& matrix, uint8_t drawFlags) {
    if (render::RenderContext* context = PrepareSubMesh(record, matrix, drawFlags))
        queue.AddRenderContext(context);
}

void MeshRenderer::DrawAll(render::ISceneContext& queue, const Matrix& matrix, uint8_t drawFlags) {
    for (SubMesh* record : drawables) {
        // Effect models draw after the scene's own transparent items.
        if (effectModel)
            record->GetRenderContext().SetQueueId(kEffectModelOrder);
        DrawSubMesh(queue, *record, matrix, drawFlags);
    }
}

void MeshRenderer::DrawSubMeshByIndex(render::ISceneContext& queue, uint32_t subMesh, const Matrix& matrix,
                                      uint8_t drawFlags) {
    SubMesh* record = owner.GetSubMesh(subMesh);
    const uint32_t position = record != nullptr ? record->GetDrawIndex() : SubMesh::kNotDrawn;
    // One bounds check covers a missing record as well as an undrawn one, which relies on
    // kNotDrawn never being a valid place in the list.
    if (position >= drawables.size()) {
        common::LogError("invalid sub mesh index...");
        return;
    }
    DrawSubMesh(queue, *drawables[position], matrix, drawFlags);
}

void MeshRenderer::RebuildLayouts(bool instanced) {
    for (const auto& segment : segments)
        segment->GetLayout().Rebuild(instanced);
    dirty = true;
}

bool MeshRenderer::CheckLayoutGeneration() {
    if (!sharedLayout || segments.empty())
        return false;
    MeshBlockLayout* layout = MeshBlockLayoutRegistry::Instance().Find(segments.front()->GetSegment().GetVertexData());
    if (layout == nullptr)
        return false;
    // This is where a copy count requested by SetInstanceCount or AllocateSegmentBlocks takes
    // effect.
    if (layout->GetInstancesInUse() != layout->GetInstancesRequested())
        layout->Rebuild(false);
    // The layout is shared, so another model may have rebuilt it. Each renderer remembers the
    // generation it last saw and reports a change once.
    if (generationSeen == layout->GetGeneration())
        return false;
    generationSeen = layout->GetGeneration();
    return true;
}

void MeshRenderer::SetInstanceCount(uint32_t count) {
    if (!sharedLayout || segments.empty())
        return;
    const int batch = GetWorldSwitches().maxShaderInstancingBatchSize;
    // A batch size of zero or less counts as one, which also keeps the cast to unsigned from
    // turning a negative into a huge limit.
    count = std::min(count, static_cast<uint32_t>(std::max(batch, 1)));
    uint32_t vertices = 0;
    for (const auto& segment : segments)
        vertices += segment->GetSegment().GetVertexCount();
    // The product is taken in 64 bits so that it cannot wrap. With 400 vertices and 100 copies,
    // 40000 exceeds 30000 and the count becomes 75; a model of 40000 vertices divides to 0 and is
    // raised to 1.
    if (vertices != 0 && static_cast<uint64_t>(vertices) * count > kMaxBlockVertices)
        count = std::max<uint32_t>(kMaxBlockVertices / vertices, 1);
    if (MeshBlockLayout* layout =
            MeshBlockLayoutRegistry::Instance().Find(segments.front()->GetSegment().GetVertexData()))
        layout->SetInstancesRequested(count);
}

}  // namespace zubo::world
