#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zubo::curve {

struct C_Vector4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    bool operator==(const C_Vector4&) const = default;
};

// One key of a curve; mode is the easing towards the next key (an index of the easing table) or
// -1 for none.
template <typename V>
struct CurveKey {
    float time = 0.0f;
    V value{};
    V tangentIn{};
    V tangentOut{};
    int32_t mode = -1;
};

// A named curve with its keys sorted by time, shared through std::shared_ptr.
template <typename V>
struct InterpCurve {
    // 1 when the loader made the curve; the evaluator gives it its meaning.
    uint32_t kind = 0;
    std::string name;
    std::vector<CurveKey<V>> keys;
};

}  // namespace zubo::curve
