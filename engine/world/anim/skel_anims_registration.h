#pragma once

namespace zubo::world {

// Makes the skeletal-animation data manager build animation-file data; the world calls it at
// start-up, beside the registration of the managers on the loader.
void RegisterSkelAnimsData();

}  // namespace zubo::world
