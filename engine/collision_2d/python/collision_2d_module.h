#pragma once

namespace zubo::collision_2d {

// Creates the script module `collision_2d` with its constants and the type collision_map; false
// with the script exception set.
bool InitCollision2dModule();

}  // namespace zubo::collision_2d
