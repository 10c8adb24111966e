#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/terrain/chunk_grid.h"
#include "engine/terrain/chunk_texture.h"
#include "engine/terrain/chunk_water.h"
#include "engine/terrain/i_chunk.h"
#include "engine/terrain/triangle_bvh.h"

namespace zubo::game {
class IFile;
}
namespace zubo::collision {
class IColObject;
}

namespace zubo::terrain {

// One chunk's data as its file describes it: the height grid with normals, tangents and colours, holes,
// texture layers with their blend maps, light-map and surface parameters, water, and the collision
// object. A chunk of b cells a side has (b + 1)^2 vertices, vertex (col, row) at index row * (b + 1) +
// col and local position ((col - b/2) * s, height, (row - b/2) * s).
class ChunkData final : public IChunk {
public:
    static constexpr uint32_t kVersion = 11;
    static constexpr uint32_t kHeaderSize = 544;
    static constexpr int32_t kMaxLayers = 8;
    static constexpr int32_t kMaxGridSize = 64;
    static constexpr uint32_t kFlagColours = 0x40;
    static constexpr uint32_t kFlagBakeCoordinates = 0x200;
    static constexpr int32_t kBlendVertexAlpha = 0;
    static constexpr int32_t kBlendMaps = 1;
    static constexpr int32_t kScalarCount = 7;
    static constexpr int32_t kVectorCount = 7;

    ChunkData(int32_t x, int32_t y);
    ~ChunkData() override;

    // IChunk.
    void GetCoordinates(int32_t& outX, int32_t& outY) const override;
    const float* GetNormals() const override;
    void BuildCollisionIndices(uint32_t* out, uint32_t& count) const override;
    int32_t GetLayerCount() const override { return layerCount; }
    void GetLayerTextureName(int32_t index, char* out) const override;
    const uint8_t* GetBlendBuffer(uint32_t index) const override;
    int32_t GetBlendScale() const override { return blendScale; }
    int32_t GetGridSize() const override { return gridSize; }
    bool Save(const char* directory) override;
    bool SetLayerTexture(uint32_t index, const char* name) override;

    // Reads the whole chunk file; with buildCollision the collision object follows.
    bool Load(game::IFile& file, bool buildCollision);
    bool LoadBytes(std::span<const uint8_t> bytes, bool buildCollision);
    // The file's bytes as Save writes them.
    void Serialise(std::vector<uint8_t>& out) const;
    // A new flat chunk for the editor.
    void InitFlat(int32_t b, float s, int32_t chunkX, int32_t chunkY, int32_t m, const char* layer0);
    void CreateCollision(const float* positionArray);
    collision::IColObject* GetCollisionObject() const;

    void SetPath(const char* value) { path = value; }
    const std::string& GetPath() const { return path; }
    uint32_t GetVersion() const { return version; }
    float GetCellSize() const { return cellSize; }
    int32_t GetBlendMode() const { return blendMode; }
    void SetBlendMode(int32_t mode) { blendMode = mode; }
    uint32_t GetVertexFlags() const { return vertexFlags; }
    bool HasGeometry() const { return !heights.empty(); }
    // Whether any array sized by the grid is held.
    bool HoldsGridArrays() const;
    const std::vector<float>& GetHeights() const { return heights; }
    const std::vector<float>& GetPositions() const { return positions; }
    const std::vector<float>& GetTangents() const { return tangents; }
    const std::vector<uint32_t>& GetColours() const { return colours; }
    const std::vector<float>& GetBakeCoordinates() const { return bakeCoordinates; }
    const std::vector<uint32_t>& GetVertexAttributes() const { return attributes; }
    const float* GetLayerUV() const { return layerUV; }
    const float* GetDyeingColour() const { return dyeing; }
    const ChunkWater* GetWater() const { return water.get(); }
    const std::string& GetMaterialName() const { return materialName; }
    bool HasHoles() const { return holesPresent != 0; }
    bool IsHole(int32_t col, int32_t row) const { return holes.IsHole(col, row); }
    const HoleMap& GetHoles() const { return holes; }
    const TriangleBVH& GetTree() const { return tree; }
    const math3d::BoundingBox& GetBoundingBox() const { return box; }
    const ChunkTexture& GetLayerTexture(int32_t index) const { return layers[index]; }
    const ChunkTexture& GetNormalTexture(int32_t index) const { return normalMaps[index]; }
    const ChunkTexture& GetEnvironmentTexture(int32_t index) const { return environment[index]; }
    const ChunkTexture& GetLightMapAtlas() const { return atlas; }
    const float* GetAtlasRect() const { return atlasRect; }
    uint32_t GetLightMapWord() const { return lightMapWord; }
    const float* GetLightMapVector() const { return lightMapVector; }
    // Drops the atlas; with a name, loads it and keeps the rectangle, word and value beside it.
    void SetLightMap(const char* atlasName, const float rect[4], uint32_t word, const float value[3]);
    const ChunkTexture& GetIndirectionTexture() const { return indirection; }
    float GetSurfaceScalar(int32_t index) const { return scalars[index]; }
    const float* GetSurfaceVector(int32_t index) const { return vectors[index]; }
    uint8_t GetNodeFlagByte() const { return nodeFlag; }
    bool HasNormalMaps() const { return normalMapsPresent != 0; }

