#pragma once

#include "engine/world/interface/i_world_units.h"

namespace zubo::world {

// Makes the world's mirrors, each with a planar mirror of the renderer (none while the renderer has no
// mirror services: such a mirror never draws). One per process.
class MirrorFactory final : public IMirrorFactory {
public:
    static MirrorFactory& Instance();
    IMirror* CreateMirror(const char* name) override;

private:
    MirrorFactory() = default;
};

}  // namespace zubo::world
