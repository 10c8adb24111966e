#include "engine/utils/bxml_writer.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>

namespace bxml {
namespace {

void AppendVarint(std::vector<uint8_t>& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

void AppendU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void AppendU64(std::vector<uint8_t>& out, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

bool AppendValue(std::vector<uint8_t>& out, const WriterValue& value) {
    out.push_back(value.type);
    switch (value.type) {
        case kTypeText:
            if (value.text.find('\0') != std::string::npos) {
                return false;
            }
            out.insert(out.end(), value.text.begin(), value.text.end());
            out.push_back(0);
            return true;
        case kTypeInt:
        case kTypeUInt:
        case kTypeFloat:
            AppendU32(out, value.bits);
            return true;
        case kTypeBool:
            out.push_back(static_cast<uint8_t>(value.bits));
            return true;
        case kTypeFloatArray:
            AppendU32(out, static_cast<uint32_t>(value.floats.size()));
            for (float f : value.floats) {
                AppendU32(out, FloatBits(f));
            }
            return true;
        default:
            return true;
    }
}

// Names in order of first use, each with its index.
class NameTable {
public:
    bool Add(const std::string& name, uint64_t* index) {
        if (name.find('\0') != std::string::npos) {
            return false;
        }
        const auto [it, added] = indices.emplace(name, names.size());
        if (added) {
            names.push_back(name);
        }
        *index = it->second;
        return true;
    }

    void AppendTo(std::vector<uint8_t>& out) const {
        AppendVarint(out, names.size());
        for (const std::string& name : names) {
            out.insert(out.end(), name.begin(), name.end());
            out.push_back(0);
        }
    }

private:
    std::map<std::string, uint64_t> indices;
    std::vector<std::string> names;
};

}  // namespace

WriterValue WriterValue::Text(std::string text) {
    WriterValue value;
    value.type = kTypeText;
    value.text = std::move(text);
    return value;
}

WriterValue WriterValue::Int(int32_t v) {
    WriterValue value;
    value.type = kTypeInt;
    value.bits = static_cast<uint32_t>(v);
    return value;
}

WriterValue WriterValue::Bool(bool v) {
    WriterValue value;
    value.type = kTypeBool;
    value.bits = v ? 1 : 0;
    return value;
}

WriterValue WriterValue::UInt(uint32_t v) {
    WriterValue value;
    value.type = kTypeUInt;
    value.bits = v;
    return value;
}

WriterValue WriterValue::Float(float v) {
    WriterValue value;
    value.type = kTypeFloat;
    value.bits = FloatBits(v);
    return value;
}

WriterValue WriterValue::FloatArray(std::vector<float> values) {
    WriterValue value;
    value.type = kTypeFloatArray;
    value.floats = std::move(values);
    return value;
}

WriterValue WriterValue::Typeless(uint8_t type) {
    WriterValue value;
    value.type = type;
    return value;
}

std::vector<uint8_t> WriteDocument(const WriterElement& root) {
    NameTable elementNames;
    NameTable attributeNames;
    std::vector<uint8_t> structure;
    std::vector<uint8_t> values;
    uint64_t nodeCount = 0;
    std::deque<const WriterElement*> queue{&root};
    while (!queue.empty()) {
        const WriterElement& element = *queue.front();
        queue.pop_front();
        ++nodeCount;
        uint64_t nameIndex = 0;
        if (!elementNames.Add(element.name, &nameIndex)) {
            return {};
        }
        AppendVarint(structure, nameIndex);
        AppendVarint(structure, element.children.size());
        for (const WriterElement& child : element.children) {
            queue.push_back(&child);
        }

        std::vector<const std::pair<std::string, WriterValue>*> sorted;
        for (const auto& attribute : element.attributes) {
            sorted.push_back(&attribute);
        }
        // The reader's binary search compares as strcmp does: unsigned bytes.
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto* a, const auto* b) { return std::strcmp(a->first.c_str(), b->first.c_str()) < 0; });
        AppendVarint(values, sorted.size());
        for (size_t i = 0; i < sorted.size(); ++i) {
            if (i > 0 && sorted[i - 1]->first == sorted[i]->first) {
                return {};
            }
            uint64_t attributeIndex = 0;
            if (!attributeNames.Add(sorted[i]->first, &attributeIndex)) {
                return {};
            }
            AppendVarint(values, attributeIndex);
            if (!AppendValue(values, sorted[i]->second)) {
                return {};
            }
        }
        if (!AppendValue(values, element.value)) {
            return {};
        }
    }

    std::vector<uint8_t> payload;
    elementNames.AppendTo(payload);
    attributeNames.AppendTo(payload);
    std::vector<uint8_t> nodeCountBytes;
    AppendVarint(nodeCountBytes, nodeCount);
    AppendU64(payload, payload.size() + 8 + nodeCountBytes.size() + structure.size());
    payload.insert(payload.end(), nodeCountBytes.begin(), nodeCountBytes.end());
    payload.insert(payload.end(), structure.begin(), structure.end());
    payload.insert(payload.end(), values.begin(), values.end());

    std::vector<uint8_t> file;
    AppendU32(file, kMagic);
    AppendU64(file, payload.size() + kHeaderSize);
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

}  // namespace bxml
