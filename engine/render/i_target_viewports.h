#pragma once

#include <cstdint>

namespace zubo::render {

struct Viewport;

// Where cameras look up the viewport of a numbered render target.
class ITargetViewports {
public:
    // False when no target has the id.
    virtual bool GetTargetViewport(uint8_t id, Viewport& viewport) const = 0;

protected:
    ~ITargetViewports() = default;
};

}  // namespace zubo::render
