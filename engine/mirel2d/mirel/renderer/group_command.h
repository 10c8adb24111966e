#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/renderer/render_command.h"

namespace mirel2d {

class IRenderer;

// Hands out render queues for group commands: a released id is taken again before the renderer is
// asked for a new queue. Ids are never removed.
class GroupCommandManager : public Ref {
public:
    explicit GroupCommandManager(IRenderer* renderer) : renderer(renderer) {}

    int32_t getGroupID();
    void releaseGroupID(int32_t groupID);

private:
    IRenderer* renderer;
    // Ordered, so that the first free id is taken.
    std::map<int32_t, bool> groupInUse;
};

// Its children are queued in a render queue of their own, drawn in place of the command. It holds
// the renderer's queue manager, so a command that outlives its renderer still gives its queue back.
class GroupCommand : public RenderCommand {
public:
    explicit GroupCommand(IRenderer* renderer);
    ~GroupCommand() override;
    GroupCommand(const GroupCommand&) = delete;
    GroupCommand& operator=(const GroupCommand&) = delete;

    // Gives the old queue back and takes a fresh one.
    void init(float globalZOrder);
    int32_t getRenderQueueID() const { return renderQueueID; }

private:
    GroupCommandManager* manager;
    int32_t renderQueueID;
};

// A node's group command, made for the renderer it is first pushed on and made again for another.
class GroupSlot {
public:
    // The group initialised at the depth and added to the renderer, its queue pushed: what the
    // renderer is given next lands in the group until the renderer pops it.
    void push(IRenderer* renderer, float globalZOrder);

private:
    std::unique_ptr<GroupCommand> command;
    IRenderer* owner = nullptr;
};

}  // namespace mirel2d
