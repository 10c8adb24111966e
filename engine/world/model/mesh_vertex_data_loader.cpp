/*
 * Turns a model's XML description and binary mesh file into one vertex data object that nobody
 * references yet. LoadGim runs the steps in a fixed order: header check, prelude, choice of the
 * static or skinned class, flags and sub-mesh descriptions from the XML, then the walk through the
 * mesh bytes to the geometry block, which the object reads itself. Tangents, materials, the GPU
 * skinning decision and missing bounds follow, because they work on the filled object. A failure
 * up to and including the geometry read returns null, and the unique_ptr frees what was built.
 */
#include "engine/world/model/mesh_vertex_data_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/utils/byte_cursor.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/gpu_skin.h"
#include "engine/world/model/mesh_file_format.h"
#include "engine/world/model/mesh_prelude.h"
#include "engine/world/model/mesh_skeleton.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/model_files.h"
#include "engine/world/model/sub_mesh_materials.h"
#include "engine/world/model/tangents.h"
#include "engine/world/model/xml_floats.h"

namespace zubo::world {
namespace {

namespace format = mesh_format;

// Length of the half-extent vector up to which bounds count as not given: 0.00005 on each axis
// gives about 0.000087 and is replaced, 0.0001 on each gives about 0.00017 and is kept.
constexpr float kEmptyBounds = 0.0001f;

// Wants four hex groups joined by dashes: "1-2-3-A" gives the words 1, 2, 3 and 10. With fewer
// groups the partly filled id is dropped for the unset one.
render::MaterialId ParseMaterialId(const std::string& text) {
    render::MaterialId id = {};
    if (std::sscanf(text.c_str(), "%8X-%8X-%8X-%8X", &id.words[0], &id.words[1], &id.words[2], &id.words[3]) != 4) {
        return render::kUnsetMaterialId;
    }
    return id;
}

// Pairs the i-th SubMesh element with the i-th description; a single missing element fails the
// whole load.
bool ReadSubMeshDescs(utils::IXmlDoc& root, MeshVertexData& data) {
    std::vector<SubMeshDesc>& subMeshes = data.GetSubMeshes();
    static const float kZero[3] = {};
    for (uint32_t i = 0; i < subMeshes.size(); ++i) {
        XmlView child(root.GetChild("SubMesh", static_cast<int>(i)));
        if (child == nullptr) {
            return false;
        }
        SubMeshDesc& desc = subMeshes[i];
        child->GetAttrString(nullptr, "Name", desc.name, sizeof(desc.name), "");
        int32_t materialIndex = 0;
        // One sub-mesh with a slot index puts the whole mesh into slot mode; later ones that only
        // have MtlIdx do not clear the flag.
        if (child->HasAttribute(nullptr, "MtlSlotIdx")) {
            child->GetAttrInt(nullptr, "MtlSlotIdx", &materialIndex, 0);
            data.SetFlag(MeshVertexData::kMaterialSlotMode, true);
        } else {
            child->GetAttrInt(nullptr, "MtlIdx", &materialIndex, 0);
        }
        // A negative index wraps, -1 to 4294967295, so a range check needs only the upper bound.
        desc.materialIndex = static_cast<uint32_t>(materialIndex);
        child->GetAttrBool(nullptr, "Visible", &desc.visible, true);
        std::string unique;
        child->GetAttrString(nullptr, "UniqueMtlValue", &unique, "");
        desc.uniqueMaterial = ParseMaterialId(unique);
        ReadAttrFloats(*child, nullptr, "BoundingCenter", desc.center, 3, kZero);
        ReadAttrFloats(*child, nullptr, "BoundingHalf", desc.halfExtents, 3, kZero);
        // The largest half extent, so 1, 2 and 3 give 3. FillEmptyBounds applies the same rule,
        // which keeps both sources of bounds consistent.
        desc.radius = std::max({desc.halfExtents[0], desc.halfExtents[1], desc.halfExtents[2]});
        child->GetAttrString(nullptr, "ApexCloth", &desc.apexCloth, "");
    }
    return true;
}

void ReadFlags(utils::IXmlDoc& root, MeshVertexData& data) {
    // An absent attribute writes false, so the flags in this table depend on the description
    // alone, whatever they held before.
    static const std::pair<const char*, MeshVertexData::Flag> kFlags[] = {
        {"TangentEnable", MeshVertexData::kTangentEnable},
        {"AnimAccumEnable", MeshVertexData::kAnimAccumEnable},
        {"HwInstancingEnable", MeshVertexData::kHwInstancingEnable},
        {"PreZAlphaBlend", MeshVertexData::kPreZAlphaBlend},
        {"DynamicMergeEnable", MeshVertexData::kDynamicMergeEnable},
    };
    for (const auto& [attribute, flag] : kFlags) {
        bool value = false;
        root.GetAttrBool(nullptr, attribute, &value, false);
        data.SetFlag(flag, value);
    }
}

// Steps over the skeleton section of a skinned file; answers the bone count, 0 when it does
// not fit.
uint32_t SkipSkeleton(common::ByteCursor& cursor, uint32_t gisFileCount) {
    uint16_t bones = 0;
    // A count of 0 is refused as well, since 0 is this function's failure answer.
    if (!cursor.ReadU16LE(bones) || bones == 0 || bones > format::kMaxFileBones) {
        return 0;
    }
    uint8_t flag = 0;
    // The matrices are present in either case, while the bone records exist only if the first flag
    // byte is set. The last read reuses the variable for a second flag, which tells whether
    // animation blocks follow.
    if (!cursor.Skip(uint64_t{bones} * (1 + format::kBoneNameSize)) || !cursor.ReadU8(flag) ||
        (flag != 0 && !cursor.Skip(uint64_t{bones} * format::kBoneRecordSize)) ||
        !cursor.Skip(uint64_t{bones} * format::kBoneMatrixSize) || !cursor.ReadU8(flag)) {
        return 0;
    }
    // The whole "or" is the condition of the ?: operator: the bone count is returned when there
    // are no blocks or when they could be skipped.
    return flag == 0 || SkipAnimFileBlocks(cursor, gisFileCount) ? bones : 0;
}

// The position of the first geometry block through the section table at the cursor.
bool FindGeometryBlock(common::ByteCursor& cursor, const uint8_t* data, size_t size, size_t& block) {
    uint32_t tableOffset = 0;
    uint16_t blockCount = 0;
    uint32_t firstBlock = 0;
    // The table offset counts from the start of the file, so a second cursor over all the bytes
    // follows it.
    common::ByteCursor table(data, size);
    // The block count is tested as a signed number: 0x8001 reads as -32767 and is refused like 0.
    // The output is written only after every check has passed.
    if (!cursor.ReadU32LE(tableOffset) || !table.SeekTo(tableOffset) || !table.ReadU16LE(blockCount) ||
        static_cast<int16_t>(blockCount) <= 0 || !table.ReadU32LE(firstBlock) || firstBlock >= size) {
        return false;
    }
    block = firstBlock;
    return true;
}

// A sub-mesh whose bounds were left empty gets the box around its vertices.
void FillEmptyBounds(MeshVertexData& data) {
    const std::vector<float>& positions = data.GetPositions();
    for (size_t i = 0; i < data.GetSubMeshes().size(); ++i) {
        SubMeshDesc& desc = data.GetSubMeshes()[i];
        const float* h = desc.halfExtents;
        if (std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]) > kEmptyBounds || i >= data.GetRanges().size()) {
            continue;
        }
        const SubMeshRange& range = data.GetRanges()[i];
        // Positions hold three floats per vertex: a range starting at vertex 10 with 5 vertices
        // needs 45 floats. Empty ranges must be skipped, or the infinite start values below would
        // end up in the bounds.
        if (range.vertexCount == 0 || positions.size() < size_t{range.firstVertex + range.vertexCount} * 3) {
            continue;
        }
        float low[3] = {INFINITY, INFINITY, INFINITY};
        float high[3] = {-INFINITY, -INFINITY, -INFINITY};
        for (uint32_t v = range.firstVertex; v < range.firstVertex + range.vertexCount; ++v) {
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], positions[v * 3 + axis]);
                high[axis] = std::max(high[axis], positions[v * 3 + axis]);
            }
        }
        // Midpoint and half the span: a low of -1 and a high of 3 give center 1 and half extent 2.
        for (int axis = 0; axis < 3; ++axis) {
            desc.center[axis] = (low[axis] + high[axis]) * 0.5f;
            desc.halfExtents[axis] = (high[axis] - low[axis]) * 0.5f;
        }
        desc.radius = std::max({desc.halfExtents[0], desc.halfExtents[1], desc.halfExtents[2]});
    }
}

}  // namespace

