#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "engine/device/proxy/zubo_device_proxy.h"
#include "engine/device/render_states.h"
#include "engine/device/render_thread/render_thread.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/fx/param.h"
#include "engine/fx/shader_source.h"
#include "engine/math3d/color.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"

namespace zubo::device::testing {
namespace {

// The draws go through the proxy to the back end on the render thread; the main thread keeps a share
// of the context for building pipelines.
class ProxyDrawTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        backend = device.get();
        pipeline = TintPipeline(0, 0, 0);
        backend->ApplyPipeline(nullptr);
        shadowPipeline = Pipeline("POSITION in vec2 corner;\nvoid main() { gl_Position = vec4(corner, 0.0, 1.0); }\n",
                                  "#extension GL_ARB_uniform_buffer_object : require\n"
                                  "layout(std140) uniform ZuboUBOGlobalParamsBlock { vec4 globalTint; };\n"
                                  "uniform vec4 tint;\nvoid main() { gl_FragColor = globalTint + tint; }\n",
                                  PositionAttributes());
        ASSERT_TRUE(shadowPipeline);
        proxy = std::make_unique<ZuboDeviceProxy>(std::move(device));
        StartRenderThread(true);
        backend->InitLoaderContext();
        VertexDeclaration declaration;
        declaration.AddElement(kUsagePosition, kComponentFloat, 2, 0, false, false);
        format = proxy->GetVertexFormat(VertexLayout(declaration));
        const std::vector<float> corners = Quad(10, 10, 60, 40);
        vertices = RefPtr<DeviceVertexBuffer>(proxy->CreateVertexBuffer(2048, 0));
        std::vector<uint8_t> data(2048);
        std::memcpy(data.data(), corners.data(), corners.size() * sizeof(float));
        vertices->Init(data.data());
    }

    void TearDown() override {
        if (proxy) {
            vertices = nullptr;
            pipeline = nullptr;
            shadowPipeline = nullptr;
            proxy->ApplyPipeline(nullptr);
            EnqueueRenderCommand("Release", [this] { backend->SwitchThreadContext(0, 0); });
            FlushRenderCommands();
            StopRenderThread();
            backend->SwitchThreadContext(1, 0);
            proxy->Destroy();
            proxy.reset();
        }
        DrawTest::TearDown();
    }

    uint32_t DrawAndRead() {
        proxy->ApplyRenderState(kRsCullMode, 0);
        proxy->Clear(kClearColor | kClearDepth, math3d::Color32(0), 1.0f, 0);
        StreamBoundState streams;
        streams.vertexFormat = format;
        streams.streams[0].buffer = vertices.Get();
        streams.primitiveType = PrimitiveType::TriangleStrip;
        streams.primitiveCount = 2;
        proxy->Draw(&streams);
        uint32_t pixel = 0;
        EnqueueRenderCommand("ReadPixel", [this, &pixel] { pixel = PixelFromTop(30, 20); });
        FlushRenderCommands();
        return pixel;
    }

    GLES2Device* backend = nullptr;
    std::unique_ptr<ZuboDeviceProxy> proxy;
    std::shared_ptr<GLES2Pipeline> pipeline;
    std::shared_ptr<GLES2Pipeline> shadowPipeline;
    DeviceVertexFormat* format = nullptr;
    RefPtr<DeviceVertexBuffer> vertices;
};

TEST_F(ProxyDrawTest, CommittedValuesReachTheRenderThread) {
    if (!proxy) {
        GTEST_SKIP();
    }
    params = {FloatParam("tint", {0, 1, 0, 1})};
    proxy->ApplyPipeline(pipeline);
    pipeline->CommitParams(params, {}, {}, {}, {}, {});
    // Later changes never reach an upload already queued.
    reinterpret_cast<float*>(params[0]->value.data())[0] = 1.0f;
    EXPECT_EQ(DrawAndRead(), 0x00FF00u);
}

TEST_F(ProxyDrawTest, QueuedUploadKeepsItsPipelineAlive) {
    if (!proxy) {
        GTEST_SKIP();
    }
    params = {FloatParam("tint", {0, 1, 0, 1})};
    std::weak_ptr<GLES2Pipeline> watched = pipeline;
    // The render thread waits until the main thread has dropped its reference.
    std::atomic<bool> dropped{false};
    EnqueueRenderCommand("Hold", [&dropped] {
        while (!dropped.load()) {
            std::this_thread::yield();
        }
    });
    pipeline->CommitParams(params, {}, {}, {}, {}, {});
    pipeline = nullptr;
    EXPECT_FALSE(watched.expired());
    dropped = true;
    FlushRenderCommands();
    EXPECT_TRUE(watched.expired());
}

TEST_F(ProxyDrawTest, GlobalBlockFollowsTheRenderersStamp) {
    if (!proxy) {
        GTEST_SKIP();
    }
    shadowPipeline->LinkParams({FloatParam("globalTint", {0, 0, 0, 0}), FloatParam("tint", {0, 0, 0, 0})});
    proxy->ApplyPipeline(shadowPipeline);
    const struct {
        float red;
        int32_t stamp;
        uint32_t expected;
    } steps[] = {{1, 3, 0xFF0000u}, {0, 3, 0xFF0000u}, {0, 4, 0x000000u}};
    for (const auto& step : steps) {
        params = {FloatParam("globalTint", {step.red, 0, 0, 1}), FloatParam("tint", {0, 0, 0, 0})};
        proxy->globalParamStamp = step.stamp;
        shadowPipeline->CommitParams(params, {}, {}, {}, {}, {});
        EXPECT_EQ(DrawAndRead(), step.expected) << step.stamp;
    }
}

}  // namespace
}  // namespace zubo::device::testing
