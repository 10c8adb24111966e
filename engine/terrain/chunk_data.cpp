/*
 * Holds a chunk's content between its file and its users: loading, saving, editing of layers, and
 * the geometry derived from the height grid. ChunkFileReader and ChunkFileWriter handle the
 * format, while this code supplies the steps around them. Heights lead to positions, and positions
 * to the triangle tree, the box and the grid normals, so BuildGeometry has to run before anything
 * that reads positions. Array sizes follow from gridSize and blendScale, which must be set first.
 */
#include "engine/terrain/chunk_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"
#include "engine/render/i_texture.h"
#include "engine/terrain/chunk_file_reader.h"
#include "engine/terrain/chunk_file_writer.h"
#include "engine/terrain/packed_unit_vectors.h"
#include "engine/utils/log_front.h"

namespace zubo::terrain {
namespace {

// Legacy chunks keep their blend maps beside them in "<chunk without .chunk>_layer<i>.dds".
std::string LegacyLayerFile(const std::string& chunkPath, int32_t layer) {
    // Drops six characters, the length of ".chunk", without checking what they are: "a/3_4.chunk"
    // with layer 2 becomes "a/3_4_layer2.dds".
    std::string base = chunkPath.size() >= 6 ? chunkPath.substr(0, chunkPath.size() - 6) : chunkPath;
    return base + "_layer" + std::to_string(layer) + ".dds";
}

}  // namespace

ChunkData::ChunkData(int32_t x, int32_t y) : x(x), y(y) {
    // The vectors have no initialiser in the class, so they are filled here: all four components
    // are 0.2 in vector 3 and 1 in the others.
    for (int32_t i = 0; i < kVectorCount; ++i)
        std::fill_n(vectors[i], 4, i == 3 ? 0.2f : 1.0f);
}

ChunkData::~ChunkData() { ReleaseCollision(); }

void ChunkData::GetCoordinates(int32_t& outX, int32_t& outY) const {
    outX = x;
    outY = y;
}

const float* ChunkData::GetNormals() const { return normals.empty() ? nullptr : normals.data(); }

// The caller's buffer needs room for 6 * gridSize * gridSize indices, the count when there are no
// holes.
void ChunkData::BuildCollisionIndices(uint32_t* out, uint32_t& count) const {
    count = 0;
    const int32_t pitch = gridSize + 1;
    for (int32_t row = 0; row < gridSize; ++row) {
        for (int32_t col = 0; col < gridSize; ++col) {
            if (IsHole(col, row))
                continue;
            const auto a = static_cast<uint32_t>(row * pitch + col);
            const auto p = static_cast<uint32_t>(pitch);
            // Each cell is cut along the diagonal from a + 1 to a + p. With gridSize 2, cell (1,
            // 0) gives 1, 2, 4 and 2, 5, 4. GetTriangleVertices alternates the diagonal and counts
            // hole cells too, so its triangle numbers do not index this list.
            const uint32_t triangles[6] = {a, a + 1, a + p, a + 1, a + p + 1, a + p};
            std::copy_n(triangles, 6, out + count);
            count += 6;
        }
    }
}

void ChunkData::GetLayerTextureName(int32_t index, char* out) const {
    out[0] = '\0';
    if (index < 0 || index >= layerCount)
        return;
    const std::string& name = layers[index].GetName();
    // The caller's buffer must hold 260 bytes: a longer name is cut to 259 and the terminator
    // follows.
    const size_t length = std::min<size_t>(name.size(), 259);
    std::memcpy(out, name.data(), length);
    out[length] = '\0';
}

const uint8_t* ChunkData::GetBlendBuffer(uint32_t index) const {
    if (index > 3 || blendBuffers[index].empty())
        return nullptr;
    return blendBuffers[index].data();
}

bool ChunkData::HoldsGridArrays() const {
    if (!heights.empty() || !attributes.empty() || !tangents.empty())
        return true;
    return std::any_of(std::begin(blendBuffers), std::end(blendBuffers), [](const auto& b) { return !b.empty(); });
}

bool ChunkData::Load(game::IFile& file, bool buildCollision) {
    const uint32_t size = file.GetSize();
    std::vector<uint8_t> content(size);
    if (size > 0 && file.Read(content.data(), size) != size)
        return false;
    return LoadBytes(content, buildCollision);
}

bool ChunkData::LoadBytes(std::span<const uint8_t> bytes, bool buildCollision) {
    ChunkFileReader reader(*this, bytes);
    if (!reader.Read())
        return false;
    // CreateCollision reads the positions, so it runs only after a successful read. With none it
    // gets null, drops the old object and makes no new one.
    if (buildCollision)
        CreateCollision(positions.empty() ? nullptr : positions.data());
    return true;
}

void ChunkData::Serialise(std::vector<uint8_t>& out) const {
    out.clear();
    ChunkFileWriter(*this, out).Write();
}

void ChunkData::SetLightMap(const char* atlasName, const float rect[4], uint32_t word, const float value[3]) {
    atlas.Clear();
    // A null or empty name only drops the atlas; the rectangle, word and vector keep their former
    // values.
    if (atlasName == nullptr || atlasName[0] == '\0')
        return;
    atlas.Load(atlasName);
    std::copy(rect, rect + 4, atlasRect);
    lightMapWord = word;
    std::copy(value, value + 3, lightMapVector);
}

bool ChunkData::Save(const char* directory) {
    common::LogMessage(-20, "[vemly] Saving chunk 0 %d, %d", x, y);
    // Done before path and version are overwritten below: the old path gives the layer files'
    // names, and the old version tells whether there are any.
    if (version < 7 && blendMode == kBlendMaps && !path.empty())
        DeleteLegacyLayerFiles();
    common::LogMessage(-20, "Saving chunk 1 %d, %d", x, y);
    char name[600];
    // The directory must end with its separator, as none is added: "maps/" with x = 3 and y = -2
    // gives "maps/3_-2.chunk".
    std::snprintf(name, sizeof(name), "%s%d_%d.chunk", directory, x, y);
    path = name;
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr) {
        common::LogError("Unable to save %s, maybe it's read only!", name);
        return false;
    }
    version = kVersion;
    std::vector<uint8_t> bytes;
    Serialise(bytes);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered bytes, so a full disk may show only here; a failed close therefore
    // counts as a failed save.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        common::LogError("Unable to save %s, maybe it's read only!", name);
        return false;
    }
    return true;
}

