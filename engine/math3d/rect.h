#pragma once

namespace zubo::math3d {

// An axis-aligned rectangle by its edges; right and bottom lie outside it.
template <typename T>
struct _Rect {
    T left = 0, top = 0, right = 0, bottom = 0;

    constexpr T Width() const { return right - left; }
    constexpr T Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }

    bool operator==(const _Rect&) const = default;
};

}  // namespace zubo::math3d
