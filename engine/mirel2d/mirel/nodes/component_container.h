#pragma once

#include <map>
#include <memory>
#include <string>

namespace mirel2d {

class Component;
class Node;

// A node's components by name, each retained while it is in the container.
class ComponentContainer {
public:
    explicit ComponentContainer(Node* owner) : owner(owner) {}
    ComponentContainer(const ComponentContainer&) = delete;
    ComponentContainer& operator=(const ComponentContainer&) = delete;
    ~ComponentContainer();

    Component* get(const std::string& name) const;
    // Fails, keeping the first, when a component of the same name is there.
    bool add(Component* component);
    // True also when the component was not there; false only without any component ever added.
    bool remove(Component* component);
    bool remove(const std::string& name);
    // Also stops the owner's per-frame update.
    void removeAll();
    void visit(float delta);
    bool isEmpty() const { return components == nullptr || components->empty(); }

private:
    using ComponentMap = std::map<std::string, Component*>;

    void detach(ComponentMap::iterator entry);

    Node* owner;
    std::unique_ptr<ComponentMap> components;
};

}  // namespace mirel2d
