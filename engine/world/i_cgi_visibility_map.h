#pragma once

#include <cstddef>
#include <cstdint>

namespace zubo::world {

// A scene's region visibility map, built from the bytes of a "cgivismap.bin"; the scene owns it
// and destroys it with Release.
class ICgiVisibilityMap {
public:
    virtual void Release() = 0;
    // Whether the cell may be seen from the camera's cell.
    virtual bool IsCellVisible(int32_t cell) = 0;

protected:
    ~ICgiVisibilityMap() = default;
};

class ICgiVisibilityMapFactory {
public:
    // Null when the bytes hold no map.
    virtual ICgiVisibilityMap* Build(const void* data, size_t size) = 0;

protected:
    ~ICgiVisibilityMapFactory() = default;
};

}  // namespace zubo::world
