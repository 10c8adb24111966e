#include "engine/data/bindict_nodes.h"

#include <algorithm>

#include "engine/data/bindict_format.h"
#include "engine/data/bindict_writer.h"

namespace zubo::data::bindict {
namespace {

constexpr uint32_t kFnvOffset32 = 0x811C9DC5u;
constexpr uint32_t kFnvPrime32 = 0x01000193u;
constexpr uint64_t kFnvOffset64 = 0xCBF29CE484222325ull;
constexpr uint64_t kFnvPrime64 = 0x100000001B3ull;
// A field mask is written once and referred to when this many maps use it and it is this long.
constexpr uint32_t kSharedMaskReferences = 2;
constexpr size_t kSharedMaskBytes = 4;

uint32_t Fnv1a(const void* data, size_t size) {
    uint32_t hash = kFnvOffset32;
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ static_cast<const uint8_t*>(data)[i]) * kFnvPrime32;
    }
    return hash;
}

// The tuple-hash scheme over the children's hashes.
class SequenceHasher {
public:
    explicit SequenceHasher(size_t count) : remaining_(count) {}
    void Add(uint32_t hash) {
        --remaining_;
        x_ = (x_ ^ hash) * m_;
        m_ += 82520u + 2u * static_cast<uint32_t>(remaining_);
    }
    uint32_t Result() const { return x_ + 97531u; }

private:
    size_t remaining_;
    uint32_t x_ = 0x345678u;
    uint32_t m_ = 1000003u;
};

bool IsContainer(const BaseNode* node) { return node->kind >= kMap && node->kind <= kSet; }

// A value inside a container: its type byte unless the container gives it, then a reference
// or the payload.
bool WriteElement(IWriter& writer, BaseNode* node, bool withType) {
    if (withType && !WriteU8(writer, node->TypeByte())) {
        return false;
    }
    if (IsContainer(node)) {
        return node->offset >= 0 && WriteVarint(writer, static_cast<uint64_t>(node->offset));
    }
    return node->Write(writer, false);
}

bool WriteChildContainer(IWriter& writer, BaseNode* node) { return !IsContainer(node) || node->Write(writer, false); }

// Records where the container starts; false past the 32-bit offsets.
bool TakeOffset(IWriter& writer, BaseNode& node) {
    node.offset = writer.Tell();
    return node.offset >= 0 && node.offset <= static_cast<int64_t>(UINT32_MAX);
}

// A table block of count entries, zero-filled until the entries are known.
bool WriteZeros(IWriter& writer, size_t size) {
    const std::string zeros(size, '\0');
    return writer.Write(zeros.data(), zeros.size());
}

bool FillTable(IWriter& writer, int64_t tablePosition, const std::vector<std::pair<uint32_t, int64_t>>& entries,
               bool withHash) {
    const int64_t end = writer.Tell();
    if (!writer.Seek(tablePosition, 0)) {
        return false;
    }
    for (const auto& [hash, position] : entries) {
        if ((withHash && !WriteU32(writer, hash)) || position > static_cast<int64_t>(UINT32_MAX) ||
            !WriteU32(writer, static_cast<uint32_t>(position))) {
            return false;
        }
    }
    return writer.Seek(end, 0);
}

}  // namespace

bool SameChild(const BaseNode* a, const BaseNode* b) { return a == b || (!a->IsShared() && a->Equals(*b, 0)); }

uint8_t BaseNode::TypeByte() const { return kind >= kMap ? kReferenceByte : static_cast<uint8_t>(kind | flags); }

bool BaseNode::IsShared() const { return kind >= kString; }

IntNode::IntNode(int64_t value) : BaseNode(kInteger, value < 0 ? kNegativeFlag : 0), value(value) {}

bool IntNode::Write(IWriter& writer, bool) {
    return WriteVarint(writer, value < 0 ? ZigZag(value) : static_cast<uint64_t>(value));
}

bool IntNode::Equals(const BaseNode& other, int selector) const {
    if (other.kind != kind) {
        return false;
    }
    const int64_t theirs = static_cast<const IntNode&>(other).value;
    return selector == 0 ? value == theirs : (selector > 0 ? value > theirs : value < theirs);
}

