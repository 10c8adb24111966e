#include "tests/support/mirel_drawing_stand_in/mirel_drawing_renderer.h"

#include <cstring>
#include <string>

#include "engine/device/device_buffers.h"
#include "engine/device/device_records.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/device/zubo_device.h"
#include "engine/fx/i_pipeline.h"
#include "engine/fx/shader_source.h"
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
#include "engine/utils/ref_ptr.h"
#include "tests/support/mirel_drawing_stand_in/gl_hal_renderer.h"

namespace zubo::testing {
namespace {

constexpr const char* kVertexText =
    "POSITION in vec4 clip;\n"
    "COLOR0 in vec4 tint;\n"
    "TEXCOORD0 in vec2 uv;\n"
    "out vec4 vertexTint;\n"
    "out vec2 vertexUv;\n"
    "void main() { vertexTint = tint; vertexUv = uv; gl_Position = clip; }\n";
// By kind: texture and colour, colour, alpha test (the toolkit's threshold is 0).
constexpr const char* kPixelTexts[3] = {
    "in vec4 vertexTint;\nin vec2 vertexUv;\nuniform sampler2D picture;\n"
    "void main() { gl_FragColor = vertexTint * texture2D(picture, vertexUv); }\n",
    "in vec4 vertexTint;\nin vec2 vertexUv;\nvoid main() { gl_FragColor = vertexTint; }\n",
    "in vec4 vertexTint;\nin vec2 vertexUv;\nuniform sampler2D picture;\n"
    "void main() { vec4 texel = texture2D(picture, vertexUv);\n"
    "  if (texel.a <= 0.0) discard;\n"
    "  gl_FragColor = vertexTint * texel; }\n"};

std::shared_ptr<fx::ShaderSource> Source(const std::string& name, const char* text) {
    auto source = std::make_shared<fx::ShaderSource>();
    source->name = name;
    source->text = text;
    source->entryPoint = "main";
    return source;
}

}  // namespace

MirelDrawingRenderer::MirelDrawingRenderer(GlHalRenderer& hal) : hal(hal), device(hal.getDevice()) {
    fx::AttributeList attributes;
    attributes.attributes = {
        {device::kUsagePosition, "clip"}, {device::kUsageColor0, "tint"}, {device::kUsageTexCoord0, "uv"}};
    for (int kind = 0; kind < 3; ++kind) {
        Pipeline& made = pipelines[static_cast<size_t>(kind)];
        made.pipeline = device.CreatePipelineFromSource(
            Source("mirel_stand_in_vs.glsl", kVertexText),
            Source("mirel_stand_in_ps" + std::to_string(kind) + ".glsl", kPixelTexts[kind]), attributes);
        if (kind != kColoured) {
            auto picture = std::make_shared<fx::Param>();
            picture->Init(fx::ParamKind::Sampler, 1, 1);
            picture->SetName("picture");
            made.params = {picture};
        }
        if (made.pipeline) {
            made.pipeline->LinkParams(made.params);
        }
    }
    device::VertexDeclaration declaration;
    declaration.AddElement(device::kUsagePosition, device::kComponentFloat, 4, 0, false, false);
    declaration.AddElement(device::kUsageColor0, device::kComponentUByte, 4, 0, true, false);
    declaration.AddElement(device::kUsageTexCoord0, device::kComponentFloat, 2, 0, false, false);
    format = device.GetVertexFormat(device::VertexLayout(declaration));
}

MirelDrawingRenderer::~MirelDrawingRenderer() = default;

MirelDrawingRenderer::Kind MirelDrawingRenderer::kindOf(const mirel2d::GLProgramState* state) {
    const mirel2d::GLProgram* program = state != nullptr ? state->getGLProgram() : nullptr;
    mirel2d::GLProgramCache* cache = mirel2d::GLProgramCache::getInstance();
    for (const char* name : {"ShaderPositionColor_noMVP", "ShaderPositionColor"}) {
        if (program != nullptr && program == cache->getGLProgram(name)) {
            return kColoured;
        }
    }
    if (program != nullptr && program == cache->getGLProgram("ShaderPositionTextureColorAlphaTest")) {
        return kAlphaTest;
    }
    return kTextured;
}

void MirelDrawingRenderer::addVertex(const mirel2d::Mat4& modelView, const mirel2d::V3F_C4B_T2F& vertex) {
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
        for (const mirel2d::V3F_C4B_T2F* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br, &quad.tr, &quad.bl}) {
            addVertex(modelView, *corner);
        }
    }
}

void MirelDrawingRenderer::reach(const mirel2d::RenderCommand* command) {
    RecordingRenderer::reach(command);
    projection = mirel2d::Director::getInstance()->getMatrix(mirel2d::Director::MATRIX_STACK_TYPE::PROJECTION);
    vertices.clear();
    Kind kind = kTextured;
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
                if (mesh.indices[i] < mesh.vertCount) {
                    addVertex(triangles->getModelView(), mesh.verts[mesh.indices[i]]);
                }
            }
            break;
        }
        case mirel2d::RenderCommand::Type::BATCH_COMMAND: {
            const auto* batch = static_cast<const mirel2d::BatchCommand*>(command);
            mirel2d::TextureAtlas* atlas = batch->getTextureAtlas();
            if (atlas == nullptr || batch->getTexture() == nullptr || !batch->getTexture()->getHalTexture()) {
                return;
            }
            batch->getTexture()->getHalTexture()->bind(0);
            mirel2d::renderstate::blendFunc(batch->getBlendType().src, batch->getBlendType().dst);
            kind = kindOf(batch->getGLProgramState());
            addQuads(batch->getModelView(), atlas->getQuads(), static_cast<size_t>(atlas->getTotalQuads()));
            break;
        }
        default:
            return;
    }
    drawVertices(kind);
}

void MirelDrawingRenderer::drawVertices(Kind kind) {
    Pipeline& used = pipelines[static_cast<size_t>(kind)];
    if (vertices.empty() || !used.pipeline) {
        return;
    }
    const auto size = static_cast<unsigned>(vertices.size() * sizeof(Vertex));
    RefPtr<device::DeviceVertexBuffer> buffer(device.CreateVertexBuffer(size, 0));
    buffer->Init(vertices.data());
    // Unit 0 takes the texture the material bound there, through the picture parameter.
    std::vector<uint32_t> samplers;
    if (kind != kColoured) {
        used.params[0]->texture = hal.getBoundTexture(0);
        samplers = {1};
    }
    used.pipeline->CommitParams(used.params, samplers, {}, {}, {}, {});
    device.ApplyPipeline(used.pipeline);
    device::StreamBoundState streams;
    streams.vertexFormat = format;
    streams.streams[0].buffer = buffer.Get();
    streams.primitiveType = device::PrimitiveType::TriangleList;
    streams.primitiveCount = static_cast<uint32_t>(vertices.size() / 3);
    streams.vertexCount = static_cast<uint32_t>(vertices.size());
    device.Draw(&streams);
    addDrawnBatches(1);
    addDrawnVertices(static_cast<int32_t>(vertices.size()));
}

}  // namespace zubo::testing
