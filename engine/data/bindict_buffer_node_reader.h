#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zubo::common {
class ByteCursor;
}

namespace zubo::data::bindict {

using common::ByteCursor;

class BaseNode;
class StringNode;
class StructDefNode;
class TreeBuilder;

// Builds the builder's node tree from a buffer's body, every read checked; shared containers
// stay one node, and a reference cycle or nesting past the bound fails.
class BufferNodeReader {
public:
    BufferNodeReader(TreeBuilder& builder, const uint8_t* body, size_t bodySize, std::vector<StringNode*> strings);

    BaseNode* ReadRoot();

private:
    BaseNode* Value(ByteCursor& cursor, int typeByte, uint32_t depth);
    BaseNode* Container(size_t offset, uint32_t depth, bool root);
    BaseNode* Map(ByteCursor& cursor, uint8_t flags, uint32_t depth, bool root);
    BaseNode* StructMap(ByteCursor& cursor, uint8_t flags, uint32_t depth);
    BaseNode* Sequence(ByteCursor& cursor, uint8_t kind, uint8_t flags, uint32_t depth);
    StructDefNode* Definition(uint64_t offset);
    bool Affordable(const ByteCursor& cursor, uint64_t count, bool empty);

    TreeBuilder& builder_;
    const uint8_t* body_;
    size_t bodySize_;
    std::vector<StringNode*> strings_;
    std::unordered_map<size_t, BaseNode*> containers_;
    std::unordered_map<uint64_t, StructDefNode*> definitions_;
    std::unordered_set<size_t> open_;
    uint64_t emptyAllowance_;
};

}  // namespace zubo::data::bindict
