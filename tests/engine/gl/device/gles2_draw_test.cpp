#include <gtest/gtest.h>

#include <cstring>

#include "engine/device/render_states.h"
#include "engine/fx/param.h"
#include "engine/gl/device/gles_buffers.h"
#include "engine/gl/gl_constants.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"

namespace zubo::device::testing {
namespace {

using namespace gl;

struct SubmittedDraw {
    GLenum mode = 0;
    GLsizei count = 0;
    GLsizei instances = 0;
};

std::vector<SubmittedDraw>& Submitted() {
    static std::vector<SubmittedDraw> draws;
    return draws;
}

GLEntryPoints hookedFrom{};

void RecordArrays(GLenum mode, GLint first, GLsizei count) {
    Submitted().push_back({mode, count, 0});
    hookedFrom.glDrawArrays(mode, first, count);
}
void RecordArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei instances) {
    Submitted().push_back({mode, count, instances});
    hookedFrom.glDrawArraysInstanced(mode, first, count, instances);
}
void RecordElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    Submitted().push_back({mode, count, 0});
    hookedFrom.glDrawElements(mode, count, type, indices);
}
void RecordElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances) {
    Submitted().push_back({mode, count, instances});
    hookedFrom.glDrawElementsInstanced(mode, count, type, indices, instances);
}

void HookDraws() {
    hookedFrom = GL;
    Submitted().clear();
    GL.glDrawArrays = &RecordArrays;
    GL.glDrawArraysInstanced = &RecordArraysInstanced;
    GL.glDrawElements = &RecordElements;
    GL.glDrawElementsInstanced = &RecordElementsInstanced;
}

constexpr uint32_t kRedPixel = 0xFF0000;
constexpr uint32_t kGreenPixel = 0x00FF00;

TEST_F(DrawTest, PrimitiveTypesDrawTheirElementCounts) {
    struct Case {
        PrimitiveType type;
        uint32_t primitives;
        GLenum mode;
        GLsizei count;
    };
    const Case cases[] = {
        {PrimitiveType::PointList, 10, GL_POINTS, 10},
        {PrimitiveType::LineList, 10, GL_LINES, 20},
        {PrimitiveType::LineStrip, 10, GL_LINE_STRIP, 11},
        {PrimitiveType::TriangleList, 10, GL_TRIANGLES, 30},
        {PrimitiveType::TriangleStrip, 10, GL_TRIANGLE_STRIP, 12},
        {PrimitiveType::TriangleFan, 10, GL_TRIANGLE_FAN, 12},
        {static_cast<PrimitiveType>(9), 10, GL_TRIANGLES, 10},
    };
    TintPipeline(1, 0, 0);
    RefPtr<DeviceVertexBuffer> vertices = Vertices(std::vector<float>(64, 0.0f));
    HookDraws();
    for (const Case& c : cases) {
        StreamBoundState streams;
        streams.vertexFormat = Format();
        streams.streams[0].buffer = vertices.Get();
        streams.primitiveType = c.type;
        streams.primitiveCount = c.primitives;
        device->Draw(&streams);
        ASSERT_FALSE(Submitted().empty());
        EXPECT_EQ(Submitted().back().mode, c.mode);
        EXPECT_EQ(Submitted().back().count, c.count);
    }
}

// A strip quad through buffers of both kinds: small ones live in client memory, large ones in GL.
TEST_F(DrawTest, QuadFromClientMemoryAndFromGLBuffers) {
    for (unsigned minimum : {0u, 4096u}) {
        Clear();
        TintPipeline(1, 0, 0);
        RefPtr<DeviceVertexBuffer> vertices = Vertices(Quad(10, 10, 60, 40), minimum);
        StreamBoundState streams;
        streams.vertexFormat = Format();
        streams.streams[0].buffer = vertices.Get();
        streams.primitiveType = PrimitiveType::TriangleStrip;
        streams.primitiveCount = 2;
        device->Draw(&streams);
        EXPECT_EQ(PixelFromTop(30, 20), kRedPixel) << minimum;
        EXPECT_EQ(PixelFromTop(30, 50), 0u) << minimum;
    }
}

