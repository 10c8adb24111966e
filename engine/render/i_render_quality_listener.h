#pragma once

#include <cstdint>

namespace zubo::render {

// Told of every change of the render quality (the material groups switch their materials).
class IRenderQualityListener {
public:
    virtual void OnRenderQualityChanged(int32_t quality) = 0;

protected:
    ~IRenderQualityListener() = default;
};

}  // namespace zubo::render