void ChunkData::DeleteLegacyLayerFiles() const {
    auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem);
    for (int32_t layer = 1; layer <= 3; ++layer) {
        std::string file = LegacyLayerFile(path, layer);
        if (files != nullptr) {
            std::string real;
            files->GetRealPath(real, file.c_str());
            // An empty real path keeps the name as built. The result of remove is ignored, so a
            // layer without a file is no error.
            if (!real.empty())
                file = real;
        }
        std::remove(file.c_str());
    }
}

void ChunkData::LoadLegacyLayerFiles() {
    const int32_t side = 4 * gridSize;
    blendScale = 4;
    // Layer 0 has no file, and only layers in use are read: a layerCount of 2 reads just layer 1.
    for (int32_t layer = 1; layer < std::min(layerCount, 4); ++layer) {
        ChunkTexture texture;
        if (!texture.Load(LegacyLayerFile(path, layer).c_str()))
            continue;
        std::vector<uint8_t>& buffer = blendBuffers[layer];
        buffer.resize(static_cast<size_t>(side) * static_cast<size_t>(side));
        // Only the top byte of each pixel, its alpha, is kept as the blend value: 0x80FFFFFF gives
        // 0x80. Rows run in the order of the buffer, side bytes each.
        for (int32_t row = 0; row < side; ++row) {
            for (int32_t col = 0; col < side; ++col)
                buffer[static_cast<size_t>(row * side + col)] =
                    static_cast<uint8_t>(texture.Get()->GetPixelColor(col, row) >> 24);
        }
    }
}

