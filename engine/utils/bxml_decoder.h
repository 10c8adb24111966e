#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/utils/bxml_value.h"

namespace bxml {

// Offsets are into the payload and point at a typed value's type byte.
struct Attribute {
    uint32_t nameIndex;
    size_t value;
};

struct Node {
    uint32_t index;
    uint32_t nameIndex;
    size_t value;
    uint32_t firstAttribute;
    uint32_t attributeCount;
    // Children are consecutive nodes.
    uint32_t firstChild;
    uint32_t childCount;
};

// One decoded binary XML document. Decoding checks every count, index and value against the
// payload, so the lookups below never leave it; data that does not check out is refused.
class BXmlDecoder {
public:
    bool LoadFile(const char* fileName);
    bool Parse(const void* data, size_t length);
    // Writes the payload, with the values patched since loading, in the file layout.
    bool SaveFile(const char* fileName) const;
    void Clear();
    bool IsLoaded() const { return !nodes.empty(); }

    const Node* GetNode(int64_t index) const;
    const Node* GetChild(const Node& node, int64_t index) const;
    const Node* FindChild(const Node& node, std::string_view name) const;
    const Attribute* FindAttribute(const Node& node, const char* name) const;
    const char* GetElementName(const Node& node) const;
    // Null outside the attribute-name table.
    const char* GetAttributeName(int64_t index) const;
    size_t GetAttributeNameCount() const { return attributeNames.size(); }
    ValueView GetValue(size_t offset) const;
    // Overwrites a stored value only when it has exactly this type; data holds its bytes.
    bool PatchValue(size_t offset, uint8_t type, const uint8_t* data, size_t size);

private:
    bool Decode();

    std::vector<uint8_t> payload;
    std::vector<size_t> elementNames;
    std::vector<size_t> attributeNames;
    std::vector<Node> nodes;
    std::vector<Attribute> attributes;
};

}  // namespace bxml
