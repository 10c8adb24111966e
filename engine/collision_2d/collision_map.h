#pragma once

// One 2D collision map: it owns its objects and its container. Ids start at 1 and are never
// reused; an operation on an id the map does not hold does nothing. Main thread only.
#include <map>
#include <memory>
#include <vector>

#include "engine/collision_2d/col_object.h"
#include "engine/collision_2d/container.h"
#include "engine/collision_2d/shapes.h"

namespace zubo::collision_2d {

class CollisionMap {
public:
    static constexpr int kNoObject = -1;

    CollisionMap();
    ~CollisionMap();
    CollisionMap(const CollisionMap&) = delete;
    CollisionMap& operator=(const CollisionMap&) = delete;

    // The new active object's id, or kNoObject when the active objects are at their limit.
    int CreateColObj(float x, float z, float radius, int group, int filter);
    int CreateStaticBlock(float x, float z, float radius);
    bool RemoveColObj(int id);
    void MoveColObj(int id, float x, float z);
    std::vector<int> StaticTest(int id, int groupMask, int filter) const;
    // From (x, z) to the object's centre.
    std::vector<int> DynamicTest(float x, float z, int id, int groupMask, int filter) const;
    std::vector<int> QueryShape(const Shape& shape, int groupMask, int filter, bool active) const;
    int QueryNearest(const Shape& shape, int groupMask, int filter, bool active) const;
    void SetUseColThd(float threshold);
    void ChangeColStatus(int id, int status);
    void ChangeColFilter(int id, int filter);
    void ChangeColGroup(int id, int group);

private:
    int Create(float x, float z, float radius, int group, int filter, bool block);
    ColObject* Find(int id) const;

    std::unique_ptr<Container> container;
    int lastId = 0;
    std::map<int, std::unique_ptr<ColObject>> objects;
};

}  // namespace zubo::collision_2d
