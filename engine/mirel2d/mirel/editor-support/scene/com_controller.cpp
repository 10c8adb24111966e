/*
 * Names the component on construction and, when it enters, asks its owner for per-frame updates;
 * with no owner, entering does nothing.
 */
#include "engine/mirel2d/mirel/editor-support/scene/com_controller.h"

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirelstudio {

ComController::ComController() { setName(COMPONENT_NAME); }

ComController* ComController::create() {
    return mirel2d::autoreleasedIfInitialised(new ComController(), [](ComController* made) { return made->init(); });
}

mirel2d::Ref* ComController::createInstance() { return create(); }

void ComController::onEnter() {
    if (getOwner() != nullptr) {
        getOwner()->scheduleUpdate();
    }
}

}  // namespace mirelstudio
