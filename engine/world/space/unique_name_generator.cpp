/*
 * Builds each name from a number no two calls share until the 32-bit count wraps.
 */
#include "engine/world/space/unique_name_generator.h"

namespace zubo::world {

std::string UniqueNameGenerator::Next() {
    return prefix + "_" + std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
}

}  // namespace zubo::world
