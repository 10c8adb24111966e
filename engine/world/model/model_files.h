#pragma once

#include <memory>
#include <string>

#include "engine/game/i_file.h"

namespace zubo::utils {
class XmlDocHandle;
}

namespace zubo::world {

struct FileRelease {
    void operator()(game::IFile* file) const { file->Release(); }
};
using ResFile = std::unique_ptr<game::IFile, FileRelease>;

// A file of the resource file system; null when it or the file system is missing.
ResFile OpenResFile(const char* name);

// The resource path in the engine's normal form; the name itself without a file system.
std::string NormalizeResPath(const char* name);

// Loads a description document by resource path; false when it cannot be opened or read.
bool LoadDescription(utils::XmlDocHandle& doc, const char* name);

// The mesh file a description names in its root attribute "Mesh", else the description's
// name with ".mesh" in place of its extension.
std::string MeshFileNameOf(const char* gimName, utils::XmlDocHandle& doc);

// Opens a model's description into doc and its mesh file into mesh; logs what is missing.
bool OpenModelFile(const char* name, utils::XmlDocHandle& doc, ResFile& mesh);

// Opens the mesh file that the description names; logs "mesh file %s is not found!".
ResFile OpenMeshFileOf(const char* gimName, utils::XmlDocHandle& doc);

}  // namespace zubo::world
