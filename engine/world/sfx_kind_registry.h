#pragma once

#include <cstdint>

namespace zubo::world {

class SfxBase;

using SfxCreator = SfxBase* (*)();

// The effect object of a kind code, made by the creator registered for it; null for a kind without
// one. The group (15) and dummy (14) kinds are registered from the start. Main thread.
SfxBase* CreateSfxByKind(int32_t kind);
// Adds or replaces the creator of a kind; null removes it.
void RegisterSfxKind(int32_t kind, SfxCreator creator);

}  // namespace zubo::world
