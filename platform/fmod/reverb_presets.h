#pragma once

#include "platform/fmod/fmod_common.h"

namespace fmodstandin {

inline constexpr int kReverbPresetCount = 23;

// The library's published presets by number: 0 generic, 1 padded cell, ... 22 underwater.
const FMOD_REVERB_PROPERTIES& ReverbPreset(int number);

// The "off" preset: no room, no reverb.
const FMOD_REVERB_PROPERTIES& ReverbOff();

}  // namespace fmodstandin
