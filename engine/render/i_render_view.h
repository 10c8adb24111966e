#pragma once

namespace zubo::math3d {
struct Color32;
}

namespace zubo::render {

// The view a scene context draws for, as far as the context needs it: its background colour.
class IRenderView {
public:
    virtual ~IRenderView() = default;
    virtual const math3d::Color32* GetBackgroundColor() = 0;
};

}  // namespace zubo::render
