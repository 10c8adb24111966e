#include "engine/mirel2d/mirel/nodes/render_texture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/draw_node.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/support/command_output.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"
#include "tests/support/temp_path.h"

namespace mirel2d {
namespace {

using zubo::testing::CapturedMirelLog;
using zubo::testing::CommandOutput;
using zubo::testing::DrawingScope;
using zubo::testing::RecordingHalTexture;
using zubo::testing::RecordingOffscreenTarget;
using zubo::testing::RecordingRenderer;
using zubo::testing::ScratchFolder;
using zubo::testing::UiWindow;
using Stack = Director::MATRIX_STACK_TYPE;

class MirelRenderTextureTest : public ::testing::Test {
protected:
    MirelRenderTextureTest() {
        renderer.attachView();
        window.stage.director->setRenderer(&renderer);
    }
    ~MirelRenderTextureTest() override { window.stage.director->setRenderer(nullptr); }

    size_t stackDepths() const {
        return window.stage.director->getMatrixStackSize(Stack::PROJECTION) * 100 +
               window.stage.director->getMatrixStackSize(Stack::MODELVIEW);
    }

    // Fills the target texture with a pattern no row repeats; answers it.
    static std::vector<uint8_t> paint(RenderTexture* node) {
        auto* texture = static_cast<RecordingHalTexture*>(node->getHalTexture().get());
        std::vector<uint8_t> pixels(static_cast<size_t>(texture->width) * texture->height * 4);
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<uint8_t>((i * 7 + i / 800) % 251);
        }
        texture->updateData(0, pixels.data());
        return pixels;
    }

    UiWindow window;
    RecordingRenderer renderer;
    DrawingScope scope;
};

// 100 x 50 points at content scale 2: a 200 x 100 target in the render-target format, shown by a
// flipped sprite child with premultiplied blending; the node visits no children itself.
TEST_F(MirelRenderTextureTest, SizesItsTargetInPixels) {
    window.stage.director->setContentScaleFactor(2.0f);
    RenderTexture* node = RenderTexture::create(100, 50);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getFullViewport(), Rect(0, 0, 200, 100));
    auto* texture = dynamic_cast<RecordingHalTexture*>(node->getHalTexture().get());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 200);
    EXPECT_EQ(texture->height, 100);
    EXPECT_EQ(texture->formatCode, RenderTexture::kRenderTargetFormat);
    ASSERT_NE(node->getSprite(), nullptr);
    EXPECT_TRUE(node->getSprite()->isFlippedY());
    EXPECT_EQ(node->getSprite()->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(node->getSprite()->getParent(), node);
    EXPECT_EQ(node->getNodeKind(), 4);
    EXPECT_EQ(node->getVisitFlags() & kVisitChildren, 0u);
    EXPECT_FALSE(node->isAutoDraw());
    window.stage.director->setContentScaleFactor(1.0f);
}

// A side whose pixels pass 2^31 at the content scale is refused before it is made an integer, as any
// side past the device's largest is; no target is made for it.
TEST_F(MirelRenderTextureTest, SidesPastTheIntegerRangeAreRefused) {
    struct Case {
        int32_t width;
        int32_t height;
        float scale;
    };
    const Case cases[] = {
        {1 << 30, 16, 2.0f},     {16, 1 << 30, 2.0f},    {1 << 29, 1 << 29, 4.0f},
        {2147483647, 16, 1.01f}, {1431655766, 16, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.scale));
        CapturedMirelLog log;
        window.stage.director->setContentScaleFactor(c.scale);
        EXPECT_EQ(RenderTexture::create(c.width, c.height), nullptr);
        EXPECT_TRUE(log.Contains("passes the device's largest side")) << ::testing::PrintToString(log.Texts());
    }
    window.stage.director->setContentScaleFactor(1.0f);
}

// begin and end, clear and clearDepth leave both matrix stacks as they were; what is drawn in
// between lands on the target, and the screen is the target again afterwards.
TEST_F(MirelRenderTextureTest, BeginAndEndBalanceAndRedirect) {
    RenderTexture* node = RenderTexture::create(64, 32);
    const size_t depths = stackDepths();
    DrawNode* shape = DrawNode::create();
    shape->drawDot(Vec2(1, 1), 1, Color4F(1, 0, 0, 1));
    node->begin();
    EXPECT_EQ(stackDepths(), depths + 101);
    shape->visit(&renderer, Mat4(), 0);
    node->end();
    EXPECT_EQ(stackDepths(), depths);
    renderer.render();
    ASSERT_EQ(scope.hal.draws.size(), 1u);
    auto* target = dynamic_cast<RecordingOffscreenTarget*>(scope.hal.draws[0].target.get());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->texture, node->getHalTexture());
    EXPECT_EQ(scope.hal.currentTarget, nullptr);
    EXPECT_EQ(stackDepths(), depths);

    node->clear(1, 0, 0, 1);
    node->clearDepth(0.5f);
    node->clearStencil(3);
    EXPECT_EQ(stackDepths(), depths);
    EXPECT_EQ(node->getClearDepth(), 0.5f);
    EXPECT_EQ(node->getClearStencil(), 0);
    node->beginWithClear(0.1f, 0.2f, 0.3f, 0.4f, 0.7f, 5, 7);
    node->end();
    EXPECT_EQ(node->getClearFlags(), 7u);
    EXPECT_EQ(node->getClearStencil(), 5);
    EXPECT_EQ(node->getClearColor().b, 0.3f);
    renderer.render();
    EXPECT_EQ(stackDepths(), depths);
    EXPECT_EQ(scope.hal.currentTarget, nullptr);
    EXPECT_TRUE(scope.hal.clears.empty());
}

