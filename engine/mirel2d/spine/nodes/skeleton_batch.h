#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/renderer/triangles_command.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace mirel2d {
class GLProgramState;
class IRenderer;
class Texture2D;
}  // namespace mirel2d

namespace spine {

// The pooled storage of skeleton drawing: vertices, indices and triangles commands handed out for
// one frame and taken back whole when the director's next frame begins (what a frame queued is
// drawn in that frame's render pass). Pointers stay valid until then. Main thread only.
class SkeletonBatch {
public:
    static SkeletonBatch* getInstance();
    static void destroyInstance();

    mirel2d::V3F_C4B_T2F* allocateVertices(size_t count);
    // Gives back the last count vertices handed out.
    void deallocateVertices(size_t count);
    uint16_t* allocateIndices(size_t count);
    void deallocateIndices(size_t count);
    // A command over the caller's triangles, queued in the renderer; colours written into the
    // vertices afterwards are the ones drawn.
    mirel2d::TrianglesCommand* addCommand(mirel2d::IRenderer* renderer, float globalOrder, mirel2d::Texture2D* texture,
                                          mirel2d::GLProgramState* state, const mirel2d::BlendFunc& blend,
                                          const mirel2d::TrianglesCommand::Triangles& triangles,
                                          const mirel2d::Mat4& transform, uint32_t flags);
    // Takes everything back.
    void reset();

private:
    template <typename T>
    struct Pool {
        std::vector<std::unique_ptr<T[]>> chunks;
        std::vector<size_t> sizes;
        size_t chunk = 0;
        size_t used = 0;

        T* allocate(size_t count);
        void deallocate(size_t count);
        void reset() { chunk = used = 0; }
    };

    void beginFrameIfNew();

    Pool<mirel2d::V3F_C4B_T2F> vertices;
    Pool<uint16_t> indices;
    std::deque<mirel2d::TrianglesCommand> commands;
    size_t commandsUsed = 0;
    uint32_t frame = 0;
    bool frameKnown = false;
};

}  // namespace spine
