// Compiled alone with _GLIBCXX_DEBUG (see CMakeLists.txt): nothing of the standard library crosses
// this file's functions but raw pointers.
#include "tests/engine/world/lighting/light_sort_debug_mode.h"

#include <algorithm>
#include <vector>

#include "engine/world/lighting/light_order.h"

namespace zubo::world {

bool SortInDebugMode(ILight** lights, size_t count) {
    std::vector<ILight*> sorted(lights, lights + count);
    std::sort(sorted.begin(), sorted.end(), LightOrder);
    if (!std::is_sorted(sorted.begin(), sorted.end(), LightOrder))
        return false;
    std::copy(sorted.begin(), sorted.end(), lights);
    return true;
}

}  // namespace zubo::world
