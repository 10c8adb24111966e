#pragma once

#include <cstdint>
#include <vector>

namespace zubo::world {

class SfxBase;

using SfxCreator = SfxBase* (*)();

// The effect object of a kind code, made by the creator registered for it; null for a kind without
// one (21 is never registered). Main thread.
SfxBase* CreateSfxByKind(int32_t kind);
// Adds or replaces the creator of a kind; null removes it.
void RegisterSfxKind(int32_t kind, SfxCreator creator);
// The world's start: the registry holds exactly the creators of the kinds the program has, the group
// (15) and dummy (14) kinds among them.
void RegisterSfxCreators();
// The kind codes that have a creator, in code order.
std::vector<int32_t> GetRegisteredSfxKinds();

}  // namespace zubo::world