uint32_t IntNode::Hash() const { return Fnv1a(&value, sizeof(value)); }

FloatNode::FloatNode(double value)
    : BaseNode(kFloat, static_cast<double>(static_cast<float>(value)) == value ? kSingleFlag : kDoubleFlag),
      value(value) {}

bool FloatNode::Write(IWriter& writer, bool) {
    if (flags == kSingleFlag) {
        const float single = static_cast<float>(value);
        return writer.Write(&single, sizeof(single));
    }
    return flags == kDoubleFlag && writer.Write(&value, sizeof(value));
}

bool FloatNode::Equals(const BaseNode& other, int selector) const {
    if (other.kind != kind) {
        return false;
    }
    const double theirs = static_cast<const FloatNode&>(other).value;
    return selector == 0 ? value == theirs : (selector > 0 ? value > theirs : value < theirs);
}

uint32_t FloatNode::Hash() const {
    const double canonical = value == 0.0 ? 0.0 : value;
    return Fnv1a(&canonical, sizeof(canonical));
}

BoolNode::BoolNode(bool value) : BaseNode(kBoolean, 0), value(value ? 1 : 0) {}

bool BoolNode::Write(IWriter& writer, bool) { return WriteU8(writer, value); }

bool BoolNode::Equals(const BaseNode& other, int selector) const {
    if (other.kind != kind) {
        return false;
    }
    const uint8_t theirs = static_cast<const BoolNode&>(other).value;
    return selector == 0 ? value == theirs : (selector > 0 ? value > theirs : value < theirs);
}

uint32_t BoolNode::Hash() const { return Fnv1a(&value, 1); }

NoneNode::NoneNode() : BaseNode(kNone, 0) {}

bool NoneNode::Write(IWriter&, bool) { return true; }

bool NoneNode::Equals(const BaseNode& other, int selector) const { return other.kind == kind && selector == 0; }

uint32_t NoneNode::Hash() const {
    const uint32_t zero = 0;
    return Fnv1a(&zero, sizeof(zero));
}

StringNode::StringNode(std::string bytes) : BaseNode(kString, 0), bytes(std::move(bytes)) {}

bool StringNode::Write(IWriter& writer, bool) { return offset >= 0 && WriteVarint(writer, offset); }

bool StringNode::Equals(const BaseNode& other, int selector) const {
    if (other.kind != kind) {
        return false;
    }
    const int order = bytes.compare(static_cast<const StringNode&>(other).bytes);
    return selector == 0 ? order == 0 : (selector > 0 ? order > 0 : order < 0);
}

uint32_t StringNode::Hash() const { return Fnv1a(bytes.data(), bytes.size()); }

void MapNode::Add(BaseNode* key, BaseNode* value) {
    pairs.emplace_back(key, value);
    keyIndex_.clear();
    hashDirty_ = true;
}

BaseNode* MapNode::Find(const BaseNode& key) const {
    // Only maps compared for sharing need the index; it is made on first use.
    if (keyIndex_.empty() && !pairs.empty()) {
        for (size_t i = 0; i < pairs.size(); ++i) {
            keyIndex_.emplace(pairs[i].first->Hash(), i);
        }
    }
    const auto range = keyIndex_.equal_range(key.Hash());
    for (auto it = range.first; it != range.second; ++it) {
        if (SameChild(pairs[it->second].first, &key)) {
            return pairs[it->second].second;
        }
    }
    return nullptr;
}

bool MapNode::IsStruct() const { return (flags & kStructFlag) != 0; }

bool MapNode::Equals(const BaseNode& other, int selector) const {
    if (selector != 0 || other.kind != kind) {
        return false;
    }
    const auto& map = static_cast<const MapNode&>(other);
    if (map.pairs.size() != pairs.size()) {
        return false;
    }
    for (const auto& [key, value] : pairs) {
        const BaseNode* theirs = map.Find(*key);
        if (theirs == nullptr || !SameChild(value, theirs)) {
            return false;
        }
    }
    return true;
}

