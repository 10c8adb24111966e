/*
 * Draws on the device what the UI layer asks for, while draws, clears and uniform writes also go
 * to the recording base class. Vertex and index buffers stay recordings in memory: a draw reads
 * their bytes, multiplies each position by the last CC_MVPMatrix on the processor and hands
 * drawClipTriangles a list of clip-space vertices. The vertex shader's file name picks the
 * pipeline, and bind leaves the texture with the renderer until the draw takes it. Matrix, program
 * and texture must therefore be set before the draw call that uses them.
 */
#include "tests/support/mirel_drawing_stand_in/gl_hal_renderer.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/device/device_records.h"
#include "engine/device/device_render_surface.h"
#include "engine/device/device_texture.h"
#include "engine/device/render_states.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/fx/i_pipeline.h"
#include "engine/fx/shader_source.h"
#include "engine/math3d/color.h"
#include "engine/math3d/rect.h"
#include "engine/mirel2d/mirel/base/texture_pixel_format.h"
#include "engine/mirel2d/mirel/math/vec4.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirelui/hal_state_tables.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"

namespace zubo::testing {
namespace {

// Passes the position through untouched, because placed has already multiplied it by the matrix; a
// matrix here would apply it twice.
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

// The entry point is main in each of the texts above, so the name and the text are all that differ
// between sources.
std::shared_ptr<fx::ShaderSource> Source(const std::string& name, const char* text) {
    auto source = std::make_shared<fx::ShaderSource>();
    source->name = name;
    source->text = text;
    source->entryPoint = "main";
    return source;
}

// The records of the two layouts, as the buffers hold them.
struct Position2ColorTexture {
    // placed copies these records byte for byte, so the order and sizes of the fields must match
    // what the UI layer writes: 8 bytes of position, 4 of colour, 8 of texture coordinates, 20 in
    // all.
    float x, y;
    mirel2d::Color4B color;
    float u, v;
};
// Five floats, also 20 bytes, so the stride can't tell the two records apart; only the slots'
// layout can.
struct Position3Texture {
    float x, y, z, u, v;
};

// Gives the recorded bytes of a vertex or index buffer, or null when the buffer is null or of
// another class. The pointer looks into the buffer and holds no reference, so the buffer must stay
// alive while it is read.
template <class Interface>
const std::vector<uint8_t>* BytesOf(const std::shared_ptr<Interface>& buffer) {
    const auto* recorded = dynamic_cast<const RecordingDeviceBuffer<Interface>*>(buffer.get());
    return recorded != nullptr ? &recorded->bytes : nullptr;
}

}  // namespace

// Keeps the renderer by reference for bind, so the renderer must outlive any bind of the texture.
GlHalTexture::GlHalTexture(GlHalRenderer& owner, RefPtr<device::DeviceTexture> texture, int32_t width, int32_t height)
    : owner(owner), texture(std::move(texture)), width(width), height(height) {}

void GlHalTexture::getSize(int32_t* outWidth, int32_t* outHeight) const {
    *outWidth = width;
    *outHeight = height;
}

// Sampler states reach the device at once, but the texture itself is only kept by the renderer
// until drawClipTriangles puts it in the pipeline's parameters. A filter set with setTexParameters
// takes effect at the next bind, not before.
void GlHalTexture::bind(int32_t stage) {
    device::ZuboDevice& device = owner.getDevice();
    const unsigned sampler = static_cast<unsigned>(stage);
    const unsigned filter = linear ? 1u : 0u;
    device.ApplySamplerState(sampler, device::kSsMinFilter, filter);
    device.ApplySamplerState(sampler, device::kSsMagFilter, filter);
    device.ApplySamplerState(sampler, device::kSsMipFilter, 0);
    device.ApplySamplerState(sampler, device::kSsAddressU, 0);
    device.ApplySamplerState(sampler, device::kSsAddressV, 0);
    owner.bindTexture(stage, texture);
}

// A null description keeps the last one and applies it again, which puts the device back in step
// after something else changed its state. The three setters below work the same way, each with its
// own group.
void GlHalRenderStates::setDepthState(const mirel2d::hal::DepthStateDesc* desc) {
    if (desc != nullptr) {
        depth = *desc;
    }
    device.ApplyRenderStateBlock(*mirelui::DepthStateBlock(depth));
}

// The whole stencil group is sent each time, built from the kept copy, so getStencilState reports
// what was last applied here.
void GlHalRenderStates::setStencilState(const mirel2d::hal::StencilStateDesc* desc) {
    if (desc != nullptr) {
        stencil = *desc;
    }
    device.ApplyRenderStateBlock(*mirelui::StencilStateBlock(stencil));
}

// Before any description is given, null applies the default-constructed blend description.
void GlHalRenderStates::setBlendState(const mirel2d::hal::BlendStateDesc* desc) {
    if (desc != nullptr) {
        blend = *desc;
    }
    device.ApplyRenderStateBlock(*mirelui::BlendStateBlock(blend));
}

void GlHalRenderStates::setRasterState(const mirel2d::hal::RasterStateDesc* desc) {
    if (desc != nullptr) {
        raster = *desc;
    }
    device.ApplyRenderStateBlock(*mirelui::RasterStateBlock(raster));
}

// Builds all that a draw needs up front: one pipeline for each Kind, stored at the index equal to
// the enum's value, and the vertex format they share.
GlHalRenderer::GlHalRenderer(device::ZuboDevice& device)
    : device(device), deviceStates(std::make_shared<GlHalRenderStates>(device)) {
    // Every program reports the one constant the placing needs.
    constants = {{"CC_MVPMatrix", 1, mirel2d::hal::kUniformMat4, 1}};
    fx::AttributeList attributes;
    attributes.attributes = {
        {device::kUsagePosition, "clip"}, {device::kUsageColor0, "tint"}, {device::kUsageTexCoord0, "uv"}};
    for (int kind = 0; kind < 3; ++kind) {
        Pipeline& made = pipelines[static_cast<size_t>(kind)];
        made.pipeline = device.CreatePipelineFromSource(
            Source("mirel_stand_in_vs.glsl", kVertexText),
            Source("mirel_stand_in_ps" + std::to_string(kind) + ".glsl", kPixelTexts[kind]), attributes);
        // The name must be that of the sampler uniform in kPixelTexts. The coloured kind has no
        // sampler and keeps an empty list, so its params[0] must not be touched.
        if (kind != kColoured) {
            auto picture = std::make_shared<fx::Param>();
            picture->Init(fx::ParamKind::Sampler, 1, 1);
            picture->SetName("picture");
            made.params = {picture};
        }
        // A pipeline that could not be made stays null, and drawClipTriangles then draws nothing
        // for that kind.
        if (made.pipeline) {
            made.pipeline->LinkParams(made.params);
        }
    }
    // The elements follow ClipVertex field by field: four floats of position, four colour bytes,
    // two floats of texture coordinates. The vertex buffer is a plain copy of such structs, so a
    // change to the struct needs the same change here.
    device::VertexDeclaration declaration;
    declaration.AddElement(device::kUsagePosition, device::kComponentFloat, 4, 0, false, false);
    declaration.AddElement(device::kUsageColor0, device::kComponentUByte, 4, 0, true, false);
    declaration.AddElement(device::kUsageTexCoord0, device::kComponentFloat, 2, 0, false, false);
    format = device.GetVertexFormat(device::VertexLayout(declaration));
}

// If an off-screen target is still set, the device gets back the one kept by setRenderTarget, so
// that it isn't left drawing into a texture of this renderer's.
GlHalRenderer::~GlHalRenderer() {
    if (offscreen) {
        device.SetRenderTarget(screen);
    }
}

std::shared_ptr<mirel2d::hal::Texture2D> GlHalRenderer::createRenderTexture(int32_t width, int32_t height,
                                                                            int32_t formatCode, uint32_t usage) {
    // Called for the record alone; its result is dropped in favour of the device texture made
    // below.
    RecordingHalRenderer::createRenderTexture(width, height, formatCode, usage);
    // Checked before the casts to unsigned, where a width of -1 would become 4294967295.
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    RefPtr<device::DeviceTexture> texture(
        device.CreateTexture(static_cast<unsigned>(device::TextureKind::Texture2D), static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 1, false, image::PixelFormat::A8R8G8B8, true));
    if (!texture) {
        return nullptr;
    }
    texture->Init(nullptr);
    auto made = std::make_shared<GlHalTexture>(*this, texture, width, height);
    // This surface and target serve the clear only and go at the end of the call;
    // createOffscreenRenderTarget makes its own over the same texture.
    RefPtr<device::DeviceRenderSurface> surface(device.CreateRenderSurface(texture.Get(), 0, 0));
    surface->Init();
    RefPtr<device::DeviceRenderTarget> target(device.CreateRenderTarget(&surface, 1, {}, {}));
    if (target) {
        target->Init();
        // The clear works on the current target, so the new one is set for a moment and the
        // caller's put back; otherwise a texture made in the middle of a frame would catch the
        // draws that follow. It calls the device directly, so it isn't recorded as a clear of the
        // UI layer's.
        const device::DeviceRenderTarget* current = device.GetRenderTarget();
        device.SetRenderTarget(target.Get());
        device.Clear(device::kClearColor, math3d::Color32(0u), 1.0f, 0);
        device.SetRenderTarget(current);
    }
    return made;
}

std::shared_ptr<mirel2d::hal::OffscreenRenderTarget> GlHalRenderer::createOffscreenRenderTarget(
    const std::shared_ptr<mirel2d::hal::Texture2D>& texture, uint32_t depthFormat) {
    // Only a texture with a device texture behind it can be drawn into; for others the recording
    // layer's target is returned, which setRenderTarget and readBackColor below don't treat as a
    // device target.
    const auto* colour = dynamic_cast<const GlHalTexture*>(texture.get());
    if (colour == nullptr || !colour->getDeviceTexture()) {
        return RecordingHalRenderer::createOffscreenRenderTarget(texture, depthFormat);
    }
    int32_t width = 0;
    int32_t height = 0;
    colour->getSize(&width, &height);
    RefPtr<device::DeviceRenderSurface> surface(device.CreateRenderSurface(colour->getDeviceTexture().Get(), 0, 0));
    surface->Init();
    RefPtr<device::DeviceRenderSurface> depth;
    // Any format code but 0 gives the same D24S8 surface, of the colour texture's size.
    if (depthFormat != 0) {
        depth = RefPtr<device::DeviceRenderSurface>(device.CreateRenderSurface(
            static_cast<unsigned>(width), static_cast<unsigned>(height), image::PixelFormat::D24S8, 0));
        depth->Init();
    }
    RefPtr<device::DeviceRenderTarget> target(device.CreateRenderTarget(&surface, 1, depth, {}));
    if (!target) {
        return nullptr;
    }
    target->Init();
    return std::make_shared<GlHalOffscreenTarget>(texture, depthFormat, std::move(target));
}

void GlHalRenderer::setRenderTarget(const std::shared_ptr<mirel2d::hal::OffscreenRenderTarget>& target) {
    RecordingHalRenderer::setRenderTarget(target);
    const auto* made = dynamic_cast<const GlHalOffscreenTarget*>(target.get());
    if (made != nullptr) {
        // The screen is kept only on the way from it to the first off-screen target. Going on from
        // target A to target B leaves it alone; keeping it again there would make A the place to
        // return to.
        if (!offscreen) {
            screen = device.GetRenderTarget();
            offscreen = true;
        }
        device.SetRenderTarget(made->target.Get());
    } else if (offscreen) {
        // Reached for null and also for a target without a device target behind it. With no
        // off-screen target set, the device is left as it is.
        device.SetRenderTarget(screen);
        offscreen = false;
    }
}

bool GlHalRenderer::readBackColor(const std::shared_ptr<mirel2d::hal::OffscreenRenderTarget>& target, int32_t width,
                                  int32_t height, uint8_t* rgba) {
    const auto* made = dynamic_cast<const GlHalOffscreenTarget*>(target.get());
    if (made == nullptr || width <= 0 || height <= 0) {
        return RecordingHalRenderer::readBackColor(target, width, height, rgba);
    }
    auto pixels = std::make_shared<image::Surface>(static_cast<unsigned>(width), static_cast<unsigned>(height),
                                                   image::PixelFormat::A8R8G8B8, 0);
    image::SurfaceData& data = *pixels->GetData();
    // Zeroed first, so that pixels the device doesn't write come back as transparent black rather
    // than as leftover memory.
    std::memset(data.GetData(), 0, data.GetSize());
    device.ReadBackColor(made->target.Get(), pixels, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // The device gives the top row first; the texture is sampled from the bottom one.
    for (int32_t row = 0; row < height; ++row) {
        // With a height of 4, output row 0 comes from device row 3 and row 3 from row 0. Device
        // rows lie a pitch apart, while rgba is packed and must hold width * height * 4 bytes.
        const uint8_t* from = data.GetData() + static_cast<size_t>(height - 1 - row) * data.GetPitch();
        uint8_t* to = rgba + static_cast<size_t>(row) * static_cast<size_t>(width) * 4;
        for (int32_t x = 0; x < width; ++x) {
            // The device holds B, G, R, A.
            to[x * 4] = from[x * 4 + 2];
            to[x * 4 + 1] = from[x * 4 + 1];
            to[x * 4 + 2] = from[x * 4];
            to[x * 4 + 3] = from[x * 4 + 3];
        }
    }
    return true;
}

void GlHalRenderer::setUniformValue(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                                    const std::shared_ptr<mirel2d::hal::Shader>& pixelShader,
                                    const mirel2d::hal::Uniform* uniform, const void* data) {
    RecordingHalRenderer::setUniformValue(vertexShader, pixelShader, uniform, data);
    // One matrix is kept for all programs, whichever shaders it was written for, and it stays
    // until the next write. The copy takes the whole matrix, so data must hold all of it.
    if (uniform != nullptr && data != nullptr && uniform->name == "CC_MVPMatrix") {
        std::memcpy(modelViewProjection.m, data, sizeof(modelViewProjection.m));
    }
}

// Judges by the vertex shader of the program used last; with none used, or one of another class,
// the kind is coloured.
GlHalRenderer::Kind GlHalRenderer::currentKind() const {
    const auto* shader =
        programsUsed.empty() ? nullptr : dynamic_cast<const RecordingShader*>(programsUsed.back().first);
    const std::string file = shader != nullptr ? shader->file : std::string();
    // Must come before the test for positiontexture: a name holding both words, such as one with
    // positiontexture followed by alphatest, would otherwise count as plain textured and lose its
    // discard.
    if (file.find("alphatest") != std::string::npos) {
        return kAlphaTest;
    }
    if (file.find("positiontexture") != std::string::npos) {
        return kTextured;
    }
    return kColoured;
}

// Turns indices into clip-space vertices, keeping their order and repeating a vertex as often as
// it is named. Slots or a buffer that aren't recordings give an empty list, for which
// drawClipTriangles does nothing.
std::vector<GlHalRenderer::ClipVertex> GlHalRenderer::placed(const std::shared_ptr<mirel2d::hal::BufferSlots>& slots,
                                                             const std::vector<uint32_t>& order) const {
    std::vector<ClipVertex> out;
    const auto* recorded = dynamic_cast<const RecordingBufferSlots*>(slots.get());
    const std::vector<uint8_t>* bytes = recorded != nullptr ? BytesOf(recorded->buffers.at(0)) : nullptr;
    if (bytes == nullptr) {
        return out;
    }
    const bool mesh = recorded->layout == mirel2d::hal::kVertexLayoutPosition3Texture;
    const size_t stride = mesh ? sizeof(Position3Texture) : sizeof(Position2ColorTexture);
    for (uint32_t index : order) {
        // The record must lie wholly within the bytes: at a stride of 20, index 3 needs 80 of
        // them. The index is widened before the addition so that the largest one can't wrap round
        // to 0.
        if ((size_t{index} + 1) * stride > bytes->size()) {
            continue;
        }
        mirel2d::Vec4 point;
        ClipVertex vertex{};
        if (mesh) {
            Position3Texture record;
            // Copied out rather than read through a cast pointer, since the bytes were not created
            // as such records.
            std::memcpy(&record, bytes->data() + index * stride, stride);
            point = mirel2d::Vec4(record.x, record.y, record.z, 1.0f);
            // Mesh records carry no colour; white leaves the texel unchanged when the shader
            // multiplies the two.
            vertex.color = mirel2d::Color4B(255, 255, 255, 255);
            vertex.uv = {record.u, record.v};
        } else {
            Position2ColorTexture record;
            std::memcpy(&record, bytes->data() + index * stride, stride);
            point = mirel2d::Vec4(record.x, record.y, 0.0f, 1.0f);
            vertex.color = record.color;
            vertex.uv = {record.u, record.v};
        }
        mirel2d::Vec4 clip;
        modelViewProjection.transformVector(point, &clip);
        vertex.clip[0] = clip.x;
        vertex.clip[1] = clip.y;
        vertex.clip[2] = clip.z;
        vertex.clip[3] = clip.w;
        out.push_back(vertex);
    }
    return out;
}

void GlHalRenderer::drawArrays(mirel2d::hal::PrimitiveType primitive,
                               const std::shared_ptr<mirel2d::hal::BufferSlots>& slots, int32_t start, int32_t count) {
    RecordingHalRenderer::drawArrays(primitive, slots, start, count);
    std::vector<uint32_t> order;
    for (int32_t i = 0; i < count; ++i) {
        const auto first = static_cast<uint32_t>(start + i);
        // For a list, start and count are in triangles: start 1 and count 2 take vertices 3 to 8.
        // For a strip, start is a vertex and each step moves on by one: start 0 and count 2 give
        // 0, 1, 2 and 1, 2, 3. Other primitives leave the order empty, and nothing is drawn.
        if (primitive == mirel2d::hal::PrimitiveType::kTriangles) {
            order.insert(order.end(), {first * 3, first * 3 + 1, first * 3 + 2});
        } else if (primitive == mirel2d::hal::PrimitiveType::kTriangleStrip) {
            // Every other triangle of a strip turns the other way; the order keeps the strip's.
            order.insert(order.end(), {first, first + 1, first + 2});
        }
    }
    drawClipTriangles(currentKind(), placed(slots, order));
}

void GlHalRenderer::drawElements(mirel2d::hal::PrimitiveType primitive,
                                 const std::shared_ptr<mirel2d::hal::BufferSlots>& slots,
                                 const std::shared_ptr<mirel2d::hal::IndexBuffer>& indices, int32_t start,
                                 int32_t count) {
    RecordingHalRenderer::drawElements(primitive, slots, indices, start, count);
    const std::vector<uint8_t>* bytes = BytesOf(indices);
    // A negative start must stop here, as the cast to size_t below would turn it into a huge
    // offset.
    if (bytes == nullptr || primitive != mirel2d::hal::PrimitiveType::kTriangles || start < 0 || count <= 0) {
        return;
    }
    std::vector<uint32_t> order;
    for (size_t i = 0; i < size_t(count) * 3; ++i) {
        // Here start counts indices and count counts triangles, with two bytes to an index: start
        // 6 and count 2 read indices 6 to 11, bytes 12 to 23. Reading stops where the buffer ends.
        const size_t at = (size_t(start) + i) * 2;
        if (at + 2 > bytes->size()) {
            break;
        }
        uint16_t index = 0;
        std::memcpy(&index, bytes->data() + at, 2);
        order.push_back(index);
    }
    drawClipTriangles(currentKind(), placed(slots, order));
}

void GlHalRenderer::drawClipTriangles(Kind kind, const std::vector<ClipVertex>& vertices) {
    Pipeline& used = pipelines[static_cast<size_t>(kind)];
    if (vertices.empty() || !used.pipeline) {
        return;
    }
    const auto size = static_cast<unsigned>(vertices.size() * sizeof(ClipVertex));
    RefPtr<device::DeviceVertexBuffer> buffer(device.CreateVertexBuffer(size, 0));
    buffer->Init(vertices.data());
    // Unit 0 takes the texture bound there, through the picture parameter.
    std::vector<uint32_t> samplers;
    if (kind != kColoured) {
        // The parameter is shared by all draws of this kind, so it is set anew each time, even to
        // an empty texture; otherwise the picture of an earlier draw would be used again.
        used.params[0]->texture = getBoundTexture(0);
        samplers = {1};
    }
    // The parameters are committed with the new texture before the pipeline is applied and the
    // draw made.
    used.pipeline->CommitParams(used.params, samplers, {}, {}, {}, {});
    device.ApplyPipeline(used.pipeline);
    device::StreamBoundState streams;
    streams.vertexFormat = format;
    // streams takes a bare pointer, so buffer must stay in scope until Draw has returned.
    streams.streams[0].buffer = buffer.Get();
    streams.primitiveType = device::PrimitiveType::TriangleList;
    streams.primitiveCount = static_cast<uint32_t>(vertices.size() / 3);
    streams.vertexCount = static_cast<uint32_t>(vertices.size());
    device.Draw(&streams);
}

// Takes 8-bit RGBA or BGRA images only and gives null for other formats, since the copy below
// counts on four bytes to a pixel.
std::shared_ptr<mirel2d::hal::Texture2D> GlHalRenderer::createTextureFromImage(const mirel2d::Image& image) {
    const auto format = image.getRenderFormat();
    if (format != mirel2d::TexturePixelFormat::RGBA8888 && format != mirel2d::TexturePixelFormat::BGRA8888) {
        return nullptr;
    }
    const auto width = static_cast<unsigned>(image.getWidth());
    const auto height = static_cast<unsigned>(image.getHeight());
    auto surface = std::make_shared<image::Surface>(width, height, image::PixelFormat::A8R8G8B8, 0);
    const uint32_t pitch = surface->GetData()->GetPitch();
    // An RGBA source needs its first and third bytes exchanged: 10, 20, 30, 255 is stored as 30,
    // 20, 10, 255. BGRA is copied as it stands. Rows keep their order, unlike in readBackColor.
    const bool swap = format == mirel2d::TexturePixelFormat::RGBA8888;
    for (unsigned row = 0; row < height; ++row) {
        const unsigned char* from = image.getData() + static_cast<size_t>(row) * width * 4;
        uint8_t* to = surface->GetData()->GetData() + static_cast<size_t>(row) * pitch;
        for (unsigned x = 0; x < width; ++x) {
            // The device holds B, G, R, A.
            to[x * 4] = from[x * 4 + (swap ? 2 : 0)];
            to[x * 4 + 1] = from[x * 4 + 1];
            to[x * 4 + 2] = from[x * 4 + (swap ? 0 : 2)];
            to[x * 4 + 3] = from[x * 4 + 3];
        }
    }
    RefPtr<device::DeviceTexture> texture(device.CreateTexture(static_cast<unsigned>(device::TextureKind::Texture2D),
                                                               width, height, 1, false, image::PixelFormat::A8R8G8B8,
                                                               false));
    texture->Init(std::make_shared<image::Pyramid>(std::vector<std::shared_ptr<image::Mipmap>>{surface}, 0));
    return std::make_shared<GlHalTexture>(*this, std::move(texture), static_cast<int32_t>(width),
                                          static_cast<int32_t>(height));
}

const RefPtr<device::DeviceTexture>& GlHalRenderer::getBoundTexture(int32_t stage) const {
    // The result is a reference, so a stage out of range needs an empty one that outlives the
    // call. For a valid stage the reference follows later binds.
    static const RefPtr<device::DeviceTexture> kNone;
    return stage >= 0 && stage < static_cast<int32_t>(boundTextures.size()) ? boundTextures[static_cast<size_t>(stage)]
                                                                            : kNone;
}

// Holds a reference to the texture until another is bound to the stage; a stage out of range is
// ignored.
void GlHalRenderer::bindTexture(int32_t stage, const RefPtr<device::DeviceTexture>& texture) {
    if (stage >= 0 && stage < static_cast<int32_t>(boundTextures.size())) {
        boundTextures[static_cast<size_t>(stage)] = texture;
    }
}

// The flags go to the device unchanged, so the caller's bits must be the device's own.
void GlHalRenderer::clear(uint32_t flags, const mirel2d::Color4F& color, float depth, int32_t stencil) {
    RecordingHalRenderer::clear(flags, color, depth, stencil);
    device.Clear(flags, math3d::Color{color.r, color.g, color.b, color.a}, depth, static_cast<unsigned>(stencil));
}

void GlHalRenderer::setViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    RecordingHalRenderer::setViewport(x, y, width, height);
    device::Viewport viewport;
    viewport.left = x;
    viewport.top = y;
    // The device takes edges rather than a size: x 10 and width 20 give left 10 and right 30.
    viewport.right = x + width;
    viewport.bottom = y + height;
    viewport.minDepth = 0.0f;
    viewport.maxDepth = 1.0f;
    device.SetViewPort(viewport);
}

void GlHalRenderer::setScissor(int32_t x, int32_t y, int32_t width, int32_t height) {
    RecordingHalRenderer::setScissor(x, y, width, height);
    // Edges again, worked out as for the viewport, with y passed on without a flip.
    device.SetScissorRect(math3d::_Rect<int>{x, y, x + width, y + height});
}

}  // namespace zubo::testing
