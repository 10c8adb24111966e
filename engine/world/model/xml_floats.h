#pragma once

#include <cstdint>
#include <memory>

#include "engine/utils/i_xml_doc.h"

namespace zubo::world {

struct XmlRelease {
    void operator()(utils::IXmlDoc* node) const { node->Release(); }
};
// A view taken from a document, given back when it goes.
using XmlView = std::unique_ptr<utils::IXmlDoc, XmlRelease>;

// Reads count floats of an attribute: a binary document's float array, or a text of numbers
// split by spaces or commas. Anything missing, short or unreadable leaves the defaults; true
// when the values came from the document.
bool ReadAttrFloats(utils::IXmlDoc& node, const char* path, const char* name, float* out, uint32_t count,
                    const float* defaults);

}  // namespace zubo::world
