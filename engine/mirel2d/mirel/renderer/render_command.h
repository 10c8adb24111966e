#pragma once

#include <cstdint>

namespace mirel2d {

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

    virtual ~RenderCommand() = default;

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
