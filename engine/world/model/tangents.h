#pragma once

namespace zubo::world {

class MeshVertexData;

// Tangents from the positions, normals and first texture-coordinate layer, for data that holds
// none yet; a tangent's length is 1 in a right-handed frame and 3 in a mirrored one. The
// tangents-present flag is set in any case.
void GenerateTangents(MeshVertexData& data);

}  // namespace zubo::world
