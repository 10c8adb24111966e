/*
 * Grows a model by mesh files and answers questions about its meshes, sub-meshes and triangles. A
 * file is loaded, checked and wrapped in a segment by AddMeshData, and SetupNewSegment then joins
 * the segment's records to the flat sub-mesh list and the renderer. The segments, their socket
 * bases and their words are parallel lists, so an add that fails has to leave them at equal
 * length. Model-wide sub-mesh indices are turned into a segment and a number inside it, and the
 * triangle readers share one range check before they touch vertex data.
 */
#include <cstring>

#include "engine/game/async_data.h"
#include "engine/render/i_post_process_pipeline.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_skel_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/model_files.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {
namespace {

// The three corners' vectors of a triangle out of an array of three floats a vertex.
void CornerVectors(const std::vector<float>& values, const uint16_t* corners, Vector3 out[3]) {
    // Corner 7 reads floats 21 to 23. Nothing is checked here: the corners come from
    // TriangleCorners, and the array must hold three floats for each vertex.
    for (int c = 0; c < 3; ++c) {
        const float* v = values.data() + size_t{corners[c]} * 3;
        out[c] = Vector3(v[0], v[1], v[2]);
    }
}

// Sub-mesh names compare in their first 32 characters.
bool SameSubMeshName(const char* a, const char* b) { return std::strncmp(a, b, SubMeshDesc::kNameSize) == 0; }

}  // namespace

// The first mesh gives the model its name, so removing that mesh changes the answer.
std::string Model::GetFilename() const {
    return segments.empty() ? std::string() : std::string(segments.front()->GetMeshData()->GetName().c_str());
}

// GetSubMeshIndex answers with the first record of a name, so a second sub-mesh of the same name
// could not be reached by it. Data without vertex data has no names to clash.
bool Model::SubMeshNamesClash(MeshData& data) {
    const MeshVertexData* incoming = data.GetVertexData();
    if (incoming == nullptr)
        return false;
    for (const MeshSegment* segment : segments) {
        for (const SubMeshDesc& existing : segment->GetVertexData()->GetSubMeshes()) {
            for (const SubMeshDesc& added : incoming->GetSubMeshes()) {
                if (std::strcmp(existing.name, added.name) != 0)
                    continue;
                common::LogError("%s gim has same submesh name %s with the %s gim", GetFilename().c_str(), added.name,
                                 data.GetName().c_str());
                return true;
            }
        }
    }
    return false;
}

bool Model::AddMesh(MeshData* data) {
    if (data == nullptr || data->GetTypeCode() != MeshData::kResType)
        return false;
    // The checks and the segment below read the vertex data, so data still loading is refused and
    // not waited for.
    if (data->GetState() != common::AsyncData::kLoaded) {
        common::LogError("MeshData [%s] is not loaded(%d, %d).", data->GetName().c_str(), data->GetState(),
                         data->GetOutstandingParts());
        return false;
    }
    if (SubMeshNamesClash(*data))
        return false;
    if (!CanAddMeshData(data) || !AddMeshData(data, true)) {
        common::LogError("Failed to add mesh file %s!", data->GetName().c_str());
        return false;
    }
    // The new sub-meshes' materials have not seen the scene's settings yet; outside a scene this
    // waits for OnEnterScene.
    if (ISpaceNode* node = GetSpaceNode())
        ApplySceneSettings(node->GetScene());
    // AddMeshData has just selected the new segment, so the current index names it.
    CreateSegmentChildObjects(currentSegment);
    return true;
}

bool Model::AddMeshFile(const char* path) {
    MeshData* data = path != nullptr ? ModelFactory::LoadMeshData(path) : nullptr;
    if (data == nullptr) {
        common::LogError("Failed to add mesh file %s!", path != nullptr ? path : "");
        return false;
    }
    const bool added = AddMesh(data);
    // The reference from loading is given back whether or not the mesh was added.
    data->Release();
    meshFileFlag = false;
    return added;
}