TEST_F(DrawTest, IndexedDrawStartsAtTheByteOffset) {
    for (unsigned minimum : {0u, 4096u}) {
        Clear();
        TintPipeline(0, 1, 0);
        // Two quads; the first six indices draw the left one, the next six the right one.
        std::vector<float> corners = Quad(10, 10, 40, 40);
        const std::vector<float> right = Quad(100, 10, 140, 40);
        corners.insert(corners.end(), right.begin(), right.end());
        RefPtr<DeviceVertexBuffer> vertices = Vertices(corners, minimum);
        RefPtr<DeviceIndexBuffer> indices = Indices({0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}, minimum);
        StreamBoundState streams;
        streams.vertexFormat = Format();
        streams.streams[0].buffer = vertices.Get();
        streams.indexBuffer = indices.Get();
        streams.indexOffset = 12;
        streams.primitiveType = PrimitiveType::TriangleList;
        streams.primitiveCount = 2;
        device->Draw(&streams);
        EXPECT_EQ(PixelFromTop(20, 20), 0u) << minimum;
        EXPECT_EQ(PixelFromTop(120, 20), kGreenPixel) << minimum;
    }
}

constexpr const char* kInstancedVertex =
    "POSITION in vec2 corner;\nTEXCOORD0 in vec2 shift;\n"
    "void main() { gl_Position = vec4(corner + shift, 0.0, 1.0); }\n";

class InstancingTest : public DrawTest, public ::testing::WithParamInterface<bool> {};

TEST_P(InstancingTest, EveryInstanceIsDrawn) {
    const bool indexed = GetParam();
    fx::AttributeList attributes = PositionAttributes();
    attributes.attributes.push_back({kUsageTexCoord0, "shift"});
    std::shared_ptr<GLES2Pipeline> pipeline =
        Pipeline(kInstancedVertex, "uniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n", attributes);
    ASSERT_TRUE(pipeline);
    params = {FloatParam("tint", {1, 0, 0, 1})};
    pipeline->LinkParams(params);
    pipeline->CommitParams(params, {}, {}, {}, {}, {});
    device->ApplyPipeline(pipeline);
    Clear();
    RefPtr<DeviceVertexBuffer> vertices = Vertices(Quad(10, 10, 30, 30));
    const float step = 2.0f * 100 / kWidth;
    RefPtr<DeviceVertexBuffer> shifts = Vertices({0, 0, step, 0, 2 * step, 0});
    RefPtr<DeviceIndexBuffer> indices = Indices({0, 1, 2, 3});
    StreamBoundState streams;
    streams.vertexFormat = Format(true);
    streams.streams[0].buffer = vertices.Get();
    streams.streams[1].buffer = shifts.Get();
    streams.indexBuffer = indexed ? indices.Get() : nullptr;
    streams.primitiveType = PrimitiveType::TriangleStrip;
    streams.primitiveCount = 2;
    streams.instanceCount = 3;
    HookDraws();
    device->Draw(&streams);
    ASSERT_EQ(Submitted().size(), 1u);
    EXPECT_EQ(Submitted()[0].instances, 3);
    for (int instance = 0; instance < 3; ++instance) {
        EXPECT_EQ(PixelFromTop(20 + 100 * instance, 20), kRedPixel) << instance;
    }
    EXPECT_EQ(PixelFromTop(320, 20), 0u);
}

INSTANTIATE_TEST_SUITE_P(IndexedAndNot, InstancingTest, ::testing::Bool());

TEST_F(DrawTest, IdenticalDrawsBindNothingTwice) {
    TintPipeline(1, 0, 0);
    RefPtr<DeviceVertexBuffer> vertices = Vertices(Quad(10, 10, 60, 40), 4096);
    StreamBoundState streams;
    streams.vertexFormat = Format();
    streams.streams[0].buffer = vertices.Get();
    streams.primitiveType = PrimitiveType::TriangleStrip;
    streams.primitiveCount = 2;
    device->Draw(&streams);
    ZUBO_HOOK_GL(glVertexAttribPointer);
    ZUBO_HOOK_GL(glEnableVertexAttribArray);
    ZUBO_HOOK_GL(glUseProgram);
    ZUBO_HOOK_GL(glBindBuffer);
    GLCalls().clear();
    device->Draw(&streams);
    EXPECT_TRUE(GLCalls().empty()) << GLCalls().front();
}

