#pragma once

#include "engine/render/render_step.h"

namespace zubo::render {

class IMirrorServices;
class PlanarMirror;

// Draws a mirror's queues into the mirror's target with the reflected camera.
class ReflectionRenderStep final : public RenderStep {
public:
    explicit ReflectionRenderStep(IMirrorServices& services) : services(services) {}

    void SetMirror(PlanarMirror* value);
    PlanarMirror* GetMirror() const { return mirror; }
    // Binds the mirror's target and, unless the mirror is hidden, draws queues 0x30 to 0x60 into it;
    // without force a hidden mirror's target is left untouched. True when it drew.
    bool Begin(bool force);

private:
    IMirrorServices& services;
    PlanarMirror* mirror = nullptr;
};

}  // namespace zubo::render
