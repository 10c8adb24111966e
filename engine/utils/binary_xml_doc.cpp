/*
 * Presents a decoded binary XML document through the IXmlDoc interface. An object is a light
 * handle, a shared decoder plus the index of one node, and handles made from it share that
 * decoder, so a value patched through one is patched for all. Reads resolve a path to a node,
 * optionally pick a child or attribute, then convert the stored value or fall back to the caller's
 * default. Writes only overwrite existing values of fixed size; calls that would change names,
 * strings or structure return false or null. A new document is first filled by LoadFile or Parse,
 * which set it on node 0.
 */
#include "engine/utils/binary_xml_doc.h"

#include <climits>
#include <cstring>
#include <optional>
#include <string_view>

#include "engine/utils/bxml_decoder.h"
#include "engine/utils/byte_cursor.h"
#include "engine/utils/bxml_format.h"
#include "engine/utils/xml_text_values.h"

namespace zubo::utils {
namespace {

using Value = std::optional<bxml::ValueView>;

// Returns true only for a stored value that converted. Otherwise the default is written, replacing
// whatever a failed conversion left in out; a null out is refused before any work.
template <typename T, typename Convert>
bool ReadValue(const Value& value, T* out, T defaultValue, Convert convert) {
    if (out == nullptr) {
        return false;
    }
    if (value.has_value() && convert(*value, out)) {
        return true;
    }
    *out = defaultValue;
    return false;
}

// Converts into a local string first, so the caller's buffer sees only the bounded copy. Success
// is whatever that copy reports, while falling back to the default is false even when the default
// fits.
bool ReadText(const Value& value, char* out, size_t size, const char* defaultValue) {
    std::string text;
    if (value.has_value() && bxml::ToText(*value, &text)) {
        return CopyTextBounded(text.c_str(), out, size);
    }
    CopyTextBounded(defaultValue, out, size);
    return false;
}

bool ReadText(const Value& value, std::string* out, const char* defaultValue) {
    if (out == nullptr) {
        return false;
    }
    if (value.has_value() && bxml::ToText(*value, out)) {
        return true;
    }
    // Assigning a null pointer to std::string is undefined, so a missing default becomes an empty
    // string.
    out->assign(defaultValue != nullptr ? defaultValue : "");
    return false;
}

// Arrays have no default: the count is zeroed before a read can fail, so an absent value reads as
// zero elements. The count pointer itself is required.
bool ReadFloatArray(const Value& value, float* out, uint32_t capacity, uint32_t* count) {
    if (count == nullptr) {
        return false;
    }
    *count = 0;
    return value.has_value() && bxml::ToFloatArray(*value, out, capacity, count);
}

// The stored bytes of each typed setter's value.
struct Encoded {
    uint8_t type;
    uint8_t bytes[4];
    size_t size;
};

// The overloads pick the type tag from the static type of the setter's value; a bool takes one
// byte and the numbers take four.
Encoded Encode(bool value) { return {bxml::kTypeBool, {static_cast<uint8_t>(value ? 1 : 0)}, 1}; }

Encoded Encode(int32_t value) {
    Encoded encoded{bxml::kTypeInt, {}, 4};
    common::StoreU32LE(encoded.bytes, static_cast<uint32_t>(value));
    return encoded;
}

Encoded Encode(uint32_t value) {
    Encoded encoded{bxml::kTypeUInt, {}, 4};
    common::StoreU32LE(encoded.bytes, value);
    return encoded;
}

Encoded Encode(float value) {
    uint32_t bits;
    static_assert(sizeof(bits) == sizeof(value));
    // Copies the bit pattern, not the numeric value: 1.0f becomes 0x3F800000.
    std::memcpy(&bits, &value, sizeof(bits));
    Encoded encoded{bxml::kTypeFloat, {}, 4};
    common::StoreU32LE(encoded.bytes, bits);
    return encoded;
}

// Overwrites a node's own value, or one of its attributes, when the stored type is the value's.
template <typename T>
bool PatchNode(bxml::BXmlDecoder& decoder, const bxml::Node* node, const T* value) {
    if (node == nullptr || value == nullptr) {
        return false;
    }
    const Encoded encoded = Encode(*value);
    return decoder.PatchValue(node->value, encoded.type, encoded.bytes, encoded.size);
}

// Only an attribute the node already carries can be patched; a missing one is reported as false
// and is not added.
template <typename T>
bool PatchAttribute(bxml::BXmlDecoder& decoder, const bxml::Node* node, const char* name, const T* value) {
    const bxml::Attribute* attribute = node != nullptr ? decoder.FindAttribute(*node, name) : nullptr;
    if (attribute == nullptr || value == nullptr) {
        return false;
    }
    const Encoded encoded = Encode(*value);
    return decoder.PatchValue(attribute->value, encoded.type, encoded.bytes, encoded.size);
}

}  // namespace

BinaryXmlDoc::BinaryXmlDoc() : IXmlDoc(true), decoder(std::make_shared<bxml::BXmlDecoder>()) {}

// Makes a handle for another node of the same document; sharing the decoder keeps the document
// alive after the handle it came from is released.
BinaryXmlDoc::BinaryXmlDoc(std::shared_ptr<bxml::BXmlDecoder> decoder, int32_t node)
    : IXmlDoc(true), node(node), decoder(std::move(decoder)) {}

BinaryXmlDoc::~BinaryXmlDoc() = default;

// The object must have come from new, as GetChild and GetNode make it, and must not be touched
// after this call.
void BinaryXmlDoc::Release() { delete this; }

// Swaps in a fresh decoder instead of emptying the old one, so handles obtained earlier keep
// reading their document while this one no longer stands on a node.
void BinaryXmlDoc::Clear() {
    decoder = std::make_shared<bxml::BXmlDecoder>();
    node = -1;
}

// Walks the path one element name at a time from this handle's node, returning null at the first
// name not found. A null or empty path means the node itself.
const bxml::Node* BinaryXmlDoc::Resolve(const char* path) const {
    const bxml::Node* current = decoder->GetNode(node);
    if (current == nullptr || path == nullptr) {
        return current;
    }
    std::string_view rest(path);
    while (!rest.empty() && current != nullptr) {
        const size_t slash = rest.find('/');
        // For "a/b" the first pass looks up "a" and leaves "b"; the second finds no slash, and
        // substr with npos takes the whole rest.
        current = decoder->FindChild(*current, rest.substr(0, slash));
        if (slash == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(slash + 1);
        // A trailing "/" leaves an empty last piece, which names no element.
        if (rest.empty()) {
            current = nullptr;
        }
    }
    return current;
}

// Gives the child at a position under the element at path or, with a null path, under this node
// itself. A failed path passes on as null.
const bxml::Node* BinaryXmlDoc::ResolveChild(const char* path, int index) const {
    const bxml::Node* parent = Resolve(path);
    return parent != nullptr ? decoder->GetChild(*parent, index) : nullptr;
}

// Accepts the null that Resolve and ResolveChild return on failure, so lookups chain without
// checks in between.
const bxml::Attribute* BinaryXmlDoc::FindAttribute(const bxml::Node* target, const char* name) const {
    return target != nullptr ? decoder->FindAttribute(*target, name) : nullptr;
}

namespace {

// Turns a missing node into an empty optional, which the Read helpers answer with the default. The
// explicit Value gives both branches of the conditional one type.
Value NodeValue(const bxml::BXmlDecoder& decoder, const bxml::Node* node) {
    return node != nullptr ? Value(decoder.GetValue(node->value)) : std::nullopt;
}

Value AttributeValue(const bxml::BXmlDecoder& decoder, const bxml::Attribute* attribute) {
    return attribute != nullptr ? Value(decoder.GetValue(attribute->value)) : std::nullopt;
}

}  // namespace

// The caller owns the returned handle and gives it back with Release. It stores the child's index,
// not the pointer, and looks the node up anew on each call.
IXmlDoc* BinaryXmlDoc::GetChild(const char* path, int index) {
    const bxml::Node* child = ResolveChild(path, index);
    return child != nullptr ? new BinaryXmlDoc(decoder, static_cast<int32_t>(child->index)) : nullptr;
}

IXmlDoc* BinaryXmlDoc::GetNode(const char* path) {
    const bxml::Node* target = Resolve(path);
    return target != nullptr ? new BinaryXmlDoc(decoder, static_cast<int32_t>(target->index)) : nullptr;
}

// Clears first, so a failed load leaves the handle without a node and without its former content.
// The handle moves to node 0 only after the decoder accepts the file.
bool BinaryXmlDoc::LoadFile(const char* fileName) {
    Clear();
    if (!decoder->LoadFile(fileName)) {
        return false;
    }
    node = 0;
    return true;
}

bool BinaryXmlDoc::Parse(const void* data, size_t length) {
    Clear();
    if (!decoder->Parse(data, length)) {
        return false;
    }
    node = 0;
    return true;
}

bool BinaryXmlDoc::NewDocument(const char*) { return false; }

// Writes through the shared decoder without passing the node, so a handle deep in the tree saves
// the same document as its root.
bool BinaryXmlDoc::SaveFile(const char* fileName) { return decoder->SaveFile(fileName); }

bool BinaryXmlDoc::ParseText(const char*) { return false; }

const char* BinaryXmlDoc::ToText() { return nullptr; }

bool BinaryXmlDoc::GetName(char* out, size_t size, const char* defaultValue) {
    const bxml::Node* current = decoder->GetNode(node);
    return ReadStringText(current != nullptr ? decoder->GetElementName(*current) : nullptr, out, size, defaultValue);
}

bool BinaryXmlDoc::GetFloatArray(const char* path, float* out, uint32_t capacity, uint32_t* count) {
    return ReadFloatArray(NodeValue(*decoder, Resolve(path)), out, capacity, count);
}

// The typed getters differ only in the converter passed on. A path that leads nowhere and a value
// that does not convert look alike to the caller: default plus false.
bool BinaryXmlDoc::GetBool(const char* path, bool* out, bool defaultValue) {
    return ReadValue(NodeValue(*decoder, Resolve(path)), out, defaultValue, bxml::ToBool);
}

bool BinaryXmlDoc::GetFloat(const char* path, float* out, float defaultValue) {
    return ReadValue(NodeValue(*decoder, Resolve(path)), out, defaultValue, bxml::ToFloat);
}

bool BinaryXmlDoc::GetInt(const char* path, int32_t* out, int32_t defaultValue) {
    return ReadValue(NodeValue(*decoder, Resolve(path)), out, defaultValue, bxml::ToInt);
}

bool BinaryXmlDoc::GetString(const char* path, char* out, size_t size, const char* defaultValue) {
    return ReadText(NodeValue(*decoder, Resolve(path)), out, size, defaultValue);
}

bool BinaryXmlDoc::GetString(const char* path, std::string* out, const char* defaultValue) {
    return ReadText(NodeValue(*decoder, Resolve(path)), out, defaultValue);
}

bool BinaryXmlDoc::GetAttrFloatArray(const char* path, const char* name, float* out, uint32_t capacity,
                                     uint32_t* count) {
    return ReadFloatArray(AttributeValue(*decoder, FindAttribute(Resolve(path), name)), out, capacity, count);
}

bool BinaryXmlDoc::GetAttrByIndex(int index, char* out, size_t size, const char* defaultValue) {
    // Indices walk the document's attribute-name table, not this node's attributes.
    const char* name = decoder->GetAttributeName(index);
    // With the names id, x and y in the table and only y on this node, indices 0 and 1 give the
    // default and 2 gives y's value.
    return ReadText(AttributeValue(*decoder, FindAttribute(decoder->GetNode(node), name)), out, size, defaultValue);
}

// Goes by the same table index as GetAttrByIndex and passes a name on only when this node carries
// that attribute.
bool BinaryXmlDoc::GetAttrNameByIndex(int index, std::string* out, const char* defaultValue) {
    const char* name = decoder->GetAttributeName(index);
    const bool carried = name != nullptr && FindAttribute(decoder->GetNode(node), name) != nullptr;
    return ReadStringText(carried ? name : nullptr, out, defaultValue);
}

// The path picks the element and the name picks the attribute on it; a miss at either step ends in
// the default.
bool BinaryXmlDoc::GetAttrBool(const char* path, const char* name, bool* out, bool defaultValue) {
    return ReadValue(AttributeValue(*decoder, FindAttribute(Resolve(path), name)), out, defaultValue, bxml::ToBool);
}

bool BinaryXmlDoc::GetAttrFloat(const char* path, const char* name, float* out, float defaultValue) {
    return ReadValue(AttributeValue(*decoder, FindAttribute(Resolve(path), name)), out, defaultValue, bxml::ToFloat);
}

bool BinaryXmlDoc::GetAttrUInt(const char* path, const char* name, uint32_t* out, uint32_t defaultValue) {
    return ReadValue(AttributeValue(*decoder, FindAttribute(Resolve(path), name)), out, defaultValue, bxml::ToUInt);
}

bool BinaryXmlDoc::GetAttrInt(const char* path, const char* name, int32_t* out, int32_t defaultValue) {
    return ReadValue(AttributeValue(*decoder, FindAttribute(Resolve(path), name)), out, defaultValue, bxml::ToInt);
}

bool BinaryXmlDoc::GetAttrString(const char* path, const char* name, char* out, size_t size, const char* defaultValue) {
    return ReadText(AttributeValue(*decoder, FindAttribute(Resolve(path), name)), out, size, defaultValue);
}

bool BinaryXmlDoc::GetAttrString(const char* path, const char* name, std::string* out, const char* defaultValue) {
    return ReadText(AttributeValue(*decoder, FindAttribute(Resolve(path), name)), out, defaultValue);
}

// Counts the names in the document's table, not this node's attributes, so it is the upper bound
// for the index of GetAttrByIndex and GetAttrNameByIndex. A larger count is clamped to INT_MAX to
// fit the return type.
int BinaryXmlDoc::GetAttrCount() {
    const size_t count = decoder->GetAttributeNameCount();
    return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

// Zero stands for both an element without children and a path that finds no element.
int BinaryXmlDoc::GetChildCount(const char* path) {
    const bxml::Node* target = Resolve(path);
    return target != nullptr ? static_cast<int>(target->childCount) : 0;
}

bool BinaryXmlDoc::GetChildName(const char* path, int index, char* out, size_t size, const char* defaultValue) {
    const bxml::Node* child = ResolveChild(path, index);
    return ReadStringText(child != nullptr ? decoder->GetElementName(*child) : nullptr, out, size, defaultValue);
}

bool BinaryXmlDoc::GetChildName(const char* path, int index, std::string* out, const char* defaultValue) {
    const bxml::Node* child = ResolveChild(path, index);
    return ReadStringText(child != nullptr ? decoder->GetElementName(*child) : nullptr, out, defaultValue);
}

bool BinaryXmlDoc::GetChildFloatArray(const char* path, int index, float* out, uint32_t capacity, uint32_t* count) {
    return ReadFloatArray(NodeValue(*decoder, ResolveChild(path, index)), out, capacity, count);
}

bool BinaryXmlDoc::GetChildBool(const char* path, int index, bool* out, bool defaultValue) {
    return ReadValue(NodeValue(*decoder, ResolveChild(path, index)), out, defaultValue, bxml::ToBool);
}

bool BinaryXmlDoc::GetChildFloat(const char* path, int index, float* out, float defaultValue) {
    return ReadValue(NodeValue(*decoder, ResolveChild(path, index)), out, defaultValue, bxml::ToFloat);
}

bool BinaryXmlDoc::GetChildInt(const char* path, int index, int32_t* out, int32_t defaultValue) {
    return ReadValue(NodeValue(*decoder, ResolveChild(path, index)), out, defaultValue, bxml::ToInt);
}

bool BinaryXmlDoc::GetChildString(const char* path, int index, char* out, size_t size, const char* defaultValue) {
    return ReadText(NodeValue(*decoder, ResolveChild(path, index)), out, size, defaultValue);
}

// Three steps narrow the target: path to parent, index to child, name to attribute. A failure at
// one carries through as null and ends in a count of zero.
bool BinaryXmlDoc::GetChildAttrFloatArray(const char* path, int index, const char* name, float* out, uint32_t capacity,
                                          uint32_t* count) {
    return ReadFloatArray(AttributeValue(*decoder, FindAttribute(ResolveChild(path, index), name)), out, capacity,
                          count);
}

bool BinaryXmlDoc::GetChildAttrBool(const char* path, int index, const char* name, bool* out, bool defaultValue) {
    return ReadValue(AttributeValue(*decoder, FindAttribute(ResolveChild(path, index), name)), out, defaultValue,
                     bxml::ToBool);
}

bool BinaryXmlDoc::GetChildAttrFloat(const char* path, int index, const char* name, float* out, float defaultValue) {
    return ReadValue(AttributeValue(*decoder, FindAttribute(ResolveChild(path, index), name)), out, defaultValue,
                     bxml::ToFloat);
}

bool BinaryXmlDoc::GetChildAttrInt(const char* path, int index, const char* name, int32_t* out, int32_t defaultValue) {
    return ReadValue(AttributeValue(*decoder, FindAttribute(ResolveChild(path, index), name)), out, defaultValue,
                     bxml::ToInt);
}

bool BinaryXmlDoc::GetChildAttrString(const char* path, int index, const char* name, char* out, size_t size,
                                      const char* defaultValue) {
    return ReadText(AttributeValue(*decoder, FindAttribute(ResolveChild(path, index), name)), out, size, defaultValue);
}

bool BinaryXmlDoc::GetChildAttrString(const char* path, int index, const char* name, std::string* out,
                                      const char* defaultValue) {
    return ReadText(AttributeValue(*decoder, FindAttribute(ResolveChild(path, index), name)), out, defaultValue);
}

bool BinaryXmlDoc::SetName(const char*) { return false; }

// The value comes by pointer, and null is refused. A stored value of another type is left as it
// is, so SetInt cannot turn a float into an integer.
bool BinaryXmlDoc::SetBool(const char* path, const bool* value) { return PatchNode(*decoder, Resolve(path), value); }

bool BinaryXmlDoc::SetFloat(const char* path, const float* value) { return PatchNode(*decoder, Resolve(path), value); }

bool BinaryXmlDoc::SetInt(const char* path, const int32_t* value) { return PatchNode(*decoder, Resolve(path), value); }

// Encode has no form for text, so this and the other string setters refuse every call.
bool BinaryXmlDoc::SetString(const char*, const char*) { return false; }

bool BinaryXmlDoc::SetAttrBool(const char* path, const char* name, const bool* value) {
    return PatchAttribute(*decoder, Resolve(path), name, value);
}

bool BinaryXmlDoc::SetAttrFloat(const char* path, const char* name, const float* value) {
    return PatchAttribute(*decoder, Resolve(path), name, value);
}

// Uses the unsigned tag, so it does not match an attribute stored as a signed integer, even for a
// number both could hold.
bool BinaryXmlDoc::SetAttrUInt(const char* path, const char* name, const uint32_t* value) {
    return PatchAttribute(*decoder, Resolve(path), name, value);
}

bool BinaryXmlDoc::SetAttrInt(const char* path, const char* name, const int32_t* value) {
    return PatchAttribute(*decoder, Resolve(path), name, value);
}

bool BinaryXmlDoc::SetAttrString(const char*, const char*, const char*) { return false; }

bool BinaryXmlDoc::SetChildName(const char*, int, const char*) { return false; }

bool BinaryXmlDoc::SetChildBool(const char* path, int index, const bool* value) {
    return PatchNode(*decoder, ResolveChild(path, index), value);
}

bool BinaryXmlDoc::SetChildFloat(const char* path, int index, const float* value) {
    return PatchNode(*decoder, ResolveChild(path, index), value);
}

bool BinaryXmlDoc::SetChildInt(const char* path, int index, const int32_t* value) {
    return PatchNode(*decoder, ResolveChild(path, index), value);
}

bool BinaryXmlDoc::SetChildString(const char*, int, const char*) { return false; }

bool BinaryXmlDoc::SetChildAttrBool(const char* path, int index, const char* name, const bool* value) {
    return PatchAttribute(*decoder, ResolveChild(path, index), name, value);
}

bool BinaryXmlDoc::SetChildAttrFloat(const char* path, int index, const char* name, const float* value) {
    return PatchAttribute(*decoder, ResolveChild(path, index), name, value);
}

bool BinaryXmlDoc::SetChildAttrInt(const char* path, int index, const char* name, const int32_t* value) {
    return PatchAttribute(*decoder, ResolveChild(path, index), name, value);
}

bool BinaryXmlDoc::SetChildAttrString(const char*, int, const char*, const char*) { return false; }

IXmlDoc* BinaryXmlDoc::AddChild(const char*) { return nullptr; }

// False covers a missing element as well as a missing attribute.
bool BinaryXmlDoc::HasAttribute(const char* path, const char* name) {
    return FindAttribute(Resolve(path), name) != nullptr;
}

bool BinaryXmlDoc::HasChildAttribute(const char* path, int index, const char* name) {
    return FindAttribute(ResolveChild(path, index), name) != nullptr;
}

// Patching cannot change the tree's shape, so removal and the two copying calls below refuse.
bool BinaryXmlDoc::RemoveNode(const char*) { return false; }

bool BinaryXmlDoc::CopyChildrenFrom(IXmlDoc*) { return false; }

bool BinaryXmlDoc::AppendChildrenFrom(IXmlDoc*) { return false; }

bool BinaryXmlDoc::AttributesDiffer(IXmlDoc*) { return false; }

}  // namespace zubo::utils
