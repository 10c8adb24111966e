#pragma once

#include <array>
#include <cstddef>

namespace zubo::world {

// The scene's dynamic global-illumination store as the scene description feeds it.
class IDynamicGiStore {
public:
    // The bytes of a "dynamicGiMap.bin".
    virtual void LoadMap(const void* data, size_t size) = 0;
    // Radiance along +X, -X, +Y, -Y, +Z and -Z.
    virtual void SetRadiance(const std::array<std::array<float, 3>, 6>& radiance) = 0;

protected:
    ~IDynamicGiStore() = default;
};

}  // namespace zubo::world
