/*
 * Maintains one mesh's sub-mesh records, material choice and draw arrays on top of
 * reference-counted vertex data. Init and ResetMeshData take the references, make the records,
 * move atlas UVs and aim the draw pointers at the vertex data. PrepareVertexArrays may then
 * allocate copies and redirect the pointers to them, and UpdateVertices fills those copies,
 * through the transform if one was set. The setters only store values, raise flags and tell the
 * listener, so the copies stay old until UpdateVertices runs. ReleaseVertexArrays drops the copies
 * and aims the pointers back at the vertex data.
 */
#include "engine/world/model/mesh_segment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/math3d/rect.h"
#include "engine/game/engine_interfaces.h"
#include "engine/render/i_material.h"
#include "engine/render/i_material_group_data.h"
#include "engine/render/i_texture.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/render_context.h"
#include "engine/utils/block_pool.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/model_files.h"
#include "engine/world/model/xml_floats.h"

namespace zubo::world {
namespace {

constexpr uint32_t kSegmentsPerBlock = 256;
// Record names are cut to this many characters.
constexpr size_t kRecordNameSize = 512;

using SegmentPool = BlockPool<MeshSegment, kSegmentsPerBlock, 16>;

// Atlas UVs keep this many of their piece's texels away from its border.
constexpr float kAtlasBorderTexels = 4.0f;

// A tangent of at most this length is taken as unit length and stays so after the transform.
constexpr float kUnitTangentLength = 1.001f;

// Elements 12 to 14 hold the translation: with 5, 0, 0 there and an otherwise identity matrix, (1,
// 2, 3) becomes (6, 2, 3). The input and output must not overlap, because out[0] is written before
// in[0] is read for the next row.
void TransformPoint(const MeshSegment::Matrix& m, const float* in, float* out) {
    for (int row = 0; row < 3; ++row)
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row];
}

// Leaves out elements 12 to 14, so moving a mesh does not bend its normals or tangents. The input
// and output must not overlap here either.
void TransformDirection(const MeshSegment::Matrix& m, const float* in, float* out) {
    for (int row = 0; row < 3; ++row)
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2];
}

float Length(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Gives a definite null for an empty array, since data() of an empty vector need not be null.
const float* DataOrNull(const std::vector<float>& values) { return values.empty() ? nullptr : values.data(); }

}  // namespace

// The segment comes from the pool, so it has to go back through Destroy and not through delete.
MeshSegment* MeshSegment::Create() { return SegmentPool::Instance().New(); }

size_t MeshSegment::GetLiveCount() { return SegmentPool::Instance().GetLiveCount(); }

MeshSegment::MeshSegment() = default;

MeshSegment::~MeshSegment() {
    // The order matters: dropping the script group looks up the vertex data's own group, and
    // ReleaseVertexArrays reads the vertex data's arrays, so both must run before the vertex data
    // is released.
    SetScriptMaterialGroup(nullptr);
    DropRecords();
    ReleaseVertexArrays();
    if (vertexData != nullptr)
        vertexData->Release();
    if (meshData != nullptr)
        meshData->Release();
}

// The object is gone after this call, so an override must do its own work before it.
void MeshSegment::Destroy() { SegmentPool::Instance().Delete(this); }

void MeshSegment::DropRecords() {
    records.reset();
    recordCount = 0;
}

void MeshSegment::MakeRecords(bool visibleFromData) {
    DropRecords();
    recordCount = vertexData->GetSubMeshCount();
    records = std::make_unique<SubMesh[]>(recordCount);
    const std::vector<SubMeshDesc>& descriptions = vertexData->GetSubMeshes();
    const char* fileName = meshData != nullptr ? meshData->GetName().c_str() : vertexData->GetName().c_str();
    char name[kRecordNameSize];
    for (uint32_t i = 0; i < recordCount; ++i) {
        // The record count and the description list are separate values; a record without a
        // description is bound with null and starts visible.
        const SubMeshDesc* description = i < descriptions.size() ? &descriptions[i] : nullptr;
        std::snprintf(name, sizeof(name), "%s:%u", fileName, i);
        records[i].Bind(this, static_cast<uint16_t>(i), description, name);
        records[i].SetVisible(!visibleFromData || description == nullptr || description->visible);
    }
    largestVertexCount = std::max(largestVertexCount, vertexData->GetVertexCount());
    largestIndexCount = std::max(largestIndexCount, vertexData->GetTriangleCount() * 3);
}

