#include "engine/mirel2d/mirel/nodes/component.h"

namespace mirel2d {

Component* Component::create() {
    auto* component = new Component();
    if (!component->init()) {
        delete component;
        return nullptr;
    }
    component->autorelease();
    return component;
}

}  // namespace mirel2d
