/*
 * Turns a binary tree node into JSON text by walking the tree with an explicit stack of open
 * containers. Leaves go straight to the writer, while an object or array is opened and pushed,
 * then closed once its children have been written. The writer and the stack move in step, so each
 * pushed entry matches one bracket still open in the output.
 */
#include "engine/mirel2d/mirel/editor-support/scene/binary_tree_json.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/mirel2d/mirel/editor-support/binary_tree_view.h"

namespace mirelstudio {

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

void writeNumber(JsonWriter& writer, const char* text) {
    if (text == nullptr) {
        writer.Int(0);
        return;
    }
    char* end = nullptr;
    errno = 0;
    // Integer parsing comes first: "12" is written as 12, while "1.5" stops at the point and falls
    // through to the double parse. An integer beyond 64 bits sets ERANGE and falls through too;
    // errno is cleared beforehand because strtoll does not reset it.
    const long long whole = std::strtoll(text, &end, 10);
    if (end != text && *end == '\0' && errno != ERANGE) {
        writer.Int64(whole);
        return;
    }
    const double value = std::strtod(text, &end);
    // JSON has no infinity or NaN, so such a result is written as 0.0, as is text that does not
    // parse.
    writer.Double(end != text && std::isfinite(value) ? value : 0.0);
}

// Writes a value that has no children; true for a container, which the caller opens.
bool writeLeaf(JsonWriter& writer, const BinaryTreeView& node) {
    switch (node.type()) {
        case rapidjson::kObjectType:
        case rapidjson::kArrayType:
            return true;
        case rapidjson::kFalseType:
            writer.Bool(false);
            break;
        case rapidjson::kTrueType:
            writer.Bool(true);
            break;
        case rapidjson::kStringType: {
            const char* text = node.value();
            writer.String(text != nullptr ? text : "");
            break;
        }
        case rapidjson::kNumberType:
            writeNumber(writer, node.value());
            break;
        default:
            writer.Null();
            break;
    }
    return false;
}

struct Open {
    BinaryTreeView node;
    int next;
    bool object;
};

}  // namespace

std::string binaryTreeToJsonText(const BinaryTreeView& node) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    std::vector<Open> open;
    const auto start = [&](const BinaryTreeView& value) {
        if (!writeLeaf(writer, value)) {
            return;
        }
        const bool object = value.type() == rapidjson::kObjectType;
        object ? writer.StartObject() : writer.StartArray();
        open.push_back({value, 0, object});
    };
    if (!node.exists()) {
        writer.Null();
    } else {
        start(node);
    }
    while (!open.empty()) {
        Open& top = open.back();
        // An empty container meets this at once, with 0 equal to 0, and closes as {} or [].
        if (top.next == top.node.count()) {
            top.object ? writer.EndObject() : writer.EndArray();
            open.pop_back();
            continue;
        }
        // The index advances before start runs, because start may push onto the vector and leave
        // top dangling; top must not be used after that call.
        const BinaryTreeView child = top.node.child(top.next++);
        if (top.object) {
            writer.Key(child.name());
        }
        start(child);
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace mirelstudio
