/*
 * Keeps two sets of component pointers, one called every frame and one called once, and runs both
 * from Run. The sets do not own their components, so a component has to be removed before it is
 * deleted.
 */
#include "engine/world/space/component_update_registry.h"

#include <vector>

namespace zubo::world {

ComponentUpdateRegistry& ComponentUpdateRegistry::Instance() {
    static ComponentUpdateRegistry registry;
    return registry;
}

void ComponentUpdateRegistry::Register(ZBIComponent* component, bool on) {
    if (on)
        pending.insert(component);
    else
        pending.erase(component);
}

void ComponentUpdateRegistry::EnableUpdate(ZBIComponent* component, bool on) {
    if (on)
        updating.insert(component);
    else
        updating.erase(component);
}

void ComponentUpdateRegistry::Remove(ZBIComponent* component) {
    updating.erase(component);
    pending.erase(component);
}

void ComponentUpdateRegistry::Run() {
    // Each call may change the sets: a component is called only while it is still in its set.
    const std::vector<ZBIComponent*> updates(updating.begin(), updating.end());
    // A component added to this set during the loop waits for the next run; one registered here is
    // still activated in this run, because the waiting set is copied afterwards.
    for (ZBIComponent* component : updates) {
        if (updating.count(component) != 0)
            component->Update();
    }
    const std::vector<ZBIComponent*> activations(pending.begin(), pending.end());
    for (ZBIComponent* component : activations) {
        // Erased before the call, so a component that registers itself again while activating
        // stays waiting for the next run.
        if (pending.erase(component) != 0)
            component->Activate();
    }
}

bool ComponentUpdateRegistry::IsRegistered(const ZBIComponent* component) const {
    return pending.count(const_cast<ZBIComponent*>(component)) != 0;
}

bool ComponentUpdateRegistry::IsUpdating(const ZBIComponent* component) const {
    return updating.count(const_cast<ZBIComponent*>(component)) != 0;
}

}  // namespace zubo::world
