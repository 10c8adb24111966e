/*
 * Draws its children itself, wrapping runs of consecutive armatures in a render group and leaving
 * other children outside it. addChild sets an armature's link to this batch once the node has
 * taken it, and removeChild clears the link before the child leaves. The group command is kept
 * between draws and set up again whenever a group opens.
 */
#include "engine/mirel2d/mirel/editor-support/armature/runtime/batch_node.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"

namespace mirelstudio {

BatchNode* BatchNode::create() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) BatchNode(),
                                              [](BatchNode* node) { return node->init(); });
}

// The draw step visits the children itself.
BatchNode::BatchNode() { setVisitFlags(getVisitFlags() & ~mirel2d::kVisitChildren); }

BatchNode::~BatchNode() = default;

bool BatchNode::init() {
    const bool made = Node::init();
    setGLProgramState(mirel2d::GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor"));
    return made;
}

// Only a child the node took: a refused one may belong to another batch.
void BatchNode::adopt(mirel2d::Node* child) {
    if (auto* armature = dynamic_cast<Armature*>(child); armature != nullptr && armature->getParent() == this) {
        armature->setBatchNode(this);
    }
}

void BatchNode::addChild(mirel2d::Node* child, int32_t zOrder, const std::string& childName) {
    Node::addChild(child, zOrder, childName);
    adopt(child);
}

void BatchNode::addChild(mirel2d::Node* child, int32_t zOrder, int32_t childTag) {
    Node::addChild(child, zOrder, childTag);
    adopt(child);
}

void BatchNode::removeChild(mirel2d::Node* child, bool cleanup) {
    if (auto* armature = dynamic_cast<Armature*>(child)) {
        // Cleared while the child is still held: the removal below may drop the last reference to
        // it.
        armature->setBatchNode(nullptr);
    }
    Node::removeChild(child, cleanup);
}

void BatchNode::draw(mirel2d::IRenderer* renderer, const mirel2d::Mat4& transform, uint32_t flags) {
    if (children.empty()) {
        return;
    }
    bool pushed = false;
    // A copy is walked, so a visit that adds or removes children does not disturb the loop.
    const mirel2d::Vector<mirel2d::Node*> walked = children;
    for (mirel2d::Node* child : walked) {
        const bool isArmature = dynamic_cast<Armature*>(child) != nullptr;
        // For armature, armature, sprite: the first armature opens the group, the second joins it,
        // and the sprite closes it before being visited, so its commands stay out of the group.
        if (isArmature && !pushed) {
            // Made on the first draw with an armature, for the renderer that draws it.
            if (groupCommand == nullptr) {
                groupCommand = std::make_unique<mirel2d::GroupCommand>(renderer);
            }
            groupCommand->init(globalZOrder);
            renderer->addCommand(groupCommand.get());
            renderer->pushGroup(groupCommand->getRenderQueueID());
            pushed = true;
        } else if (!isArmature && pushed) {
            renderer->popGroup();
            pushed = false;
        }
        child->visit(renderer, transform, flags);
    }
    // A run that reaches the last child has no other child to close it; left open, the group would
    // take in what is drawn after this node.
    if (pushed) {
        renderer->popGroup();
    }
}

}  // namespace mirelstudio
