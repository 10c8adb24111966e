#pragma once

#include <string>

#include "engine/math3d/matrix4.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/world/scene_values.h"

namespace zubo::world {

// A text attribute of a scene file's element; empty when it has none.
inline std::string ContentText(utils::IXmlDoc& node, const char* name) {
    std::string text;
    node.GetAttrString(nullptr, name, &text, "");
    return text;
}

// A matrix attribute of a scene file's element; the identity when it has none.
inline Matrix ContentMatrix(utils::IXmlDoc& node, const char* name) {
    const Matrix identity;
    Matrix matrix;
    XmlReadMatrix(node, nullptr, name, &matrix.m[0][0], &identity.m[0][0]);
    return matrix;
}

}  // namespace zubo::world
