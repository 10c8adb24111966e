/*
 * Gives a technique its children: passes made with its own device.
 */
#include "engine/fx/technique.h"

#include "engine/fx/pass.h"

namespace zubo::fx {

std::shared_ptr<BaseEffect> Technique::CreateChild() { return std::make_shared<Pass>(GetDevice()); }

}  // namespace zubo::fx
