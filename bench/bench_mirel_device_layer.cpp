// One frame's upload of UI quads and its draw through the UI's device layer against the same calls
// made on the engine device directly, on llvmpipe in a real window: what the layer costs on top of
// the device.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/device/buffer_slots.h"
#include "engine/device/device_buffers.h"
#include "engine/device/device_params.h"
#include "engine/device/device_records.h"
#include "engine/device/device_texture.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/fx/effect.h"
#include "engine/fx/param.h"
#include "engine/fx/shader_source.h"
#include "engine/fx/states.h"
#include "engine/gl/device/gles2_device.h"
#include "engine/gl/gl_interface.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/renderer/hal_render_states.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/hal_shader.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"
#include "engine/mirelui/hal_state_tables.h"
#include "engine/mirelui/zubo_mirel_renderer.h"
#include "engine/mirelui/zubo_mirel_texture.h"
#include "tests/engine/gl/gl_test_support.h"

namespace {

using namespace zubo;

// Draws the same UI frame through the hal layer and through the device itself, so the gap between
// the two timings is the layer's cost. Scene builds both sets of objects on one GL device from the
// same quads, indices, shader text and texture, and TheScene keeps that one instance for both
// benchmarks. Each frame copies its quads in, sets texture, blend, program and matrix, draws and
// flushes, then leaves its count to Finish. Work added to one frame has to be mirrored in the
// other, or the comparison no longer holds.
constexpr int kMaxQuads = 4096;
// The names in this text are used again below: position, diffuse and texcoord0 in the attribute
// list, and CC_MVPMatrix in both lookups of the matrix. Renaming one here means renaming it there.
constexpr const char* kVertex =
    "POSITION in vec4 position;\nCOLOR0 in vec4 diffuse;\nTEXCOORD0 in vec2 texcoord0;\nuniform mat4 CC_MVPMatrix;\n"
    "varying vec4 v_color;\nvarying vec2 v_texcoord;\n"
    "void main() { gl_Position = CC_MVPMatrix * position; v_color = diffuse; v_texcoord = texcoord0; }\n";
constexpr const char* kPixel =
    "precision mediump float;\nuniform sampler2D CC_Texture0;\nvarying vec4 v_color;\nvarying vec2 v_texcoord;\n"
    "void main() { gl_FragColor = v_color * texture2D(CC_Texture0, v_texcoord); }\n";

// Everything a frame needs is created in the constructor, so the timed loops only refill, bind and
// draw. The hal-prefixed members, the two shaders and mvp serve the layer's frame; the rest of the
// GPU objects serve the device's.
struct Scene {
    Scene() {
        window = std::make_unique<gl::testing::TestWindow>(256, 256);
        device::DeviceParams params;
        params.window = reinterpret_cast<void*>(window->handle());
        params.backBufferWidth = 256;
        params.backBufferHeight = 256;
        device = std::make_unique<device::GLES2Device>();
        device->Initialize(params);
        // The layer is given the very device that the direct calls use, so both frames run against
        // one GL context and one window.
        hal = std::make_unique<mirelui::ZuboMirelRenderer>(*device, nullptr);
        quads.resize(kMaxQuads);
        for (size_t i = 0; i < quads.size(); ++i) {
            // The matrix is the identity, so these are clip-space positions: 64 columns across the
            // right half of the window, with quad 64 landing on quad 0 again. In 256 pixels a quad
            // is about 1.3 pixels wide and 13 high, which keeps the fill work small beside the
            // calls being measured.
            const float x = static_cast<float>(i % 64) / 64.0f;
            const mirel2d::Color4B white(255, 255, 255, 255);
            quads[i].tl = {mirel2d::Vec3(x, 0.1f, 0), white, {0, 0}};
            quads[i].bl = {mirel2d::Vec3(x, 0.0f, 0), white, {0, 1}};
            quads[i].tr = {mirel2d::Vec3(x + 0.01f, 0.1f, 0), white, {1, 0}};
            quads[i].br = {mirel2d::Vec3(x + 0.01f, 0.0f, 0), white, {1, 1}};
        }
        std::vector<uint16_t> indices;
        for (uint16_t i = 0; i < kMaxQuads; ++i) {
            // Two triangles per quad share the edge between its second and third vertices: quad 1
            // gives 4, 5, 6 and 7, 6, 5. The highest index is 4 * 4095 + 3 = 16383, well inside
            // uint16_t; 16384 quads would be the most that 16-bit indices can address.
            indices.insert(indices.end(), {static_cast<uint16_t>(4 * i), static_cast<uint16_t>(4 * i + 1),
                                           static_cast<uint16_t>(4 * i + 2), static_cast<uint16_t>(4 * i + 3),
                                           static_cast<uint16_t>(4 * i + 2), static_cast<uint16_t>(4 * i + 1)});
        }
        const auto bytes = static_cast<uint32_t>(quads.size() * sizeof(quads[0]));
        const auto indexBytes = static_cast<uint32_t>(indices.size() * 2);
        const uint32_t pixels[4] = {0xFFFFFFFFu, 0xFF808080u, 0xFF808080u, 0xFFFFFFFFu};

        // The layer's objects.
        halVertices = hal->createVertexBuffer(quads.data(), bytes);
        halIndices = hal->createIndexBuffer(indices.data(), indexBytes);
        halSlots = hal->createBufferSlots(mirel2d::hal::kVertexLayoutPosition3ColorTexture);
        halSlots->setBuffer(0, halVertices);
        halTexture = hal->createRenderTexture(2, 2, 37, 0);
        halTexture->updateData(0, pixels);
        vertexShader = hal->createShader(mirel2d::hal::ShaderKind::kVertex);
        pixelShader = hal->createShader(mirel2d::hal::ShaderKind::kPixel);
        vertexShader->setSource(kVertex);
        pixelShader->setSource(kPixel);
        std::vector<mirel2d::hal::Uniform> uniforms;
        hal->queryShaderConstantInfo(vertexShader, pixelShader, &uniforms);
        // setUniformValue takes the whole uniform description, so it is looked up once here by
        // name and kept for the frames.
        for (const auto& uniform : uniforms) {
            if (uniform.name == "CC_MVPMatrix") {
                mvp = uniform;
            }
        }

        // The same objects made on the device directly.
        vertices = RefPtr<device::DeviceVertexBuffer>(device->CreateVertexBuffer(bytes, 1));
        vertices->Init(quads.data());
        indexBuffer = RefPtr<device::DeviceIndexBuffer>(device->CreateIndexBuffer(indexBytes, 1));
        indexBuffer->Init(indices.data());
        // Both frames sample one device texture, taken out of the layer's object. The downcast
        // relies on halTexture having been made by the ZuboMirelRenderer above.
        texture = static_cast<mirelui::ZuboMirelTexture2D&>(*halTexture).GetDeviceTexture();
        sampler = mirelui::DefaultSamplerBlock();
        // These are the same values as the BlendStateDesc in BM_LayerFrame, and the two must be
        // changed together.
        blend = mirelui::BlendStateBlock({true, 5, 6, 0});
        // The elements follow the fields of a quad's vertex in order: three floats of position,
        // four colour bytes, two floats of texture coordinate.
        device::VertexDeclaration declaration;
        declaration.AddElement(device::kUsagePosition, device::kComponentFloat, 3, 0, false, false);
        declaration.AddElement(device::kUsageColor0, device::kComponentUByte, 4, 0, true, false);
        declaration.AddElement(device::kUsageTexCoord0, device::kComponentFloat, 2, 0, false, false);
        streams.vertexFormat = device->GetVertexFormat(device::VertexLayout(declaration));
        // The stream state gets plain pointers, while the RefPtr members hold the buffers for as
        // long as the scene lives.
        streams.streams[0].buffer = vertices.Get();
        streams.indexBuffer = indexBuffer.Get();
        streams.primitiveType = device::PrimitiveType::TriangleList;
        // This covers the full 16384 vertices whatever the run's size; only primitiveCount, set in
        // each frame, limits what is drawn.
        streams.vertexCount = kMaxQuads * 4;
        fx::AttributeList attributes;
        attributes.attributes = {{device::kUsagePosition, "position"},
                                 {device::kUsageTexCoord0, "texcoord0"},
                                 {device::kUsageTexCoord0 + 1, "texcoord1"},
                                 {device::kUsageColor0, "diffuse"}};
        auto source = [](const char* text) {
            auto made = std::make_shared<fx::ShaderSource>();
            made->text = text;
            made->entryPoint = "main";
            made->profile = "es100";
            return made;
        };
        pipeline = device->CreatePipelineFromSource(source(kVertex), source(kPixel), attributes);
        constants = fx::Effect::CreateSimple(device.get(), pipeline);
        // The pipeline is linked to this effect's parameter list, and CommitParams is later handed
        // the same list.
        pipeline->LinkParams(constants->GetParams());
        for (size_t i = 0; i < constants->GetParams().size(); ++i) {
            const auto& param = constants->GetParams()[i];
            if (param->name == "CC_MVPMatrix") {
                matrix = param.get();
            } else if (param->kind == fx::ParamKind::Sampler) {
                // Sampler parameters are referred to by position plus one, so a sampler at index 1
                // is stored as 2. The list is assigned, not appended to, which suits the single
                // sampler that kPixel declares.
                samplerParams = {static_cast<uint32_t>(i + 1)};
                param->texture = fx::ParamTexture(texture);
            }
        }
    }

