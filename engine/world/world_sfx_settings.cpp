#include "engine/world/world_sfx_settings.h"

#include "engine/world/world.h"

namespace zubo::world {

WorldSfxSettings& WorldSfxSettings::Instance() {
    static WorldSfxSettings settings;
    return settings;
}

const char* WorldSfxSettings::GetFallbackSfxPath() { return World::Instance().GetReplacement(kObjectKindEffect); }

}  // namespace zubo::world
