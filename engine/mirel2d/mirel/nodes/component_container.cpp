#include "engine/mirel2d/mirel/nodes/component_container.h"

#include <vector>

#include "engine/mirel2d/mirel/nodes/component.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

ComponentContainer::~ComponentContainer() {
    if (components != nullptr) {
        for (auto& [name, component] : *components) {
            component->release();
        }
    }
}

Component* ComponentContainer::get(const std::string& name) const {
    if (components == nullptr) {
        return nullptr;
    }
    auto found = components->find(name);
    return found == components->end() ? nullptr : found->second;
}

bool ComponentContainer::add(Component* component) {
    if (components == nullptr) {
        components = std::make_unique<ComponentMap>();
    }
    if (components->count(component->getName()) != 0) {
        return false;
    }
    component->setOwner(owner);
    component->retain();
    components->emplace(component->getName(), component);
    component->onEnter();
    return true;
}

void ComponentContainer::detach(ComponentMap::iterator entry) {
    Component* component = entry->second;
    components->erase(entry);
    component->onExit();
    component->setOwner(nullptr);
    component->release();
}

bool ComponentContainer::remove(Component* component) {
    if (components == nullptr) {
        return false;
    }
    for (auto entry = components->begin(); entry != components->end(); ++entry) {
        if (entry->second == component) {
            detach(entry);
            break;
        }
    }
    return true;
}

bool ComponentContainer::remove(const std::string& name) {
    if (components == nullptr) {
        return false;
    }
    auto found = components->find(name);
    if (found == components->end()) {
        return false;
    }
    detach(found);
    return true;
}

void ComponentContainer::removeAll() {
    if (components != nullptr) {
        // Taken out first, so that a component leaving cannot reach a half-emptied map.
        std::unique_ptr<ComponentMap> leaving = std::move(components);
        for (auto& [name, component] : *leaving) {
            component->onExit();
            component->setOwner(nullptr);
        }
        for (auto& [name, component] : *leaving) {
            component->release();
        }
    }
    owner->unscheduleUpdate();
}

void ComponentContainer::visit(float delta) {
    if (isEmpty()) {
        return;
    }
    owner->retain();
    // A component may add or remove components while it updates: step a retained snapshot.
    std::vector<Component*> stepping;
    for (auto& [name, component] : *components) {
        component->retain();
        stepping.push_back(component);
    }
    for (Component* component : stepping) {
        component->update(delta);
        component->release();
    }
    owner->release();
}

}  // namespace mirel2d