// Aims every draw pointer at the vertex data, including any that pointed at a copy, so a caller
// that keeps copies must redirect them afterwards. The pointers are borrowed and hold only while
// the vertex data keeps its arrays.
void MeshSegment::TakeArrays() {
    for (uint32_t layer = 0; layer < 4; ++layer)
        uvs[layer] = DataOrNull(vertexData->GetUvs(layer));
    positions = DataOrNull(vertexData->GetPositions());
    normals = DataOrNull(vertexData->GetNormals());
    tangents = DataOrNull(vertexData->GetTangents());
    indices = vertexData->GetIndices().empty() ? nullptr : vertexData->GetIndices().data();
}

bool MeshSegment::Init(MeshData* data, const SegmentCopyOptions& options) {
    if (data == nullptr || data->GetVertexData() == nullptr)
        return false;
    data->AddRef();
    meshData = data;
    vertexData = data->GetVertexData();
    vertexData->AddRef();
    // The level is the last index of the file list: three files give level 2, and an empty list
    // gives 0.
    level = data->GetFileList().empty() ? 0 : static_cast<uint32_t>(data->GetFileList().size() - 1);
    useTextureAtlas = options.useTextureAtlas;
    copyOptions = options;
    // Visibility is first taken from the vertex data; LoadSubMeshVisibility at the end may
    // override it, so it needs the records to exist.
    MakeRecords(true);
    if (useTextureAtlas)
        RemapAtlasUvs();
    TakeArrays();
    dirty = true;
    initialised = true;
    if (IMeshPicker* picker = data->GetPicker()) {
        pickerPositions = picker->GetPositions();
        pickerIndices = picker->GetIndices();
    }
    LoadSubMeshVisibility();
    return true;
}

void MeshSegment::LoadSubMeshVisibility() {
    if (meshData == nullptr)
        return;
    utils::XmlDocHandle doc;
    // Without a description file the visibility set by MakeRecords stands.
    if (!LoadDescription(doc, meshData->GetName().c_str()))
        return;
    for (uint32_t i = 0; i < recordCount; ++i) {
        XmlView child(doc->GetChild("SubMesh", static_cast<int>(i)));
        // The n-th child belongs to record n, so a list shorter than the records leaves the
        // remaining ones as they were.
        if (child == nullptr)
            return;
        bool visible = true;
        child->GetAttrBool(nullptr, "Visible", &visible, true);
        records[i].SetVisible(visible);
    }
}

void MeshSegment::ResetMeshData(uint32_t newLevel, MeshVertexData* data) {
    if (data == nullptr)
        return;
    // Must come before the switch, while the pointers and the old vertex data still belong
    // together.
    ReleaseVertexArrays();
    DropRecords();
    level = newLevel;
    // The new reference is taken before the old one is dropped, so passing the data already in use
    // cannot destroy it.
    data->AddRef();
    if (vertexData != nullptr)
        vertexData->Release();
    vertexData = data;
    dirty = true;
    arraysPrepared = false;
    MakeRecords(false);
    if (useTextureAtlas)
        RemapAtlasUvs();
    TakeArrays();
    // A transform or lightmap change set earlier is forgotten here; it must be set again to reach
    // the new vertex data.
    ResetVertexState();
    initialised = true;
}

