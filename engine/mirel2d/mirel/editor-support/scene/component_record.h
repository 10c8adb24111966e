#pragma once

#include <rapidjson/document.h>

#include <string>
#include <unordered_map>

#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirelstudio {

class BinaryTreeLoader;
struct BinaryTreeNode;

// What a scene component reads itself from: its JSON dictionary, or else the binary tree loader
// and the component's node.
struct ComponentRecord {
    const rapidjson::Value* json = nullptr;
    const BinaryTreeLoader* loader = nullptr;
    const BinaryTreeNode* node = nullptr;
    // Full paths by name, shared by the components of one scene read, which asks the files once
    // per name; none outside a read.
    std::unordered_map<std::string, std::string>* foundPaths = nullptr;
};

// The full path of a file a component names.
inline std::string fullPathOf(const ComponentRecord& record, const std::string& name) {
    if (record.foundPaths == nullptr) {
        return mirel2d::FileUtils::getInstance()->fullPathForFilename(name);
    }
    auto found = record.foundPaths->find(name);
    if (found == record.foundPaths->end()) {
        found = record.foundPaths->emplace(name, mirel2d::FileUtils::getInstance()->fullPathForFilename(name)).first;
    }
    return found->second;
}

}  // namespace mirelstudio
