#include "tests/engine/gl/device/gles2_draw_test_support.h"

#include <cstring>

#include "engine/device/render_states.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/fx/param.h"
#include "engine/fx/shader_source.h"
#include "engine/math3d/color.h"

namespace zubo::device::testing {

namespace {

constexpr const char* kTintVertexText =
    "POSITION in vec2 corner;\nvoid main() { gl_Position = vec4(corner, 0.0, 1.0); }\n";
constexpr const char* kTintPixelText = "uniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n";

std::shared_ptr<fx::ShaderSource> ShaderText(const std::string& name, const std::string& text) {
    auto source = std::make_shared<fx::ShaderSource>();
    source->name = name;
    source->text = text;
    source->entryPoint = "main";
    return source;
}

}  // namespace

fx::AttributeList PositionAttributes() {
    fx::AttributeList list;
    list.attributes = {{kUsagePosition, "corner"}};
    return list;
}

std::shared_ptr<fx::Param> FloatParam(const std::string& name, std::vector<float> values) {
    auto param = std::make_shared<fx::Param>();
    param->Init(fx::ParamKind::Float, 1, static_cast<uint32_t>(values.size()));
    param->SetName(name);
    std::memcpy(param->value.data(), values.data(), values.size() * sizeof(float));
    return param;
}

std::vector<float> DrawTest::Quad(float left, float top, float right, float bottom) {
    return {X(left), Y(bottom), X(right), Y(bottom), X(left), Y(top), X(right), Y(top)};
}

std::shared_ptr<GLES2Pipeline> DrawTest::Pipeline(const std::string& vertex, const std::string& pixel,
                                                  const fx::AttributeList& attributes) {
    return std::static_pointer_cast<GLES2Pipeline>(device->CreatePipelineFromSource(
        ShaderText("test_vs.glsl", vertex), ShaderText("test_ps.glsl", pixel), attributes));
}

std::shared_ptr<GLES2Pipeline> DrawTest::TintPipeline(float r, float g, float b) {
    std::shared_ptr<GLES2Pipeline> pipeline = Pipeline(kTintVertexText, kTintPixelText, PositionAttributes());
    params = {FloatParam("tint", {r, g, b, 1.0f})};
    pipeline->LinkParams(params);
    pipeline->CommitParams(params, {}, {}, {}, {}, {});
    device->ApplyPipeline(pipeline);
    return pipeline;
}

RefPtr<DeviceVertexBuffer> DrawTest::Vertices(const std::vector<float>& values, unsigned minimumSize) {
    const unsigned bytes = static_cast<unsigned>(values.size() * sizeof(float));
    RefPtr<DeviceVertexBuffer> buffer(device->CreateVertexBuffer(std::max(bytes, minimumSize), 0));
    std::vector<uint8_t> data(std::max(bytes, minimumSize));
    if (bytes != 0) {
        std::memcpy(data.data(), values.data(), bytes);
    }
    buffer->Init(data.data());
    return buffer;
}

RefPtr<DeviceIndexBuffer> DrawTest::Indices(const std::vector<uint16_t>& values, unsigned minimumSize) {
    const unsigned bytes = static_cast<unsigned>(values.size() * sizeof(uint16_t));
    RefPtr<DeviceIndexBuffer> buffer(device->CreateIndexBuffer(std::max(bytes, minimumSize), 0));
    std::vector<uint8_t> data(std::max(bytes, minimumSize));
    std::memcpy(data.data(), values.data(), bytes);
    buffer->Init(data.data());
    return buffer;
}

DeviceVertexFormat* DrawTest::Format(bool instancedOffset, bool normals) {
    VertexDeclaration declaration;
    declaration.AddElement(kUsagePosition, kComponentFloat, 2, 0, false, false);
    if (normals) {
        declaration.AddElement(kUsageNormal, kComponentFloat, 2, 0, false, false);
    }
    if (instancedOffset) {
        declaration.AddElement(kUsageTexCoord0, kComponentFloat, 2, 1, false, false);
    }
    VertexLayout layout(declaration);
    if (instancedOffset) {
        layout.SetInstanced(1, true);
    }
    return device->GetVertexFormat(layout);
}

void DrawTest::Clear() {
    // The quads wind either way.
    device->ApplyRenderState(kRsCullMode, 0);
    device->Clear(kClearColor | kClearDepth | kClearStencil, math3d::Color32(0), 1.0f, 0);
}

}  // namespace zubo::device::testing