bool ChunkData::SetLayerTexture(uint32_t index, const char* name) {
    if (index >= kMaxLayers)
        return false;
    ChunkTexture& layer = layers[index];
    // The same texture already loaded counts as success and changes nothing, so repeated calls are
    // cheap.
    if (layer.Get() != nullptr && layer.GetName() == name)
        return true;
    if (!layer.Load(name)) {
        // A failed load leaves the slot empty instead of keeping the former texture, and
        // layerCount stays as it was.
        layer.Clear();
        return false;
    }
    // An existing map is kept, so exchanging a layer's texture preserves its blending. A new map
    // starts at zero and takes its size from gridSize and blendScale.
    if (index >= 1 && index <= 3 && blendBuffers[index].empty()) {
        const auto side = static_cast<size_t>(gridSize) * static_cast<size_t>(blendScale);
        blendBuffers[index].assign(side * side, 0);
    }
    if (normalMapsPresent != 0)
        LoadNormalMap(index);
    // The count only grows: setting index 2 on a chunk with one layer makes it 3, even though
    // layer 1 is still empty.
    layerCount = std::max(layerCount, static_cast<int32_t>(index) + 1);
    return true;
}

void ChunkData::LoadNormalMap(uint32_t index) {
    const ChunkTexture& layer = layers[index];
    if (layer.Get() == nullptr) {
        normalMaps[index].Clear();
        return;
    }
    std::string name = layer.GetName();
    // Swaps the extension for the normal map's suffix, so "grass.dds" becomes "grass_n.tga".
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    name += "_n.tga";
    normalMaps[index].Load(name.c_str());
}

void ChunkData::InitFlat(int32_t b, float s, int32_t chunkX, int32_t chunkY, int32_t m, const char* layer0) {
    vertexFlags |= kFlagColours;
    x = chunkX;
    y = chunkY;
    blendScale = m;
    // Clamped before VertexCount is used, since the arrays below are sized from it.
    gridSize = std::clamp(b, 1, kMaxGridSize);
    cellSize = s;
    const size_t n = VertexCount();
    heights.assign(n, 0.0f);
    colours.assign(n, 0xFFFFFFFFu);
    // BuildGeometry keeps positions that already have the right size, so without this a chunk of
    // unchanged size would keep its old heights and spacing.
    positions.clear();
    BuildGeometry();
    normals.assign(3 * n, 0.0f);
    for (size_t i = 0; i < n; ++i)
        normals[3 * i + 1] = 1.0f;
    // The packed words are the form the file holds, so they are filled together with the float
    // normals.
    packedNormals.resize(3 * n);
    for (size_t i = 0; i < 3 * n; ++i)
        packedNormals[i] = PackUnitComponent(normals[i]);
    SetLayerTexture(0, layer0);
}

void ChunkData::BuildGeometry() {
    const size_t n = VertexCount();
    const int32_t pitch = gridSize + 1;
    // Positions already of the right size are kept, and only the tree and box are rebuilt from
    // them.
    if (positions.size() != 3 * n) {
        positions.resize(3 * n);
        // Integer division puts the origin on a vertex. Size 4 with cells of 2 runs from -4 to 4;
        // size 5 runs from -2 to 3 cells.
        const int32_t half = gridSize / 2;
        for (int32_t row = 0; row <= gridSize; ++row) {
            for (int32_t col = 0; col <= gridSize; ++col) {
                const auto i = static_cast<size_t>(row * pitch + col);
                positions[3 * i] = static_cast<float>(col - half) * cellSize;
                positions[3 * i + 1] = heights[i];
                positions[3 * i + 2] = static_cast<float>(row - half) * cellSize;
            }
        }
    }
    std::vector<uint16_t> indices;
    // Holes are not passed, so the tree covers the whole grid. At the largest grid size there are
    // 65 * 65 = 4225 vertices, which fit 16-bit indices.
    BuildGridIndices(gridSize, nullptr, indices);
    tree.Build(positions.data(), indices.data(), static_cast<uint32_t>(indices.size() / 3));
    box = {};
    tree.GetBox(box);
}

