#pragma once

#include <cstdint>

namespace mirel2d {

class GLProgramState;
class GroupCommandManager;
class Mat4;
class RenderCommand;
class Size;
class Texture2D;
struct BlendFunc;
struct Color4F;
struct V3F_C4B_T2F_Quad;

// The renderer the scene's visit queues its commands in and the draw pass runs. Queue 0 is the
// main queue; group commands get queues of their own. Main thread only.
class IRenderer {
public:
    virtual ~IRenderer() = default;
    // After the director has its view; nothing is drawn before.
    virtual void attachView() = 0;
    virtual void addCommand(RenderCommand* command, int32_t renderQueue) = 0;
    // Into the queue on top of the group stack.
    virtual void addCommand(RenderCommand* command) = 0;
    virtual void pushGroup(int32_t renderQueue) = 0;
    virtual void popGroup() = 0;
    virtual int32_t createRenderQueue() = 0;
    virtual void render() = 0;
    virtual void clean() = 0;
    // Whether commands wait for the next render: a script may queue some outside the draw pass.
    virtual bool hasQueuedCommands() const { return false; }
    virtual void setClearColor(const Color4F& color) = 0;
    virtual int32_t getDrawnBatches() const = 0;
    virtual void addDrawnBatches(int32_t count) = 0;
    virtual int32_t getDrawnVertices() const = 0;
    virtual void addDrawnVertices(int32_t count) = 0;
    virtual void clearDrawStats() = 0;
    virtual GroupCommandManager* getGroupCommandManager() = 0;
    // Whether a node of this size, placed by the transform, can be seen in the window.
    virtual bool checkVisibility(const Mat4& transform, const Size& size) = 0;
    virtual void recycleBuffers() = 0;
    // A node's one quad, drawn as a quad command of it would be, into the queue on top of the
    // group stack. A renderer that batches places it now and joins it to the quads queued just
    // before it with the same global Z and material; false when the caller is to queue a command.
    virtual bool addQuad(float /*globalZOrder*/, Texture2D* /*texture*/, GLProgramState* /*state*/,
                         const BlendFunc& /*blend*/, const V3F_C4B_T2F_Quad& /*quad*/, const Mat4& /*modelView*/,
                         uint32_t /*flags*/) {
        return false;
    }
};

}  // namespace mirel2d
