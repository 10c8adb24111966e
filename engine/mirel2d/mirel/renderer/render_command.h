#pragma once

#include <cstdint>

namespace mirel2d {

class Mat4;

// Something a node queued during the visit for the renderer to carry out in the draw, in the
// order of its global Z.
class RenderCommand {
public:
    enum class Type : uint32_t {
        UNKNOWN_COMMAND = 0,
        QUAD_COMMAND = 1,
        CUSTOM_COMMAND = 2,
        BATCH_COMMAND = 3,
        GROUP_COMMAND = 4,
        MESH_COMMAND = 5,
        TRIANGLES_COMMAND = 7,
    };

    // The node flag that draws a command in 3D, ordered by its camera depth.
    static constexpr uint32_t kFlagRenderAs3D = 8;

    virtual ~RenderCommand() = default;

    // With the 3D flag the depth is the model-view position's as the director's camera sees it.
    void init(float globalZOrder, const Mat4& modelView, uint32_t flags);

    Type getType() const { return type; }
    float getGlobalOrder() const { return globalOrder; }
    bool isTransparent() const { return transparent; }
    void setTransparent(bool value) { transparent = value; }
    bool is3D() const { return is3d; }
    float getDepth() const { return depth; }

protected:
    explicit RenderCommand(Type type) : type(type) {}

    Type type;
    float globalOrder = 0.0f;
    bool transparent = true;
    bool is3d = false;
    float depth = 0.0f;
};

}  // namespace mirel2d
