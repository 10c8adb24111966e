#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/math3d/vector3.h"
#include "engine/world/space/scene_chunks.h"

namespace zubo::world {

// The irregular chunks of a large scene as convex areas of the horizontal plane: each chunk's hull of
// (x, z) points, counter-clockwise, inside its box; an unreachable chunk is a disabled area and an
// indoor one carries the script flag. Distances are squared.
bool AreaContains(const IrregularChunk& area, float x, float z);
// To the nearest edge of the hull; 0 for fewer than three points.
float AreaEdgeDistanceSquared(const IrregularChunk& area, float x, float z);
// To the area's box; 0 inside it.
float AreaRectDistanceSquared(const IrregularChunk& area, float x, float z);

// The collections the streaming asks of a scene's areas and their neighbour links. A view over the
// scene's tables; the touched list is its own.
class ConvexAreas {
public:
    using Names = std::set<std::string>;

    ConvexAreas(const std::map<std::string, IrregularChunk>& areas,
                const std::map<std::string, std::vector<ChunkLink>>& links)
        : areas(areas), links(links) {}

    // The first enabled area holding (x, z); null for none.
    const std::string* FindContaining(float x, float z) const;
    // Areas whose box and edges both lie within the range.
    void CollectNear(const Vector3& position, float range, Names& out) const;
    // Areas whose box lies within the outer range: near when their edges lie within the inner one.
    void CollectByRing(const Vector3& position, float inner, float outer, Names& near, Names& far) const;
    // The area and its linked areas whose boxes lie within the range.
    void CollectNeighbours(const std::string& name, const Vector3& position, float range, Names& out);
    // The area and its links split by each link's distance value and watcher point.
    void CollectNeighboursSplit(const std::string& name, const Vector3& position, float range, Names& first,
                                Names& second);
    // The names the last neighbour collection inserted.
    const std::vector<std::string>& GetTouched() const { return touched; }

    // A positive radius replaces the range of every split collection; 0 restores it.
    static void SetRadiusOverride(float radius);

private:
    void Touch(const std::string& name, Names& set);

    const std::map<std::string, IrregularChunk>& areas;
    const std::map<std::string, std::vector<ChunkLink>>& links;
    std::vector<std::string> touched;
};

}  // namespace zubo::world
