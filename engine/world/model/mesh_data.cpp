/*
 * Loads one model description and its mesh file into a shared object, then answers queries about
 * sockets, properties, usages and collision meshes. Load parses the description first, because the
 * sub-mesh count and file list it yields steer the reading of the mesh file. The mesh file is then
 * read in order: prelude, skeleton section, section table, with the vertex data fetched in
 * between. Usage meshes, and the picker over one of them, are built last from those parts.
 * Process-wide counters follow the live objects and their accounted memory.
 */
#include "engine/world/model/mesh_data.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <cstring>

#include "engine/utils/byte_cursor.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item.h"
#include "engine/world/model/i_collision_mesh_maker.h"
#include "engine/world/model/mesh_file_format.h"
#include "engine/world/model/mesh_pick_view.h"
#include "engine/world/model/mesh_prelude.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/mesh_vertex_data_loader.h"
#include "engine/world/model/mesh_vertex_data_mgr.h"
#include "engine/world/model/mesh_world_settings.h"
#include "engine/world/model/physics_description.h"
#include "engine/world/model/socket.h"
#include "engine/world/model/xml_floats.h"

namespace zubo::world {
namespace {

namespace format = mesh_format;

// A document of its own holding a copy of the element, its attributes and its children; null when the
// element cannot be copied.
std::unique_ptr<utils::XmlDocHandle> CopyElement(utils::IXmlDoc& element, const char* name) {
    // Attributes are copied one by one as text and the children in a single call; a failed child
    // copy discards the whole document instead of returning half of it.
    auto copy = std::make_unique<utils::XmlDocHandle>();
    copy->CreateTextDoc();
    utils::IXmlDoc* root = copy->Get();
    if (root == nullptr || !root->NewDocument(name))
        return nullptr;
    for (int i = 0; i < element.GetAttrCount(); ++i) {
        std::string key;
        std::string value;
        element.GetAttrNameByIndex(i, &key, "");
        element.GetAttrString(nullptr, key.c_str(), &value, "");
        root->SetAttrString(nullptr, key.c_str(), value.c_str());
    }
    if (element.GetChildCount(nullptr) > 0 && !root->CopyChildrenFrom(&element))
        return nullptr;
    return copy;
}

utils::ZuboConfigItem<bool> onDemandBoundObject("world", "OnDemandBoundObject", false, utils::kUndocumentedOption);

// Atomic, because objects may be loaded on loader threads while others read the totals.
std::atomic<int32_t> liveCount{0};
std::atomic<int64_t> totalMemory{0};

}  // namespace

MeshData::MeshData() : SharedObject(kResType) { liveCount.fetch_add(1); }

MeshData::~MeshData() {
    // Content goes first; then exactly the amount this object last added is taken off the total,
    // which is zero if its size was never computed.
    FreeContent();
    totalMemory.fetch_sub(static_cast<int64_t>(accountedMemory));
    liveCount.fetch_sub(1);
}

int32_t MeshData::GetLiveCount() { return liveCount.load(); }

int64_t MeshData::GetTotalMemory() { return totalMemory.load(); }

void MeshData::TakeFiles(std::unique_ptr<utils::XmlDocHandle> description, ResFile mesh) {
    doc = std::move(description);
    meshFile = std::move(mesh);
}

// Drops both files and returns -1, so that a failing step in Load can return its result directly.
int32_t MeshData::FailLoad() {
    meshFile.reset();
    doc.reset();
    return -1;
}

utils::IXmlDoc* MeshData::GetPhysicsSound() const { return physicsSound != nullptr ? physicsSound->Get() : nullptr; }

int32_t MeshData::Load() {
    // The half-precision flag shares the word with the version and must be taken out first, since
    // the next line keeps the version bits alone.
    halfPrecision = headerWord >> format::kHalfFlagShift;
    headerWord &= format::kVersionMask;
    if (!CheckMeshVersion(headerWord)) {
        return FailLoad();
    }
    // Files handed over by TakeFiles are used as they are; otherwise the description is found by
    // the object's name here, and the mesh file further down.
    if (doc == nullptr || doc->Get() == nullptr) {
        doc = std::make_unique<utils::XmlDocHandle>();
        if (!LoadDescription(*doc, name.c_str())) {
            common::FlushLog();
            common::LogError("gim file %s is not found!", name.c_str());
            return FailLoad();
        }
    }
    // Has to precede the mesh file: ReadMeshFile checks the prelude against subMeshCount and picks
    // the vertex data's file from fileList.
    if (!ParseDescription(*doc->Get())) {
        common::FlushLog();
        common::LogError("Can not read gim file %s!", name.c_str());
        return FailLoad();
    }
    if (meshFile == nullptr) {
        meshFile = OpenMeshFileOf(name.c_str(), *doc);
        if (meshFile == nullptr) {
            return FailLoad();
        }
    }
    if (!ReadMeshFile(meshFile->GetBuffer(), meshFile->GetSize(), *doc)) {
        return FailLoad();
    }
    meshFile.reset();
    // Skipped only when the caller switched bound objects off and the OnDemandBoundObject option
    // is on; either one alone still loads them now.
    if (loadBoundObjects || !onDemandBoundObject.value) {
        for (const std::unique_ptr<Socket>& socket : sockets) {
            socket->LoadActiveObjects();
        }
    }
    XmlView physicsNode(doc->Get()->GetNode("Physics"));
    // An empty "Physics" element counts as none, and "PhysicsSound" is then not looked for either.
    if (physicsNode != nullptr && physicsNode->GetChildCount(nullptr) > 0) {
        physics = std::make_unique<PhysicsDescription>();
        ReadPhysics(*physicsNode, *physics);
        XmlView soundNode(doc->Get()->GetNode("PhysicsSound"));
        // Copied into a document of its own because the description is released before Load
        // returns.
        if (soundNode != nullptr)
            physicsSound = CopyElement(*soundNode, "PhysicsSound");
    }
    // The view into the description is let go before the description itself.
    physicsNode.reset();
    // Runs while the description is still held, so an override can consult it; the description is
    // dropped whatever the result.
    const int32_t check = PostLoadCheck();
    doc.reset();
    if (check != 0) {
        return -1;
    }
    FinishPart();
    // Comes after sockets, tracks and usage meshes are in place, since the size is summed from
    // them.
    ComputeMemorySize();
    return 0;
}

void MeshData::ReadHeader(utils::IXmlDoc& root) {
    root.GetAttrString(nullptr, "BoundingInfo", &boundingInfo, "");
    fileList.clear();
    // The object's own name is always first, so a list of one means there is no separate
    // level-of-detail file. With two "Lods" entries the list has three names, and the last is the
    // one CreateVertexData loads.
    fileList.emplace_back(name.c_str());
    if (GetMeshWorldSettings().lowDetailList.load()) {
        const int lods = root.GetChildCount("Lods");
        for (int i = 0; i < lods; ++i) {
            std::string path;
            root.GetChildAttrString("Lods", i, "Path", &path, "");
            fileList.push_back(path);
        }
    }
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // number; ParseDescription refuses 0.
    subMeshCount = static_cast<uint32_t>(std::max(root.GetChildCount("SubMesh"), 0));
}

void MeshData::ReadLogicProperties(utils::IXmlDoc& root) {
    const int count = root.GetChildCount("LogicProperties");
    for (int i = 0; i < count; ++i) {
        XmlView child(root.GetChild("LogicProperties", i));
        if (child == nullptr) {
            break;
        }
        char propertyName[260] = {};
        child->GetName(propertyName, sizeof(propertyName), "");
        int32_t type = 0;
        child->GetAttrInt(nullptr, "type", &type, 0);
        // Starts zero-filled, and the value's bytes are copied to the front of the buffer, to be
        // read back according to type. A property of an unknown type is still stored, with a
        // zeroed value.
        LogicProperty property;
        property.type = static_cast<uint8_t>(type);
        if (type == LogicProperty::kBool) {
            bool value = false;
            child->GetAttrBool(nullptr, "value", &value, false);
            std::memcpy(property.value, &value, sizeof(value));
        } else if (type == LogicProperty::kInt) {
            int32_t value = 0;
            child->GetAttrInt(nullptr, "value", &value, 0);
            std::memcpy(property.value, &value, sizeof(value));
        } else if (type == LogicProperty::kText) {
            child->GetAttrString(nullptr, "value", property.value, sizeof(property.value), "");
        }
        // A repeated name replaces the earlier property.
        logicProperties[propertyName] = property;
    }
}

void MeshData::ReadCutBones(utils::IXmlDoc& root) {
    const int count = root.GetChildCount("CutBones");
    for (int i = 0; i < count; ++i) {
        int32_t bone = -1;
        root.GetChildAttrInt("CutBones", i, "BoneIdx", &bone, -1);
        // -1 stands for a missing "BoneIdx", so such entries are left out and cutBones can be
        // shorter than the element's child count.
        if (bone != -1) {
            cutBones.push_back(static_cast<uint32_t>(bone));
        }
    }
}

void MeshData::ReadSockets(utils::IXmlDoc& root) {
    const int count = root.GetChildCount("Sockets");
    // A document without sockets leaves the present ones alone; the list is cleared only when
    // there are replacements.
    if (count <= 0) {
        return;
    }
    sockets.clear();
    int32_t version = 1;
    // Read ahead of the loop because every socket is parsed according to this version, 1 when the
    // attribute is absent.
    root.GetAttrInt("Sockets", "Version", &version, 1);
    socketVersion = static_cast<uint32_t>(version);
    for (int i = 0; i < count; ++i) {
        XmlView child(root.GetChild("Sockets", i));
        if (child == nullptr) {
            break;
        }
        auto socket = std::make_unique<Socket>();
        socket->Read(*child, socketVersion);
        sockets.push_back(std::move(socket));
    }
}

Socket* MeshData::AddSocket(const char* name) {
    auto socket = std::make_unique<Socket>();
    socket->SetName(name);
    sockets.push_back(std::move(socket));
    // The pointer stays good while the list grows, as the list holds owning pointers and not the
    // sockets themselves; it ends when ReadSockets replaces the list or FreeContent clears it.
    return sockets.back().get();
}

bool MeshData::ParseDescription(utils::IXmlDoc& root) {
    ReadHeader(root);
    if (subMeshCount == 0) {
        return false;
    }
    ReadLogicProperties(root);
    ReadCutBones(root);
    ReadSockets(root);
    return true;
}

MeshVertexData* MeshData::CreateVertexData(utils::XmlDocHandle& description, const uint8_t* bytes, size_t size) {
    // With a single file the vertex data live in the mesh file already open, so its description
    // and bytes are passed on. Otherwise they come from another file, and passing these bytes
    // would pair that name with the wrong content.
    const bool single = fileList.size() == 1;
    const char* file = fileList.back().c_str();
    utils::XmlDocHandle* openDoc = single ? &description : nullptr;
    const uint8_t* openBytes = single ? bytes : nullptr;
    if (MeshVertexDataMgr* manager = MeshVertexDataMgr::Get()) {
        return manager->CreateObj(file, false, openDoc, openBytes, single ? size : 0);
    }
    MeshVertexData* data = LoadGim(file, openDoc, openBytes, single ? size : 0);
    if (data != nullptr) {
        // Without a manager the reference is taken here; FreeContent gives it back with its
        // Release.
        data->AddRef();
    }
    return data;
}

bool MeshData::ReadMeshFile(const uint8_t* bytes, size_t size, utils::XmlDocHandle& description) {
    MeshPrelude prelude;
    if (!ReadMeshPrelude(bytes, size, subMeshCount, true, prelude)) {
        return false;
    }
    if (!IsOwnMeshType(prelude.meshType)) {
        common::LogError("Failed to read file header, mesh type not match!");
        return false;
    }
    tracks = std::move(prelude.tracks);
    frameCount = prelude.frameCount;
    trackCommonValue = prelude.trackCommonValue;
    // Starts where the prelude ended. ReadSkeletonSection must leave the cursor at the
    // section-table offset, because sections.Read carries on from there.
    common::ByteCursor cursor(bytes, size, prelude.end);
    if (!ReadSkeletonSection(cursor)) {
        return false;
    }
    vertexData = CreateVertexData(description, bytes, size);
    if (vertexData == nullptr) {
        common::LogError("%s: read mesh file failed - %s", GetReaderName(), name.c_str());
        return false;
    }
    if (!sections.Read(cursor, bytes, size)) {
        return false;
    }
    // Needs both the section table and the vertex data, and the picker in turn needs the usage
    // mesh made here.
    sections.BuildUsages(vertexData);
    BuildPicker();
    return true;
}

void MeshData::BuildPicker() {
    const UsageMesh& usage = sections.GetUsageMesh(kPickUsage);
    if (usage.source == UsageMesh::kAbsent || usage.positions == nullptr || usage.indices == nullptr) {
        picker.reset();
        return;
    }
    // Three indices make a triangle, so 12 indices are passed as 4 triangles.
    auto view = std::make_unique<MeshPickView>(usage.positions, usage.indices, usage.vertexCount, usage.indexCount / 3,
                                               usage.boneIndices, usage.weights);
    // Called on the concrete view before it is stored, as the member knows it only as an
    // IMeshPicker.
    view->FindSingleBone();
    picker = std::move(view);
}

bool MeshData::IsOwnMeshType(uint16_t type) const { return type == format::kStatic || type == format::kStaticAlt; }

bool MeshData::ReadSkeletonSection(common::ByteCursor&) { return true; }

size_t MeshData::ComputeMemorySize() {
    // An estimate from fixed costs and counts, not a measurement. For usage 0, 100 vertices and
    // 300 indices add 20 + 1600 + 600 = 2220 bytes.
    size_t size = 252 + 4 * cutBones.size() + ComputeExtraMemorySize();
    for (const std::unique_ptr<Socket>& socket : sockets) {
        size += 4 + socket->GetMemorySize();
    }
    for (const std::unique_ptr<ITrackData>& track : tracks) {
        size += track->GetMemorySize();
    }
    const UsageMesh& usage0 = sections.GetUsageMesh(0);
    if (usage0.source != UsageMesh::kAbsent) {
        size += 20 + 16 * size_t{usage0.vertexCount} + 2 * size_t{usage0.indexCount};
    }
    // Usages 1 and 2 share one cost of 40 bytes, whether one or both are present.
    if (sections.GetUsageMesh(1).source != UsageMesh::kAbsent ||
        sections.GetUsageMesh(2).source != UsageMesh::kAbsent) {
        size += 40;
    }
    size += sections.GetUsageMesh(3).source != UsageMesh::kAbsent ? 32 : 0;
    // Only the change since the last call is added, so repeated calls do not count the object
    // twice: 1000 bytes and later 1200 add 1000 and then 200. The signed types let the total
    // shrink as well.
    totalMemory.fetch_add(static_cast<int64_t>(size) - static_cast<int64_t>(accountedMemory));
    accountedMemory = size;
    lastMemorySize = size;
    return size;
}

void MeshData::WriteStatistics(utils::IXmlDoc& parent) {
    XmlView node(parent.AddChild("MeshData"));
    if (node == nullptr) {
        return;
    }
    // Held in locals because the setters take addresses; the size is the last one computed, not a
    // fresh sum.
    const uint32_t memory = static_cast<uint32_t>(GetLastMemorySize());
    const int32_t references = GetReferenceCount();
    node->SetAttrString(nullptr, "name", name.c_str());
    node->SetAttrUInt(nullptr, "mem_size", &memory);
    node->SetAttrInt(nullptr, "ref_count", &references);
    node->SetAttrUInt(nullptr, "sub_count", &subMeshCount);
}

ICollisionMesh* MeshData::GetColliderMeshData(bool fromGeometry) {
    if (usageCollisionMesh != nullptr) {
        return usageCollisionMesh.get();
    }
    ICollisionMeshMaker* maker = GetCollisionMeshMaker();
    const UsageMesh& usage = sections.GetUsageMesh(0);
    // Usage 0 qualifies only with colours besides its positions and indices; lacking any of them,
    // the main geometry is the remaining choice.
    if (maker != nullptr && usage.positions != nullptr && usage.indices != nullptr && usage.colours != nullptr &&
        usage.vertexCount > 0 && usage.indexCount > 0) {
        usageCollisionMesh =
            maker->CreateMesh(usage.positions, usage.indexCount, usage.vertexCount, usage.indices, usage.colours);
        // A failed attempt is not remembered, so the next call tries usage 0 again before anything
        // else.
        if (usageCollisionMesh != nullptr) {
            if (usageCollisionMesh->HadWarnings()) {
                common::LogWarning("GetColliderMeshData with warnings: %s", name.c_str());
            }
            return usageCollisionMesh.get();
        }
    }
    // Refuses even when an earlier call has already made and kept the geometry's mesh.
    if (!fromGeometry) {
        return nullptr;
    }
    if (geometryCollisionMesh == nullptr && maker != nullptr && vertexData != nullptr &&
        vertexData->GetVertexCount() > 0 && vertexData->GetTriangleCount() > 0) {
        // Made without colours, and kept apart from the usage mesh so that neither is mistaken for
        // the other.
        geometryCollisionMesh =
            maker->CreateMesh(vertexData->GetPositions().data(), vertexData->GetTriangleCount() * 3,
                              vertexData->GetVertexCount(), vertexData->GetIndices().data(), nullptr);
    }
    return geometryCollisionMesh.get();
}

void MeshData::FreeContent() {
    if (vertexData != nullptr) {
        // The member is cleared before the release, so calling this again, as the destructor does
        // after an explicit call, cannot release the reference twice.
        std::exchange(vertexData, nullptr)->Release();
    }
    tracks.clear();
    sockets.clear();
    usageCollisionMesh.reset();
    geometryCollisionMesh.reset();
    sections.Clear();
    picker.reset();
    physics.reset();
    physicsSound.reset();
}

bool MeshData::GetLogicProperty(const char* propertyName, LogicProperty& out) const {
    // A null name is looked up as the empty name; when nothing is found, out stays untouched.
    auto found = logicProperties.find(propertyName != nullptr ? propertyName : "");
    if (found == logicProperties.end()) {
        return false;
    }
    out = found->second;
    return true;
}

int32_t MeshData::FindSocketIndex(const char* socketName) const {
    // A null name ends the loop at once and gives -1. The comparison is case-sensitive, and of
    // several sockets with one name the first is found.
    for (size_t i = 0; socketName != nullptr && i < sockets.size(); ++i) {
        if (std::strcmp(sockets[i]->GetName(), socketName) == 0) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

Socket* MeshData::FindSocket(const char* socketName) const {
    const int32_t index = FindSocketIndex(socketName);
    return index >= 0 ? sockets[index].get() : nullptr;
}

Socket* MeshData::GetSocket(uint32_t index) const { return index < sockets.size() ? sockets[index].get() : nullptr; }

const char* MeshData::GetSocketName(uint32_t index) const {
    return index < sockets.size() ? sockets[index]->GetName() : nullptr;
}

const char* MeshData::GetSocketBoneName(uint32_t index) const {
    return index < sockets.size() ? sockets[index]->GetBoneName() : nullptr;
}

uint16_t MeshData::GetSocketBindType(uint32_t index) const {
    return index < sockets.size() ? sockets[index]->GetBindType() : 7;
}

void MeshData::SetUsageBlock(uint32_t kind, uint16_t block) {
    sections.SetUsageBlock(kind, block, vertexData);
    // The picker is built from this usage's mesh, so it must follow the new block; a picker given
    // through SetPicker is replaced too.
    if (kind == kPickUsage) {
        BuildPicker();
    }
}

uint32_t MeshData::GetUsageBlock(uint32_t kind) const {
    const uint16_t block = sections.GetUsageBlock(kind);
    // The 16-bit marker for none has to be translated, since widening it could never yield the
    // 32-bit kNoUsageBlock.
    return block == format::kNoBlock ? kNoUsageBlock : block;
}

}  // namespace zubo::world