uint32_t MapNode::Hash() const {
    if (hashDirty_) {
        SequenceHasher hasher(pairs.size() * 2);
        for (const auto& [key, value] : pairs) {
            hasher.Add(key->Hash());
            hasher.Add(value->Hash());
        }
        hash_ = hasher.Result();
        hashDirty_ = false;
    }
    return hash_;
}

bool MapNode::Write(IWriter& writer, bool root) {
    if (offset >= 0) {
        return true;
    }
    for (const auto& [key, value] : pairs) {
        if (!WriteChildContainer(writer, key) || !WriteChildContainer(writer, value)) {
            return false;
        }
    }
    return IsStruct() ? WriteStruct(writer) : WritePlain(writer, root);
}

bool MapNode::WritePlain(IWriter& writer, bool root) {
    const bool table = root && (flags & kTableOrTaggedFlag) != 0;
    const bool keyType = (flags & kKeyTypeFlag) != 0 && !pairs.empty();
    const bool valueType = (flags & kValueTypeFlag) != 0 && !pairs.empty();
    if (!TakeOffset(writer, *this) || !WriteU8(writer, kind | flags) ||
        (keyType && !WriteU8(writer, pairs.front().first->TypeByte())) ||
        (valueType && !WriteU8(writer, pairs.front().second->TypeByte())) || !WriteVarint(writer, pairs.size())) {
        return false;
    }
    const int64_t tablePosition = writer.Tell();
    if (table && !WriteZeros(writer, pairs.size() * kHashEntryBytes)) {
        return false;
    }
    std::vector<std::pair<uint32_t, int64_t>> entries;
    for (const auto& [key, value] : pairs) {
        entries.emplace_back(key->lookupHash, writer.Tell());
        if (!WriteElement(writer, key, !keyType) || !WriteElement(writer, value, !valueType)) {
            return false;
        }
    }
    if (!table) {
        return true;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return FillTable(writer, tablePosition, entries, true);
}

bool MapNode::WriteStruct(IWriter& writer) {
    if (definition == nullptr || mask == nullptr || !definition->Write(writer, false)) {
        return false;
    }
    const bool sharedMask = mask->referenceCount > kSharedMaskReferences && mask->bytes.size() > kSharedMaskBytes;
    flags = (flags & ~kSharedMaskFlag) | (sharedMask ? kSharedMaskFlag : 0);
    if ((sharedMask && !mask->Write(writer, false)) || !TakeOffset(writer, *this) || !WriteU8(writer, kind | flags) ||
        !WriteVarint(writer, static_cast<uint64_t>(definition->offset))) {
        return false;
    }
    if (definition->MaskBytes() > 0) {
        const bool written = sharedMask ? WriteVarint(writer, static_cast<uint64_t>(mask->offset))
                                        : writer.Write(mask->bytes.data(), mask->bytes.size());
        if (!written || mask->bytes.size() != definition->MaskBytes()) {
            return false;
        }
    }
    size_t optionalIndex = 0;
    for (const StructDefNode::Field& field : definition->fields) {
        if (field.optional != 0) {
            const size_t bit = optionalIndex++;
            if ((mask->bytes[bit / 8] >> (bit % 8) & 1) == 0) {
                continue;
            }
        }
        const auto found = std::find_if(pairs.begin(), pairs.end(), [&field](const auto& pair) {
            return pair.first == field.name && pair.second->TypeByte() == field.type;
        });
        if (found == pairs.end() || !WriteElement(writer, found->second, false)) {
            return false;
        }
    }
    return true;
}

void ArrayNode::Add(BaseNode* element) {
    elements.push_back(element);
    hashDirty_ = true;
}

bool ArrayNode::Equals(const BaseNode& other, int selector) const {
    if (selector != 0 || other.kind != kind) {
        return false;
    }
    const auto& array = static_cast<const ArrayNode&>(other);
    // The writer keeps the list and frozenset markers, so a list and a tuple stay apart.
    return (array.flags & kListOrFrozenFlag) == (flags & kListOrFrozenFlag) &&
           array.elements.size() == elements.size() &&
           std::equal(elements.begin(), elements.end(), array.elements.begin(), SameChild);
}

uint32_t ArrayNode::Hash() const {
    if (hashDirty_) {
        SequenceHasher hasher(elements.size());
        for (const BaseNode* element : elements) {
            hasher.Add(element->Hash());
        }
        hash_ = hasher.Result();
        hashDirty_ = false;
    }
    return hash_;
}

bool ArrayNode::Write(IWriter& writer, bool root) {
    if (offset >= 0) {
        return true;
    }
    // Children that share most are written first, nearest the start.
    std::vector<BaseNode*> children;
    for (BaseNode* element : elements) {
        if (IsContainer(element)) {
            children.push_back(element);
        }
    }
    std::stable_sort(children.begin(), children.end(), [](const BaseNode* a, const BaseNode* b) {
        return uint64_t{a->subtreeReferenceSum} * std::max(b->subtreeNodeCount, 1u) >
               uint64_t{b->subtreeReferenceSum} * std::max(a->subtreeNodeCount, 1u);
    });
    for (BaseNode* child : children) {
        if (!child->Write(writer, false)) {
            return false;
        }
    }
    const bool table = root && kind == kArray && (flags & kElementTableFlag) != 0;
    const bool common = (flags & kElementTypeFlag) != 0 && !elements.empty();
    if (!TakeOffset(writer, *this) || !WriteU8(writer, kind | flags) ||
        (common && !WriteU8(writer, elements.front()->TypeByte())) || !WriteVarint(writer, elements.size())) {
        return false;
    }
    const int64_t tablePosition = writer.Tell();
    if (table && !WriteZeros(writer, elements.size() * kArrayEntryBytes)) {
        return false;
    }
    std::vector<std::pair<uint32_t, int64_t>> entries;
    for (BaseNode* element : elements) {
        entries.emplace_back(0, writer.Tell());
        if (!WriteElement(writer, element, !common)) {
            return false;
        }
    }
    return !table || FillTable(writer, tablePosition, entries, false);
}

void StructDefNode::Sort() {
    std::stable_sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) {
        if (a.optional != b.optional) {
            return a.optional > b.optional;
        }
        const int order = a.name->bytes.compare(b.name->bytes);
        return order != 0 ? order < 0 : a.type < b.type;
    });
    optionalCount = 0;
    for (uint32_t i = 0; i < fields.size(); ++i) {
        fields[i].index = i;
        if (fields[i].optional != 0) {
            optionalCount = i + 1;
        }
    }
}

