#pragma once

namespace zubo::collision {

// Creates the script module `collision`: its seven functions over the collision system's defaults, the
// constants, `tolerance`, and the types col_object and scene_col. False with the script error set when the
// module or a type cannot be made.
bool InitCollisionScriptModule();

}  // namespace zubo::collision