void MeshSegment::RemapAtlasUvs() {
    // The UVs are rewritten in place in the vertex data, so a second pass would squeeze them
    // again: with origin 0.5 and size 0.25, an already mapped 0.515625 would move to about 0.629.
    if (!vertexData->TakeAtlasRemap())
        return;
    std::vector<float>& uv = vertexData->GetMutableUvs(0);
    const uint32_t diffuseKey = common::HashString("Tex0");
    const std::vector<SubMeshDesc>& descriptions = vertexData->GetSubMeshes();
    const std::vector<SubMeshRange>& ranges = vertexData->GetRanges();
    for (size_t s = 0; s < descriptions.size() && s < ranges.size(); ++s) {
        render::ITexture* texture =
            descriptions[s].material != nullptr ? descriptions[s].material->GetTexture(diffuseKey) : nullptr;
        if (texture == nullptr)
            continue;
        const math3d::_Rect<float>& rect = texture->GetUVRect();
        const float size[2] = {rect.Width(), rect.Height()};
        // A rectangle of full size means the texture is no atlas piece; its UVs stay unclamped, so
        // values outside 0 to 1 still tile.
        if (size[0] == 1.0f && size[1] == 1.0f)
            continue;
        const float origin[2] = {rect.left, rect.top};
        uint32_t texels[2] = {0, 0};
        texture->GetSize(&texels[0], &texels[1]);
        float margin[2];
        for (int c = 0; c < 2; ++c)
            margin[c] = texels[c] > 0 ? kAtlasBorderTexels / static_cast<float>(texels[c]) : 0.0f;
        const size_t end = size_t{ranges[s].firstVertex} + ranges[s].vertexCount;
        for (size_t v = ranges[s].firstVertex; v < end && 2 * v + 1 < uv.size(); ++v) {
            for (int c = 0; c < 2; ++c) {
                // For a piece 64 texels wide the margin is 4 / 64 = 0.0625, so with origin 0.5 and
                // size 0.25 a UV of 0 ends at 0.515625 and a UV of 1 at 0.734375. The inner max
                // keeps the upper bound from falling below the lower one, which std::clamp
                // forbids: at 6 texels the margin is 0.667 and both bounds become 0.667.
                const float clamped = std::clamp(uv[2 * v + c], margin[c], std::max(margin[c], 1.0f - margin[c]));
                uv[2 * v + c] = clamped * size[c] + origin[c];
            }
        }
    }
}

void MeshSegment::ResetVertexState() {
    transformToApply = false;
    lightmapToApply = false;
    copiesUpToDate = false;
}

// Replaces the former transform and does not add to it, because BakeCopies starts from the vertex
// data's arrays each time.
void MeshSegment::SetTransform(const Matrix& matrix) {
    transform = matrix;
    dirty = true;
    transformToApply = true;
    copiesUpToDate = false;
    if (dirtyListener != nullptr)
        dirtyListener->OnDataDirty(IRenderDataDirtyListener::kVertexData);
}

void MeshSegment::SetLightmapUVTransform(float scaleU, float scaleV, float offsetU, float offsetV) {
    lightmapScale = {scaleU, scaleV};
    lightmapOffset = {offsetU, offsetV};
    lightmapToApply = true;
    copiesUpToDate = false;
    if (dirtyListener != nullptr)
        dirtyListener->OnDataDirty(IRenderDataDirtyListener::kLightmapUvs);
}

