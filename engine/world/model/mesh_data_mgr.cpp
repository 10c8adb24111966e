/*
 * Loads mesh data by path and shares it by path hash. A request goes from CreateRes to
 * LoadMeshData, which looks among the shared objects, opens the files, settles static or skinned,
 * makes the object and registers it; a failure sends CreateRes on to the invalid model's path. The
 * gim-type table is the memory between loads: ReadGimHeader can fill it ahead of time, and a load
 * adds the type it read from a header. ReadGimHeader and SetSkeletalFactory have to run before the
 * loads that depend on them.
 */
#include "engine/world/model/mesh_data_mgr.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/utils/byte_cursor.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/paths.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_file_format.h"
#include "engine/world/model/manager_summary.h"
#include "engine/world/model/mesh_world_settings.h"
#include "engine/world/model/model_files.h"
#include "engine/world/model/xml_floats.h"

namespace zubo::world {
namespace {

// The configuration file below the working directory's "Documents" folder.
std::string DocumentsPathOf(const char* path) {
    // With the working directory C:\game, the path cfg/types.xml/ gives
    // C:\game\Documents\cfg\types.xml. Slashes are turned first, so the loop has only one kind of
    // trailing separator to strip.
    std::string relative = path;
    std::replace(relative.begin(), relative.end(), '/', '\\');
    while (!relative.empty() && relative.back() == '\\') {
        relative.pop_back();
    }
    return std::string(common::GetWorkingDirectory()) + "\\Documents\\" + relative;
}

}  // namespace

MeshDataMgr& MeshDataMgr::Instance() {
    static MeshDataMgr manager;
    return manager;
}

void MeshDataMgr::SetSkeletalFactory(SkeletalFactory factory) {
    common::ScopedLock guard(&lock);
    skeletalFactory = std::move(factory);
}

bool MeshDataMgr::GetGimType(const uint8_t* bytes, size_t size, GimType& out) {
    // Starting at offset 4, the header word and the mesh type at offset 8 are read in one run.
    // Type 1 is skinned and 3 is refused; other values, such as 2, count as static. The header
    // word may already be written to out when the answer is false.
    common::ByteCursor cursor(bytes, size, mesh_format::kHeaderWordOffset);
    uint16_t meshType = 0;
    if (!cursor.ReadU32LE(out.headerWord) || !cursor.ReadU16LE(meshType) || meshType == mesh_format::kRefused) {
        return false;
    }
    out.type = meshType == mesh_format::kSkinned ? 1 : 0;
    return true;
}

bool MeshDataMgr::FindGimType(uint32_t pathHash, GimType& out) {
    common::ScopedLock guard(&lock);
    // The table's keys are signed, so each access casts the hash the same way: 0xFFFFFFFF is
    // stored and sought as -1.
    auto found = gimTypes.find(static_cast<int32_t>(pathHash));
    if (found == gimTypes.end()) {
        return false;
    }
    out = found->second;
    return true;
}

void MeshDataMgr::ReadGimHeader(const char* path) {
    if (path == nullptr || path[0] == '\0') {
        return;
    }
    ResFile file = OpenResFile(path);
    // The resource path wins; the Documents folder is tried only when nothing opens there.
    if (file == nullptr) {
        file = OpenResFile(DocumentsPathOf(path).c_str());
    }
    utils::XmlDocHandle doc;
    if (file == nullptr || !doc.LoadBuffer(file->GetBuffer(), file->GetSize()) || doc.Get() == nullptr) {
        return;
    }
    const int count = doc->GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        XmlView child(doc->GetChild(nullptr, i));
        // A null child ends the whole reading, but the entries stored before it stay.
        if (child == nullptr) {
            break;
        }
        std::string meshFile;
        int32_t type = 0;
        uint32_t version = 0;
        child->GetAttrString(nullptr, "file", &meshFile, "");
        child->GetAttrInt(nullptr, "gim_type", &type, 0);
        child->GetAttrUInt(nullptr, "version", &version, 0);
        const uint32_t hash = common::HashString(NormalizeResPath(meshFile.c_str()).c_str());
        // Taken anew for each entry, so that loader threads are not held up while the XML is read.
        common::ScopedLock guard(&lock);
        // The type goes in unchecked and a later entry for the same file replaces an earlier one.
        // A gim_type of 2, for example, is stored as it is, and MakeMeshData then refuses it when
        // that path is loaded, unlike a mesh type of 2 in a file header, which becomes 0.
        gimTypes[static_cast<int32_t>(hash)] = {static_cast<uint32_t>(type), version};
    }
}

