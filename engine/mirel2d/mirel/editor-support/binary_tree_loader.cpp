/*
 * Turns the bytes of a binary tree file into nodes that are walked in place, without building a
 * second tree. readBuffer picks the payload, either the caller's own bytes or an inflated copy,
 * and checkTree then walks it from the root, setting root only once every node reached has passed
 * checkNode. The getters do no bounds checks of their own, so they depend on that walk having
 * succeeded. The signs of a node's objectIndex and attributeIndex decide where its name, type and
 * children come from.
 */
#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace mirelstudio {
namespace {

// Assembled byte by byte, so neither the address's alignment nor the host's byte order matters: 01
// 02 00 00 gives 513.
uint32_t u32At(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// zlib's stream cannot inflate beyond about 1032 bytes per compressed byte.
constexpr uint64_t kMaxInflateRatio = 1032;

bool isBoolean(int type) { return type == rapidjson::kFalseType || type == rapidjson::kTrueType; }

}  // namespace

bool BinaryTreeLoader::readBuffer(const unsigned char* file, size_t size) {
    if (root != nullptr) {
        return true;
    }
    if (file == nullptr || size < kHeaderSize) {
        return false;
    }
    const uint32_t declaredSize = u32At(file + 64);
    const uint32_t compressedSize = u32At(file + 68);
    objectCount = u32At(file + 72);
    nodeOffset = u32At(file + 80);
    stringOffset = u32At(file + 84);
    const size_t available = size - kHeaderSize;
    // A compressed size of zero means a payload stored as is: data then points into the caller's
    // buffer and inflated stays empty.
    if (compressedSize == 0) {
        if (declaredSize > available) {
            return false;
        }
        data = file + kHeaderSize;
    } else {
        // Tested before the declared size is allocated. 100 compressed bytes may declare at most
        // 100 * 1032 + 64 = 103264 bytes; the product is 64-bit and cannot wrap.
        if (compressedSize > available || declaredSize > compressedSize * kMaxInflateRatio + 64) {
            return false;
        }
        inflated = std::make_unique<unsigned char[]>(declaredSize == 0 ? 1 : declaredSize);
        uLongf inflatedSize = declaredSize;
        // inflatedSize goes in as the buffer's capacity and comes back as the bytes written, so a
        // stream that ends short of the declared size is refused too.
        if (uncompress(inflated.get(), &inflatedSize, file + kHeaderSize, compressedSize) != Z_OK ||
            inflatedSize != declaredSize) {
            inflated.reset();
            return false;
        }
        data = inflated.get();
    }
    dataSize = declaredSize;
    if (!checkTree()) {
        inflated.reset();
        data = nullptr;
        return false;
    }
    return true;
}

bool BinaryTreeLoader::isString(uint32_t offset) const {
    // Summed in 64 bits, since two large 32-bit offsets could otherwise wrap back into range. The
    // terminator must lie within the data because string() hands out a bare pointer.
    const uint64_t at = static_cast<uint64_t>(stringOffset) + offset;
    return at < dataSize && std::memchr(data + at, '\0', dataSize - at) != nullptr;
}

const char* BinaryTreeLoader::string(uint32_t offset) const {
    return reinterpret_cast<const char*>(data + stringOffset + offset);
}

// Object records are 12 bytes each from the start of the data, so index 2 is read at byte 24. The
// index must already have passed checkNode.
BinaryTreeLoader::ObjectDescription BinaryTreeLoader::object(int index) const {
    const unsigned char* record = data + static_cast<size_t>(index) * 12;
    return {record[0], u32At(record + 4), u32At(record + 8)};
}

// A leaf outside any object has a negative objectIndex and an attributeIndex of zero or more. Its
// childCount and childArray hold a type and a name offset, so they must not be followed as
// children.
bool BinaryTreeLoader::hasChildren(const BinaryTreeNode& node) const {
    return !(node.objectIndex < 0 && node.attributeIndex >= 0);
}

bool BinaryTreeLoader::checkNode(const BinaryTreeNode& node, std::vector<const BinaryTreeNode*>& pending,
                                 std::vector<bool>& taken) const {
    if (!isString(node.value)) {
        return false;
    }
    if (node.objectIndex >= 0) {
        if (static_cast<uint64_t>(node.objectIndex) >= objectCount ||
            (static_cast<uint64_t>(node.objectIndex) + 1) * 12 > dataSize) {
            return false;
        }
        const ObjectDescription description = object(node.objectIndex);
        if (!isString(description.name) ||
            static_cast<uint64_t>(description.attributeTable) + description.attributeCount * 8u > dataSize) {
            return false;
        }
        // An attribute entry is 8 bytes: the type letter comes first, the offset of the name at
        // byte 4.
        if (node.attributeIndex >= 0) {
            if (node.attributeIndex >= description.attributeCount ||
                !isString(u32At(data + description.attributeTable + node.attributeIndex * 8u + 4))) {
                return false;
            }
        }
    } else if (node.attributeIndex >= 0 && !isString(node.childArray)) {
        return false;
    }
    if (!hasChildren(node) || node.childCount == 0) {
        return true;
    }
    // With nodeOffset 96, childArray 32 and two children, the array spans bytes 128 to 160 and
    // takes words 32 to 39.
    const uint64_t first = static_cast<uint64_t>(nodeOffset) + node.childArray;
    const uint64_t end = first + node.childCount * sizeof(BinaryTreeNode);
    if (first % 4 != 0 || end > dataSize) {
        return false;
    }
    // Each node's words are taken once: overlapping arrays and arrays leading back up are refused.
    for (uint64_t word = first / 4; word < end / 4; ++word) {
        if (taken[word]) {
            return false;
        }
        taken[word] = true;
    }
    const auto* children = reinterpret_cast<const BinaryTreeNode*>(data + first);
    for (int i = 0; i < node.childCount; ++i) {
        pending.push_back(children + i);
    }
    return true;
}

bool BinaryTreeLoader::checkTree() {
    const uint64_t rootEnd = static_cast<uint64_t>(nodeOffset) + sizeof(BinaryTreeNode);
    if (nodeOffset % 4 != 0 || rootEnd > dataSize || stringOffset > dataSize) {
        return false;
    }
    std::vector<bool> taken(dataSize / 4 + 1, false);
    // The root's own words are taken first, so a child array that covers the root fails.
    for (uint64_t word = nodeOffset / 4; word < rootEnd / 4; ++word) {
        taken[word] = true;
    }
    const auto* first = reinterpret_cast<const BinaryTreeNode*>(data + nodeOffset);
    // An explicit stack keeps a deeply nested file from using up the call stack.
    std::vector<const BinaryTreeNode*> pending{first};
    while (!pending.empty()) {
        const BinaryTreeNode* node = pending.back();
        pending.pop_back();
        if (!checkNode(*node, pending, taken)) {
            return false;
        }
    }
    // Set last, because readBuffer treats a non-null root as proof of an earlier success.
    root = first;
    return true;
}

// A leaf keeps its value's type where a container keeps its count, and its child array is never
// checked against the file: it has no children to walk.
int BinaryTreeLoader::getChildNum(const BinaryTreeNode* node) const {
    return hasChildren(*node) ? node->childCount : 0;
}

// Use only when getChildNum is above zero; for other nodes childArray is unchecked or is a name
// offset.
const BinaryTreeNode* BinaryTreeLoader::getChildArray(const BinaryTreeNode* node) const {
    return reinterpret_cast<const BinaryTreeNode*>(data + nodeOffset + node->childArray);
}

// Needs both indexes to be non-negative. The stored letter counts up from 'N' in the order of
// rapidjson's types: 'S' - 'N' is 5, kStringType.
char BinaryTreeLoader::attributeType(const BinaryTreeNode& node) const {
    const ObjectDescription description = object(node.objectIndex);
    return static_cast<char>(data[description.attributeTable + node.attributeIndex * 8u] - 'N');
}

rapidjson::Type BinaryTreeLoader::getType(const BinaryTreeNode* node) const {
    int type = rapidjson::kArrayType;
    if (node->objectIndex >= 0 && node->attributeIndex >= 0) {
        type = attributeType(*node);
    } else if (node->objectIndex >= 0) {
        type = rapidjson::kObjectType;
    } else if (node->attributeIndex >= 0) {
        type = node->childCount;
    }
    // The stored type only says that the node is a boolean; the text decides which. A first
    // character of '0' gives false, and anything else, even an empty text, gives true.
    if (isBoolean(type)) {
        type = getValue(node)[0] == '0' ? rapidjson::kFalseType : rapidjson::kTrueType;
    }
    // A damaged file's type beyond the known ones reads as text, its value as it stands.
    if (type < rapidjson::kNullType || type > rapidjson::kNumberType) {
        type = rapidjson::kStringType;
    }
    return static_cast<rapidjson::Type>(type);
}

// Works from the stored type instead of calling getType, which itself calls this method. A string
// whose text is "null" keeps it.
const char* BinaryTreeLoader::getValue(const BinaryTreeNode* node) const {
    const char* value = string(node->value);
    const bool untyped = node->objectIndex < 0 && node->attributeIndex >= 0;
    const int type = node->objectIndex >= 0 && node->attributeIndex >= 0 ? attributeType(*node)
                     : untyped                                           ? node->childCount
                                                                         : -1;
    return type == rapidjson::kNullType && std::strcmp(value, "null") == 0 ? "" : value;
}

const char* BinaryTreeLoader::getName(const BinaryTreeNode* node) const {
    if (node->objectIndex >= 0 && node->attributeIndex >= 0) {
        const ObjectDescription description = object(node->objectIndex);
        return string(u32At(data + description.attributeTable + node->attributeIndex * 8u + 4));
    }
    // A container's value holds its key; an object without one falls back to the name in its
    // object record.
    if (node->objectIndex >= 0) {
        const char* value = string(node->value);
        return value[0] == '\0' ? string(object(node->objectIndex).name) : value;
    }
    if (node->attributeIndex >= 0) {
        return string(node->childArray);
    }
    return string(node->value);
}

// Reads leading digits and ignores the rest: "12px" gives 12, and text without a number gives 0.
int BinaryTreeLoader::valueToInt(const char* text) { return static_cast<int>(std::strtol(text, nullptr, 10)); }

float BinaryTreeLoader::valueToFloat(const char* text) { return std::strtof(text, nullptr); }

// The word "true" parses as 0 and is therefore false here.
bool BinaryTreeLoader::valueToBool(const char* text) { return valueToInt(text) == 1; }

}  // namespace mirelstudio