void MeshSegment::PrepareVertexArrays(const SegmentCopyOptions& options) {
    if (arraysPrepared || vertexData == nullptr)
        return;
    arraysPrepared = true;
    const bool instanced = vertexData->GetFlag(MeshVertexData::kHwInstancingEnable) && options.instancing;
    // Copies are made when primary streams are off or static models are merged; otherwise the
    // pointers stay on the vertex data.
    const bool copies = (instanced && !primaryStreams) || !primaryStreams || options.mergeStaticModel;
    TakeArrays();
    if (!copies)
        return;
    const size_t floats = size_t{vertexData->GetVertexCount()} * 3;
    // The copies hold zeros at first. With primary streams on, UpdateVertices has to run before
    // the arrays are read.
    ownPositions.assign(floats, 0.0f);
    ownNormals.assign(floats, 0.0f);
    if (vertexData->HasTangents())
        ownTangents.assign(floats, 0.0f);
    // The second UV set alone gets a copy, as the lightmap transform differs by segment; the other
    // sets stay shared.
    if (primaryStreams && options.mergeStaticModel && vertexData->GetUvLayerCount() > 1) {
        lightmapUvs.assign(size_t{vertexData->GetVertexCount()} * 2, 0.0f);
        uvs[1] = lightmapUvs.data();
    }
    positions = ownPositions.data();
    normals = ownNormals.data();
    tangents = DataOrNull(ownTangents);
    copiesUpToDate = false;
}

void MeshSegment::ReleaseVertexArrays() {
    ownPositions = {};
    ownNormals = {};
    ownTangents = {};
    lightmapUvs = {};
    // The pointers may still aim at the copies just emptied, so they are turned back at once.
    if (vertexData != nullptr)
        TakeArrays();
    arraysPrepared = false;
    copiesUpToDate = false;
}

// Needs vertex data and copies already sized by PrepareVertexArrays; UpdateVertices checks for
// both.
void MeshSegment::BakeCopies() {
    const uint32_t count = vertexData->GetVertexCount();
    const float* sourcePositions = vertexData->GetPositions().data();
    const float* sourceNormals = vertexData->GetNormals().data();
    const bool bakeTangents = !ownTangents.empty() && vertexData->HasTangents();
    const float* sourceTangents = vertexData->GetTangents().data();
    for (uint32_t v = 0; v < count; ++v) {
        TransformPoint(transform, sourcePositions + 3 * v, ownPositions.data() + 3 * v);
        TransformDirection(transform, sourceNormals + 3 * v, ownNormals.data() + 3 * v);
        if (!bakeTangents)
            continue;
        float* out = ownTangents.data() + 3 * v;
        TransformDirection(transform, sourceTangents + 3 * v, out);
        const float length = Length(out);
        // A source tangent of about unit length is made unit again: (1, 0, 0) under a scale of 2
        // becomes (2, 0, 0), then (1, 0, 0). A source of length 2 keeps its scaled length of 4.
        // The test for a length above zero avoids a division by zero.
        if (Length(sourceTangents + 3 * v) <= kUnitTangentLength && length > 0.0f) {
            for (int c = 0; c < 3; ++c)
                out[c] /= length;
        }
    }
}

bool MeshSegment::WriteLightmapUvs() {
    if (vertexData->GetUvLayerCount() < 2) {
        common::LogError("UV channel count = %d. The UV channels of Model %s are supposed to > 1 with lightmap. ",
                         vertexData->GetUvLayerCount(), meshData != nullptr ? meshData->GetName().c_str() : "");
        return false;
    }
    // Without a lightmap copy there is nothing to write, which counts as success.
    if (lightmapUvs.empty())
        return true;
    const std::vector<float>& source = vertexData->GetUvs(1);
    // Works on whole pairs and stops at the shorter array. With scale 0.5 and offset 0.25, a
    // coordinate of 1 becomes 0.75.
    for (size_t i = 0; i + 1 < source.size() && i + 1 < lightmapUvs.size(); i += 2) {
        lightmapUvs[i] = source[i] * lightmapScale[0] + lightmapOffset[0];
        lightmapUvs[i + 1] = source[i + 1] * lightmapScale[1] + lightmapOffset[1];
    }
    return true;
}

void MeshSegment::UpdateVertices() {
    if (!primaryStreams || copiesUpToDate || vertexData == nullptr || ownPositions.empty())
        return;
    // The flag stays set after baking, until ResetVertexState, so a later lightmap change bakes
    // the same transform again.
    if (transformToApply) {
        BakeCopies();
        // On failure the copies stay marked as out of date, so the next call bakes again and logs
        // again.
        if (lightmapToApply && !WriteLightmapUvs())
            return;
    } else {
        CopySourceArrays();
    }
    copiesUpToDate = true;
    dirty = true;
}