MeshData* MeshDataMgr::MakeMeshData(uint32_t gimType) {
    if (gimType == 0) {
        auto* data = new MeshData();
        data->SetOutstandingParts(1);
        return data;
    }
    if (gimType == 1) {
        SkeletalFactory factory;
        {
            // The factory is copied under the lock and called after its release, so its work does
            // not run under the manager's lock and a concurrent SetSkeletalFactory cannot replace
            // it in mid-call.
            common::ScopedLock guard(&lock);
            factory = skeletalFactory;
        }
        MeshData* data = factory ? factory() : nullptr;
        if (data == nullptr) {
            common::LogError("skinned mesh data cannot be made: no skeletal-animation module");
            return nullptr;
        }
        // Skinned data starts with two outstanding parts where static data starts with one; the
        // count is set before LoadMeshData hands over the files.
        data->SetOutstandingParts(2);
        return data;
    }
    common::LogError("Unknown model file type: %d!", static_cast<int32_t>(gimType));
    return nullptr;
}

MeshData* MeshDataMgr::LoadMeshData(const char* name, bool loadNow) {
    const std::string path = NormalizeResPath(name);
    const uint32_t hash = common::HashString(path.c_str());
    if (IsReuseEnabled()) {
        if (SharedObject* found = FindShared(hash)) {
            return static_cast<MeshData*>(found);
        }
    }
    auto doc = std::make_unique<utils::XmlDocHandle>();
    ResFile meshFile;
    if (!OpenModelFile(name, *doc, meshFile)) {
        common::LogError("failed to open gim or mesh file: %s", name);
        return nullptr;
    }
    GimType gimType;
    // A table entry takes precedence over the file's own header, for the type and the header word
    // alike. Only a path without an entry has its header read, and the result is kept for the next
    // load.
    if (!FindGimType(hash, gimType)) {
        if (!GetGimType(meshFile->GetBuffer(), meshFile->GetSize(), gimType)) {
            return nullptr;
        }
        common::ScopedLock guard(&lock);
        gimTypes[static_cast<int32_t>(hash)] = gimType;
    }
    MeshData* data = MakeMeshData(gimType.type);
    if (data == nullptr) {
        return nullptr;
    }
    data->SetManagerLoadFlag(loadFlag);
    data->SetHeaderWord(gimType.headerWord);
    data->SetName(path.c_str(), hash);
    data->TakeFiles(std::move(doc), std::move(meshFile));
    // The object is not registered yet, so no other thread can have found it and a plain delete is
    // enough. Without loadNow it is registered with its files but without its content loaded here.
    if (loadNow && !data->SyncLoad()) {
        delete data;
        return nullptr;
    }
    // Another thread may have loaded the same path meanwhile: one object serves the path.
    return static_cast<MeshData*>(FileNew(data));
}

MeshData* MeshDataMgr::CreateRes(const char* name, bool loadNow) {
    if (MeshData* data = LoadMeshData(name, loadNow)) {
        return data;
    }
    // The second attempt uses the same loadNow and has no further fallback, so callers can still
    // get null.
    const std::string invalid = GetMeshWorldSettings().GetInvalidModelPath();
    return LoadMeshData(invalid.c_str(), loadNow);
}

common::AsyncData* MeshDataMgr::Create(const char* name, uint32_t) { return CreateRes(name, false); }

void MeshDataMgr::ReportLeaks() {
    // Only the content is freed; the objects stay registered until ClearAll deletes them.
    ForEachShared([](SharedObject& object) {
        common::LogError("meshdata leak: %s", object.GetName().c_str());
        static_cast<MeshData&>(object).FreeContent();
    });
}

void MeshDataMgr::ClearAll() {
    // Deletes without looking at reference counts, so no user of a mesh data may remain when this
    // runs.
    for (SharedObject* object : TakeAllShared()) {
        delete object;
    }
}

void MeshDataMgr::WriteSummary(utils::IXmlDoc& parent) {
    size_t bytes = 0;
    ForEachShared([&](SharedObject& object) { bytes += object.GetLastMemorySize(); });
    WriteManagerSummary(parent, "MeshDataMgr", bytes);
}

void MeshDataMgr::WriteDetails(utils::IXmlDoc& parent) {
    XmlView node(parent.AddChild("MeshDataMgr"));
    if (node == nullptr) {
        return;
    }
    // Objects still loading are left out: their content is not theirs to show yet.
    ForEachShared([&](SharedObject& object) {
        if (object.GetState() == common::AsyncData::kLoaded) {
            static_cast<MeshData&>(object).WriteStatistics(*node);
        }
    });
}

}  // namespace zubo::world
