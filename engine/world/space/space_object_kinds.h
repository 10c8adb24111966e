#pragma once

#include <cstdint>

namespace zubo::world {

// The kind bit of an object type name ("Model" 0x4, "Decal" 0x100, ...); 0, logged, for an unknown name.
uint32_t SpaceObjectKindFromName(const char* name);

}  // namespace zubo::world
