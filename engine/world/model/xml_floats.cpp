/*
 * Float lists are read whole or not at all: values are gathered in a scratch vector and copied out
 * only once count of them are there, otherwise the defaults are copied.
 */
#include "engine/world/model/xml_floats.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/utils/i_xml_doc.h"

namespace zubo::world {
namespace {

// Separators may repeat and text after the last number is ignored: "1,, 2 3" with count 2 gives 1
// and 2. With count 3, "1 2" fails once nothing is left to convert.
bool ParseFloats(const std::string& text, float* out, uint32_t count) {
    const char* cursor = text.c_str();
    for (uint32_t i = 0; i < count; ++i) {
        while (*cursor == ' ' || *cursor == ',' || *cursor == '\t') {
            ++cursor;
        }
        char* end = nullptr;
        out[i] = std::strtof(cursor, &end);
        if (end == cursor) {
            return false;
        }
        cursor = end;
    }
    return true;
}

}  // namespace

bool ReadAttrFloats(utils::IXmlDoc& node, const char* path, const char* name, float* out, uint32_t count,
                    const float* defaults) {
    std::vector<float> values(count);
    bool read = false;
    if (node.IsBinary()) {
        uint32_t found = 0;
        read = node.GetAttrFloatArray(path, name, values.data(), count, &found) && found == count;
    } else {
        std::string text;
        read = node.GetAttrString(path, name, &text, "") && ParseFloats(text, values.data(), count);
    }
    std::memcpy(out, read ? values.data() : defaults, count * sizeof(float));
    return read;
}

}  // namespace zubo::world
