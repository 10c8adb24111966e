#pragma once

#include <string>

namespace zubo::audio {

// The general-MIDI sound bank a MIDI file ("...mid" or "...MID", more than the three letters) is
// made with: the system folder's "drivers\gm.dls"; empty for any other file.
std::string MidiSoundBank(const char* name);

}  // namespace zubo::audio
