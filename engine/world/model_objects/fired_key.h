#pragma once

#include <cstdint>
#include <string>

namespace zubo::world {

// An animation event a model's animation passed in its last frame, as the scripts' key events match
// it: the animation (the model's number), the event's name, the hash of its name and the hash of its
// parameter text (its group key; the name's hash when it has none).
struct FiredKey {
    uint16_t animation = 0xFFFF;
    std::string text;
    uint32_t key = 0;
    uint32_t group = 0;
};

}  // namespace zubo::world