    // The three local corners of full-resolution triangle t, and their vertex attributes.
    void GetTriangle(uint32_t t, Vector3 out[3]) const;
    void GetTriangleAttributes(uint32_t t, uint32_t out[3]) const;
    void GetTriangleVertices(uint32_t t, int32_t out[3]) const;
    // Index of the vertex at a grid position.
    int32_t VertexIndex(int32_t col, int32_t row) const { return row * (gridSize + 1) + col; }
    size_t VertexCount() const { return static_cast<size_t>(gridSize + 1) * static_cast<size_t>(gridSize + 1); }

private:
    friend class ChunkFileReader;
    friend class ChunkFileWriter;

    void ResetContent();
    // Positions from the heights, the triangle tree and the box.
    void BuildGeometry();
    void DecodeNormals();
    void NormalsFromGrid();
    void LoadNormalMap(uint32_t index);
    void LoadLegacyLayerFiles();
    void DeleteLegacyLayerFiles() const;
    void ReleaseCollision();

    float dyeing[3] = {1.0f, 1.0f, 1.0f};
    std::string path;
    uint32_t reserved = 0;
    int32_t layerCount = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t gridSize = 0;
    float cellSize = 1.0f;
    uint32_t version = kVersion;
    float layerUV[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<float> heights;
    uint32_t vertexFlags = 0x12;
    int32_t blendMode = kBlendMaps;
    ChunkTexture layers[kMaxLayers];
    ChunkTexture normalMaps[kMaxLayers];
    ChunkTexture environment[4];
    uint8_t normalMapsPresent = 0;
    uint8_t tag21 = 10;
    float scalars[kScalarCount] = {1.0f, 1.0f, 1.0f, 0.5f, 0.2f, 1.0f, 1.0f};
    float vectors[kVectorCount][4];
    ChunkTexture atlas;
    ChunkTexture indirection;
    float atlasRect[4] = {};
    uint32_t lightMapWord = 0;
    float lightMapVector[3] = {1.0f, 1.0f, 1.0f};
    std::vector<uint32_t> attributes;
    std::unique_ptr<ChunkWater> water;
    std::string materialName;
    HoleMap holes;
    uint32_t holesPresent = 0;
    std::vector<uint8_t> blendBuffers[4];
    collision::IColObject* meshCollision = nullptr;
    collision::IColObject* heightFieldCollision = nullptr;
    math3d::BoundingBox box;
    int32_t blendScale = 4;
    TriangleBVH tree;
    std::vector<float> positions;
    std::vector<float> normals;
    // The words the file holds for normals and tangents, written back as they came.
    std::vector<uint16_t> packedNormals;
    std::vector<uint16_t> packedTangents;
    std::vector<float> tangents;
    std::vector<uint32_t> colours;
    std::vector<float> bakeCoordinates;
    uint8_t nodeFlag = 0;
    uint8_t tangentsPresent = 0;
};

}  // namespace zubo::terrain
