#pragma once

#include <cstdint>

namespace zubo::game {

// A library's id: the name hash of its lower-cased, normalised name's last '/' part.
uint32_t LibraryId(const char* name);

}  // namespace zubo::game
