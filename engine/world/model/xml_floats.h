#pragma once

#include <cstdint>

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

// Reads count floats of an attribute: a binary document's float array, or a text of numbers
// split by spaces or commas. Anything missing, short or unreadable leaves the defaults; true
// when the values came from the document.
bool ReadAttrFloats(utils::IXmlDoc& node, const char* path, const char* name, float* out, uint32_t count,
                    const float* defaults);

}  // namespace zubo::world
