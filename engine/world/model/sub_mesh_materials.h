#pragma once

namespace zubo::world {

class MeshVertexData;

// Loads the model's material group (the description's name with ".mtg"), mends material indices
// beyond it, or builds replacement materials when it cannot be loaded, and links every sub-mesh
// to its material by its unique material value. Nothing is linked while no renderer is published.
void LoadSubMeshMaterials(MeshVertexData& data, const char* gimName);

}  // namespace zubo::world