bool StructDefNode::Write(IWriter& writer, bool) {
    if (offset >= 0) {
        return true;
    }
    if (!TakeOffset(writer, *this) || !WriteVarint(writer, fields.size()) || !WriteVarint(writer, optionalCount)) {
        return false;
    }
    for (const Field& field : fields) {
        if (field.name->offset < 0 || !WriteVarint(writer, static_cast<uint64_t>(field.name->offset)) ||
            !WriteU8(writer, field.type)) {
            return false;
        }
    }
    return true;
}

bool StructDefNode::Equals(const BaseNode& other, int) const { return &other == this; }

uint32_t StructDefNode::Hash() const {
    const uintptr_t identity = reinterpret_cast<uintptr_t>(this);
    return Fnv1a(&identity, sizeof(identity));
}

bool FieldMaskNode::Write(IWriter& writer, bool) {
    if (offset >= 0) {
        return true;
    }
    return TakeOffset(writer, *this) && (bytes.empty() || writer.Write(bytes.data(), bytes.size()));
}

bool FieldMaskNode::Equals(const BaseNode& other, int selector) const {
    return selector == 0 && other.kind == kind && static_cast<const FieldMaskNode&>(other).bytes == bytes;
}

uint32_t FieldMaskNode::Hash() const {
    uint64_t hash = kFnvOffset64;
    for (uint8_t byte : bytes) {
        hash = (hash * kFnvPrime64) ^ byte;
    }
    return static_cast<uint32_t>(hash);
}

}  // namespace zubo::data::bindict
