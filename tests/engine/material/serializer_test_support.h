#pragma once

#include <string>

#include "engine/render/i_serializer.h"

namespace zubo::render::material_test {

// The attribute's text at the cursor.
inline std::string Attribute(ISerializer& serializer, const char* name) {
    char text[kSerializerTextSize];
    serializer.GetString(name, text, sizeof(text));
    return text;
}

}  // namespace zubo::render::material_test
