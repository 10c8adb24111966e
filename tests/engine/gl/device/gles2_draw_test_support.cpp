/*
 * Provides the fixture that lets one test body run against the GL device directly or through a
 * proxy that queues work for a render thread. SetUp() picks the path, Device() hands out the
 * matching device, and OnContextThread() runs work where the GL context is current. The remaining
 * helpers build pipelines, buffers, formats and targets from short literals. A typical test fills
 * params, calls Use(), clears, draws and reads pixels, and TearDown() hands the context back
 * before the base fixture finishes.
 */
#include "tests/engine/gl/device/gles2_draw_test_support.h"

#include <cstring>

#include "engine/device/proxy/zubo_device_proxy.h"
#include "engine/device/render_states.h"
#include "engine/render/thread/render_thread.h"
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

std::string PathName(DrawPath path) { return path == DrawPath::Direct ? "direct" : "proxy"; }

// GoogleTest finds this overload by argument lookup and prints the path's name in its reports
// instead of a raw value.
void PrintTo(DrawPath path, std::ostream* out) { *out << PathName(path); }

fx::AttributeList PositionAttributes() {
    fx::AttributeList list;
    list.attributes = {{kUsagePosition, "corner"}};
    return list;
}

std::shared_ptr<fx::Param> FloatParam(const std::string& name, std::vector<float> values) {
    auto param = std::make_shared<fx::Param>();
    // The length of the list sizes the parameter and the copy alike: {1, 0, 0, 1} gives 4 and 16
    // bytes.
    param->Init(fx::ParamKind::Float, 1, static_cast<uint32_t>(values.size()));
    param->SetName(name);
    std::memcpy(param->value.data(), values.data(), values.size() * sizeof(float));
    return param;
}

DrawTest::DrawTest() = default;

DrawTest::~DrawTest() = default;

void DrawTest::SetUp() {
    GLDeviceTest::SetUp();
    // The base may have skipped or failed, and there may then be no device to wrap.
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    // Taken before StartProxy() moves device into the proxy; from then on this plain pointer is
    // how the fixture reaches the GL device.
    backend = device.get();
    if (Path() == DrawPath::Proxy) {
        StartProxy();
    }
}

void DrawTest::TearDown() {
    // Parameters go first, then the proxy and its thread, and the base last, as the steps before
    // it still need the device.
    params.clear();
    if (proxy) {
        StopProxy();
    }
    GLDeviceTest::TearDown();
}

void DrawTest::StartProxy() {
    proxy = std::make_unique<ZuboDeviceProxy>(std::move(device));
    StartRenderThread(true);
    backend->InitLoaderContext();
}

// Undoes StartProxy() in a fixed order. A GL context can be current on one thread at a time, so
// the render thread gives it up, is flushed and stopped, and only then does this thread take it to
// destroy the device.
void DrawTest::StopProxy() {
    // Drops the pipeline applied last while the render thread can still process the change.
    proxy->ApplyPipeline(nullptr);
    EnqueueRenderCommand("Release", [this] { backend->SwitchThreadContext(0, 0); });
    FlushRenderCommands();
    StopRenderThread();
    backend->SwitchThreadContext(1, 0);
    proxy->Destroy();
    proxy.reset();
}

ZuboDevice& DrawTest::Device() { return proxy ? static_cast<ZuboDevice&>(*proxy) : *backend; }

void DrawTest::OnContextThread(const std::function<void()>& work) {
    // The command holds work by reference, so the flush must finish before this returns. It also
    // means that variables the work fills in are ready for the caller to read.
    EnqueueRenderCommand("TestWork", [&work] { work(); });
    FlushRenderCommands();
}

// Commands queued earlier run before the read, so a test can call this straight after a draw.
uint32_t DrawTest::PixelFromTop(int x, int y, int height) {
    uint32_t pixel = 0;
    OnContextThread([&] { pixel = GLDeviceTest::PixelFromTop(x, y, height); });
    return pixel;
}

// Takes pixel edges and gives corners in the order bottom left, bottom right, top left, top right.
// That is a triangle strip as it stands, and counter-clockwise in GL, where y points up.
std::vector<float> DrawTest::Quad(float left, float top, float right, float bottom) {
    return {X(left), Y(bottom), X(right), Y(bottom), X(left), Y(top), X(right), Y(top)};
}

std::shared_ptr<GLES2Pipeline> DrawTest::Pipeline(const std::string& vertex, const std::string& pixel,
                                                  const fx::AttributeList& attributes) {
    // Built on the backend rather than through Device(), on the calling thread. A null result
    // stays null through the cast, so callers check it.
    return std::static_pointer_cast<GLES2Pipeline>(Backend().CreatePipelineFromSource(
        ShaderText("test_vs.glsl", vertex), ShaderText("test_ps.glsl", pixel), attributes));
}

void DrawTest::Use(const std::shared_ptr<GLES2Pipeline>& pipeline, const std::vector<uint32_t>& samplerParams) {
    // Linking writes the pipeline on this thread, as a pass does before its first draw; a pipeline used
    // again may still be drawn with on the render thread, which must be done with it first.
    if (proxy) {
        FlushRenderCommands();
    }
    // Both calls read the fixture's params, so a test sets that list first. Linking comes before
    // the values are committed, and the pipeline is applied last.
    pipeline->LinkParams(params);
    pipeline->CommitParams(params, samplerParams, {}, {}, {}, {});
    Device().ApplyPipeline(pipeline);
}

std::shared_ptr<GLES2Pipeline> DrawTest::TintPipeline(float r, float g, float b, float a) {
    std::shared_ptr<GLES2Pipeline> pipeline = Pipeline(kTintVertexText, kTintPixelText, PositionAttributes());
    // Replaces the whole list, so parameters from an earlier pipeline do not reach this one.
    params = {FloatParam("tint", {r, g, b, a})};
    Use(pipeline);
    return pipeline;
}

