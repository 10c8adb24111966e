#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math3d/vector3.h"

namespace zubo {
template <typename T, uint32_t N, size_t Alignment>
class BlockPool;
}

namespace zubo::world {

class VegHitter;

// Where hitters are registered so that vegetation bends around them: a scene's vegetation. Main thread.
class IVegHitterHost {
public:
    // A hitter that has an owner already stays where it is.
    virtual void AddHitter(VegHitter* hitter) = 0;
    // Nothing for a hitter that is not registered here.
    virtual void RemoveHitter(VegHitter* hitter) = 0;

protected:
    ~IVegHitterHost() = default;
};

// A sphere that a moving model or effect registers with its scene's vegetation. Hitters come from one
// process-wide pool of 100 a block, whose allocation and release take the pool's lock; a hitter itself
// is used on the main thread.
class VegHitter {
public:
    static constexpr uint32_t kHittersPerBlock = 100;
    // A move within this on every axis is no move.
    static constexpr float kMoveTolerance = 1.0e-4f;

    // Null when the pool cannot allocate a block.
    static VegHitter* New();
    // Unregisters the hitter from its owner and hands its slot back; a damaged or foreign slot is
    // refused ("Fatal Error! invalid memory!") and left alone. Null does nothing.
    static void Delete(VegHitter* hitter);
    static size_t GetLiveCount();
    static uint32_t GetBlockCount();

    // False, and nothing changes, when the new position is within the tolerance of the old one.
    bool SetPosition(const Vector3& value);
    // False when the radius is the one held.
    bool SetRadius(float value);
    const Vector3& GetPosition() const { return position; }
    float GetRadius() const { return radius; }
    // Whether position or radius changed since the owner last cleared it.
    bool IsChanged() const { return changed; }
    void ClearChanged() { changed = false; }

    IVegHitterHost* GetOwner() const { return owner; }
    // For the host: it takes or gives up the hitter.
    void SetOwner(IVegHitterHost* host) { owner = host; }

private:
    VegHitter() = default;
    ~VegHitter() = default;
    template <typename T, uint32_t N, size_t Alignment>
    friend class zubo::BlockPool;

    Vector3 position{0.0f, 0.0f, 0.0f};
    float radius = 0.0f;
    bool changed = false;
    IVegHitterHost* owner = nullptr;
};

}  // namespace zubo::world
