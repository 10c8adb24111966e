/*
 * Gives the scene components one way to read an entry, whether the record carries a JSON
 * dictionary or a binary tree node. The JSON form is tested first and wins if a record has both.
 * Components call read for the shared fields, then integer or text for those of their own kind.
 * The has flags tell an absent field from one that is present but empty, which the callers rely on
 * when they refuse an entry.
 */
#include "engine/mirel2d/mirel/editor-support/scene/component_entry.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"

namespace mirelstudio {
namespace {

// A decimal text's value; any other text counts as 0.
int decimal(const char* text) {
    // The whole text must be a number: "12" gives 12, but "12px" gives 0 because parsing stops
    // early. The explicit 32-bit range check matters where long has 64 bits: there "3000000000"
    // parses without ERANGE and would not fit the int.
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        return 0;
    }
    return static_cast<int>(value);
}

// For a null text the field keeps what it held, which in read is the default of a fresh entry.
void readText(const char* text, bool& present, std::string& field) {
    present = text != nullptr;
    if (present) {
        field = text;
    }
}

}  // namespace

BinaryTreeView ComponentEntry::childOf(const ComponentRecord& record, int index) {
    if (record.loader == nullptr) {
        // The empty loader is static so that it outlives the view returned with it.
        static const BinaryTreeLoader none;
        return {none, nullptr};
    }
    return BinaryTreeView(*record.loader, record.node).child(index);
}

int ComponentEntry::integer(const ComponentRecord& record, const char* key, int childIndex, int def) {
    if (record.json != nullptr) {
        return JsonValueHelper::getInstance()->getIntValue_json(*record.json, key, def);
    }
    const char* text = childOf(record, childIndex).value();
    // The default answers for an absent child and not for a malformed one: with a default of 5, no
    // text gives 5 while "abc" gives 0.
    return text != nullptr ? decimal(text) : def;
}

const char* ComponentEntry::text(const ComponentRecord& record, const char* key) {
    if (record.json != nullptr) {
        return JsonValueHelper::getInstance()->getStringValue_json(*record.json, key);
    }
    if (record.loader == nullptr) {
        return nullptr;
    }
    return BinaryTreeView(*record.loader, record.node).member(key).value();
}

ComponentEntry ComponentEntry::read(const ComponentRecord& record, int fileDataChild) {
    ComponentEntry entry;
    if (record.json != nullptr) {
        const JsonValueHelper& json = *JsonValueHelper::getInstance();
        readText(json.getStringValue_json(*record.json, "classname"), entry.hasClassName, entry.className);
        readText(json.getStringValue_json(*record.json, "name"), entry.hasName, entry.name);
        const rapidjson::Value& fileData = json.getSubDictionary_json(*record.json, "fileData");
        // Absence is judged by type: anything but an object counts as no file data, and the path,
        // plist and resource type then keep their defaults.
        entry.hasFileData = fileData.IsObject();
        if (entry.hasFileData) {
            readText(json.getStringValue_json(fileData, "path"), entry.hasPath, entry.path);
            // Whether a plist was present is not kept; an absent one leaves plistFile empty.
            bool hasPlist = false;
            readText(json.getStringValue_json(fileData, "plistFile"), hasPlist, entry.plistFile);
            entry.resourceType = json.getIntValue_json(fileData, "resourceType", -1);
        }
        return entry;
    }
    if (record.loader == nullptr || record.node == nullptr) {
        // With no source to read, the entry comes back with its flags false, and the components'
        // serialize methods refuse it for lack of a class name.
        return entry;
    }
    readText(childOf(record, 1).value(), entry.hasClassName, entry.className);
    readText(childOf(record, 2).value(), entry.hasName, entry.name);
    const BinaryTreeView fileData = childOf(record, fileDataChild);
    entry.hasFileData = fileData.exists();
    if (entry.hasFileData) {
        readText(fileData.child(0).value(), entry.hasPath, entry.path);
        bool hasPlist = false;
        readText(fileData.child(1).value(), hasPlist, entry.plistFile);
        const char* type = fileData.child(2).value();
        // The -1 for a missing type keeps it distinct from 0, which callers take as a plain file.
        // Text that is present but not a decimal number does become 0.
        entry.resourceType = type != nullptr ? decimal(type) : -1;
    }
    return entry;
}

}  // namespace mirelstudio