    // Members are destroyed in reverse order, so the pipeline, textures and buffers go before the
    // layer, the layer before the device, and the window last. Keep these three at the top in this
    // order.
    std::unique_ptr<gl::testing::TestWindow> window;
    std::unique_ptr<device::GLES2Device> device;
    std::unique_ptr<mirelui::ZuboMirelRenderer> hal;
    std::vector<mirel2d::V3F_C4B_T2F_Quad> quads;
    std::shared_ptr<mirel2d::hal::VertexBuffer> halVertices;
    std::shared_ptr<mirel2d::hal::IndexBuffer> halIndices;
    std::shared_ptr<mirel2d::hal::BufferSlots> halSlots;
    std::shared_ptr<mirel2d::hal::Texture2D> halTexture;
    std::shared_ptr<mirel2d::hal::Shader> vertexShader;
    std::shared_ptr<mirel2d::hal::Shader> pixelShader;
    mirel2d::hal::Uniform mvp;
    RefPtr<device::DeviceVertexBuffer> vertices;
    RefPtr<device::DeviceIndexBuffer> indexBuffer;
    RefPtr<device::DeviceTexture> texture;
    std::unique_ptr<fx::States> sampler;
    std::unique_ptr<fx::States> blend;
    device::StreamBoundState streams;
    std::shared_ptr<fx::IPipeline> pipeline;
    std::shared_ptr<fx::Effect> constants;
    // Points into a parameter held by constants, and BM_DeviceFrame writes each frame's matrix
    // through it, so kVertex has to declare CC_MVPMatrix.
    fx::Param* matrix = nullptr;
    std::vector<uint32_t> samplerParams;
};

Scene& TheScene() {
    // Built on the first call, which both benchmarks make ahead of their loops, so the setup is
    // not timed.
    static Scene scene;
    return scene;
}

void Finish(benchmark::State& state, int quads) {
    // Waits for the queued drawing to end after the timed loop, so that it does not run on into
    // the next benchmark.
    gl::GL.glFinish();
    // The inverted rate is seconds per quad: 1000 quads over 2000 iterations in 0.1 s give
    // 0.00000005, which the console prints as 50n.
    state.counters["ns_per_quad"] =
        benchmark::Counter(static_cast<double>(quads) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The frame as the UI renderer makes it: the quads mapped in and unmapped, the texture bound, the
// blend set, the program and its matrix, one indexed draw.
void BM_LayerFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    const int quads = static_cast<int>(state.range(0));
    // The argument must not exceed kMaxQuads, because the source quads and both vertex buffers are
    // sized for that many.
    const auto bytes = static_cast<uint32_t>(quads * sizeof(mirel2d::V3F_C4B_T2F_Quad));
    const mirel2d::hal::BlendStateDesc blend{true, 5, 6, 0};
    const mirel2d::Mat4 identity = mirel2d::Mat4::IDENTITY;
    for (auto _ : state) {
        void* mapped = nullptr;
        scene.halVertices->map(0, bytes, &mapped);
        std::memcpy(mapped, scene.quads.data(), bytes);
        scene.halVertices->unmap();
        scene.halTexture->bind(0);
        scene.hal->getRenderStates()->setBlendState(&blend);
        scene.hal->useProgram(scene.vertexShader, scene.pixelShader);
        scene.hal->setUniformValue(scene.vertexShader, scene.pixelShader, &scene.mvp, identity.m);
        scene.hal->drawElements(mirel2d::hal::PrimitiveType::kTriangles, scene.halSlots, scene.halIndices, 0,
                                quads * 2);
        // Hands the frame's commands on without waiting for them to finish, in both benchmarks
        // alike.
        gl::GL.glFlush();
    }
    Finish(state, quads);
}
BENCHMARK(BM_LayerFrame)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The same calls on the device.
void BM_DeviceFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    const int quads = static_cast<int>(state.range(0));
    const auto bytes = static_cast<uint32_t>(quads * sizeof(mirel2d::V3F_C4B_T2F_Quad));
    const mirel2d::Mat4 identity = mirel2d::Mat4::IDENTITY;
    for (auto _ : state) {
        void* mapped = scene.vertices->Lock(0, bytes, false);
        std::memcpy(mapped, scene.quads.data(), bytes);
        scene.vertices->Unlock(0, bytes);
        scene.device->SetTexture(0, scene.texture);
        scene.device->ApplySamplerStateBlock(0, scene.sampler.get());
        scene.device->ApplyRenderStateBlock(*scene.blend);
        // The matrix goes into the parameter before CommitParams is given the list, and the
        // pipeline is applied after that, ahead of the draw.
        std::memcpy(scene.matrix->value.data(), identity.m, sizeof(identity.m));
        scene.pipeline->CommitParams(scene.constants->GetParams(), scene.samplerParams, {}, {}, {}, {});
        scene.device->ApplyPipeline(scene.pipeline);
        // Two triangles per quad, so 1000 quads make 2000 primitives, the same count that
        // drawElements gets in the layer's frame.
        scene.streams.primitiveCount = static_cast<uint32_t>(quads * 2);
        scene.device->SetForceFlush(false);
        scene.device->Draw(&scene.streams);
        gl::GL.glFlush();
    }
    Finish(state, quads);
}
BENCHMARK(BM_DeviceFrame)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
