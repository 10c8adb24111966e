#pragma once

#include <cstdint>

namespace zubo::render {

class IExtTechnique;

// Where the renderer finds the technique extensions it hands out.
class IExtTechniqueLookup {
public:
    // Makes every kind; the renderer calls it while it starts, once techniques can load.
    virtual void RegisterAll() = 0;
    // See IRenderer::GetExtTechnique for the check modes.
    virtual IExtTechnique* Get(uint32_t type, int32_t checkMode) = 0;
    // Whether planar shadows blend with what lies below, as scripts set it.
    virtual void SetPlaneShadowBlend(bool on) = 0;

protected:
    ~IExtTechniqueLookup() = default;
};

}  // namespace zubo::render
