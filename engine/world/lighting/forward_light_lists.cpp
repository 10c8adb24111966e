/*
 * Empties a view's two light lists or sorts one of them; Sort numbers the lists from 1, while
 * operator[] counts from 0.
 */
#include "engine/world/lighting/forward_light_lists.h"

#include <algorithm>

namespace zubo::world {

void ForwardLightLists::Clear() {
    for (std::vector<ILight*>& list : lists)
        list.clear();
}

void ForwardLightLists::Sort(int32_t which) {
    if (which != kFirst && which != kSecond)
        return;
    std::vector<ILight*>& list = lists[static_cast<size_t>(which - 1)];
    std::sort(list.begin(), list.end(), LightOrder);
}

}  // namespace zubo::world
