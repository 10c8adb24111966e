#pragma once

#include <vector>

#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"
#include "tests/support/mirel_drawing_stand_in/gl_hal_renderer.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace mirel2d {
class GLProgramState;
class Texture2D;
}  // namespace mirel2d

namespace zubo::testing {

// Stands in for the UI renderer until it lands: keeps the recording renderer's queue order and
// draws each quad, triangles and batch command it reaches with one draw of the device-layer
// stand-in, its vertices placed by the command's transform and the director's projection on the
// processor; textures and the blend go through the command's own material step, on the device
// layer. Custom commands run their bodies, which draw through the device layer themselves.
class MirelDrawingRenderer final : public RecordingRenderer {
public:
    explicit MirelDrawingRenderer(GlHalRenderer& hal);
    ~MirelDrawingRenderer() override;

protected:
    void reach(const mirel2d::RenderCommand* command) override;

private:
    static GlHalRenderer::Kind kindOf(const mirel2d::GLProgramState* state);
    void addVertex(const mirel2d::Mat4& modelView, const mirel2d::V3F_C4B_T2F& vertex);
    void addQuads(const mirel2d::Mat4& modelView, const mirel2d::V3F_C4B_T2F_Quad* quads, size_t count);

    GlHalRenderer& hal;
    mirel2d::Mat4 projection;
    std::vector<GlHalRenderer::ClipVertex> vertices;
};

}  // namespace zubo::testing
