#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <rapidjson/rapidjson.h>

namespace mirelstudio {

// One 16-byte node record of a binary tree file, as stored (little-endian).
struct BinaryTreeNode {
    int16_t objectIndex;
    int16_t attributeIndex;
    uint8_t childCount;
    uint8_t padding[3];
    uint32_t value;
    uint32_t childArray;
};
static_assert(sizeof(BinaryTreeNode) == 16);

// Reads the UI editors' binary tree files: the key and value trees of their JSON files. The whole
// tree is checked once when the buffer is read (every offset, count and index within the data,
// every node reached once), so the accessors of nodes reached from the root are plain reads. The
// caller keeps the file's bytes alive while the loader is used.
class BinaryTreeLoader {
public:
    static constexpr size_t kHeaderSize = 88;

    // False for bytes that are no whole tree; a second call after a success answers true at once.
    bool readBuffer(const unsigned char* file, size_t size);

    const BinaryTreeNode* getRootNode() const { return root; }
    int getChildNum(const BinaryTreeNode* node) const;
    const BinaryTreeNode* getChildArray(const BinaryTreeNode* node) const;
    // A null node's text "null" reads as "".
    const char* getValue(const BinaryTreeNode* node) const;
    rapidjson::Type getType(const BinaryTreeNode* node) const;
    const char* getName(const BinaryTreeNode* node) const;

    static int valueToInt(const char* text);
    static float valueToFloat(const char* text);
    // True exactly when the integer parse gives 1.
    static bool valueToBool(const char* text);

private:
    struct ObjectDescription {
        uint8_t attributeCount;
        uint32_t name;
        uint32_t attributeTable;
    };

    bool checkTree();
    bool checkNode(const BinaryTreeNode& node, std::vector<const BinaryTreeNode*>& pending,
                   std::vector<bool>& taken) const;
    bool isString(uint32_t offset) const;
    bool hasChildren(const BinaryTreeNode& node) const;
    ObjectDescription object(int index) const;
    char attributeType(const BinaryTreeNode& node) const;
    const char* string(uint32_t offset) const;

    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    uint32_t objectCount = 0;
    uint32_t nodeOffset = 0;
    uint32_t stringOffset = 0;
    const BinaryTreeNode* root = nullptr;
    std::unique_ptr<unsigned char[]> inflated;
};

}  // namespace mirelstudio
