/*
 * Gives each group command a render queue id from a pool, so queues are reused from frame to frame
 * instead of created anew. A command holds one id from construction to destruction and swaps it in
 * init.
 */
#include "engine/mirel2d/mirel/renderer/group_command.h"

#include "engine/mirel2d/mirel/renderer/i_renderer.h"

namespace mirel2d {

int32_t GroupCommandManager::getGroupID() {
    for (auto& [id, inUse] : groupInUse) {
        if (!inUse) {
            inUse = true;
            return id;
        }
    }
    const int32_t id = renderer->createRenderQueue();
    groupInUse[id] = true;
    return id;
}

void GroupCommandManager::releaseGroupID(int32_t groupID) {
    if (auto found = groupInUse.find(groupID); found != groupInUse.end()) {
        found->second = false;
    }
}

GroupCommand::GroupCommand(IRenderer* renderer)
    : RenderCommand(Type::GROUP_COMMAND), manager(renderer->getGroupCommandManager()) {
    // Keeps the manager alive until the destructor has returned the id.
    manager->retain();
    renderQueueID = manager->getGroupID();
}

GroupCommand::~GroupCommand() {
    manager->releaseGroupID(renderQueueID);
    manager->release();
}

void GroupCommand::init(float globalZOrder) {
    globalOrder = globalZOrder;
    // Releasing first puts the old id among the free ones, so init never has to create a queue.
    manager->releaseGroupID(renderQueueID);
    renderQueueID = manager->getGroupID();
}

void GroupSlot::push(IRenderer* renderer, float globalZOrder) {
    // An id belongs to one renderer's manager, so another renderer needs a new command.
    if (!command || owner != renderer) {
        command = std::make_unique<GroupCommand>(renderer);
        owner = renderer;
    }
    command->init(globalZOrder);
    renderer->addCommand(command.get());
    renderer->pushGroup(command->getRenderQueueID());
}

}  // namespace mirel2d