TEST_F(DrawTest, MissingAttributeIsDisabledAndWarnedOnce) {
    fx::AttributeList attributes = PositionAttributes();
    attributes.attributes.push_back({kUsageNormal, "normal"});
    std::shared_ptr<GLES2Pipeline> pipeline = Pipeline(
        "POSITION in vec2 corner;\nNORMAL in vec2 normal;\nout vec2 n;\n"
        "void main() { n = normal; gl_Position = vec4(corner, 0.0, 1.0); }\n",
        "in vec2 n;\nvoid main() { gl_FragColor = vec4(1.0, n.x, 0.0, 1.0); }\n", attributes);
    ASSERT_TRUE(pipeline);
    pipeline->LinkParams({});
    device->ApplyPipeline(pipeline);
    Clear();
    RefPtr<DeviceVertexBuffer> vertices = Vertices(Quad(10, 10, 60, 40));
    StreamBoundState streams;
    streams.vertexFormat = Format();
    streams.streams[0].buffer = vertices.Get();
    streams.primitiveType = PrimitiveType::TriangleStrip;
    streams.primitiveCount = 2;
    device->Draw(&streams);
    device->Draw(&streams);
    // GL's constant default (0, 0, 0, 1) feeds the normal.
    EXPECT_EQ(PixelFromTop(30, 20), kRedPixel);
    EXPECT_EQ(LogCount("[shader] Model (null) with material null doesn't have vertex usage USAGE_NORMAL"), 1u);
}

TEST_F(DrawTest, ForceFlushFollowsBlendedDrawsOnly) {
    TintPipeline(1, 0, 0);
    RefPtr<DeviceVertexBuffer> vertices = Vertices(Quad(10, 10, 60, 40));
    StreamBoundState streams;
    streams.vertexFormat = Format();
    streams.streams[0].buffer = vertices.Get();
    streams.primitiveType = PrimitiveType::TriangleStrip;
    streams.primitiveCount = 2;
    device->SetForceFlush(true);
    ZUBO_HOOK_GL(glFlush);
    device->Draw(&streams);
    EXPECT_EQ(std::count(GLCalls().begin(), GLCalls().end(), std::string("glFlush")), 0);
    device->ApplyRenderState(kRsBlendEnable, 1);
    device->Draw(&streams);
    EXPECT_EQ(std::count(GLCalls().begin(), GLCalls().end(), std::string("glFlush")), 1);
}

TEST_F(DrawTest, TransformFeedbackCapturesIntoTheOutputBuffer) {
    fx::AttributeList attributes = PositionAttributes();
    attributes.feedbackVaryings = {"captured"};
    std::shared_ptr<GLES2Pipeline> pipeline = Pipeline(
        "POSITION in vec2 corner;\nout vec2 captured;\n"
        "void main() { captured = corner * 2.0; gl_Position = vec4(corner, 0.0, 1.0); }\n",
        "void main() { gl_FragColor = vec4(1.0); }\n", attributes);
    ASSERT_TRUE(pipeline);
    pipeline->LinkParams({});
    device->ApplyPipeline(pipeline);
    RefPtr<DeviceVertexBuffer> vertices = Vertices({1, 2, 3, 4, 5, 6});
    RefPtr<DeviceVertexBuffer> output = Vertices({}, 2048);
    StreamBoundState streams;
    streams.vertexFormat = Format();
    streams.streams[0].buffer = vertices.Get();
    streams.outputBuffer = output.Get();
    streams.outputOffset = 256;
    streams.outputSize = 24;
    streams.captureVertexCount = 3;
    device->Draw(&streams);
    float captured[6] = {};
    GL.glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLESVertexBuffer*>(output.Get())->GetStorage().GetCurrentName());
    GL.glGetBufferSubData(GL_ARRAY_BUFFER, 256, sizeof(captured), captured);
    const float expected[6] = {2, 4, 6, 8, 10, 12};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(captured[i], expected[i]) << i;
    }
}

TEST_F(DrawTest, OcclusionCountsTheSamplesOfADrawnQuad) {
    TintPipeline(1, 1, 1);
    Clear();
    RefPtr<DeviceVertexBuffer> vertices = Vertices(Quad(0, 0, 100, 50));
    StreamBoundState streams;
    streams.vertexFormat = Format();
    streams.streams[0].buffer = vertices.Get();
    streams.primitiveType = PrimitiveType::TriangleStrip;
    streams.primitiveCount = 2;
    device->BeginOcclusionQuery();
    device->Draw(&streams);
    device->EndOcclusionQuery();
    EXPECT_EQ(device->GetOcclusionQueryResult(), 5000u);
}

TEST_F(DrawTest, BrokenProgramIsReplacedByTheFallback) {
    std::shared_ptr<GLES2Pipeline> pipeline =
        Pipeline("void main() { gl_Position = undefinedThing; }\n", "void main() { gl_FragColor = vec4(1.0); }\n",
                 PositionAttributes());
    ASSERT_TRUE(pipeline);
    EXPECT_NE(pipeline->GetProgram().GetProgram(), 0u);
    EXPECT_TRUE(LogContains("[shader] Failed to compile program. [ VS test_vs.glsl, PS test_ps.glsl ]"));
}

}  // namespace
}  // namespace zubo::device::testing
