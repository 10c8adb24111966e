#pragma once

#include <cstdint>

namespace zubo::world {

struct VisibilityRegion;

// A scene's region visibility map ("cgivismap.bin"): box-shaped regions, each a grid of cells naming
// shared visibility sets. The scene owns it. Main thread.
class ICgiVisibilityMap {
public:
    // Removes any region of the id, then appends the given one, which the map takes over.
    virtual void AddRegion(int32_t id, VisibilityRegion* region) = 0;
    // Removes and frees the first region of the id.
    virtual void RemoveRegion(int32_t id) = 0;
    // The first region of the id, or null.
    virtual VisibilityRegion* FindRegion(int32_t id) = 0;
    // Writes the map in its file form; logged, writing nothing, when the file cannot be opened.
    virtual void Save(const char* path) = 0;
    virtual ~ICgiVisibilityMap() = default;
};

}  // namespace zubo::world
