/*
 * Opens descriptions and mesh files through the engine's resource file system and works out which
 * mesh belongs to a description. LoadDescription followed by OpenMeshFileOf does this in two
 * steps, OpenModelFile in one. A file that cannot be opened comes back as null or false.
 */
#include "engine/world/model/model_files.h"

#include <cstring>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_res_file_system.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo::world {
namespace {

constexpr size_t kPathSize = 260;

game::IResFileSystem* ResFiles() { return GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem); }

}  // namespace

ResFile OpenResFile(const char* name) {
    game::IResFileSystem* files = ResFiles();
    if (files == nullptr || name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    return ResFile(files->Open(name, false));
}

std::string NormalizeResPath(const char* name) {
    game::IResFileSystem* files = ResFiles();
    // Without a file system the name is returned unchanged.
    std::string out = name != nullptr ? name : "";
    if (files != nullptr && !out.empty()) {
        files->NormalizePath(out, name);
    }
    return out;
}

bool LoadDescription(utils::XmlDocHandle& doc, const char* name) {
    ResFile file = OpenResFile(name);
    return file != nullptr && doc.LoadBuffer(file->GetBuffer(), file->GetSize()) && doc.Get() != nullptr;
}

// The "Mesh" attribute wins; otherwise the extension is swapped, so "a/b.gim" gives "a/b.mesh",
// and "a/b" gives the same.
std::string MeshFileNameOf(const char* gimName, utils::XmlDocHandle& doc) {
    char mesh[kPathSize] = {};
    if (doc.Get() != nullptr) {
        doc->GetAttrString(nullptr, "Mesh", mesh, sizeof(mesh), "");
    }
    if (mesh[0] != '\0') {
        return mesh;
    }
    std::string name = gimName != nullptr ? gimName : "";
    const size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".mesh";
}

ResFile OpenMeshFileOf(const char* gimName, utils::XmlDocHandle& doc) {
    const std::string meshName = MeshFileNameOf(gimName, doc);
    ResFile mesh = OpenResFile(meshName.c_str());
    if (mesh == nullptr) {
        common::LogError("mesh file %s is not found!", meshName.c_str());
    }
    return mesh;
}

bool OpenModelFile(const char* name, utils::XmlDocHandle& doc, ResFile& mesh) {
    // Keeps a failed call from leaving the caller with an earlier mesh.
    mesh.reset();
    ResFile gim = OpenResFile(name);
    if (gim == nullptr) {
        common::FlushLog();
        common::LogError("Gim file %s is not found!", name);
        return false;
    }
    // If this leaves no document, the mesh name is derived from the gim name; the answer depends
    // on the mesh file alone.
    doc.LoadBuffer(gim->GetBuffer(), gim->GetSize());
    gim.reset();
    mesh = OpenMeshFileOf(name, doc);
    return mesh != nullptr;
}

}  // namespace zubo::world
