#pragma once

#include <memory>

#include "engine/utils/i_xml_doc.h"

namespace zubo::render {

// A node handed out by an XML document, released with it going out of scope.
struct XmlNodeRelease {
    void operator()(utils::IXmlDoc* node) const { node->Release(); }
};
using OwnedXmlNode = std::unique_ptr<utils::IXmlDoc, XmlNodeRelease>;

}  // namespace zubo::render
