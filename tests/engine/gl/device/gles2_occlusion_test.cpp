/*
 * Counts the samples that pass while quads of known pixel size are drawn, and compares the
 * device's occlusion result with the quad's area. The quads go straight to GL through a small
 * program linked in SetUp, while clears, frames and queries go through the device. One test
 * brackets the draw with explicit begin and end calls, the other lets the query flag measure
 * between BeginFrame and EndFrame.
 */
#include <gtest/gtest.h>

#include "engine/fx/i_pipeline.h"
#include "engine/fx/shader_source.h"
#include "engine/gl/device/gles2_program.h"
#include "engine/gl/gl_constants.h"
#include "engine/math3d/color.h"
#include "tests/engine/gl/device/gl_device_test_support.h"

namespace zubo::device::testing {
namespace {

using namespace gl;

// Draws the rectangle of pixels [0, width) x [0, height) from the bottom left with raw GL.
void DrawPixelRectangle(GLES2Program& program, int width, int height, int targetWidth, int targetHeight) {
    GL.glUseProgram(program.GetProgram());
    // Maps pixels to clip space, which spans 2 units over the target: 100 pixels of a 400 pixel
    // wide target end at -1 + 200 / 400 = -0.5.
    const float right = -1.0f + 2.0f * width / targetWidth;
    const float top = -1.0f + 2.0f * height / targetHeight;
    const float corners[] = {-1.0f, -1.0f, right, -1.0f, -1.0f, top, right, top};
    // With no buffer bound, the pointer below is read as an address in client memory; with one
    // bound it would be taken as an offset into that buffer.
    GL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    GL.glEnableVertexAttribArray(0);
    GL.glVertexAttribPointer(0, 2, GL_FLOAT, 0, 0, corners);
    GL.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    GL.glDisableVertexAttribArray(0);
}

class OcclusionTest : public GLDeviceTest {
protected:
    void SetUp() override {
        GLDeviceTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before any GL work.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        fx::ShaderSource vertex;
        vertex.text = "POSITION in vec2 corner;\nvoid main() { gl_Position = vec4(corner, 0.0, 1.0); }\n";
        vertex.entryPoint = "main";
        fx::ShaderSource pixel;
        pixel.text = "void main() { gl_FragColor = vec4(1.0); }\n";
        pixel.entryPoint = "main";
        fx::AttributeList attributes;
        attributes.attributes = {{kUsagePosition, "corner"}};
        ASSERT_TRUE(program.Compile(0, vertex));
        ASSERT_TRUE(program.Compile(1, pixel));
        ASSERT_TRUE(program.Link(attributes));
    }

    GLES2Program program;
};

TEST_F(OcclusionTest, QueryCountsTheSamplesOfOneQuad) {
    device->Clear(kClearColor | kClearDepth, math3d::Color32(0), 1.0f, 0);
    // A result asked for before any query has run is 0, and an end without a begin leaves it at 0.
    EXPECT_EQ(device->GetOcclusionQueryResult(), 0u);
    device->EndOcclusionQuery();
    EXPECT_EQ(device->GetOcclusionQueryResult(), 0u);
    device->BeginOcclusionQuery();
    DrawPixelRectangle(program, 100, 50, kWidth, kHeight);
    device->EndOcclusionQuery();
    // 100 * 50 pixels at one sample each.
    EXPECT_EQ(device->GetOcclusionQueryResult(), 5000u);
}

TEST_F(OcclusionTest, QueryFlagMeasuresWholeFrames) {
    device->SetQueryFlag(true);
    for (int side : {10, 20}) {
        device->BeginFrame();
        device->Clear(kClearColor | kClearDepth, math3d::Color32(0), 1.0f, 0);
        DrawPixelRectangle(program, side, side, kWidth, kHeight);
        device->EndFrame();
        // The frames give 100 and then 400; a count carried over from the first frame would make
        // the second 500.
        EXPECT_EQ(device->GetOcclusionQueryResult(), static_cast<unsigned>(side * side));
    }
    device->SetQueryFlag(false);
}

}  // namespace
}  // namespace zubo::device::testing
