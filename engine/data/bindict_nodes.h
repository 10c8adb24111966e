#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zubo::data::bindict {

class IWriter;

// One value of the encoder's tree. Strings and containers are shared: a node may be reached
// from many places. Nodes never own each other; the tree builder owns them all.
class BaseNode {
public:
    BaseNode(uint8_t kind, uint8_t flags) : kind(kind), flags(flags) {}
    virtual ~BaseNode() = default;

    // Writes the node: scalars their payload at the writer's position, containers and their
    // records once, at their own offset.
    virtual bool Write(IWriter& writer, bool root) = 0;
    // Only equality (selector 0) is asked of containers and definitions.
    virtual bool Equals(const BaseNode& other, int selector) const = 0;
    virtual uint32_t Hash() const = 0;

    // The type byte written where this node is an element, key or value.
    uint8_t TypeByte() const;
    bool IsShared() const;  // strings, containers, definitions and masks

    uint8_t kind;
    uint8_t flags;
    int64_t offset = -1;  // pool index of a string; body offset of anything else
    uint32_t referenceCount = 0;
    uint32_t subtreeReferenceSum = 0;
    uint32_t subtreeNodeCount = 0;
    uint32_t lookupHash = 0;
    uint32_t visitMark = 0;
};

class IntNode : public BaseNode {
public:
    explicit IntNode(int64_t value);
    bool Write(IWriter& writer, bool root) override;
    bool Equals(const BaseNode& other, int selector) const override;
    uint32_t Hash() const override;
    int64_t value;
};

class FloatNode : public BaseNode {
public:
    explicit FloatNode(double value);
    bool Write(IWriter& writer, bool root) override;
    bool Equals(const BaseNode& other, int selector) const override;
    uint32_t Hash() const override;
    double value;
};

class BoolNode : public BaseNode {
public:
    explicit BoolNode(bool value);
    bool Write(IWriter& writer, bool root) override;
    bool Equals(const BaseNode& other, int selector) const override;
    uint32_t Hash() const override;
    uint8_t value;
};

class NoneNode : public BaseNode {
public:
    NoneNode();
    bool Write(IWriter& writer, bool root) override;
    bool Equals(const BaseNode& other, int selector) const override;
    uint32_t Hash() const override;
};

class StringNode : public BaseNode {
public:
    explicit StringNode(std::string bytes);
    bool Write(IWriter& writer, bool root) override;
    bool Equals(const BaseNode& other, int selector) const override;
    uint32_t Hash() const override;
    std::string bytes;
};

class StructDefNode;
class FieldMaskNode;

class MapNode : public BaseNode {
public:
    MapNode() : BaseNode(6, 0) {}
    bool Write(IWriter& writer, bool root) override;
    bool Equals(const BaseNode& other, int selector) const override;
    uint32_t Hash() const override;

    void Add(BaseNode* key, BaseNode* value);
    // The value stored under a key equal to the given one, or null.
    BaseNode* Find(const BaseNode& key) const;
    bool IsStruct() const;

    std::vector<std::pair<BaseNode*, BaseNode*>> pairs;
    StructDefNode* definition = nullptr;
    FieldMaskNode* mask = nullptr;

private:
    bool WritePlain(IWriter& writer, bool root);
    bool WriteStruct(IWriter& writer);

    mutable std::unordered_multimap<uint32_t, size_t> keyIndex_;  // key hash -> pair
    mutable uint32_t hash_ = 0;
    mutable bool hashDirty_ = true;
};

// Arrays (kind 7) and sets (kind 8) share one layout.
class ArrayNode : public BaseNode {
public:
    explicit ArrayNode(uint8_t kind = 7) : BaseNode(kind, 0) {}
    bool Write(IWriter& writer, bool root) override;
    bool Equals(const BaseNode& other, int selector) const override;
    uint32_t Hash() const override;

    void Add(BaseNode* element);

    std::vector<BaseNode*> elements;

private:
    mutable uint32_t hash_ = 0;
    mutable bool hashDirty_ = true;
};

class SetNode : public ArrayNode {
public:
    SetNode() : ArrayNode(8) {}
};

class StructDefNode : public BaseNode {
public:
    struct Field {
        StringNode* name;
        uint32_t index;
        uint8_t type;
        uint8_t optional;
    };

    StructDefNode() : BaseNode(9, 0) {}
    bool Write(IWriter& writer, bool root) override;
    bool Equals(const BaseNode& other, int selector) const override;
    uint32_t Hash() const override;

    // Optional fields first, then by name bytes (unsigned, shorter prefix first), then by type.
    void Sort();
    size_t MaskBytes() const { return (optionalCount + 7) / 8; }

    std::vector<Field> fields;
    uint32_t optionalCount = 0;
};

class FieldMaskNode : public BaseNode {
public:
    FieldMaskNode() : BaseNode(10, 0) {}
    bool Write(IWriter& writer, bool root) override;
    bool Equals(const BaseNode& other, int selector) const override;
    uint32_t Hash() const override;

    std::vector<uint8_t> bytes;
};

// Children equal as the sharing rules see them: shared nodes are one node per content.
bool SameChild(const BaseNode* a, const BaseNode* b);

}  // namespace zubo::data::bindict
