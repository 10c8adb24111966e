#pragma once

#include <cstddef>
#include <cstdint>

namespace zubo::utils {
class XmlDocHandle;
}

namespace zubo::world {

class MeshVertexData;

// Builds the vertex data of a model from its description and mesh file bytes; either may be null
// to have it opened by name. A new object with no reference, or null with a log line.
MeshVertexData* LoadGim(const char* gimName, utils::XmlDocHandle* doc, const uint8_t* meshBytes, size_t meshSize);

}  // namespace zubo::world
