/*
 * Hands out the one process-wide switch set, built on first use.
 */
#include "engine/world/model/model_factory_switches.h"

namespace zubo::world {

ModelFactorySwitches& GetModelFactorySwitches() {
    static ModelFactorySwitches switches;
    return switches;
}

}  // namespace zubo::world
