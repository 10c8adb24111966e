/*
 * Runs the pixel-buffer dynamic texture against a real GL context and reads the texture back after
 * its updates. A provider fills each picture with the number of that fill, so the byte value found
 * in the texture tells which update it came from. The fixture opens a small window, makes the main
 * context and then the texture, and takes them down in the reverse order. Refusals are checked
 * through the recorded log lines.
 */
#include "engine/gl/device/dynamic_texture_gl_pbo.h"

#include <gtest/gtest.h>

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_context_mgr_glx.h"
#include "engine/gl/gl_interface.h"
#include "engine/zbimage/gl_upload_formats.h"
#include "engine/zbimage/pixel_format.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/engine/zbdyntex/test_providers.h"

namespace zubo::dyntex {
namespace {

using gl::GL;
using gl::GLint;
using testing::ProviderDX9;
using testing::ProviderPBO;
using testing::RecordingLog;

const image::PixelFormat kRgba = image::PixelFormatFromGLFormatAndType(gl::GL_RGBA, gl::GL_UNSIGNED_BYTE);

TEST(UnpackAlignment, LargestPowerOfTwoUpToEightDividingTheRow) {
    const struct {
        uint32_t rowBytes;
        int alignment;
    } rows[] = {{15, 1}, {12, 4}, {16, 8}, {6, 2}, {20, 4}};
    // The alignment is the lowest set bit of the row size, capped at 8: 12 bytes give 4, 20 give
    // 4, 6 give 2, the odd 15 gives 1, and 16 gives 8 although 16 would divide it too.
    for (const auto& row : rows) {
        EXPECT_EQ(UnpackAlignmentForRow(row.rowBytes), row.alignment) << row.rowBytes;
    }
}

TEST(CreateDynamicTextureGLPBO, RefusedWithoutGLInterface) {
    auto log = RecordingLog::Install();
    // The log is installed before this so that the refusal's line is caught.
    gl::ResetGLInterface();
    EXPECT_EQ(CreateDynamicTextureGLPBO(), nullptr);
    EXPECT_EQ(log->Lines(), std::vector<std::string>{"CreateDynamicTextureGLPBO: Current gl interface is NONE."});
    SetDynamicTextureLog(nullptr);
}

class DynamicTextureGLPBOTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        log = RecordingLog::Install();
        window = std::make_unique<gl::testing::TestWindow>(16, 16);
        manager.CreateMainContext(gl::testing::DesktopParams(window->handle()));
        dynamic = CreateDynamicTextureGLPBO();
        ASSERT_NE(dynamic, nullptr);
    }
    void TearDown() override {
        // The texture goes first, because deleting GL objects needs a context that still exists.
        dynamic.reset();
        manager.DestroyAllContexts();
        SetDynamicTextureLog(nullptr);
    }

    // The texture as llvmpipe holds it: its size and whether every byte equals value.
    void ExpectPicture(int width, int height, int value) {
        unsigned name = 0;
        unsigned target = 0;
        dynamic->GetGLTexture(&name, &target);
        ASSERT_EQ(target, gl::GL_TEXTURE_2D);
        GL.glBindTexture(target, name);
        GLint gotWidth = 0;
        GLint gotHeight = 0;
        GL.glGetTexLevelParameteriv(target, 0, 0x1000 /* GL_TEXTURE_WIDTH */, &gotWidth);
        GL.glGetTexLevelParameteriv(target, 0, 0x1001 /* GL_TEXTURE_HEIGHT */, &gotHeight);
        ASSERT_EQ(gotWidth, width);
        ASSERT_EQ(gotHeight, height);
        // The 0xEE filling matches none of the expected values, so a read that wrote nothing
        // cannot pass for a black picture.
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0xEE);
        // Rows are read without padding, to fit the width * height * 4 bytes above.
        GL.glPixelStorei(gl::GL_PACK_ALIGNMENT, 1);
        GL.glGetTexImage(target, 0, gl::GL_RGBA, gl::GL_UNSIGNED_BYTE, pixels.data());
        GL.glBindTexture(target, 0);
        for (size_t i = 0; i < pixels.size(); ++i) {
            ASSERT_EQ(pixels[i], value) << "byte " << i;
        }
    }

    std::shared_ptr<RecordingLog> log;
    std::unique_ptr<gl::testing::TestWindow> window;
    gl::GLContextMgrGlx manager;
    std::shared_ptr<DynamicTextureGLPBO> dynamic;
};

