/*
 * Turns a serialized body into a tree of nodes, giving null for the whole tree as soon as a part
 * it reads is malformed. Reading starts at the root offset stored in the first four bytes; scalars
 * are read in place, while nested containers are reached by reference, as offsets from the body's
 * start. Containers and struct definitions are remembered by offset, so repeated references give
 * the same node. One allowance, set at construction, limits elements that take no bytes, over the
 * reader's whole life.
 */
#include "engine/data/bindict_buffer_node_reader.h"

#include "engine/data/bindict_format.h"
#include "engine/data/bindict_nodes.h"
#include "engine/data/bindict_tree_builder.h"
#include "engine/utils/byte_cursor.h"

namespace zubo::data::bindict {

BufferNodeReader::BufferNodeReader(TreeBuilder& builder, const uint8_t* body, size_t bodySize,
                                   std::vector<StringNode*> strings)
    : builder_(builder),
      body_(body),
      bodySize_(bodySize),
      strings_(std::move(strings)),
      emptyAllowance_(kEmptyElementsBase + kEmptyElementsPerByte * bodySize) {}

BaseNode* BufferNodeReader::ReadRoot() {
    ByteCursor cursor(body_, bodySize_);
    uint32_t rootOffset = 0;
    uint8_t type = 0;
    if (!cursor.ReadU32LE(rootOffset) || !cursor.SeekTo(rootOffset) || !cursor.ReadU8(type)) {
        return nullptr;
    }
    // Container takes an offset and reads the type byte again, so only a scalar root goes on with
    // this cursor.
    if (IsContainerKind(KindOf(type))) {
        return Container(rootOffset, 0, true);
    }
    return Value(cursor, type, 0);
}

// Checks a declared count before the caller loops over it. An element that takes bytes needs at
// least one, so with 20 bytes left a count of 21 fails. Elements without bytes have no such bound
// and draw on emptyAllowance_, which is never refilled.
bool BufferNodeReader::Affordable(const ByteCursor& cursor, uint64_t count, bool empty) {
    if (!empty) {
        return count <= cursor.Remaining();
    }
    if (count > emptyAllowance_) {
        return false;
    }
    emptyAllowance_ -= count;
    return true;
}

BaseNode* BufferNodeReader::Value(ByteCursor& cursor, int typeByte, uint32_t depth) {
    uint8_t type = 0;
    if (typeByte >= 0) {
        type = static_cast<uint8_t>(typeByte);
    } else if (!cursor.ReadU8(type)) {
        return nullptr;
    }
    uint64_t raw = 0;
    switch (type) {
        case kInteger:
            return cursor.ReadVarint(raw) ? builder_.Make<IntNode>(static_cast<int64_t>(raw)) : nullptr;
        // Zigzag form: the lowest bit carries the sign, so raw 3 gives 1 ^ -1 = -2 and raw 4 gives
        // 2.
        case kInteger | kNegativeFlag:
            return cursor.ReadVarint(raw)
                       ? builder_.Make<IntNode>(static_cast<int64_t>(raw >> 1) ^ -static_cast<int64_t>(raw & 1))
                       : nullptr;
        case kFloat | kSingleFlag: {
            float single = 0;
            return cursor.ReadF32LE(single) ? builder_.Make<FloatNode>(single) : nullptr;
        }
        case kFloat | kDoubleFlag: {
            double value = 0;
            return cursor.ReadF64LE(value) ? builder_.Make<FloatNode>(value) : nullptr;
        }
        case kBoolean: {
            uint8_t flag = 0;
            return cursor.ReadU8(flag) ? builder_.Make<BoolNode>(flag != 0) : nullptr;
        }
        case kNone:
            // A type byte read here has already used up a byte of the body. A None whose type came
            // from the caller uses none, so it is charged to the allowance.
            return typeByte < 0 || Affordable(cursor, 1, true) ? builder_.Make<NoneNode>() : nullptr;
        case kString:
            return cursor.ReadVarint(raw) && raw < strings_.size() ? strings_[raw] : nullptr;
        case kReferenceByte:
            // The range check comes before the cast, so a large 64-bit offset cannot wrap to a
            // valid one where size_t is narrower.
            return cursor.ReadVarint(raw) && raw < bodySize_ ? Container(static_cast<size_t>(raw), depth + 1, false)
                                                             : nullptr;
        default:
            return nullptr;
    }
}

BaseNode* BufferNodeReader::Container(size_t offset, uint32_t depth, bool root) {
    const auto known = containers_.find(offset);
    if (known != containers_.end()) {
        return known->second;
    }
    // open_ holds the offsets being read at the moment, so meeting one again means that a
    // container contains itself. Finished containers are answered above, whatever the depth.
    if (depth >= kMaxNesting || !open_.insert(offset).second) {
        return nullptr;
    }
    ByteCursor cursor(body_, bodySize_);
    uint8_t type = 0;
    BaseNode* node = nullptr;
    if (cursor.SeekTo(offset) && cursor.ReadU8(type)) {
        const uint8_t flags = FlagsOf(type);
        if (KindOf(type) == kMap) {
            node = (flags & kStructFlag) != 0 ? StructMap(cursor, flags, depth) : Map(cursor, flags, depth, root);
        } else if (KindOf(type) == kArray || KindOf(type) == kSet) {
            node = Sequence(cursor, KindOf(type), flags, depth);
        }
    }
    open_.erase(offset);
    if (node != nullptr) {
        node->offset = -1;
        containers_.emplace(offset, node);
    }
    return node;
}

BaseNode* BufferNodeReader::Map(ByteCursor& cursor, uint8_t flags, uint32_t depth, bool root) {
    uint8_t keyType = 0;
    uint8_t valueType = 0;
    uint64_t count = 0;
    const uint8_t* table = nullptr;
    // The root's hash table is only stepped over, since the entries follow it in sequence. The
    // count is compared with a quotient of the remaining bytes first, so count * kHashEntryBytes
    // cannot overflow.
    if (((flags & kKeyTypeFlag) != 0 && !cursor.ReadU8(keyType)) ||
        ((flags & kValueTypeFlag) != 0 && !cursor.ReadU8(valueType)) || !cursor.ReadVarint(count) ||
        (root && (flags & kTableOrTaggedFlag) != 0 &&
         (count > cursor.Remaining() / kHashEntryBytes || !cursor.ReadView(count * kHashEntryBytes, table))) ||
        !Affordable(cursor, count, keyType == kNone && valueType == kNone)) {
        return nullptr;
    }
    auto* map = builder_.Make<MapNode>();
    map->flags = flags;
    for (uint64_t i = 0; i < count; ++i) {
        BaseNode* key = Value(cursor, TypeOrRead(keyType), depth);
        BaseNode* value = key != nullptr ? Value(cursor, TypeOrRead(valueType), depth) : nullptr;
        if (value == nullptr) {
            return nullptr;
        }
        map->Add(key, value);
    }
    return map;
}

BaseNode* BufferNodeReader::StructMap(ByteCursor& cursor, uint8_t flags, uint32_t depth) {
    uint64_t definitionOffset = 0;
    StructDefNode* definition = cursor.ReadVarint(definitionOffset) ? Definition(definitionOffset) : nullptr;
    if (definition == nullptr) {
        return nullptr;
    }
    auto* mask = builder_.Make<FieldMaskNode>();
    const uint8_t* bytes = nullptr;
    if (definition->MaskBytes() > 0) {
        uint64_t maskOffset = 0;
        ByteCursor shared(body_, bodySize_);
        // A shared mask lies elsewhere in the body and takes only its offset here, so a second
        // cursor reads it and the main one stays at the first field value.
        const bool read = (flags & kSharedMaskFlag) != 0
                              ? cursor.ReadVarint(maskOffset) && maskOffset <= bodySize_ && shared.SeekTo(maskOffset) &&
                                    shared.ReadView(definition->MaskBytes(), bytes)
                              : cursor.ReadView(definition->MaskBytes(), bytes);
        if (!read) {
            return nullptr;
        }
        mask->bytes.assign(bytes, bytes + definition->MaskBytes());
    }
    auto* map = builder_.Make<MapNode>();
    map->flags = flags;
    map->definition = definition;
    map->mask = mask;
    for (const StructDefNode::Field& field : definition->fields) {
        // Bit index % 8 of byte index / 8 tells whether an optional field is present: field 10
        // uses bit 2 of byte 1. An absent field has no bytes in the stream, so it must be skipped
        // without reading.
        if (field.optional != 0 && (mask->bytes[field.index / 8] >> (field.index % 8) & 1) == 0) {
            continue;
        }
        BaseNode* value = Value(cursor, field.type, depth);
        if (value == nullptr) {
            return nullptr;
        }
        map->Add(field.name, value);
    }
    return map;
}

BaseNode* BufferNodeReader::Sequence(ByteCursor& cursor, uint8_t kind, uint8_t flags, uint32_t depth) {
    uint8_t elementType = 0;
    uint64_t count = 0;
    const size_t entryBytes = kind == kSet ? kHashEntryBytes : kArrayEntryBytes;
    const uint8_t* table = nullptr;
    // With an offset table the elements may lie anywhere in the body, so the count is bounded by
    // the table's size instead of the bytes after it. None elements are charged to the allowance
    // either way.
    if (((flags & kElementTypeFlag) != 0 && !cursor.ReadU8(elementType)) || !cursor.ReadVarint(count) ||
        ((flags & kElementTableFlag) != 0 &&
         (count > cursor.Remaining() / entryBytes || !cursor.ReadView(count * entryBytes, table))) ||
        (table == nullptr && !Affordable(cursor, count, elementType == kNone)) ||
        (table != nullptr && elementType == kNone && !Affordable(cursor, count, true))) {
        return nullptr;
    }
    ArrayNode* array = kind == kSet ? builder_.Make<SetNode>() : builder_.Make<ArrayNode>();
    array->flags = flags;
    const int given = TypeOrRead(elementType);
    for (uint64_t i = 0; i < count; ++i) {
        BaseNode* element = nullptr;
        if (table != nullptr) {
            ByteCursor entry(table + i * entryBytes, entryBytes);
            ByteCursor at(body_, bodySize_);
            uint32_t offset = 0;
            // A set entry has a word before its offset; the first read takes that word and the
            // second overwrites it.
            if ((kind != kSet || entry.ReadU32LE(offset)) && entry.ReadU32LE(offset) && at.SeekTo(offset)) {
                element = Value(at, given, depth);
            }
        } else {
            element = Value(cursor, given, depth);
        }
        if (element == nullptr) {
            return nullptr;
        }
        array->Add(element);
    }
    return array;
}

StructDefNode* BufferNodeReader::Definition(uint64_t offset) {
    const auto known = definitions_.find(offset);
    if (known != definitions_.end()) {
        return known->second;
    }
    ByteCursor cursor(body_, bodySize_);
    uint64_t fieldCount = 0;
    uint64_t optionalCount = 0;
    // A field takes at least two bytes, one for the name index and one for the type, so 10 bytes
    // left allow at most 5 fields.
    if (offset > bodySize_ || !cursor.SeekTo(offset) || !cursor.ReadVarint(fieldCount) ||
        !cursor.ReadVarint(optionalCount) || optionalCount > fieldCount || fieldCount > cursor.Remaining() / 2) {
        return nullptr;
    }
    auto* definition = builder_.Make<StructDefNode>();
    definition->optionalCount = static_cast<uint32_t>(optionalCount);
    for (uint64_t i = 0; i < fieldCount; ++i) {
        uint64_t name = 0;
        uint8_t type = 0;
        if (!cursor.ReadVarint(name) || !cursor.ReadU8(type) || name >= strings_.size()) {
            return nullptr;
        }
        // Optional fields come first, so a field's position doubles as its mask bit number: with 3
        // optional out of 5, fields 0 to 2 are marked.
        definition->fields.push_back(
            {strings_[name], static_cast<uint32_t>(i), type, static_cast<uint8_t>(i < optionalCount ? 1 : 0)});
    }
    definitions_.emplace(offset, definition);
    return definition;
}

}  // namespace zubo::data::bindict