// With auto draw off only the sprite is drawn; on, the other children go into the texture.
TEST_F(MirelRenderTextureTest, AutoDrawDecidesWhetherChildrenDraw) {
    RenderTexture* node = RenderTexture::create(64, 32);
    DrawNode* shape = DrawNode::create();
    shape->drawDot(Vec2(1, 1), 1, Color4F(1, 0, 0, 1));
    node->addChild(shape);
    node->visit(&renderer, Mat4(), 0);
    renderer.render();
    EXPECT_TRUE(scope.hal.draws.empty());
    ASSERT_EQ(renderer.drawn.size(), 1u);
    node->setAutoDraw(true);
    node->visit(&renderer, Mat4(), 0);
    renderer.render();
    ASSERT_EQ(scope.hal.draws.size(), 1u);
    EXPECT_NE(scope.hal.draws[0].target, nullptr);
}

// The read-back as it is, and with flip bottom row first.
TEST_F(MirelRenderTextureTest, NewImageReadsTheTargetBack) {
    RenderTexture* node = RenderTexture::create(20, 10);
    EXPECT_EQ(node->newImage(false), nullptr);
    const std::vector<uint8_t> pixels = paint(node);
    Image* plain = node->newImage(false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getWidth(), 20);
    EXPECT_EQ(std::vector<uint8_t>(plain->getData(), plain->getData() + plain->getDataLen()), pixels);
    plain->release();
    Image* flipped = node->newImage(true);
    for (int row = 0; row < 10; ++row) {
        EXPECT_EQ(0, std::memcmp(flipped->getData() + row * 80, pixels.data() + (9 - row) * 80, 80)) << row;
    }
    flipped->release();
}

// The PNG is written in the draw pass and equals the flipped read-back (ImageMagick compares);
// the JPG opens in identify; a name of another kind logs, writes nothing and calls nothing back.
TEST_F(MirelRenderTextureTest, SavesPngAndJpgThroughTheDrawPass) {
    ScratchFolder folder("render-texture");
    ASSERT_FALSE(folder.Path().empty());
    FileUtils::getInstance()->setWritablePath(folder.Path().string() + "/");
    CapturedMirelLog log;
    RenderTexture* node = RenderTexture::create(40, 30);
    std::vector<uint8_t> pixels = paint(node);
    std::vector<std::string> saved;
    auto noted = [&](RenderTexture* from, const std::string& path) {
        EXPECT_EQ(from, node);
        saved.push_back(path);
    };
    EXPECT_TRUE(node->saveToFile("shot.PNG", true, noted));
    EXPECT_TRUE(saved.empty());
    renderer.render();
    const std::string png = (folder.Path() / "shot.PNG").string();
    ASSERT_EQ(saved, std::vector<std::string>{png});
    Image* flipped = node->newImage(true);
    const std::string raw = (folder.Path() / "flipped.rgba").string();
    std::ofstream(raw, std::ios::binary)
        .write(reinterpret_cast<const char*>(flipped->getData()), flipped->getDataLen());
    flipped->release();
    EXPECT_EQ(CommandOutput("compare -metric AE -size 40x30 -depth 8 rgba:" + raw + " " + png + " null: 2>&1"), "0");

    EXPECT_TRUE(node->saveToFile("shot.jpg", true, noted));
    renderer.render();
    EXPECT_EQ(log.Count("RGBA is not supported for JPG format."), 1u);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_NE(CommandOutput("identify " + saved[1]).find("JPEG 40x30"), std::string::npos);

    EXPECT_TRUE(node->saveToFile("shot.bmp", false, noted));
    renderer.render();
    EXPECT_EQ(log.Count("Only PNG and JPG format are supported now!"), 1u);
    EXPECT_EQ(log.Count("was not saved"), 1u);
    EXPECT_EQ(saved.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "shot.bmp"));
    FileUtils::getInstance()->setWritablePath("");
}

// A target that cannot be read back saves nothing and reports no success.
TEST_F(MirelRenderTextureTest, UnreadableTargetCallsNothingBack) {
    ScratchFolder folder("render-texture");
    FileUtils::getInstance()->setWritablePath(folder.Path().string() + "/");
    CapturedMirelLog log;
    RenderTexture* node = RenderTexture::create(8, 8);
    bool called = false;
    node->saveToFile("never.png", true, [&](RenderTexture*, const std::string&) { called = true; });
    renderer.render();
    EXPECT_FALSE(called);
    EXPECT_EQ(log.Count("was not saved"), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "never.png"));
    FileUtils::getInstance()->setWritablePath("");
}

}  // namespace
}  // namespace mirel2d
