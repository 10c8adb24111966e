// Processor time and GL calls per draw of the OpenGL device against the same draws as raw GL calls,
// on llvmpipe in a real window.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/device/device_params.h"
#include "engine/device/device_records.h"
#include "engine/device/render_states.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/fx/param.h"
#include "engine/fx/shader_source.h"
#include "engine/gl/device/gles2_device.h"
#include "engine/gl/device/gles2_pipeline.h"
#include "engine/gl/device/gles_buffers.h"
#include "engine/gl/gl_constants.h"
#include "tests/engine/gl/gl_test_support.h"

namespace {

using namespace zubo;
using namespace zubo::device;
using namespace zubo::gl;

// A running total that is never reset, so each benchmark notes its value before the loop and
// Report works with the difference.
uint64_t glCalls = 0;

// Counts every call of the entries a draw can reach, then calls the driver.
template <auto Member>
struct Counted;
// Matches a member that is a function pointer and deduces its return and argument types, so Call
// has exactly the signature of the entry it replaces. Each member gives a separate instantiation
// with its own saved pointer.
template <typename R, typename... A, R (*GLEntryPoints::*Member)(A...)>
struct Counted<Member> {
    static inline R (*original)(A...) = nullptr;
    static R Call(A... arguments) {
        ++glCalls;
        return original(arguments...);
    }
    // Must run once per entry, after the entry has been loaded. A second run would save Call as
    // the original, and Call would then call itself without end.
    static void Install() {
        original = GL.*Member;
        GL.*Member = &Call;
    }
};

// An entry missing from this list still works but is not counted, so a draw path that begins to
// use another GL function needs a line here.
void CountDrawEntries() {
    Counted<&GLEntryPoints::glUseProgram>::Install();
    Counted<&GLEntryPoints::glBindBuffer>::Install();
    Counted<&GLEntryPoints::glVertexAttribPointer>::Install();
    Counted<&GLEntryPoints::glVertexAttribDivisor>::Install();
    Counted<&GLEntryPoints::glEnableVertexAttribArray>::Install();
    Counted<&GLEntryPoints::glDisableVertexAttribArray>::Install();
    Counted<&GLEntryPoints::glUniform4fv>::Install();
    Counted<&GLEntryPoints::glDrawArrays>::Install();
    Counted<&GLEntryPoints::glEnable>::Install();
    Counted<&GLEntryPoints::glDisable>::Install();
    Counted<&GLEntryPoints::glBlendFunc>::Install();
    Counted<&GLEntryPoints::glBlendFuncSeparate>::Install();
    Counted<&GLEntryPoints::glBlendEquation>::Install();
    Counted<&GLEntryPoints::glBlendEquationSeparate>::Install();
    Counted<&GLEntryPoints::glActiveTexture>::Install();
    Counted<&GLEntryPoints::glBindTexture>::Install();
}

// The corners are already in clip space, so the shader needs no matrix and the pixel shader's tint
// is the one uniform to set.
constexpr const char* kVertex = "POSITION in vec2 corner;\nvoid main() { gl_Position = vec4(corner, 0.0, 1.0); }\n";
constexpr const char* kPixel = "uniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n";

// Two pipelines built from the same sources, each with its own tint, drawing one shared quad. A
// material switch therefore changes the program and the uniform value but not the cost of the
// shader.
struct Scene {
    Scene() {
        window = std::make_unique<gl::testing::TestWindow>(256, 256);
        DeviceParams deviceParams;
        deviceParams.window = reinterpret_cast<void*>(window->handle());
        deviceParams.backBufferWidth = 256;
        deviceParams.backBufferHeight = 256;
        device = std::make_unique<GLES2Device>();
        device->Initialize(deviceParams);
        fx::AttributeList attributes;
        attributes.attributes = {{kUsagePosition, "corner"}};
        fx::ShaderSource vertex;
        vertex.text = kVertex;
        vertex.entryPoint = "main";
        fx::ShaderSource pixel;
        pixel.text = kPixel;
        pixel.entryPoint = "main";
        for (auto& pipeline : pipelines) {
            pipeline = GLES2Pipeline::FromSource(*device, vertex, pixel, attributes);
        }
        for (int i = 0; i < 2; ++i) {
            auto param = std::make_shared<fx::Param>();
            param->Init(fx::ParamKind::Float, 4, 1);
            param->SetName("tint");
            // The two tints differ in red alone, 0 for the first pipeline and 1 for the second.
            const float tint[4] = {static_cast<float>(i), 0.5f, 0.25f, 1.0f};
            std::memcpy(param->value.data(), tint, sizeof(tint));
            params[i] = {param};
            pipelines[i]->LinkParams(params[i]);
        }
        // Four corners of two floats take 32 bytes at the start of the 4096-byte buffer; the rest
        // stays zero. Their order suits a strip: corners 0, 1, 2 make the first triangle and 1, 2,
        // 3 the second.
        const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
        std::vector<uint8_t> data(4096);
        std::memcpy(data.data(), corners, sizeof(corners));
        vertices = RefPtr<DeviceVertexBuffer>(device->CreateVertexBuffer(4096, 0));
        vertices->Init(data.data());
        VertexDeclaration declaration;
        declaration.AddElement(kUsagePosition, kComponentFloat, 2, 0, false, false);
        streams.vertexFormat = device->GetVertexFormat(VertexLayout(declaration));
        // The stream holds the plain pointer from Get, so the vertices member has to keep its
        // reference for as long as the streams are drawn.
        streams.streams[0].buffer = vertices.Get();
        streams.primitiveType = PrimitiveType::TriangleStrip;
        streams.primitiveCount = 2;
        // Comes last, when the entry pointers are loaded, so that the calls made while setting up
        // the scene are not counted.
        CountDrawEntries();
    }

