#pragma once

#include "engine/mirel2d/mirel/editor-support/scene/input_delegate.h"
#include "engine/mirel2d/mirel/nodes/component.h"

namespace mirelstudio {

// A component that hears input through its delegate part and has its owner stepped every frame.
class ComController : public mirel2d::Component, public InputDelegate {
public:
    static constexpr const char* COMPONENT_NAME = "CCComController";

    static ComController* create();
    // The object factory's maker.
    static mirel2d::Ref* createInstance();
    ComController();

    size_t GetMemSize() const override { return sizeof(ComController); }
    // Schedules the owner's per-frame update.
    void onEnter() override;
    void onExit() override {}
    void update(float) override {}
    bool serialize(void*) override { return true; }
};

}  // namespace mirelstudio
