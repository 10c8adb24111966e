#pragma once

#include <string>

#include "engine/mirel2d/mirel/nodes/component.h"

namespace mirel2d {
class Node;
}

namespace mirelstudio {

struct ComponentEntry;
struct ComponentRecord;

// A display node made from a resource file (a sprite, a tile map, a particle system, an armature
// or a GUI layout) that hangs under the component's owner while the owner is on stage.
class ComRender : public mirel2d::Component {
public:
    static constexpr const char* COMPONENT_NAME = "CCComRender";

    static ComRender* create();
    static ComRender* create(mirel2d::Node* node, const char* componentName);
    // The object factory's maker.
    static mirel2d::Ref* createInstance();
    ComRender();
    ComRender(mirel2d::Node* node, const char* componentName);
    ~ComRender() override;

    size_t GetMemSize() const override { return sizeof(ComRender); }
    void onEnter() override;
    void onExit() override;
    // Takes a scene entry (a ComponentRecord); true when it made a render node.
    bool serialize(void* record) override;

    // Retained; null lets the old node go.
    void setNode(mirel2d::Node* node);
    mirel2d::Node* getNode() const { return render; }

private:
    // The node the entry's resource makes, or null.
    static mirel2d::Node* makeNode(const ComponentRecord& record, const ComponentEntry& entry);
    static mirel2d::Node* makeArmature(const ComponentRecord& record, const std::string& path);

    mirel2d::Node* render = nullptr;
};

}  // namespace mirelstudio
