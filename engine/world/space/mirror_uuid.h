#pragma once

#include <string>

#include "engine/world/space/i_mirror.h"

namespace zubo::world {

// A mirror's identifier as text: four hexadecimal words "%08X-%08X-%08X-%08X".
std::string FormatMirrorUuid(const IMirror::Uuid& uuid);
// False for any other text.
bool ParseMirrorUuid(const std::string& text, IMirror::Uuid* out);

}  // namespace zubo::world
