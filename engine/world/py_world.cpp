/*
 * Hands out the one PyWorld, built on the first call.
 */
#include "engine/world/py_world.h"

namespace zubo::world {

PyWorld& PyWorld::Instance() {
    static PyWorld world;
    return world;
}

}  // namespace zubo::world