void ChunkData::DecodeNormals() {
    const size_t n = VertexCount();
    normals.resize(3 * n);
    for (size_t i = 0; i < n; ++i)
        UnpackUnitVector(&packedNormals[3 * i], &normals[3 * i]);
}

void ChunkData::NormalsFromGrid() {
    const size_t n = VertexCount();
    normals.resize(3 * n);
    packedNormals.resize(3 * n);
    // Clamping lets border vertices use themselves in place of a missing neighbour. Heights come
    // from positions, which must be built by now.
    auto height = [&](int32_t col, int32_t row) {
        col = std::clamp(col, 0, gridSize);
        row = std::clamp(row, 0, gridSize);
        return positions[3 * static_cast<size_t>(VertexIndex(col, row)) + 1];
    };
    for (int32_t row = 0; row <= gridSize; ++row) {
        for (int32_t col = 0; col <= gridSize; ++col) {
            const auto i = static_cast<size_t>(VertexIndex(col, row));
            // The height differences across the two neighbours on each axis give the slope. With
            // cells of 1, left 0, right 2 and no slope along z, the vector is (-2, 2, 0),
            // normalised to about (-0.71, 0.71, 0).
            Vector3 normal{height(col - 1, row) - height(col + 1, row), 2.0f * cellSize,
                           height(col, row - 1) - height(col, row + 1)};
            normal.Normalize();
            for (int axis = 0; axis < 3; ++axis) {
                normals[3 * i + static_cast<size_t>(axis)] = normal[axis];
                packedNormals[3 * i + static_cast<size_t>(axis)] = PackUnitComponent(normal[axis]);
            }
        }
    }
}

// Triangles are numbered two to a cell, row by row, so t must be below 2 * gridSize * gridSize.
void ChunkData::GetTriangleVertices(uint32_t t, int32_t out[3]) const {
    // Quad corners a, b, c, d; the quad's diagonal decides which three a triangle takes.
    static constexpr int32_t kCrossed[2][3] = {{1, 0, 2}, {1, 2, 3}};
    static constexpr int32_t kSame[2][3] = {{0, 3, 1}, {0, 2, 3}};
    const auto b = static_cast<uint32_t>(gridSize);
    const auto col = static_cast<int32_t>((t % (2 * b)) / 2);
    const auto row = static_cast<int32_t>(t / (2 * b));
    const int32_t a = VertexIndex(col, row);
    const int32_t corners[4] = {a, a + 1, a + gridSize + 1, a + gridSize + 2};
    const int32_t second = (t & 1u) == 0 ? 0 : 1;
    // The diagonal alternates like a chessboard: b to c where column and row differ in parity,
    // else a to d. With gridSize 4, t = 11 is the second triangle of cell (1, 1), whose corners
    // are 6, 7, 11, 12, and yields 6, 11, 12.
    const int32_t* order = ((col & 1) != (row & 1)) ? kCrossed[second] : kSame[second];
    for (int corner = 0; corner < 3; ++corner)
        out[corner] = corners[order[corner]];
}

void ChunkData::GetTriangle(uint32_t t, Vector3 out[3]) const {
    int32_t vertices[3];
    GetTriangleVertices(t, vertices);
    for (int corner = 0; corner < 3; ++corner) {
        const float* p = &positions[3 * static_cast<size_t>(vertices[corner])];
        out[corner] = {p[0], p[1], p[2]};
    }
}

// Corners come in the same order as from GetTriangle, so entry i belongs to corner i. A chunk
// without attributes gives zeros.
void ChunkData::GetTriangleAttributes(uint32_t t, uint32_t out[3]) const {
    if (attributes.empty()) {
        std::fill_n(out, 3, 0u);
        return;
    }
    int32_t vertices[3];
    GetTriangleVertices(t, vertices);
    for (int corner = 0; corner < 3; ++corner)
        out[corner] = attributes[static_cast<size_t>(vertices[corner])];
}

}  // namespace zubo::terrain
