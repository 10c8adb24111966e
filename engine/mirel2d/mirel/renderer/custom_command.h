#pragma once

#include <functional>

#include "engine/mirel2d/mirel/renderer/render_command.h"

namespace mirel2d {

// Runs its callback when the renderer reaches it; this is how nodes change device state (stencil,
// scissor, targets) in draw order.
class CustomCommand : public RenderCommand {
public:
    CustomCommand() : RenderCommand(Type::CUSTOM_COMMAND) {}

    void init(float globalZOrder) { globalOrder = globalZOrder; }
    using RenderCommand::init;
    void execute() const {
        if (func) {
            func();
        }
    }

    std::function<void()> func;
};

}  // namespace mirel2d
