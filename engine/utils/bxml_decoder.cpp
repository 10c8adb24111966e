#include "engine/utils/bxml_decoder.h"

#include <sys/types.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "engine/utils/byte_cursor.h"
#include "engine/utils/bxml_format.h"
#include "engine/utils/log_front.h"
#include "engine/utils/paths.h"

namespace bxml {
namespace {

using zubo::common::ByteCursor;

constexpr uint64_t kMaxNodes = std::numeric_limits<int32_t>::max();

// Reads a name table: a count, then that many zero-terminated strings.
bool ReadNameTable(ByteCursor& cursor, std::vector<size_t>& names) {
    uint64_t count = 0;
    // Every string takes at least its terminator.
    if (!cursor.ReadVarint(count) || count > cursor.Remaining()) {
        return false;
    }
    names.reserve(static_cast<size_t>(count));
    for (uint64_t i = 0; i < count; ++i) {
        size_t start = 0;
        if (!cursor.SkipString(start)) {
            return false;
        }
        names.push_back(start);
    }
    return true;
}

bool SkipValue(ByteCursor& cursor) {
    uint8_t type = 0;
    if (!cursor.ReadU8(type)) {
        return false;
    }
    switch (type) {
        case kTypeText: {
            size_t start = 0;
            return cursor.SkipString(start);
        }
        case kTypeInt:
        case kTypeUInt:
        case kTypeFloat:
            return cursor.Skip(4);
        case kTypeBool:
            return cursor.Skip(1);
        case kTypeFloatArray: {
            uint32_t count = 0;
            return cursor.ReadU32LE(count) && cursor.Skip(uint64_t{count} * 4);
        }
        default:
            return true;
    }
}

void StoreU64(uint8_t* bytes, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// The payload size a header announces; false for a wrong magic or a size below the header's.
bool ReadHeader(const uint8_t* header, uint64_t* payloadSize) {
    ByteCursor cursor(header, kHeaderSize, 0);
    uint32_t magic = 0;
    uint64_t totalSize = 0;
    if (!cursor.ReadU32LE(magic) || magic != kMagic) {
        zubo::common::LogError("BinaryXml: not a binary xml document");
        return false;
    }
    if (!cursor.ReadU64LE(totalSize) || totalSize < kHeaderSize) {
        zubo::common::LogError("BinaryXml: invalid total size");
        return false;
    }
    *payloadSize = totalSize - kHeaderSize;
    return true;
}

}  // namespace

void BXmlDecoder::Clear() {
    payload.clear();
    elementNames.clear();
    attributeNames.clear();
    nodes.clear();
    attributes.clear();
}

bool BXmlDecoder::Parse(const void* data, size_t length) {
    Clear();
    if (data == nullptr || length < kHeaderSize) {
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint64_t payloadSize = 0;
    if (!ReadHeader(bytes, &payloadSize)) {
        return false;
    }
    if (payloadSize > length - kHeaderSize) {
        zubo::common::LogError("BinaryXml: data shorter than its declared size");
        return false;
    }
    payload.assign(bytes + kHeaderSize, bytes + kHeaderSize + payloadSize);
    return Decode();
}

bool BXmlDecoder::LoadFile(const char* fileName) {
    Clear();
    if (fileName == nullptr) {
        return false;
    }
    const std::string systemPath = zubo::common::ToSystemPath(fileName);
    FILE* file = std::fopen(systemPath.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    uint8_t header[kHeaderSize];
    uint64_t payloadSize = 0;
    bool ok = std::fread(header, 1, kHeaderSize, file) == kHeaderSize && ReadHeader(header, &payloadSize);
    // The announced size is checked against the file before anything is allocated for it.
    off_t fileSize = -1;
    if (ok && ::fseeko(file, 0, SEEK_END) == 0) {
        fileSize = ::ftello(file);
    }
    ok = ok && fileSize >= static_cast<off_t>(kHeaderSize) &&
         payloadSize <= static_cast<uint64_t>(fileSize) - kHeaderSize &&
         ::fseeko(file, static_cast<off_t>(kHeaderSize), SEEK_SET) == 0;
    if (ok) {
        payload.resize(static_cast<size_t>(payloadSize));
        ok = std::fread(payload.data(), 1, payload.size(), file) == payload.size();
    }
    std::fclose(file);
    if (!ok) {
        zubo::common::LogError("BinaryXml: cannot read %s", systemPath.c_str());
        Clear();
        return false;
    }
    return Decode();
}

bool BXmlDecoder::Decode() {
    const uint8_t* data = payload.data();
    const size_t size = payload.size();
    ByteCursor cursor(data, size, 0);
    uint64_t valueOffset = 0;
    bool ok = ReadNameTable(cursor, elementNames) && ReadNameTable(cursor, attributeNames) &&
              cursor.ReadU64LE(valueOffset) && valueOffset >= cursor.Position() && valueOffset <= size;
    // The structure stream ends where the value stream begins, so patched values never reach it.
    ByteCursor structure(data, ok ? static_cast<size_t>(valueOffset) : 0, cursor.Position());
    ByteCursor values(data, size, ok ? static_cast<size_t>(valueOffset) : size);
    uint64_t nodeCount = 0;
    // Each node takes at least two bytes in either stream.
    ok = ok && structure.ReadVarint(nodeCount) && nodeCount >= 1 && nodeCount <= kMaxNodes &&
         nodeCount <= structure.Remaining() / 2 && nodeCount <= values.Remaining() / 2;
    if (ok) {
        nodes.reserve(static_cast<size_t>(nodeCount));
    }
    // Breadth-first order: the children handed out next start after the last ones given.
    uint64_t nextChild = 1;
    for (uint64_t i = 0; ok && i < nodeCount; ++i) {
        uint64_t nameIndex = 0;
        uint64_t childCount = 0;
        uint64_t attributeCount = 0;
        ok = structure.ReadVarint(nameIndex) && nameIndex < elementNames.size() && structure.ReadVarint(childCount) &&
             childCount <= nodeCount - nextChild && (childCount == 0 || nextChild > i) &&
             values.ReadVarint(attributeCount) && attributeCount <= values.Remaining() / 2 &&
             attributes.size() + attributeCount <= std::numeric_limits<uint32_t>::max();
        if (!ok) {
            break;
        }
        Node node{};
        node.index = static_cast<uint32_t>(i);
        node.nameIndex = static_cast<uint32_t>(nameIndex);
        node.firstChild = childCount > 0 ? static_cast<uint32_t>(nextChild) : 0;
        node.childCount = static_cast<uint32_t>(childCount);
        nextChild += childCount;
        node.firstAttribute = static_cast<uint32_t>(attributes.size());
        node.attributeCount = static_cast<uint32_t>(attributeCount);
        const char* previousName = nullptr;
        for (uint64_t a = 0; ok && a < attributeCount; ++a) {
            uint64_t attributeName = 0;
            ok = values.ReadVarint(attributeName) && attributeName < attributeNames.size();
            if (!ok) {
                break;
            }
            // Lookups search by name, so the names must be strictly ascending.
            const char* name = reinterpret_cast<const char*>(data + attributeNames[attributeName]);
            ok = previousName == nullptr || std::strcmp(previousName, name) < 0;
            previousName = name;
            attributes.push_back({static_cast<uint32_t>(attributeName), values.Position()});
            ok = ok && SkipValue(values);
        }
        node.value = values.Position();
        ok = ok && SkipValue(values);
        nodes.push_back(node);
    }
    // Every node but the root is the child of exactly one node before it.
    if (!ok || nextChild != nodeCount) {
        zubo::common::LogError("BinaryXml: invalid document data");
        Clear();
        return false;
    }
    return true;
}

bool BXmlDecoder::SaveFile(const char* fileName) const {
    // Checked before opening, so a failed save leaves an existing file as it was.
    if (fileName == nullptr || !IsLoaded()) {
        return false;
    }
    const std::string systemPath = zubo::common::ToSystemPath(zubo::common::MakeBackslashPath(fileName));
    FILE* file = std::fopen(systemPath.c_str(), "wb");
    if (file == nullptr) {
        zubo::common::LogError("BinaryXml: cannot open %s for writing", systemPath.c_str());
        return false;
    }
    uint8_t header[kHeaderSize];
    zubo::common::StoreU32LE(header, kMagic);
    StoreU64(header + 4, uint64_t{payload.size()} + kHeaderSize);
    bool ok = std::fwrite(header, 1, kHeaderSize, file) == kHeaderSize &&
              std::fwrite(payload.data(), 1, payload.size(), file) == payload.size();
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        zubo::common::LogError("BinaryXml: cannot write %s", systemPath.c_str());
    }
    return ok;
}

const Node* BXmlDecoder::GetNode(int64_t index) const {
    return index >= 0 && static_cast<uint64_t>(index) < nodes.size() ? &nodes[static_cast<size_t>(index)] : nullptr;
}

const Node* BXmlDecoder::GetChild(const Node& node, int64_t index) const {
    if (index < 0 || static_cast<uint64_t>(index) >= node.childCount) {
        return nullptr;
    }
    return &nodes[node.firstChild + static_cast<size_t>(index)];
}

const Node* BXmlDecoder::FindChild(const Node& node, std::string_view name) const {
    for (uint32_t i = 0; i < node.childCount; ++i) {
        const Node& child = nodes[node.firstChild + size_t{i}];
        if (name == GetElementName(child)) {
            return &child;
        }
    }
    return nullptr;
}

const Attribute* BXmlDecoder::FindAttribute(const Node& node, const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    size_t low = node.firstAttribute;
    size_t high = low + node.attributeCount;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const int order = std::strcmp(GetAttributeName(attributes[middle].nameIndex), name);
        if (order == 0) {
            return &attributes[middle];
        }
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return nullptr;
}

const char* BXmlDecoder::GetElementName(const Node& node) const {
    return reinterpret_cast<const char*>(payload.data() + elementNames[node.nameIndex]);
}

const char* BXmlDecoder::GetAttributeName(int64_t index) const {
    if (index < 0 || static_cast<uint64_t>(index) >= attributeNames.size()) {
        return nullptr;
    }
    return reinterpret_cast<const char*>(payload.data() + attributeNames[static_cast<size_t>(index)]);
}

ValueView BXmlDecoder::GetValue(size_t offset) const {
    // Decoding checked that the whole value lies inside the payload.
    ValueView view;
    view.type = payload[offset];
    view.data = payload.data() + offset + 1;
    if (view.type == kTypeFloatArray) {
        ByteCursor cursor(payload.data(), payload.size(), offset + 1);
        cursor.ReadU32LE(view.count);
        view.data += 4;
    }
    return view;
}

bool BXmlDecoder::PatchValue(size_t offset, uint8_t type, const uint8_t* data, size_t size) {
    const size_t stored = type == kTypeBool ? 1 : 4;
    const bool fixedSize = type == kTypeInt || type == kTypeUInt || type == kTypeFloat || type == kTypeBool;
    if (!fixedSize || size != stored || payload[offset] != type) {
        return false;
    }
    std::memcpy(payload.data() + offset + 1, data, size);
    return true;
}

}  // namespace bxml