void MeshSegment::CopySourceArrays() {
    ownPositions = vertexData->GetPositions();
    ownNormals = vertexData->GetNormals();
    if (!lightmapUvs.empty()) {
        lightmapUvs = vertexData->GetUvs(1);
        uvs[1] = lightmapUvs.data();
    }
    if (!ownTangents.empty())
        ownTangents = vertexData->GetTangents();
    // Assigning a vector may move its storage, so the draw pointers have to be taken again.
    positions = ownPositions.data();
    normals = ownNormals.data();
    tangents = DataOrNull(ownTangents);
}

BoundingVolume MeshSegment::GetSubMeshBoundingVolume(uint32_t index) const {
    BoundingVolume volume;
    if (vertexData == nullptr || index >= vertexData->GetSubMeshes().size())
        return volume;
    const SubMeshDesc& description = vertexData->GetSubMeshes()[index];
    for (int c = 0; c < 3; ++c) {
        volume.center[c] = description.center[c];
        volume.halfExtents[c] = description.halfExtents[c];
    }
    volume.radius = description.radius;
    return volume;
}

BoundingVolume MeshSegment::GetBoundingVolume() const {
    BoundingVolume volume;
    if (vertexData == nullptr || vertexData->GetSubMeshes().empty())
        return volume;
    std::array<float, 3> low{};
    std::array<float, 3> high{};
    // Makes the first box set both corners; otherwise the zero start values would count as a point
    // and stretch a box from 5 to 7 down to 0.
    bool first = true;
    for (const SubMeshDesc& description : vertexData->GetSubMeshes()) {
        for (int c = 0; c < 3; ++c) {
            const float a = description.center[c] - description.halfExtents[c];
            const float b = description.center[c] + description.halfExtents[c];
            low[c] = first ? a : std::min(low[c], a);
            high[c] = first ? b : std::max(high[c], b);
        }
        first = false;
    }
    for (int c = 0; c < 3; ++c) {
        // Two boxes with centres 0 and 4 and half-extents 1 and 2 on an axis span -1 to 6, giving
        // centre 2.5 and half-extent 3.5.
        volume.center[c] = 0.5f * (low[c] + high[c]);
        volume.halfExtents[c] = 0.5f * (high[c] - low[c]);
        volume.radius = std::max(volume.radius, volume.halfExtents[c]);
    }
    return volume;
}

bool MeshSegment::SetScriptMaterialGroup(render::IMaterialGroupData* group) {
    render::IMaterialGroupData* before = GetMaterialGroup();
    // Taking the new reference before releasing the old one keeps a group alive when it is set
    // again.
    if (group != nullptr)
        group->AddRef();
    if (scriptMaterialGroup != nullptr)
        scriptMaterialGroup->Release();
    scriptMaterialGroup = group;
    // Compares the groups in use, not the script groups, so setting the vertex data's own group as
    // the script group reports no change.
    return GetMaterialGroup() != before;
}

render::IMaterialGroupData* MeshSegment::GetMaterialGroup() const {
    if (scriptMaterialGroup != nullptr)
        return scriptMaterialGroup;
    return vertexData != nullptr ? vertexData->GetMaterialGroup() : nullptr;
}

bool MeshSegment::LoadMaterialGroup(const char* path) {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    render::IMaterialGroupData* loaded =
        renderer != nullptr && path != nullptr ? renderer->LoadMaterialGroupData(path) : nullptr;
    if (loaded == nullptr) {
        common::LogError("CreateMaterialGroupData %s failed", path != nullptr ? path : "");
        return false;
    }
    SetScriptMaterialGroup(loaded);
    // SetScriptMaterialGroup holds its own reference, so the one that came with the load is given
    // back.
    loaded->Release();
    return true;
}

