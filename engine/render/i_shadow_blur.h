#pragma once

#include <memory>

namespace zubo::render {

class ITexture;
class RenderTarget;

// The smoothing of an exponential shadow map, run after its casters are drawn.
class IShadowBlur {
public:
    virtual ~IShadowBlur() = default;
    virtual void Run() = 0;
};

// Makes the blurs of the direction maps. The post-process stages that do the work live above the
// shadow maps, so the maps reach them only through this.
class IShadowBlurFactory {
public:
    // Blurs the first texture into the second target and back into the first; null, logged, when
    // the blur's techniques cannot be made.
    virtual std::unique_ptr<IShadowBlur> Create(RenderTarget& first, RenderTarget& second, ITexture& firstTexture,
                                                ITexture& secondTexture) = 0;

protected:
    ~IShadowBlurFactory() = default;
};

}  // namespace zubo::render
