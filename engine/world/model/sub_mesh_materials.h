#pragma once

#include <string>

namespace zubo::world {

class MeshVertexData;

// The group file of a model description: its name from the last "." on replaced by ".mtg", or ".mtg"
// appended to a name without one.
std::string MaterialGroupNameOf(const char* gimName);

// Loads the model's material group (the description's name with ".mtg"), mends material indices
// beyond it, or builds replacement materials when it cannot be loaded, and links every sub-mesh
// to its material by its unique material value. Nothing is linked while no renderer is published.
void LoadSubMeshMaterials(MeshVertexData& data, const char* gimName);

}  // namespace zubo::world
