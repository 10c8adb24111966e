#pragma once

#include <array>
#include <cstdint>

#include "engine/world/space/i_space_object.h"

namespace zubo::world {

// A planar mirror placed by its node, as scenes and their descriptions configure it. Its 16-byte
// identifier is the one of its node.
class IMirror : public ISpaceObject {
public:
    using Uuid = std::array<uint32_t, 4>;

    virtual void SetQuality(int32_t quality) = 0;
    virtual int32_t GetQuality() const = 0;
    // Empty when none is set.
    virtual void SetBackground(const char* path) = 0;
    virtual const char* GetBackground() const = 0;
    virtual void SetBackGroundProp(const std::array<float, 4>& value) = 0;
    virtual std::array<float, 4> GetBackGroundProp() const = 0;
    virtual void SetBackGroundMove(const std::array<float, 4>& value) = 0;
    virtual std::array<float, 4> GetBackGroundMove() const = 0;
    virtual void SetUuid(const Uuid& uuid) = 0;
    virtual Uuid GetUuid() const = 0;

protected:
    ~IMirror() override = default;
};

}  // namespace zubo::world
