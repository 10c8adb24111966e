/*
 * Builds line objects on the heap and gives each the next generated name before returning it, so a
 * caller receives an object that is already named.
 */
#include "engine/world/objects/space_lines_factory.h"

#include "engine/world/space/i_space_object.h"
#include "engine/world/objects/space_lines.h"

namespace zubo::world {

SpaceLinesFactory& SpaceLinesFactory::Instance() {
    static SpaceLinesFactory factory;
    return factory;
}

uint32_t SpaceLinesFactory::GetType() { return kLineObject; }

SpaceLines* SpaceLinesFactory::Create(uint8_t kind, bool perVertexColor, const uint32_t* color) {
    auto* lines = new SpaceLines(kind, perVertexColor, color);
    lines->SetName(names.Next().c_str());
    return lines;
}

}  // namespace zubo::world
