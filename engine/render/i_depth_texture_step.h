#pragma once

namespace zubo::render {

// The owner of the scene depth texture, as the renderer switches it: a disabled step makes no
// texture when it is next created (at start or after a device reset).
class IDepthTextureStep {
public:
    virtual void SetEnabled(bool on) = 0;
    virtual bool IsEnabled() const = 0;

protected:
    ~IDepthTextureStep() = default;
};

}  // namespace zubo::render
