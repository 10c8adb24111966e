#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zubo::world {

// One of the three variants of a tree: its vertex format, which textures and light maps it binds and
// its material.
struct AbtsVariant {
    static constexpr uint32_t kNoMaterial = 0xFFFFFFFFu;
    uint32_t vertexFormat = 0;
    uint16_t textureMask = 0;
    uint16_t lightmapMask = 0;
    std::array<uint16_t, 4> lightmapIds{};
    uint32_t materialId = kNoMaterial;
};

// The tree header: how the tree is drawn and where its textures come from.
struct AbtsTreeHeader {
    static constexpr uint8_t kPackedVertices = 1u << 0;
    static constexpr uint8_t kMergedTexture = 1u << 1;
    static constexpr uint8_t kPositionOffset = 1u << 2;
    static constexpr uint8_t kFlagA = 1u << 3;
    static constexpr uint8_t kLocalTables = 1u << 4;
    uint32_t technique = 0;
    uint8_t flags = 0;
    uint8_t vertexKind = 0;
    uint32_t textureBaseId = 0;
    std::array<AbtsVariant, 3> variants{};
    std::array<int32_t, 3> positionOffset{};
};

// One node of a tree's culling hierarchy: a leaf with its index range, or an inner node with two
// children.
struct NodeAbt {
    uint8_t leaf = 0;
    // A leaf's id; an inner node's first child.
    uint16_t leafId = 0;
    uint16_t secondChild = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    std::array<float, 3> centre{};
    std::array<float, 3> halfExtents{};
};

// The ABT header: the sizes of the tree's lists.
struct AbtHeader {
    uint16_t nodeCount = 0;
    uint16_t contextCount = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    std::array<float, 3> centre{};
    std::array<float, 3> halfExtents{};
};

// A named 4-float vector that a light-map chunk hands the tree's material.
struct AbtsMaterialVector {
    std::string name;
    std::array<float, 4> value{};
};

// What the version 1 record says about the tree's material and textures; the task picks them.
struct AbtsVersion1Record {
    bool alpha = false;
    bool mergedTexture = false;
    uint16_t lightmapId = 0;
    std::array<float, 3> lightScale{};
};

// A render tree as read from the file, before the task gives it a material.
struct AbtsTree {
    AbtsTreeHeader header;
    AbtHeader abt;
    std::shared_ptr<std::vector<NodeAbt>> nodes = std::make_shared<std::vector<NodeAbt>>();
    std::shared_ptr<std::vector<uint8_t>> vertices = std::make_shared<std::vector<uint8_t>>();
    std::shared_ptr<std::vector<uint16_t>> indices = std::make_shared<std::vector<uint16_t>>();
    std::vector<AbtsMaterialVector> materialVectors;
    // Set for a tree of a version 1 file.
    bool version1 = false;
    AbtsVersion1Record record;
};

struct AbtsFile {
    uint16_t version = 0;
    std::array<float, 3> regionCentre{};
    std::array<float, 3> regionHalfExtents{};
    std::array<float, 3> boundsCentre{};
    std::array<float, 3> boundsHalfExtents{};
    std::vector<AbtsTree> trees;
};

enum class AbtsReadResult {
    kRead,
    // A version other than 1 and 2: the header is read, no tree.
    kOtherVersion,
    // Cut, an unknown chunk, counts beyond the bytes left, a cyclic tree or ranges outside its lists.
    kDamaged,
};

// The chunk tags: the little-endian word of their reversed characters.
constexpr uint32_t AbtsTag(const char (&name)[5]) {
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 |
           uint32_t(uint8_t(name[3]));
}

// The bytes of one vertex of a format; 0 for a code that has none.
uint32_t AbtsVertexSize(uint32_t format, bool packed);

// Reads a whole ".abts" file. Nothing is allocated for a count the bytes left cannot hold; a damaged
// file leaves no tree.
AbtsReadResult ReadAbtsFile(const uint8_t* bytes, size_t size, AbtsFile& out);

// Whether the tree's nodes form a tree from node 0 (children below the node count, every node reached at
// most once) whose leaves' ranges lie inside the index list.
bool IsSoundAbt(const std::vector<NodeAbt>& nodes, size_t indexCount);

}  // namespace zubo::world
