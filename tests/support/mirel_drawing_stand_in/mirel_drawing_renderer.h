#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/fx/param.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace zubo::device {
class DeviceVertexFormat;
class ZuboDevice;
}  // namespace zubo::device

namespace zubo::fx {
class IPipeline;
}

namespace mirel2d {
class GLProgramState;
class Texture2D;
}  // namespace mirel2d

namespace zubo::testing {

class GlHalRenderer;

// Stands in for the UI renderer until it lands: keeps the recording renderer's queue order and
// draws each quad, triangles and batch command it reaches with one draw, its vertices placed by
// the command's transform and the director's projection on the processor. The program's kind
// picks one of three GLSL pipelines of ours (texture and colour, colour, alpha test); textures and
// the blend go through the command's own material step, on the device layer.
class MirelDrawingRenderer final : public RecordingRenderer {
public:
    explicit MirelDrawingRenderer(GlHalRenderer& hal);
    ~MirelDrawingRenderer() override;

protected:
    void reach(const mirel2d::RenderCommand* command) override;

private:
    enum Kind { kTextured = 0, kColoured = 1, kAlphaTest = 2 };
    struct Pipeline {
        std::shared_ptr<fx::IPipeline> pipeline;
        fx::ParamList params;
    };
    // The position placed in clip space, the colour and the texture coordinates.
    struct Vertex {
        float clip[4];
        mirel2d::Color4B color;
        mirel2d::Tex2F uv;
    };

    static Kind kindOf(const mirel2d::GLProgramState* state);
    void addVertex(const mirel2d::Mat4& modelView, const mirel2d::V3F_C4B_T2F& vertex);
    void addQuads(const mirel2d::Mat4& modelView, const mirel2d::V3F_C4B_T2F_Quad* quads, size_t count);
    void drawVertices(Kind kind);

    GlHalRenderer& hal;
    device::ZuboDevice& device;
    std::array<Pipeline, 3> pipelines;
    device::DeviceVertexFormat* format = nullptr;
    mirel2d::Mat4 projection;
    std::vector<Vertex> vertices;
};

}  // namespace zubo::testing
