#pragma once

#include <memory>
#include <string>

#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/renderer/group_command.h"

namespace mirelstudio {

// A node that draws consecutive armatures among its children in one render group; any other
// child closes the group. It visits its children itself.
class BatchNode : public mirel2d::Node {
public:
    static BatchNode* create();
    ~BatchNode() override;

    using mirel2d::Node::addChild;
    void addChild(mirel2d::Node* child, int32_t zOrder, const std::string& name) override;
    void addChild(mirel2d::Node* child, int32_t zOrder, int32_t tag) override;
    void removeChild(mirel2d::Node* child, bool cleanup) override;
    void draw(mirel2d::IRenderer* renderer, const mirel2d::Mat4& transform, uint32_t flags) override;
    bool init() override;

private:
    BatchNode();
    void adopt(mirel2d::Node* child);

    std::unique_ptr<mirel2d::GroupCommand> groupCommand;
};

}  // namespace mirelstudio
