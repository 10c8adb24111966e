#pragma once

#include <string>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/world/space/scene_values.h"

namespace zubo::world {

// A text attribute of a scene file's element; empty when it has none.
inline std::string ContentText(utils::IXmlDoc& node, const char* name) {
    std::string text;
    node.GetAttrString(nullptr, name, &text, "");
    return text;
}

// The "Path" of each child of a list element, in order; empty where a child has none.
inline std::vector<std::string> ContentPaths(utils::IXmlDoc& list) {
    std::vector<std::string> paths;
    const int count = list.GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        std::string path;
        list.GetChildAttrString(nullptr, i, "Path", &path, "");
        paths.push_back(path);
    }
    return paths;
}

// A matrix attribute of a scene file's element; the identity when it has none.
inline Matrix ContentMatrix(utils::IXmlDoc& node, const char* name) {
    const Matrix identity;
    Matrix matrix;
    XmlReadMatrix(node, nullptr, name, &matrix.m[0][0], &identity.m[0][0]);
    return matrix;
}

}  // namespace zubo::world