// Goes straight to AddMeshData: unlike AddMeshFile it does not check the load state or sub-mesh
// names, apply scene settings or create the sockets' child objects.
bool Model::LoadMeshFile(const char* path) {
    MeshData* data = path != nullptr ? ModelFactory::LoadMeshData(path) : nullptr;
    if (data == nullptr)
        return false;
    const bool added = AddMeshData(data, true);
    data->Release();
    return added;
}

bool Model::AddMeshData(MeshData* data, bool) {
    if (data == nullptr)
        return false;
    meshDataWord = data->GetHeaderWord();
    for (const MeshSegment* segment : segments) {
        // The hash rules out most names cheaply; the string comparison decides, since two names
        // can share a hash.
        if (segment->GetMeshData()->GetNameHash() == data->GetNameHash() &&
            std::strcmp(segment->GetMeshData()->GetName().c_str(), data->GetName().c_str()) == 0) {
            common::LogError("Load mesh file %s again in same model!", data->GetName().c_str());
            return false;
        }
    }
    const bool skinned = data->GetVertexData() != nullptr && data->GetVertexData()->IsSkinned();
    MeshSegment* segment = skinned ? MeshSkelSegment::Create() : MeshSegment::Create();
    if (segment == nullptr)
        return false;
    const WorldSwitches& switches = GetWorldSwitches();
    const SegmentCopyOptions options{.useTextureAtlas = switches.useTextureAtlas,
                                     .mergeStaticModel = switches.mergeStaticModel,
                                     .instancing = switches.hardwareInstancing || switches.shaderInstancing};
    // The segment is in no list yet, so a refusal by Init or by the derived model's hook only has
    // to destroy it.
    if (!segment->Init(data, options) || !AcceptSegment(*segment)) {
        segment->Destroy();
        return false;
    }
    // Sockets are numbered through all meshes: if the last mesh starts at 3 and has 2 sockets, the
    // new one starts at 5.
    const uint16_t base =
        segments.empty() ? 0 : static_cast<uint16_t>(socketBases.back() + segments.back()->GetSocketCount());
    const uint32_t previousCurrent = currentSegment;
    // SetupNewSegment finds its segment through the current index, so the segment is listed and
    // selected before the call. A refusal takes both entries off again and restores the old
    // selection.
    socketBases.push_back(base);
    segments.push_back(segment);
    currentSegment = static_cast<uint32_t>(segments.size() - 1);
    if (!SetupNewSegment()) {
        segments.pop_back();
        socketBases.pop_back();
        currentSegment = previousCurrent;
        segment->Destroy();
        return false;
    }
    // Added only after setup succeeded, which is why the way back above leaves this list alone.
    segmentWords.push_back(-1);
    RebuildSocketTracks();
    SetupPhysics();
    return true;
}

void Model::GetGeometryInfo(uint32_t& vertexCount, uint32_t& triangleCount) const {
    vertexCount = 0;
    triangleCount = 0;
    for (const MeshSegment* segment : segments) {
        vertexCount += segment->GetVertexCount();
        triangleCount += segment->GetTriangleCount();
    }
}

// Materials are not copied: sub-mesh records get no materials until the material group is built.
Model* Model::Clone(bool loadBoundObjects) {
    if (segments.empty())
        return nullptr;
    Model* copy = ModelFactory::Instance().CreateModel(segments.front()->GetMeshData(), loadBoundObjects, true, 0);
    if (copy == nullptr)
        return nullptr;
    // Starts at 1 because the first mesh was handed to CreateModel.
    for (size_t i = 1; i < segments.size(); ++i)
        copy->AddMesh(segments[i]->GetMeshData());
    // Records are paired by position, and both lengths are tested because a mesh the copy refused
    // leaves it with fewer records.
    for (uint32_t i = 0; i < subMeshes.size() && i < copy->subMeshes.size(); ++i)
        copy->subMeshes[i]->SetVisible(subMeshes[i]->IsVisible());
    return copy;
}

