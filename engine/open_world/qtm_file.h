#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zubo::world {

// A ".qtm" patch mesh, little-endian: a 32-byte header, the part records (36 bytes each), the vertices and
// the 16-bit indices.
inline constexpr size_t kQtmHeaderBytes = 32;
inline constexpr size_t kQtmPartBytes = 36;
inline constexpr uint16_t kQtmOpaqueVersion = 1;

// A position and one UV set, 20 bytes.
struct VERTEX_POS_UV {
    std::array<float, 3> position{};
    std::array<float, 2> uv{};
};
// A position and two UV sets, 28 bytes.
struct VERTEX_POS_2UV {
    std::array<float, 3> position{};
    std::array<float, 4> uv{};
};
static_assert(sizeof(VERTEX_POS_UV) == 20 && sizeof(VERTEX_POS_2UV) == 28);

struct QtmHeader {
    uint16_t version = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint32_t vertexSize = 0;
    uint32_t partCount = 0;
    std::array<float, 3> lightScale{};
};

// A part of a layer, culled and hidden on its own: its range of the layer's indices and its box.
struct QtmPart {
    // The low byte is the chunk of the patch (row · chunks a side + column), or the child of a coarser cell.
    uint16_t id = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    std::array<float, 3> centre{};
    std::array<float, 3> halfExtents{};
};

// Which layer a file holds: the opaque layer has vertices of one UV set only, the alpha layer of one or two.
enum class QtmLayer { kOpaque, kAlpha };

struct QtmMesh {
    QtmHeader header;
    std::vector<QtmPart> parts;
    // The vertices of the size the layer takes; none of another size, and the indices then follow the parts.
    std::vector<VERTEX_POS_UV> vertices;
    std::vector<VERTEX_POS_2UV> vertices2;
    std::vector<uint16_t> indices;
};

// Reads a whole file. False for a file that is cut or counts more parts, vertices or indices than it
// holds; nothing is allocated for counts the bytes cannot hold.
bool ReadQtmFile(const uint8_t* bytes, size_t size, QtmLayer layer, QtmMesh& out);

// The file of the mesh: its header as it stands, then its parts, the vertices it holds and its indices.
std::vector<uint8_t> WriteQtmFile(const QtmMesh& mesh);

}  // namespace zubo::world
