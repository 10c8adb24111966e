#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {

class Node;

// The data of a component's script event: the component and its code (0 enter, 1 exit, 2 update).
struct ScriptComponentEventData {
    Ref* component;
    const int32_t* code;
};

// A behaviour a node carries under a name; its container tells it when it joins and leaves the
// node and steps it every frame the node updates. Under a script engine of kind 2 its life-cycle
// calls become component script events.
class Component : public Ref {
public:
    static constexpr int32_t kEnterCode = 0;
    static constexpr int32_t kExitCode = 1;
    static constexpr int32_t kUpdateCode = 2;

    static Component* create();
    Component();

    size_t GetMemSize() const override { return sizeof(Component); }
    virtual bool init() { return true; }

    const std::string& getName() const { return name; }
    void setName(const std::string& value) {
        if (&value != &name) {
            name = value;
        }
    }
    // Not retained: the owner holds the component.
    Node* getOwner() const { return owner; }
    void setOwner(Node* node) { owner = node; }
    int32_t getScriptType() const { return scriptType; }

    virtual void onEnter();
    virtual void onExit();
    virtual void update(float delta);
    // Reads nothing.
    virtual bool serialize(void*) { return true; }
    virtual bool isEnabled() const { return enabled; }
    virtual void setEnabled(bool value) { enabled = value; }
    // A new component of this kind with this one's name and enabled flag; no owner.
    virtual Component* clone() const;
    virtual Component* createCloneInstance() const { return Component::create(); }
    virtual void copyProperties(const Component* other);

private:
    // Answers the engine's answer; nothing is sent for a call that came from the script side.
    int32_t sendComponentEvent(int32_t code);

    Node* owner = nullptr;
    std::string name;
    bool enabled = true;
    int32_t scriptType = 0;
};

}  // namespace mirel2d