DrawTest::Capture DrawTest::PrepareCapture(uint32_t outputOffset) {
    fx::AttributeList attributes = PositionAttributes();
    attributes.feedbackVaryings = {"captured"};
    std::shared_ptr<GLES2Pipeline> pipeline = Pipeline(
        "POSITION in vec2 corner;\nout vec2 captured;\n"
        "void main() { captured = corner * 2.0; gl_Position = vec4(corner, 0.0, 1.0); }\n",
        "void main() { gl_FragColor = vec4(1.0); }\n", attributes);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is only recorded
    // here and callers check HasFailure() before they draw.
    EXPECT_TRUE(pipeline);
    if (pipeline) {
        Use(pipeline);
    }
    // Six floats are three corners, and each yields a two-float result: 3 * 2 * 4 = 24 bytes of
    // output. The 2048 byte output buffer starts zeroed and has room for that at offset 256.
    Capture capture{Vertices({1, 2, 3, 4, 5, 6}), Vertices({}, 2048), {}};
    capture.streams.vertexFormat = Format();
    capture.streams.streams[0].buffer = capture.vertices.Get();
    capture.streams.outputBuffer = capture.output.Get();
    capture.streams.outputOffset = outputOffset;
    capture.streams.outputSize = 24;
    capture.streams.captureVertexCount = 3;
    return capture;
}

// Pads the data with zeros up to minimumSize, which lets a test choose the kind of storage without
// changing the vertices: a 32 byte quad with 4096 becomes a 4096 byte buffer.
RefPtr<DeviceVertexBuffer> DrawTest::Vertices(const std::vector<float>& values, unsigned minimumSize) {
    const unsigned bytes = static_cast<unsigned>(values.size() * sizeof(float));
    RefPtr<DeviceVertexBuffer> buffer(Device().CreateVertexBuffer(std::max(bytes, minimumSize), 0));
    std::vector<uint8_t> data(std::max(bytes, minimumSize));
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (bytes != 0) {
        std::memcpy(data.data(), values.data(), bytes);
    }
    buffer->Init(data.data());
    return buffer;
}

// Pads like Vertices(), with 16-bit indices: twelve of them are 24 bytes before padding.
RefPtr<DeviceIndexBuffer> DrawTest::Indices(const std::vector<uint16_t>& values, unsigned minimumSize) {
    const unsigned bytes = static_cast<unsigned>(values.size() * sizeof(uint16_t));
    RefPtr<DeviceIndexBuffer> buffer(Device().CreateIndexBuffer(std::max(bytes, minimumSize), 0));
    std::vector<uint8_t> data(std::max(bytes, minimumSize));
    std::memcpy(data.data(), values.data(), bytes);
    buffer->Init(data.data());
    return buffer;
}

// Position is always in stream 0, and normals join it there, which widens the vertex from two
// floats to four. The per-instance offset has stream 1 to itself.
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
    return Device().GetVertexFormat(layout);
}

StreamBoundState DrawTest::Streams(DeviceVertexBuffer* vertices, PrimitiveType type, uint32_t primitives) {
    StreamBoundState streams;
    streams.vertexFormat = Format();
    streams.streams[0].buffer = vertices;
    streams.primitiveType = type;
    streams.primitiveCount = primitives;
    return streams;
}

void DrawTest::DrawQuad(float left, float top, float right, float bottom) {
    RefPtr<DeviceVertexBuffer> vertices = Vertices(Quad(left, top, right, bottom));
    const StreamBoundState streams = Streams(vertices.Get());
    Device().Draw(&streams);
}

// The corners are given in clip space, so the quad fills the viewport whatever the size of the
// target.
void DrawTest::DrawFullQuad() {
    RefPtr<DeviceVertexBuffer> vertices = Vertices({-1, -1, 1, -1, -1, 1, 1, 1});
    const StreamBoundState streams = Streams(vertices.Get());
    Device().Draw(&streams);
}

RefPtr<DeviceTexture> DrawTest::ColourTexture(unsigned width, unsigned height) {
    RefPtr<DeviceTexture> texture(
        Device().CreateTexture(0, width, height, 1, false, image::PixelFormat::A8R8G8B8, true));
    // No pixels are supplied, so a test draws or clears the texture before relying on its
    // contents.
    texture->Init(nullptr);
    return texture;
}

RefPtr<DeviceRenderSurface> DrawTest::SurfaceOf(DeviceTexture* texture, unsigned face) {
    return RefPtr<DeviceRenderSurface>(Device().CreateRenderSurface(texture, 0, face));
}

// Colour surfaces are passed on in list order along with their number; an empty list gives 0 and
// leaves just the depth surface.
RefPtr<DeviceRenderTarget> DrawTest::Target(const std::vector<RefPtr<DeviceRenderSurface>>& colours,
                                            const RefPtr<DeviceRenderSurface>& depth) {
    RefPtr<DeviceRenderTarget> target(
        Device().CreateRenderTarget(colours.data(), static_cast<unsigned>(colours.size()), depth, nullptr));
    target->Init();
    return target;
}

// Leaves culling off as a side effect, so a test that wants a cull mode sets it after this call.
void DrawTest::Clear() {
    // The quads wind either way.
    Device().ApplyRenderState(kRsCullMode, 0);
    // The colour becomes 0, which is why tests expect 0 wherever nothing was drawn.
    Device().Clear(kClearColor | kClearDepth | kClearStencil, math3d::Color32(0), 1.0f, 0);
}

}  // namespace zubo::device::testing
