#pragma once

#include <cstdint>

namespace zubo::world {

class SfxBaseData;

using SfxDataCreator = SfxBaseData* (*)();

// The data kind of an element, by the name's HashString; null when no kind has that element. The
// table starts with the group, the dummy, the particle kinds and the camera, sound, control, lighting
// and force kinds.
// Any thread.
SfxDataCreator FindSfxDataKind(uint32_t elementHash);
// Adds or replaces the kind of an element; the other kinds join with their run times.
void RegisterSfxDataKind(uint32_t elementHash, SfxDataCreator creator);

}  // namespace zubo::world
