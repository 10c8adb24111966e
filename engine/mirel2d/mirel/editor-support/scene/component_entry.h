#pragma once

#include <string>

#include "engine/mirel2d/mirel/editor-support/binary_tree_view.h"
#include "engine/mirel2d/mirel/editor-support/scene/component_record.h"

namespace mirelstudio {

// The fields every scene component entry shares, read from either form: the JSON dictionary by
// member name, the binary node by position (class name 1, component name 2, the file data at the
// position the component's kind gives, and in it path 0, plist file 1, resource type 2).
struct ComponentEntry {
    static ComponentEntry read(const ComponentRecord& record, int fileDataChild);

    // The binary node's child at a position; absent past its children or without a node.
    static BinaryTreeView childOf(const ComponentRecord& record, int index);
    // An integer member of the dictionary, or the binary child's text as an integer; the default
    // when absent.
    static int integer(const ComponentRecord& record, const char* key, int childIndex, int def);
    // A text member by name in either form; null when absent.
    static const char* text(const ComponentRecord& record, const char* key);

    bool hasClassName = false;
    std::string className;
    bool hasName = false;
    std::string name;
    bool hasFileData = false;
    bool hasPath = false;
    std::string path;
    std::string plistFile;
    int resourceType = -1;
};

}  // namespace mirelstudio
