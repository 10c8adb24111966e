#pragma once

#include <set>

#include "engine/world/interface/i_world_units.h"

namespace zubo::world {

// A component of a space object (such as a model's animation component).
class ZBIComponent {
public:
    virtual ~ZBIComponent() = default;
    // Once a frame while the component is in the registry's update set.
    virtual void Update() {}
    // Once, at the first run after the component was registered.
    virtual void Activate() {}
    // The container it belongs to is going away; the component is deleted next.
    virtual void OnDetach() {}
};

// The components that want a per-frame or a one-time call; the world's update runs it once a frame
// (its Step). A component may leave the registry, or register another, while it is called. Main thread.
class ComponentUpdateRegistry final : public IWorldUnit {
public:
    static ComponentUpdateRegistry& Instance();

    // true: the component waits for its one-time call; false: it no longer does.
    void Register(ZBIComponent* component, bool on);
    // Adds the component to, or takes it out of, the set called every frame.
    void EnableUpdate(ZBIComponent* component, bool on);
    // Takes the component out of both sets (its container's teardown).
    void Remove(ZBIComponent* component);
    // Every component of the update set gets its update, then every waiting one its activation, and
    // the waiting set is emptied.
    void Run();
    void Step() override { Run(); }

    bool IsRegistered(const ZBIComponent* component) const;
    bool IsUpdating(const ZBIComponent* component) const;

private:
    std::set<ZBIComponent*> updating;
    std::set<ZBIComponent*> pending;
};

}  // namespace zubo::world
