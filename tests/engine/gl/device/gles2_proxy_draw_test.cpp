#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/device/render_thread/render_thread.h"
#include "engine/fx/param.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"

namespace zubo::device::testing {
namespace {

// Values staged on the main thread, uploaded on the render thread.
class ProxyDrawTest : public DrawTest {
protected:
    DrawPath Path() const override { return DrawPath::Proxy; }

    void SetUp() override {
        DrawTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        pipeline = Pipeline("POSITION in vec2 corner;\nvoid main() { gl_Position = vec4(corner, 0.0, 1.0); }\n",
                            "uniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n", PositionAttributes());
        ASSERT_TRUE(pipeline);
    }

    void TearDown() override {
        pipeline = nullptr;
        DrawTest::TearDown();
    }

    uint32_t DrawAndRead() {
        Clear();
        DrawQuad(10, 10, 60, 40);
        return PixelFromTop(30, 20);
    }

    std::shared_ptr<GLES2Pipeline> pipeline;
};

TEST_F(ProxyDrawTest, CommittedValuesReachTheRenderThread) {
    params = {FloatParam("tint", {0, 1, 0, 1})};
    pipeline->LinkParams(params);
    Device().ApplyPipeline(pipeline);
    pipeline->CommitParams(params, {}, {}, {}, {}, {});
    // Later changes never reach an upload already queued.
    reinterpret_cast<float*>(params[0]->value.data())[0] = 1.0f;
    EXPECT_EQ(DrawAndRead(), 0x00FF00u);
}

TEST_F(ProxyDrawTest, QueuedUploadKeepsItsPipelineAlive) {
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
    std::shared_ptr<GLES2Pipeline> globalPipeline =
        Pipeline("POSITION in vec2 corner;\nvoid main() { gl_Position = vec4(corner, 0.0, 1.0); }\n",
                 "#extension GL_ARB_uniform_buffer_object : require\n"
                 "layout(std140) uniform ZuboUBOGlobalParamsBlock { vec4 globalTint; };\n"
                 "uniform vec4 tint;\nvoid main() { gl_FragColor = globalTint + tint; }\n",
                 PositionAttributes());
    ASSERT_TRUE(globalPipeline);
    globalPipeline->LinkParams({FloatParam("globalTint", {0, 0, 0, 0}), FloatParam("tint", {0, 0, 0, 0})});
    Device().ApplyPipeline(globalPipeline);
    const struct {
        float red;
        int32_t stamp;
        uint32_t expected;
    } steps[] = {{1, 3, 0xFF0000u}, {0, 3, 0xFF0000u}, {0, 4, 0x000000u}};
    for (const auto& step : steps) {
        params = {FloatParam("globalTint", {step.red, 0, 0, 1}), FloatParam("tint", {0, 0, 0, 0})};
        Device().globalParamStamp = step.stamp;
        globalPipeline->CommitParams(params, {}, {}, {}, {}, {});
        EXPECT_EQ(DrawAndRead(), step.expected) << step.stamp;
    }
}

}  // namespace
}  // namespace zubo::device::testing
