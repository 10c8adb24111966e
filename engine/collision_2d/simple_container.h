#pragma once

#include <array>
#include <limits>
#include <vector>

#include "engine/collision_2d/container.h"

namespace zubo::collision_2d {

// The flat container: at most 512 active objects in an array tested one by one (a removal moves
// the last one into the gap), the parked ones in a list in the order they were parked. Every
// active object sits at the slot it records.
class SimpleContainer final : public Container {
public:
    static constexpr int kMaxActive = 512;

    bool Add(ColObject* object) override;
    bool IsFull() const override;
    bool Remove(ColObject* object) override;
    void Move(ColObject* object, const float position[2]) override;
    void CollideStatic(const ColObject& object, int groupMask, int filter, std::vector<int>& out) const override;
    void CollideDynamic(const ColObject& object, const float from[2], int groupMask, int filter,
                        std::vector<int>& out) const override;
    void QueryShape(const Shape& shape, int groupMask, int filter, std::vector<int>& out, bool active) const override;
    int QueryNearest(const Shape& shape, int groupMask, int filter, bool active) const override;
    void SetStatus(ColObject* object, int status) override;
    void SetThreshold(float value) override { threshold = value; }

    int ActiveCount() const { return activeCount; }

private:
    bool RemoveActive(ColObject* object);
    bool RemoveParked(ColObject* object);
    // Calls visit with every object of the list a query walks, in order.
    template <typename Visit>
    void ForEachQueried(bool active, Visit visit) const;

    // No object is large until a threshold is set.
    float threshold = std::numeric_limits<float>::max();
    std::array<ColObject*, kMaxActive> objects{};
    std::vector<ColObject*> parked;
    int activeCount = 0;
};

}  // namespace zubo::collision_2d
