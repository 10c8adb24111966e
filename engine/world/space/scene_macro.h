#pragma once

#include <cstddef>
#include <cstdint>

namespace zubo::render {
class IMaterial;
}

namespace zubo::world {

// One of a scene's shader macros, as its list reaches models, effects and the terrain: name and
// value, each in a 32-byte field that need not end in a terminator.
struct SceneMacro {
    static constexpr size_t kFieldSize = 32;
    char name[kFieldSize];
    char value[kFieldSize];
};

// Sets on the material each macro of the list that it has already, with another value; true when one
// changed. The material is not rebuilt.
bool TakeSceneMacros(render::IMaterial& material, const SceneMacro* macros, uint32_t count);

// The "FOG_MODE" value of a scene fog type (1 and 4 linear, 2 exponential, 3 exponential squared); null
// for any other.
const char* FogModeMacro(int32_t fogType);

}  // namespace zubo::world
