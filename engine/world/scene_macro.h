#pragma once

#include <cstddef>

namespace zubo::world {

// One of a scene's shader macros, as its list reaches models, effects and the terrain: name and
// value, each in a 32-byte field that need not end in a terminator.
struct SceneMacro {
    static constexpr size_t kFieldSize = 32;
    char name[kFieldSize];
    char value[kFieldSize];
};

}  // namespace zubo::world