bool Model::SetupNewSegment() {
    MeshSegment* segment = segments[currentSegment];
    for (uint32_t i = 0; i < segment->GetSubMeshCount(); ++i) {
        SubMesh* record = segment->GetSubMesh(i);
        // The length before the push is the place the record gets: with four records listed, the
        // next two become 4 and 5.
        record->SetModelIndex(static_cast<int16_t>(subMeshes.size()));
        // A model already out of post-processing passes that on to late sub-meshes, which would
        // otherwise draw in their usual queue.
        if (!postProcess)
            record->SetRenderOrderOverride(static_cast<uint8_t>(render::kPostSceneQueue));
        subMeshes.push_back(record);
    }
    renderer.AddSegment(*segment, true);
    Refresh();
    transparent = false;
    // One transparent record anywhere makes the whole model transparent, so the older meshes are
    // asked again too.
    for (const SubMesh* record : subMeshes)
        transparent = transparent || record->IsTransparent();
    return true;
}

// The last base already counts the sockets of the meshes before it: bases 0 and 3 with 2 sockets
// on the last mesh give 5.
uint32_t Model::GetSocketCount() const {
    return segments.empty() ? 0 : socketBases.back() + segments.back()->GetSocketCount();
}

const char* Model::GetSegmentFilename(int32_t index) {
    MeshSegment* segment = index >= 0 ? GetSegment(static_cast<uint32_t>(index)) : nullptr;
    return segment != nullptr ? segment->GetMeshData()->GetName().c_str() : nullptr;
}

MeshData* Model::GetResObject(int32_t index) const {
    MeshSegment* segment = index >= 0 ? GetSegment(static_cast<uint32_t>(index)) : nullptr;
    return segment != nullptr ? segment->GetMeshData() : nullptr;
}