MeshVertexData* LoadGim(const char* gimName, utils::XmlDocHandle* givenDoc, const uint8_t* meshBytes, size_t meshSize) {
    utils::XmlDocHandle ownDoc;
    utils::XmlDocHandle* doc = givenDoc;
    // A handle without a document in it counts as not given, and the description is then opened by
    // name.
    if (doc == nullptr || doc->Get() == nullptr) {
        if (!LoadDescription(ownDoc, gimName)) {
            common::LogError("gim file %s is not found!", gimName);
            return nullptr;
        }
        doc = &ownDoc;
    }
    // Declared at function level because meshBytes may point into its buffer until the geometry
    // has been read.
    ResFile ownMesh;
    if (meshBytes == nullptr) {
        ownMesh = OpenMeshFileOf(gimName, *doc);
        if (ownMesh == nullptr) {
            return nullptr;
        }
        meshBytes = ownMesh->GetBuffer();
        meshSize = ownMesh->GetSize();
    }
    common::ByteCursor header(meshBytes, meshSize, format::kHeaderWordOffset);
    uint32_t headerWord = 0;
    if (!header.ReadU32LE(headerWord)) {
        common::LogError("mesh file header is cut short (%zu bytes)", meshSize);
        return nullptr;
    }
    if (!CheckMeshVersion(headerWord & format::kVersionMask)) {
        return nullptr;
    }
    utils::IXmlDoc& root = *doc->Get();
    // The description decides the number of sub-meshes; the prelude reader and the constructor
    // both get this count.
    const int subMeshCount = root.GetChildCount("SubMesh");
    if (subMeshCount <= 0) {
        common::LogError("gim file %s has no sub-mesh", gimName);
        return nullptr;
    }
    MeshPrelude prelude;
    if (!ReadMeshPrelude(meshBytes, meshSize, static_cast<uint32_t>(subMeshCount), false, prelude)) {
        return nullptr;
    }
    std::unique_ptr<MeshVertexData> data;
    uint32_t gisFiles = 0;
    switch (prelude.meshType) {
        case format::kStatic:
        case format::kStaticAlt:
            data = std::make_unique<MeshVertexData>(gimName, static_cast<uint32_t>(subMeshCount));
            break;
        case format::kSkinned: {
            const int count = root.GetChildCount("GisFiles");
            XmlView gis(root.GetNode("GisFiles"));
            if (gis == nullptr) {
                common::LogError("skinned mesh %s has no GisFiles", gimName);
                return nullptr;
            }
            // Needed only to step over the animation blocks in the skeleton section.
            gisFiles = static_cast<uint32_t>(std::max(count, 0));
            data = std::make_unique<MeshSkelVertexData>(gimName, static_cast<uint32_t>(subMeshCount));
            break;
        }
        default:
            common::LogError("mesh file of %s has the unknown mesh type %u", gimName, prelude.meshType);
            return nullptr;
    }
    ReadFlags(root, *data);
    if (!ReadSubMeshDescs(root, *data)) {
        return nullptr;
    }
    common::ByteCursor cursor(meshBytes, meshSize, prelude.end);
    if (prelude.meshType == format::kSkinned) {
        const uint32_t bones = SkipSkeleton(cursor, gisFiles);
        if (bones == 0) {
            common::LogError("mesh file of %s: the skeleton section does not fit", gimName);
            return nullptr;
        }
        // Must come before ReadGeometry, which treats bone indices at or above this count as no
        // influence. The cast holds because the same mesh type chose the skinned class above.
        static_cast<MeshSkelVertexData&>(*data).SetBoneCount(bones);
    }
    size_t block = 0;
    if (!FindGeometryBlock(cursor, meshBytes, meshSize, block)) {
        common::LogError("mesh file of %s: the section table does not fit", gimName);
        return nullptr;
    }
    common::ByteCursor geometry(meshBytes, meshSize, block);
    if (!data->ReadGeometry(geometry, prelude.version, 1, prelude.halfPrecision)) {
        return nullptr;
    }
    if (data->GetFlag(MeshVertexData::kTangentEnable)) {
        GenerateTangents(*data);
    }
    // Nothing below reads the mesh bytes, so a file opened here is closed before the materials
    // load. Bytes passed in by the caller are not affected.
    ownMesh.reset();
    LoadSubMeshMaterials(*data, gimName);
    if (prelude.meshType == format::kSkinned) {
        DecideGpuSkin(static_cast<MeshSkelVertexData&>(*data));
    }
    // Needs the positions and ranges that ReadGeometry filled.
    FillEmptyBounds(*data);
    return data.release();
}

}  // namespace zubo::world
