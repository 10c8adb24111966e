#pragma once

#include <string>

#include "engine/render/i_material_group_data.h"

namespace zubo::render {

// "%08X-%08X-%08X-%08X" of the four words.
std::string FormatMaterialId(const MaterialId& id);
// Words the text does not give stay 0.
MaterialId ParseMaterialId(const char* text);

}  // namespace zubo::render
