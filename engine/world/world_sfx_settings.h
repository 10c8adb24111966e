#pragma once

#include "engine/world/sfx/i_sfx_settings.h"

namespace zubo::world {

// The effects' view of the world: what the world's switches and replacement paths say.
class WorldSfxSettings final : public ISfxSettings {
public:
    static WorldSfxSettings& Instance();

    const char* GetFallbackSfxPath() override;
};

}  // namespace zubo::world
