/*
 * Checks draws on the Proxy path, where shader values are committed on the main thread and
 * uploaded later on the render thread. The fixture's pipeline paints with the uniform tint, so one
 * pixel read back from the quad shows which value arrived. One case changes the value after the
 * commit; the other drops the test's reference to the pipeline while its upload still waits in the
 * queue.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/render/thread/render_thread.h"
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
    // Had the upload read the parameter late, tint would be (1, 1, 0, 1) and the pixel 0xFFFF00.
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
    // The hold command was queued first and is still spinning, so the upload behind it cannot have
    // run and its reference must be what keeps the pipeline.
    EXPECT_FALSE(watched.expired());
    dropped = true;
    FlushRenderCommands();
    EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace zubo::device::testing
