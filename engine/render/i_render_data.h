#pragma once

namespace zubo::render {

// Render data that makes its device resources on the main thread before it is drawn: the renderer's
// preparation queue calls Prepare once for every time the data is queued.
class IRenderData {
public:
    virtual ~IRenderData() = default;
    virtual void Prepare() = 0;
};

}  // namespace zubo::render
