#pragma once

namespace zubo::world {

class RenderView;

// Chooses the lights of a view's visible objects once per view and frame.
class ILightProcessor {
public:
    virtual void Process(RenderView& view) = 0;
    virtual ~ILightProcessor() = default;
};

}  // namespace zubo::world
