#pragma once

#include <cstddef>

namespace zubo::world {

class ILight;

// The lights sorted into light order by libstdc++'s debug-mode std::sort, which checks the order as it
// goes (a failed check aborts); false when the result is not in light order.
bool SortInDebugMode(ILight** lights, size_t count);

}  // namespace zubo::world
