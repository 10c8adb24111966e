#pragma once

#include <cstdint>

namespace zubo::world {

// How a model's triggers and attached sounds and effects play: the scripts set these on the model.
struct ModelSoundSettings {
    // First-person models' sounds hear it ("3rd" 1).
    bool firstPerson = false;
    // Attached sounds start at their bone instead of the model's node.
    bool useBonePosition = false;
    // The play distance of attached sounds; 0 keeps each sound's own.
    float audioDistance = 0.0f;
    // The sound replacement the triggers use; -1 none.
    int32_t replaceIndex = -1;
    // The model's id as a sound object.
    int32_t soundObjectId = 0;
    int32_t sfxLevel = 0;
    bool staticSfxShake = false;
};

}  // namespace zubo::world