    // Members are destroyed in reverse order, so the buffer and the pipelines go before the device
    // and the device before its window. Keep that order when adding members.
    std::unique_ptr<gl::testing::TestWindow> window;
    std::unique_ptr<GLES2Device> device;
    std::shared_ptr<GLES2Pipeline> pipelines[2];
    fx::ParamList params[2];
    RefPtr<DeviceVertexBuffer> vertices;
    StreamBoundState streams;
};

// Built by the first benchmark that runs and shared by the rest. The counting wrappers stay
// installed, so the device and the raw loop bear the same cost per counted call.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The driver queue is drained now and then so that every case measures the same work.
void Drain(int64_t drawn) {
    // glFinish is not a counted entry, so draining changes the time of a draw but not its number
    // of calls.
    if (drawn % 256 == 0) {
        GL.glFinish();
    }
}

void Report(benchmark::State& state, uint64_t callsBefore) {
    // Waits for the work still queued, so that one case does not leave it to the next.
    GL.glFinish();
    state.counters["gl_calls_per_draw"] =
        benchmark::Counter(static_cast<double>(glCalls - callsBefore) / static_cast<double>(state.iterations()));
}

// 0 identical draws, 1 a render state toggled every draw, 2 a material switch every draw.
void BM_DeviceDraw(benchmark::State& state) {
    Scene& scene = TheScene();
    const int kind = static_cast<int>(state.range(0));
    // Applied before the count begins, so kinds 0 and 1 never apply a pipeline inside the loop.
    scene.device->ApplyPipeline(scene.pipelines[0]);
    const uint64_t before = glCalls;
    int64_t drawn = 0;
    for (auto _ : state) {
        // The low bit of the draw number alternates 0, 1, 0, 1, which picks the pipeline here and
        // the blend state below.
        const int which = kind == 2 ? static_cast<int>(drawn & 1) : 0;
        if (kind == 2) {
            scene.device->ApplyPipeline(scene.pipelines[which]);
        }
        if (kind == 1) {
            scene.device->ApplyRenderState(kRsBlendEnable, static_cast<unsigned>(drawn & 1));
        }
        // Parameters are committed for every draw, even unchanged ones; the counter shows how many
        // GL calls the device makes of that.
        scene.pipelines[which]->CommitParams(scene.params[which], {}, {}, {}, {}, {});
        scene.device->Draw(&scene.streams);
        Drain(++drawn);
    }
    Report(state, before);
}
BENCHMARK(BM_DeviceDraw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kNanosecond);

// The same draws as a hand-written GL loop that binds and sets everything every time.
void BM_RawGLDraw(benchmark::State& state) {
    Scene& scene = TheScene();
    const int kind = static_cast<int>(state.range(0));
    // The cast to the GL buffer type gives access to the buffer's GL name, so both benchmarks draw
    // from the same vertex data.
    const auto& storage = static_cast<GLESVertexBuffer*>(scene.vertices.Get())->GetStorage();
    GLuint programs[2];
    GLint locations[2];
    for (int i = 0; i < 2; ++i) {
        // These are the programs the device's pipelines use, so the shaders are the same on both
        // sides.
        programs[i] = scene.pipelines[i]->GetProgram().GetProgram();
        locations[i] = GL.glGetUniformLocation(programs[i], "tint");
    }
    const uint64_t before = glCalls;
    int64_t drawn = 0;
    for (auto _ : state) {
        const int which = kind == 2 ? static_cast<int>(drawn & 1) : 0;
        if (kind == 1) {
            if ((drawn & 1) != 0) {
                GL.glEnable(GL_BLEND);
            } else {
                GL.glDisable(GL_BLEND);
            }
        }
        // glUniform4fv writes to the program in use, so the program has to be set first. With the
        // five calls that follow, a draw of kind 0 makes six counted calls, and one of kind 1
        // makes seven.
        GL.glUseProgram(programs[which]);
        GL.glUniform4fv(locations[which], 1, reinterpret_cast<const float*>(scene.params[which][0]->value.data()));
        // glVertexAttribPointer records the buffer bound at that moment, so this binding has to
        // precede it.
        GL.glBindBuffer(GL_ARRAY_BUFFER, storage.GetCurrentName());
        // Two floats per vertex, 8 bytes from one vertex to the next, starting at the beginning of
        // the bound buffer.
        GL.glVertexAttribPointer(0, 2, GL_FLOAT, 0, 8, nullptr);
        GL.glEnableVertexAttribArray(0);
        GL.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        Drain(++drawn);
    }
    Report(state, before);
}
// These take the same arguments as BM_DeviceDraw, so equal numbers can be compared directly. This
// loop changes GL state without going through the device, and being registered later it runs after
// the device's cases by default.
BENCHMARK(BM_RawGLDraw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