// A picture written in one update is uploaded two updates later; the first two uploads are black.
TEST_F(DynamicTextureGLPBOTest, PicturesArriveInOrderAcrossASizeChange) {
    auto provider = std::make_shared<ProviderPBO>(3, 2, kRgba);
    dynamic->SetDataProvider(provider);
    // Update 1 writes picture 1, but the texture shows it at update 3; after five updates pictures
    // 4 and 5 are still waiting in the buffers.
    const int expected[] = {0, 0, 1, 2, 3};
    for (int value : expected) {
        dynamic->Update();
        ExpectPicture(3, 2, value);
    }
    provider->width = 5;
    provider->height = 3;
    // The new size starts the delay again with two black uploads. Pictures 4 and 5, written at
    // 3x2, are never shown; the sixth and seventh fills, the first at 5x3, arrive at the eighth
    // and ninth updates.
    for (int value : {0, 0, 6, 7}) {
        dynamic->Update();
        ExpectPicture(5, 3, value);
    }
    EXPECT_EQ(provider->told, (std::pair<uint32_t, uint32_t>{5, 3})) << "the copy is told the size it fills";
    // 5 * 3 pixels of 4 bytes.
    EXPECT_EQ(provider->toldSize, 60u);
    EXPECT_TRUE(log->Lines().empty());
    EXPECT_EQ(GL.glGetError(), gl::GL_NO_ERROR);
}

// A size change read while the provider's answers disagree (its data size still the old picture's) is
// read again at the next update: the texture stays bound and nothing is logged.
TEST_F(DynamicTextureGLPBOTest, ASizeReadMidChangeIsReadAgainNextUpdate) {
    auto provider = std::make_shared<ProviderPBO>(2, 2, kRgba);
    dynamic->SetDataProvider(provider);
    dynamic->Update();
    provider->width = 4;
    // A 4x2 picture needs 32 bytes, so 16, the size of the old 2x2 picture, contradicts the new
    // width.
    provider->dataSize = 16;
    dynamic->Update();
    EXPECT_EQ(provider->fills, 1) << "no copy while the size is in doubt";
    provider->dataSize = 0;
    for (int i = 0; i < 3; ++i) {
        dynamic->Update();
    }
    // The doubtful update made no fill, so the first picture at 4x2 is fill 2, and it shows at the
    // third update after the sizes agree.
    ExpectPicture(4, 2, 2);
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(DynamicTextureGLPBOTest, NoNewPictureTouchesNothing) {
    auto provider = std::make_shared<ProviderPBO>(2, 2, kRgba);
    dynamic->SetDataProvider(provider);
    for (int i = 0; i < 3; ++i) {
        dynamic->Update();
    }
    // Without a new picture the update does not act on the changed width either: the texture stays
    // 2x2 and keeps picture 1, which the third update put there.
    provider->dirty = false;
    provider->width = 4;
    dynamic->Update();
    EXPECT_EQ(provider->fills, 3);
    ExpectPicture(2, 2, 1);
}

TEST_F(DynamicTextureGLPBOTest, RefusedProvidersLeaveThePreviousOneBound) {
    auto provider = std::make_shared<ProviderPBO>(2, 2, kRgba);
    dynamic->SetDataProvider(provider);
    auto small = std::make_shared<ProviderPBO>(2, 2, kRgba);
    // One byte short of the 2 * 2 * 4 = 16 that a picture needs.
    small->dataSize = 15;
    dynamic->SetDataProvider(small);
    dynamic->SetDataProvider(std::make_shared<ProviderDX9>(2, 2, kRgba));
    const std::vector<std::string> lines = log->Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(")Data size 15 is less than one 2x2 picture"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(")Must bind to IDataProviderPBO type"), std::string::npos) << lines[1];
    // The update still draws from the first provider, which shows that neither refusal unbound it.
    dynamic->Update();
    EXPECT_EQ(provider->fills, 1);
    EXPECT_EQ(small->fills, 0);
}

}  // namespace
}  // namespace zubo::dyntex