bool MeshSegment::ComputeBoundingBox(const zubo::Matrix* matrix, Vector3& min, Vector3& max) const {
    bool any = false;
    // The first box overwrites the corners and later ones widen them, so the caller need not
    // initialise min and max.
    const auto take = [&](const Vector3& low, const Vector3& high) {
        for (int c = 0; c < 3; ++c) {
            min[c] = any ? std::min(min[c], low[c]) : low[c];
            max[c] = any ? std::max(max[c], high[c]) : high[c];
        }
        any = true;
    };
    if (matrix != nullptr) {
        for (uint32_t i = 0; i < recordCount; ++i) {
            if (IsSubMeshEmpty(i))
                continue;
            const math3d::BoundingBox box = records[i].TransformBounds(*matrix);
            if (box.valid != 0)
                take(box.min, box.max);
        }
        return any;
    }
    if (positions == nullptr)
        return false;
    for (uint32_t v = 0; v < GetVertexCount(); ++v) {
        const Vector3 p(positions[3 * v], positions[3 * v + 1], positions[3 * v + 2]);
        // Passing the point as both corners treats a vertex as a box of no size.
        take(p, p);
    }
    return any;
}

void MeshSegment::CopyPositions(std::vector<float>& out) const {
    if (positions == nullptr) {
        out.clear();
        return;
    }
    out.assign(positions, positions + size_t{GetVertexCount()} * 3);
}

bool MeshSegment::GetPickerGeometry(const float*& outPositions, uint32_t& vertexCount, const uint16_t*& outIndices,
                                    uint32_t& triangleCount) const {
    // Both arrays are needed; on failure the outputs are left as they were. On success the
    // pointers borrow this segment's vectors, so they must not outlive it.
    if (pickerPositions.empty() || pickerIndices.empty())
        return false;
    outPositions = pickerPositions.data();
    vertexCount = static_cast<uint32_t>(pickerPositions.size() / 3);
    outIndices = pickerIndices.data();
    triangleCount = static_cast<uint32_t>(pickerIndices.size() / 3);
    return true;
}

void MeshSegment::BlendLighting(const float* values) {
    for (uint32_t i = 0; values != nullptr && i < recordCount; ++i)
        records[i].GetRenderContext().BlendLighting(values);
}

bool MeshSegment::HasVisibleSubMesh() const {
    for (uint32_t i = 0; i < recordCount; ++i) {
        if (records[i].IsVisible())
            return true;
    }
    return false;
}

// The pointer belongs to the segment and dies when the records are made again, as in
// ResetMeshData.
SubMesh* MeshSegment::GetSubMesh(uint32_t index) const { return index < recordCount ? &records[index] : nullptr; }

bool MeshSegment::IsSubMeshEmpty(uint32_t index) const {
    // A record without a range counts as empty, so ComputeBoundingBox skips it instead of reading
    // past the ranges.
    if (vertexData == nullptr || index >= vertexData->GetRanges().size())
        return true;
    const SubMeshRange& range = vertexData->GetRanges()[index];
    return range.vertexCount == 0 || range.indexCount == 0;
}

uint32_t MeshSegment::GetVertexCount() const { return vertexData != nullptr ? vertexData->GetVertexCount() : 0; }

uint32_t MeshSegment::GetTriangleCount() const { return vertexData != nullptr ? vertexData->GetTriangleCount() : 0; }

uint32_t MeshSegment::GetSocketCount() const { return meshData != nullptr ? meshData->GetSocketCount() : 0; }

int32_t MeshSegment::FindSocket(const char* name) const {
    return meshData != nullptr && name != nullptr ? meshData->FindSocketIndex(name) : -1;
}

Socket* MeshSegment::GetSocket(uint16_t index) const {
    // The count is 0 without mesh data, so the range test also guards the null pointer.
    return index < GetSocketCount() ? meshData->GetSocket(index) : nullptr;
}

}  // namespace zubo::world
