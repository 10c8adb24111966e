#pragma once

#include <cstdint>

#include "engine/world/interface/i_world_units.h"
#include "engine/world/space/unique_name_generator.h"

namespace zubo::world {

class SpaceLines;

// Makes and names the line objects ("SpaceLines_0", "SpaceLines_1", ...). One per process.
class SpaceLinesFactory final : public IObjectFactory {
public:
    static SpaceLinesFactory& Instance();

    uint32_t GetType() override;
    // A named line object of the kind, the caller's until a scene takes it; a null colour is white.
    SpaceLines* Create(uint8_t kind, bool perVertexColor, const uint32_t* color);

private:
    SpaceLinesFactory() = default;

    UniqueNameGenerator names{"SpaceLines"};
};

}  // namespace zubo::world
