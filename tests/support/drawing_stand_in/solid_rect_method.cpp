/*
 * Draws render items as flat-coloured rectangles through one small GLSL pipeline. The constructor
 * builds the pipeline, its three parameters and a unit-square vertex buffer, then registers the
 * object as the effect render method; the destructor clears that registration. Draw applies the
 * item's states, turns its world matrix and technique colour into uniforms, and then draws either
 * the unit square or the geometry's own source. RectMatrix produces matrices in the layout Draw
 * reads.
 */
#include "tests/support/drawing_stand_in/solid_rect_method.h"

#include <cstring>
#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/device/device_records.h"
#include "engine/device/render_states.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/device/zubo_device.h"
#include "engine/fx/i_pipeline.h"
#include "engine/fx/shader_source.h"
#include "engine/fx/states.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "engine/render/vertex/vertex_pool.h"
#include "engine/render/vertex/vertex_pool_dynamic.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"

namespace zubo::render::stand_in {
namespace {

// Scales the corner by rect.xy, then shifts it by rect.zw. Depth arrives as 0 to 1 and is
// stretched to clip space's -1 to 1, so 0.25 becomes -0.5.
constexpr const char* kVertexText =
    "POSITION in vec2 corner;\n"
    "uniform vec4 rect;\n"
    "uniform float depth;\n"
    "void main() { gl_Position = vec4(corner * rect.xy + rect.zw, depth * 2.0 - 1.0, 1.0); }\n";
constexpr const char* kPixelText = "uniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n";
// Four x, y pairs in triangle strip order: (0,0), (1,0), (0,1), (1,1). The strip's two triangles
// share the middle pair of corners.
constexpr float kCorners[] = {0, 0, 1, 0, 0, 1, 1, 1};

std::shared_ptr<fx::ShaderSource> Source(const char* name, const char* text) {
    auto source = std::make_shared<fx::ShaderSource>();
    source->name = name;
    source->text = text;
    source->entryPoint = "main";
    return source;
}

std::shared_ptr<fx::Param> FloatParam(const char* name, uint32_t count) {
    auto param = std::make_shared<fx::Param>();
    param->Init(fx::ParamKind::Float, 1, count);
    param->SetName(name);
    return param;
}

// Copies without a size check, so a caller must not pass more floats than the parameter was made
// for.
void SetFloats(fx::Param& param, std::initializer_list<float> values) {
    std::memcpy(param.value.data(), values.begin(), values.size() * sizeof(float));
}

}  // namespace

SolidRectMethod::SolidRectMethod(device::ZuboDevice& device) : device(device) {
    fx::AttributeList attributes;
    attributes.attributes = {{device::kUsagePosition, "corner"}};
    pipeline = device.CreatePipelineFromSource(Source("stand_in_vs.glsl", kVertexText),
                                               Source("stand_in_ps.glsl", kPixelText), attributes);
    // Draw fills these by index, so the order must stay rect, depth, tint. The names have to match
    // the uniforms in the shader texts.
    params = {FloatParam("rect", 4), FloatParam("depth", 1), FloatParam("tint", 4)};
    if (pipeline) {
        pipeline->LinkParams(params);
    }
    corners = RefPtr<device::DeviceVertexBuffer>(device.CreateVertexBuffer(sizeof(kCorners), 0));
    corners->Init(kCorners);
    device::VertexDeclaration declaration;
    declaration.AddElement(device::kUsagePosition, device::kComponentFloat, 2, 0, false, false);
    // Describes one two-float position per vertex, matching the layout of kCorners.
    format = device.GetVertexFormat(device::VertexLayout(declaration));
    Install(kEffect, this);
}

SolidRectMethod::~SolidRectMethod() { Install(kEffect, nullptr); }

void SolidRectMethod::Begin() {}

// The pass list only decides whether to draw at all: an item with several passes is still drawn
// once.
void SolidRectMethod::DrawItem(RenderContext& item, std::span<const uint32_t> passes) {
    if (!passes.empty()) {
        Draw(item);
    }
}

void SolidRectMethod::Draw(RenderContext& item) {
    // An item with no technique, or with one of another type, has no colour to use and is skipped.
    // So is every item when the pipeline could not be created.
    auto* technique = dynamic_cast<StandInTechnique*>(item.GetTechnique());
    if (technique == nullptr || !pipeline) {
        return;
    }
    for (uint32_t slot = 0; slot < 4; ++slot) {
        device.ApplyRenderStateBlock(*item.GetStates(slot));
    }
    const RenderContext::Matrix& m = item.GetWorldMatrix();
    // Only scale, offset and depth are taken from the matrix; rotation or shear in its other
    // elements has no effect.
    SetFloats(*params[0], {m[0], m[5], m[12], m[13]});
    SetFloats(*params[1], {m[14]});
    const auto& c = technique->color;
    SetFloats(*params[2], {c[0], c[1], c[2], c[3]});
    // The new values are committed before the pipeline is applied, and both come before either
    // kind of draw below, so a source's own Draw uses this item's placement and colour too.
    pipeline->CommitParams(params, {}, {}, {}, {}, {});
    device.ApplyPipeline(pipeline);
    const RenderGeometry& geometry = item.GetGeometry();
    if (geometry.GetSource() != 0) {
        DrawSource(geometry);
        return;
    }
    device::StreamBoundState streams;
    streams.vertexFormat = format;
    streams.streams[0].buffer = corners.Get();
    streams.primitiveType = device::PrimitiveType::TriangleStrip;
    streams.primitiveCount = 2;
    device.Draw(&streams);
}

// The source is held as an integer, and its kind alone picks the type it is cast back to, so the
// two must agree. Kind 0 draws from the ranges, kinds 1 and 2 from the words as signed ids, and
// other kinds draw nothing.
void SolidRectMethod::DrawSource(const RenderGeometry& geometry) {
    const std::vector<int32_t> ids(geometry.GetWords().begin(), geometry.GetWords().end());
    switch (geometry.GetSourceKind()) {
        case 0:
            for (const DrawRange& range : geometry.GetRanges()) {
                reinterpret_cast<VertexBuffer*>(geometry.GetSource())->Draw(range);
            }
            break;
        case 1:
            reinterpret_cast<VertexPool*>(geometry.GetSource())->Draw(ids);
            break;
        case 2:
            reinterpret_cast<VertexPoolDynamic*>(geometry.GetSource())->Draw(ids);
            break;
        default:
            break;
    }
}

// Pixel rows count downwards while clip-space y grows upwards, so bottom gives the lower edge y0
// and the height stays positive. For (0, 0, 50, 50) on a 100 x 100 target, x runs from -1 to 0 and
// y from 0 to 1, the top left quarter: m[0] and m[5] are 1, m[12] is -1 and m[13] is 0. Width and
// height must not be zero.
RenderContext::Matrix SolidRectMethod::RectMatrix(int left, int top, int right, int bottom, int width, int height,
                                                  float depth) {
    RenderContext::Matrix m = RenderContext::kIdentityMatrix;
    // Multiplying by 2.0f first keeps the division in floating point; left / width on its own
    // would truncate to an integer.
    const float x0 = -1.0f + 2.0f * left / width;
    const float x1 = -1.0f + 2.0f * right / width;
    const float y0 = 1.0f - 2.0f * bottom / height;
    const float y1 = 1.0f - 2.0f * top / height;
    m[0] = x1 - x0;
    m[5] = y1 - y0;
    m[12] = x0;
    m[13] = y0;
    m[14] = depth;
    return m;
}

}  // namespace zubo::render::stand_in