// Only the argument is normalized; the meshes' names are compared as stored. At most one mesh can
// match, because AddMeshData refuses a second one of the same name.
int32_t Model::GetMeshByName(const char* name) {
    if (name == nullptr)
        return -1;
    const std::string path = NormalizeResPath(name);
    for (uint32_t i = 0; i < segments.size(); ++i) {
        if (path == segments[i]->GetMeshData()->GetName().c_str())
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The name is the mesh file's, not a sub-mesh's. The list is cleared first, so an unknown file
// leaves it empty.
void Model::GetSubMeshListByName(std::vector<int32_t>& out, const char* name) {
    out.clear();
    const int32_t segment = GetMeshByName(name);
    if (segment < 0)
        return;
    for (uint32_t i = 0; i < subMeshes.size(); ++i) {
        if (subMeshes[i]->GetSegment() == segments[segment])
            out.push_back(static_cast<int32_t>(i));
    }
}

int32_t Model::GetSubMeshByName(const char* name) {
    std::vector<int32_t> list;
    GetSubMeshListByName(list, name);
    return list.empty() ? -1 : list.front();
}

// Looks for the sub-mesh's own name, where GetSubMeshByName takes a mesh file and gives that
// file's first sub-mesh.
int32_t Model::GetSubMeshIndex(const char* name) const {
    for (uint32_t i = 0; name != nullptr && i < subMeshes.size(); ++i) {
        const SubMeshDesc* description = subMeshes[i]->GetDescription();
        if (description != nullptr && SameSubMeshName(description->name, name))
            return static_cast<int32_t>(i);
    }
    return -1;
}

const char* Model::GetSubMeshName(int32_t index) const {
    SubMesh* record = index >= 0 ? GetSubMesh(static_cast<uint32_t>(index)) : nullptr;
    return record != nullptr && record->GetDescription() != nullptr ? record->GetDescription()->name : nullptr;
}

bool Model::GetSubMeshVisible(int32_t index) const {
    SubMesh* record = index >= 0 ? GetSubMesh(static_cast<uint32_t>(index)) : nullptr;
    return record != nullptr && record->IsVisible();
}

// Counts the selected segment alone; GetGeometryInfo adds up all of them.
uint32_t Model::GetVertexCount() const { return segments.empty() ? 0 : segments[currentSegment]->GetVertexCount(); }

uint32_t Model::GetIndexCount() const {
    return segments.empty() ? 0 : segments[currentSegment]->GetTriangleCount() * 3;
}

// With meshes of 3 and 2 sub-meshes, index 4 gives the second segment and number 1. On false both
// outputs keep their values.
bool Model::LocateSubMesh(int32_t index, MeshSegment*& segment, uint32_t& number) const {
    SubMesh* record = index >= 0 ? GetSubMesh(static_cast<uint32_t>(index)) : nullptr;
    if (record == nullptr)
        return false;
    segment = record->GetSegment();
    number = record->GetNumber();
    return true;
}

// The result points into the mesh data's index array and is three indices long. Null covers a bad
// sub-mesh, a triangle past its range and indices that lead outside the data.
const uint16_t* Model::TriangleCorners(int32_t subMesh, uint32_t triangle, MeshSegment*& segment) const {
    uint32_t number = 0;
    if (!LocateSubMesh(subMesh, segment, number))
        return nullptr;
    const MeshVertexData& data = *segment->GetVertexData();
    // The division drops an incomplete last triangle: 10 indices make triangles 0 to 2.
    if (number >= data.GetRanges().size() || triangle >= data.GetRanges()[number].indexCount / 3)
        return nullptr;
    // A range starting at index 30 has its triangle 2 at 36, and the three indices from there must
    // lie inside the array.
    const size_t first = size_t{data.GetRanges()[number].firstIndex} + size_t{triangle} * 3;
    if (first + 3 > data.GetIndices().size())
        return nullptr;
    const uint16_t* corners = data.GetIndices().data() + first;
    // The callers use these as vertex numbers without asking again.
    for (int c = 0; c < 3; ++c) {
        if (corners[c] >= data.GetVertexCount())
            return nullptr;
    }
    return corners;
}

bool Model::GetTrianglePos(int32_t subMesh, uint32_t triangle, Vector3 out[3]) {
    MeshSegment* segment = nullptr;
    const uint16_t* corners = TriangleCorners(subMesh, triangle, segment);
    if (corners == nullptr)
        return false;
    CornerVectors(segment->GetVertexData()->GetPositions(), corners, out);
    // Positions come out in world space with a node and in model space without one.
    if (ISpaceNode* node = GetSpaceNode()) {
        for (int c = 0; c < 3; ++c)
            out[c] = out[c] * node->GetWorldMatrix();
    }
    return true;
}

bool Model::GetTriangleNormal(int32_t subMesh, uint32_t triangle, Vector3 out[3]) {
    MeshSegment* segment = nullptr;
    const uint16_t* corners = TriangleCorners(subMesh, triangle, segment);
    if (corners == nullptr)
        return false;
    // The normals stay in model space, with or without a node.
    CornerVectors(segment->GetVertexData()->GetNormals(), corners, out);
    return true;
}

bool Model::GetTriangleUv(int32_t subMesh, uint32_t triangle, float out[6]) {
    MeshSegment* segment = nullptr;
    const uint16_t* corners = TriangleCorners(subMesh, triangle, segment);
    if (corners == nullptr)
        return false;
    const std::vector<float>& uvs = segment->GetVertexData()->GetUvs(0);
    for (int c = 0; c < 3; ++c) {
        const size_t at = size_t{corners[c]} * 2;
        // Corner 5 reads values 10 and 11. A vertex without a pair in the first UV set gets 0, 0
        // and the call still succeeds.
        out[2 * c] = at + 1 < uvs.size() ? uvs[at] : 0.0f;
        out[2 * c + 1] = at + 1 < uvs.size() ? uvs[at + 1] : 0.0f;
    }
    return true;
}

bool Model::GetTriangleColor(int32_t subMesh, uint32_t triangle, uint32_t& out) {
    MeshSegment* segment = nullptr;
    const uint16_t* corners = TriangleCorners(subMesh, triangle, segment);
    if (corners == nullptr)
        return false;
    const std::vector<uint32_t>& colours = segment->GetVertexData()->GetColours();
    // The first corner's colour stands for the whole triangle; 0 when the mesh has no colour for
    // it.
    out = corners[0] < colours.size() ? colours[corners[0]] : 0;
    return true;
}

}  // namespace zubo::world
