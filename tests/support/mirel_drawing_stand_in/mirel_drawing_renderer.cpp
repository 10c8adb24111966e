#include "tests/support/mirel_drawing_stand_in/mirel_drawing_renderer.h"

#include "engine/mirel2d/mirel/math/vec4.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/renderer/batch_command.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/quad_command.h"
#include "engine/mirel2d/mirel/renderer/render_state_cache.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"
#include "engine/mirel2d/mirel/renderer/triangles_command.h"
#include "tests/support/mirel_drawing_stand_in/gl_hal_renderer.h"

namespace zubo::testing {

MirelDrawingRenderer::MirelDrawingRenderer(GlHalRenderer& hal) : hal(hal) {}

MirelDrawingRenderer::~MirelDrawingRenderer() = default;

// Matches the state's program against the cache by pointer, so a program made elsewhere counts as
// textured whatever its source. A null state or a state without a program also ends as textured.
GlHalRenderer::Kind MirelDrawingRenderer::kindOf(const mirel2d::GLProgramState* state) {
    const mirel2d::GLProgram* program = state != nullptr ? state->getGLProgram() : nullptr;
    mirel2d::GLProgramCache* cache = mirel2d::GLProgramCache::getInstance();
    for (const char* name : {"ShaderPositionColor_noMVP", "ShaderPositionColor"}) {
        // The null test keeps a missing program from matching a lookup that itself gave null.
        if (program != nullptr && program == cache->getGLProgram(name)) {
            return GlHalRenderer::kColoured;
        }
    }
    for (const char* name : {"ShaderPositionTextureColorAlphaTest", "ShaderPositionTextureColorAlphaTest_NoMV"}) {
        if (program != nullptr && program == cache->getGLProgram(name)) {
            return GlHalRenderer::kAlphaTest;
        }
    }
    return GlHalRenderer::kTextured;
}

void MirelDrawingRenderer::addVertex(const mirel2d::Mat4& modelView, const mirel2d::V3F_C4B_T2F& vertex) {
    // With w at 1 the translation part of the matrices applies. The clip w is stored undivided, so
    // the perspective division is left to the draw.
    mirel2d::Vec4 point(vertex.vertices.x, vertex.vertices.y, vertex.vertices.z, 1.0f);
    mirel2d::Vec4 placed;
    modelView.transformVector(point, &placed);
    mirel2d::Vec4 clip;
    projection.transformVector(placed, &clip);
    vertices.push_back({{clip.x, clip.y, clip.z, clip.w}, vertex.colors, vertex.texCoords});
}

void MirelDrawingRenderer::addQuads(const mirel2d::Mat4& modelView, const mirel2d::V3F_C4B_T2F_Quad* quads,
                                    size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const mirel2d::V3F_C4B_T2F_Quad& quad = quads[i];
        // Two triangles, tl-bl-tr and br-tr-bl, share the diagonal from tr to bl and wind the same
        // way. Each quad thus adds six vertices: 3 quads give 18.
        for (const mirel2d::V3F_C4B_T2F* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br, &quad.tr, &quad.bl}) {
            addVertex(modelView, *corner);
        }
    }
}

void MirelDrawingRenderer::reach(const mirel2d::RenderCommand* command) {
    // The base class sees the command first, also when the switch below returns without a draw.
    RecordingRenderer::reach(command);
    projection = mirel2d::Director::getInstance()->getMatrix(mirel2d::Director::MATRIX_STACK_TYPE::PROJECTION);
    vertices.clear();
    GlHalRenderer::Kind kind = GlHalRenderer::kTextured;
    switch (command->getType()) {
        case mirel2d::RenderCommand::Type::QUAD_COMMAND: {
            const auto* quads = static_cast<const mirel2d::QuadCommand*>(command);
            quads->useMaterial();
            kind = kindOf(quads->getGLProgramState());
            addQuads(quads->getModelView(), quads->getQuads(), quads->getQuadCount());
            break;
        }
        case mirel2d::RenderCommand::Type::TRIANGLES_COMMAND: {
            const auto* triangles = static_cast<const mirel2d::TrianglesCommand*>(command);
            triangles->useMaterial();
            kind = kindOf(triangles->getGLProgramState());
            const mirel2d::TrianglesCommand::Triangles& mesh = triangles->getTriangles();
            for (size_t i = 0; i < mesh.indexCount; ++i) {
                // Keeps the read inside verts: with a vertCount of 4, index 4 is skipped.
                if (mesh.indices[i] < mesh.vertCount) {
                    addVertex(triangles->getModelView(), mesh.verts[mesh.indices[i]]);
                }
            }
            break;
        }
        case mirel2d::RenderCommand::Type::BATCH_COMMAND: {
            const auto* batch = static_cast<const mirel2d::BatchCommand*>(command);
            mirel2d::TextureAtlas* atlas = batch->getTextureAtlas();
            // Leaves before any binding, draw or count, since the next lines dereference the
            // texture's device texture and the atlas.
            if (atlas == nullptr || batch->getTexture() == nullptr || !batch->getTexture()->getHalTexture()) {
                return;
            }
            // The batch case binds the texture to unit 0 and sets the blend itself, where the
            // other two cases call useMaterial(). Both must precede the draw below.
            batch->getTexture()->getHalTexture()->bind(0);
            mirel2d::renderstate::blendFunc(batch->getBlendType().src, batch->getBlendType().dst);
            kind = kindOf(batch->getGLProgramState());
            addQuads(batch->getModelView(), atlas->getQuads(), static_cast<size_t>(atlas->getTotalQuads()));
            break;
        }
        default:
            return;
    }
    hal.drawClipTriangles(kind, vertices);
    // An empty list is still handed to the draw but not counted. A batch of 2 quads counts as 1
    // batch and 12 vertices.
    if (!vertices.empty()) {
        addDrawnBatches(1);
        addDrawnVertices(static_cast<int32_t>(vertices.size()));
    }
}

}  // namespace zubo::testing
