/*
 * Checks what the device's draws submit to GL and what they leave on the target. Some tests swap
 * entries of the GL function table for recorders and inspect the recorded calls; others read
 * pixels, buffer contents, log lines or a query result. The table is changed on the context thread
 * through OnContextThread(), and a test that inspects recorded calls first calls
 * FlushRenderCommands(), because a draw may still be queued for the render thread. Pixel reads do
 * that flush themselves.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/device/proxy/device_buffer_proxy.h"
#include "engine/device/render_states.h"
#include "engine/render/thread/render_thread.h"
#include "engine/fx/param.h"
#include "engine/gl/device/gles_buffers.h"
#include "engine/gl/gl_constants.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"

namespace zubo::device::testing {
namespace {

using namespace gl;

// The arguments of one GL draw call; instances stays 0 when the call was not an instanced one.
struct SubmittedDraw {
    GLenum mode = 0;
    GLsizei count = 0;
    GLsizei instances = 0;
};

// Written by the recorders on the drawing thread and read by the test, so the test reads it only
// after a flush.
std::vector<SubmittedDraw>& Submitted() {
    static std::vector<SubmittedDraw> draws;
    return draws;
}

// The function table as it was before hooking. The recorders forward through it, so hooked draws
// still reach GL and the pixels can be checked as well.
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

// On the thread that draws, which alone reads the table meanwhile.
void HookDraws() {
    // The copy has to precede the replacements, and the table must not hold the recorders yet: a
    // recorder found in hookedFrom would call itself without end.
    hookedFrom = GL;
    Submitted().clear();
    GL.glDrawArrays = &RecordArrays;
    GL.glDrawArraysInstanced = &RecordArraysInstanced;
    GL.glDrawElements = &RecordElements;
    GL.glDrawElementsInstanced = &RecordElementsInstanced;
}

constexpr uint32_t kRedPixel = 0xFF0000;
constexpr uint32_t kGreenPixel = 0x00FF00;

// Checks how a primitive count becomes a vertex count: lists multiply it, strips and fans add the
// vertices that open the first primitive. Ten triangles take 30 vertices as a list and 12 as a
// strip or fan.
TEST_P(PathDrawTest, PrimitiveTypesDrawTheirElementCounts) {
    struct Case {
        PrimitiveType type;
        uint32_t primitives;
        GLenum mode;
        GLsizei count;
    };
    // The last row is a value outside the named types: it is drawn as GL_TRIANGLES with the
    // primitive count passed on unchanged, 10 rather than 30.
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
    // 64 floats make 32 two-float corners, enough for the largest count in the table, 30.
    RefPtr<DeviceVertexBuffer> vertices = Vertices(std::vector<float>(64, 0.0f));
    OnContextThread(HookDraws);
    for (const Case& c : cases) {
        const StreamBoundState streams = Streams(vertices.Get(), c.type, c.primitives);
        Device().Draw(&streams);
        FlushRenderCommands();
        ASSERT_FALSE(Submitted().empty());
        EXPECT_EQ(Submitted().back().mode, c.mode);
        EXPECT_EQ(Submitted().back().count, c.count);
    }
}

// A strip quad through buffers of both kinds: small ones live in client memory, large ones in GL.
TEST_P(PathDrawTest, QuadFromClientMemoryAndFromGLBuffers) {
    for (unsigned minimum : {0u, 4096u}) {
        Clear();
        TintPipeline(1, 0, 0);
        RefPtr<DeviceVertexBuffer> vertices = Vertices(Quad(10, 10, 60, 40), minimum);
        const StreamBoundState streams = Streams(vertices.Get());
        Device().Draw(&streams);
        EXPECT_EQ(PixelFromTop(30, 20), kRedPixel) << minimum;
        // Row 50 lies below the quad's bottom edge at 40, so it keeps the cleared 0.
        EXPECT_EQ(PixelFromTop(30, 50), 0u) << minimum;
    }
}

TEST_P(PathDrawTest, IndexedDrawStartsAtTheByteOffset) {
    for (unsigned minimum : {0u, 4096u}) {
        Clear();
        TintPipeline(0, 1, 0);
        // Two quads; the first six indices draw the left one, the next six the right one.
        std::vector<float> corners = Quad(10, 10, 40, 40);
        const std::vector<float> right = Quad(100, 10, 140, 40);
        corners.insert(corners.end(), right.begin(), right.end());
        RefPtr<DeviceVertexBuffer> vertices = Vertices(corners, minimum);
        // Each quad is split into two triangles that wind the same way, 0 1 2 and 2 1 3; the right
        // quad repeats the pattern four corners further on.
        RefPtr<DeviceIndexBuffer> indices = Indices({0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}, minimum);
        StreamBoundState streams = Streams(vertices.Get(), PrimitiveType::TriangleList, 2);
        streams.indexBuffer = indices.Get();
        // In bytes, not indices: 12 bytes are six 16-bit indices, so the draw begins at corner 4
        // and leaves the left quad out.
        streams.indexOffset = 12;
        Device().Draw(&streams);
        EXPECT_EQ(PixelFromTop(20, 20), 0u) << minimum;
        EXPECT_EQ(PixelFromTop(120, 20), kGreenPixel) << minimum;
    }
}

constexpr const char* kInstancedVertex =
    "POSITION in vec2 corner;\nTEXCOORD0 in vec2 shift;\n"
    "void main() { gl_Position = vec4(corner + shift, 0.0, 1.0); }\n";

struct InstancingCase {
    const char* name;
    bool indexed;
};

using InstancingTest = PathCaseDrawTest<InstancingCase>;

// Draws a 20 pixel quad three times, 100 pixels apart, with and without indices, and expects a
// single instanced GL call rather than one call for each copy.
TEST_P(InstancingTest, EveryInstanceIsDrawn) {
    const bool indexed = TestCase().indexed;
    fx::AttributeList attributes = PositionAttributes();
    attributes.attributes.push_back({kUsageTexCoord0, "shift"});
    std::shared_ptr<GLES2Pipeline> pipeline =
        Pipeline(kInstancedVertex, "uniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n", attributes);
    ASSERT_TRUE(pipeline);
    // Filled before Use(), which links and commits the pipeline with whatever params holds at that
    // moment.
    params = {FloatParam("tint", {1, 0, 0, 1})};
    Use(pipeline);
    Clear();
    RefPtr<DeviceVertexBuffer> vertices = Vertices(Quad(10, 10, 30, 30));
    // Clip space is 2 units wide, so 100 pixels are 2 * 100 / kWidth of it. The shader adds the
    // shift to a corner that is already in clip space.
    const float step = 2.0f * 100 / kWidth;
    RefPtr<DeviceVertexBuffer> shifts = Vertices({0, 0, step, 0, 2 * step, 0});
    // The indices name the corners in strip order, so the indexed and the plain draw give the same
    // picture.
    RefPtr<DeviceIndexBuffer> indices = Indices({0, 1, 2, 3});
    StreamBoundState streams;
    streams.vertexFormat = Format(true);
    streams.streams[0].buffer = vertices.Get();
    // Format(true) marks stream 1 as instanced, so one shift serves all four corners of a copy.
    streams.streams[1].buffer = shifts.Get();
    streams.indexBuffer = indexed ? indices.Get() : nullptr;
    streams.primitiveType = PrimitiveType::TriangleStrip;
    streams.primitiveCount = 2;
    streams.instanceCount = 3;
    OnContextThread(HookDraws);
    Device().Draw(&streams);
    FlushRenderCommands();
    ASSERT_EQ(Submitted().size(), 1u);
    EXPECT_EQ(Submitted()[0].instances, 3);
    for (int instance = 0; instance < 3; ++instance) {
        EXPECT_EQ(PixelFromTop(20 + 100 * instance, 20), kRedPixel) << instance;
    }
    // A fourth copy would land here: 20 + 3 * 100.
    EXPECT_EQ(PixelFromTop(320, 20), 0u);
}

const InstancingCase kInstancingCases[] = {{"indexed", true}, {"not_indexed", false}};
ZUBO_INSTANTIATE_CASES_ON_DRAW_PATHS(InstancingTest, kInstancingCases);

TEST_P(PathDrawTest, IdenticalDrawsBindNothingTwice) {
    TintPipeline(1, 0, 0);
    RefPtr<DeviceVertexBuffer> vertices = Vertices(Quad(10, 10, 60, 40), 4096);
    const StreamBoundState streams = Streams(vertices.Get());
    Device().Draw(&streams);
    // The hooks go in after the first draw, which has to bind everything; only the second draw is
    // recorded, and it should find its program, buffer and arrays already in place.
    OnContextThread([] {
        ZUBO_HOOK_GL(glVertexAttribPointer);
        ZUBO_HOOK_GL(glEnableVertexAttribArray);
        ZUBO_HOOK_GL(glUseProgram);
        ZUBO_HOOK_GL(glBindBuffer);
        GLCalls().clear();
    });
    Device().Draw(&streams);
    FlushRenderCommands();
    // The message is evaluated only when the check fails, and then the list has a front element.
    EXPECT_TRUE(GLCalls().empty()) << GLCalls().front();
}

// The warning is once per process, and ctest gives each test its own.
TEST_P(PathDrawTest, MissingAttributeIsDisabledAndWarnedOnce) {
    fx::AttributeList attributes = PositionAttributes();
    attributes.attributes.push_back({kUsageNormal, "normal"});
    std::shared_ptr<GLES2Pipeline> pipeline = Pipeline(
        "POSITION in vec2 corner;\nNORMAL in vec2 normal;\nout vec2 n;\n"
        "void main() { n = normal; gl_Position = vec4(corner, 0.0, 1.0); }\n",
        "in vec2 n;\nvoid main() { gl_FragColor = vec4(1.0, n.x, 0.0, 1.0); }\n", attributes);
    ASSERT_TRUE(pipeline);
    Use(pipeline);
    Clear();
    RefPtr<DeviceVertexBuffer> vertices = Vertices(Quad(10, 10, 60, 40));
    // Streams() uses the plain position format, so the program's normal has no source in the
    // vertex data.
    const StreamBoundState streams = Streams(vertices.Get());
    // Drawn twice so that a single log line shows the warning is not repeated.
    Device().Draw(&streams);
    Device().Draw(&streams);
    // GL's constant default (0, 0, 0, 1) feeds the normal.
    EXPECT_EQ(PixelFromTop(30, 20), kRedPixel);
    // Once per process: a test that shares its process with the other path's sees none.
    static bool warnedInThisProcess = false;
    EXPECT_EQ(LogCount("[shader] Model (null) with material null doesn't have vertex usage USAGE_NORMAL"),
              warnedInThisProcess ? 0u : 1u);
    warnedInThisProcess = true;
}

// A draw whose program misses an attribute still switches off the arrays an earlier draw left on: they
// point at that draw's buffers, which may go.
TEST_P(PathDrawTest, ADrawMissingAnAttributeSwitchesOffTheArraysItDoesNotFeed) {
    fx::AttributeList both = PositionAttributes();
    both.attributes.push_back({kUsageNormal, "normal"});
    std::shared_ptr<GLES2Pipeline> withNormal = Pipeline(
        "POSITION in vec2 corner;\nNORMAL in vec2 normal;\nout vec2 n;\n"
        "void main() { n = normal; gl_Position = vec4(corner, 0.0, 1.0); }\n",
        "in vec2 n;\nvoid main() { gl_FragColor = vec4(1.0, n.x, 0.0, 1.0); }\n", both);
    fx::AttributeList texture = PositionAttributes();
    texture.attributes.push_back({kUsageTexCoord0, "uv"});
    std::shared_ptr<GLES2Pipeline> withTexture = Pipeline(
        "POSITION in vec2 corner;\nTEXCOORD0 in vec2 uv;\nout vec2 t;\n"
        "void main() { t = uv; gl_Position = vec4(corner, 0.0, 1.0); }\n",
        "in vec2 t;\nvoid main() { gl_FragColor = vec4(1.0, t.x, 0.0, 1.0); }\n", texture);
    ASSERT_TRUE(withNormal && withTexture);
    const GLint normal = withNormal->GetProgram().GetAttributeLocation(kUsageNormal);
    ASSERT_GE(normal, 0);
    RefPtr<DeviceVertexBuffer> vertices = Vertices(Quad(10, 10, 60, 40), 4096);
    StreamBoundState streams = Streams(vertices.Get());
    // Position and normal share stream 0, four floats a vertex, so four vertices need 64 bytes.
    // The quad fills only 32; the padding to 4096 covers the rest.
    streams.vertexFormat = Format(false, true);
    Use(withNormal);
    Device().Draw(&streams);
    // The second draw has neither a normal nor a uv to feed, so its program misses an attribute
    // while the first draw's normal array may still be on.
    streams.vertexFormat = Format();
    Use(withTexture);
    Device().Draw(&streams);
    FlushRenderCommands();
    // Starts at -1 so that a query that writes nothing is not taken for a disabled array.
    GLint enabled = -1;
    OnContextThread(
        [&] { GL.glGetVertexAttribiv(static_cast<GLuint>(normal), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled); });
    // The two programs may give normal and uv the same location. That location then belongs to the
    // second program too, and the check is left out.
    if (withTexture->GetProgram().GetAttributeLocation(kUsageTexCoord0) != normal) {
        EXPECT_EQ(enabled, 0) << "the first draw's normal array";
    }
}

// The same quad is drawn without and then with blending. The call list is not emptied in between,
// so the final count of 1 also says that the first draw added nothing.
TEST_P(PathDrawTest, ForceFlushFollowsBlendedDrawsOnly) {
    TintPipeline(1, 0, 0);
    RefPtr<DeviceVertexBuffer> vertices = Vertices(Quad(10, 10, 60, 40));
    const StreamBoundState streams = Streams(vertices.Get());
    Device().SetForceFlush(true);
    OnContextThread([] { ZUBO_HOOK_GL(glFlush); });
    Device().Draw(&streams);
    FlushRenderCommands();
    EXPECT_EQ(std::count(GLCalls().begin(), GLCalls().end(), std::string("glFlush")), 0);
    Device().ApplyRenderState(kRsBlendEnable, 1);
    Device().Draw(&streams);
    FlushRenderCommands();
    EXPECT_EQ(std::count(GLCalls().begin(), GLCalls().end(), std::string("glFlush")), 1);
}

// Three corners, 1 to 6, are doubled by the vertex shader and captured as six floats, 24 bytes
// from offset 256. The bytes are read back from that same offset.
TEST_P(PathDrawTest, TransformFeedbackCapturesIntoTheOutputBuffer) {
    Capture capture = PrepareCapture(256);
    ASSERT_FALSE(HasFailure());
    Device().Draw(&capture.streams);
    float captured[6] = {};
    DeviceVertexBuffer* stored = BackendOf(capture.output.Get());
    OnContextThread([&] {
        // The GL name is looked up on the context thread, after the queued draw has run.
        GL.glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLESVertexBuffer*>(stored)->GetStorage().GetCurrentName());
        GL.glGetBufferSubData(GL_ARRAY_BUFFER, 256, sizeof(captured), captured);
    });
    const float expected[6] = {2, 4, 6, 8, 10, 12};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(captured[i], expected[i]) << i;
    }
}

TEST_P(PathDrawTest, ACaptureWithoutTransformFeedbackIsReportedAndDrawsNothing) {
    Capture capture = PrepareCapture(0);
    ASSERT_FALSE(HasFailure());
    decltype(GL.glBeginTransformFeedback) begin = nullptr;
    OnContextThread([&] {
        // A null entry point stands for a driver without transform feedback. It is kept in begin
        // and put back only after the flush, since a queued draw would otherwise still find it
        // present.
        begin = GL.glBeginTransformFeedback;
        GL.glBeginTransformFeedback = nullptr;
        ZUBO_HOOK_GL(glDrawArrays);
    });
    Device().Draw(&capture.streams);
    FlushRenderCommands();
    OnContextThread([&] { GL.glBeginTransformFeedback = begin; });
    EXPECT_TRUE(LogContains("transform feedback is not available: the capture of 3 vertices is dropped"));
    EXPECT_EQ(std::count(GLCalls().begin(), GLCalls().end(), std::string("glDrawArrays")), 0);
}

TEST_P(PathDrawTest, OcclusionCountsTheSamplesOfADrawnQuad) {
    TintPipeline(1, 1, 1);
    Clear();
    Device().BeginOcclusionQuery();
    DrawQuad(0, 0, 100, 50);
    Device().EndOcclusionQuery();
    FlushRenderCommands();
    // 100 by 50 pixels at one sample each.
    EXPECT_EQ(Device().GetOcclusionQueryResult(), 5000u);
}

// The vertex shader uses an undeclared name. Creation still returns a pipeline with a usable
// program name, and the failure shows up in the log with both shader names.
TEST_P(PathDrawTest, BrokenProgramIsReplacedByTheFallback) {
    std::shared_ptr<GLES2Pipeline> pipeline =
        Pipeline("void main() { gl_Position = undefinedThing; }\n", "void main() { gl_FragColor = vec4(1.0); }\n",
                 PositionAttributes());
    ASSERT_TRUE(pipeline);
    EXPECT_NE(pipeline->GetProgram().GetProgram(), 0u);
    EXPECT_TRUE(LogContains("[shader] Failed to compile program. [ VS test_vs.glsl, PS test_ps.glsl ]"));
}

ZUBO_INSTANTIATE_ON_DRAW_PATHS(PathDrawTest);

}  // namespace
}  // namespace zubo::device::testing
