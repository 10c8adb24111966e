#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/world/lighting/light_order.h"

namespace zubo::world {

// The lights a render view's forward light processor works with, gathered by the view's query: the
// first list, which the processor sorts into light order before use, and the second. The lights
// belong to the scene. Main thread.
class ForwardLightLists {
public:
    static constexpr int32_t kFirst = 1;
    static constexpr int32_t kSecond = 2;

    // 0 the first list, 1 the second.
    std::vector<ILight*>& operator[](size_t index) { return lists[index]; }
    const std::vector<ILight*>& operator[](size_t index) const { return lists[index]; }
    void Clear();
    // kFirst or kSecond into light order; any other value does nothing.
    void Sort(int32_t which);

private:
    std::array<std::vector<ILight*>, 2> lists;
};

}  // namespace zubo::world
