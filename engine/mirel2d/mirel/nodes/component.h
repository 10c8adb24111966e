#pragma once

#include <string>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {

class Node;

// A behaviour a node carries under a name; its container tells it when it joins and leaves the
// node and steps it every frame the node updates.
class Component : public Ref {
public:
    static Component* create();

    size_t GetMemSize() const override { return sizeof(Component); }
    virtual bool init() { return true; }

    const std::string& getName() const { return name; }
    void setName(const std::string& value) { name = value; }
    // Not retained: the owner holds the component.
    Node* getOwner() const { return owner; }
    void setOwner(Node* node) { owner = node; }

    virtual void onEnter() {}
    virtual void onExit() {}
    virtual void update(float) {}
    // Null where a component cannot be copied.
    virtual Component* clone() const { return nullptr; }

private:
    std::string name;
    Node* owner = nullptr;
};

}  // namespace mirel2d
