// Many sprites of two textures through the UI renderer: as many draws as material runs without the
// batch optimiser, the two materials' draws with it, and the same pixels both ways. The draws are
// counted at the GL entry point the device calls, and by apitrace in a traced run of the same frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/gl/gl_interface.h"
#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "tests/engine/mirelui/frame_differences.h"
#include "tests/engine/mirelui/ui_scene_device.h"
#include "tests/support/x_display.h"

namespace zubo::mirelui {
namespace {

uint64_t g_drawElements = 0;
void (*g_realDrawElements)(gl::GLenum, gl::GLsizei, gl::GLenum, const void*) = nullptr;

void CountedDrawElements(gl::GLenum mode, gl::GLsizei count, gl::GLenum type, const void* indices) {
    ++g_drawElements;
    g_realDrawElements(mode, count, type, indices);
}

class UiBatchingPixels : public UiSceneDevice {
protected:
    void TearDown() override {
        mirel2d::uiSwitches() = mirel2d::UISwitches();
        if (g_realDrawElements != nullptr) {
            gl::GL.glDrawElements = g_realDrawElements;
            g_realDrawElements = nullptr;
        }
        UiSceneDevice::TearDown();
    }

    mirel2d::Texture2D* Picture(uint8_t red, uint8_t blue) {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < 64; ++i) {
            pixels.insert(pixels.end(), {red, static_cast<uint8_t>(i * 4), blue, 255});
        }
        auto* texture = new mirel2d::Texture2D();
        texture->initWithRawData(pixels.data(), pixels.size(), mirel2d::Texture2D::PixelFormat::RGBA8888, 8, 8,
                                 mirel2d::Size(8, 8));
        texture->autorelease();
        return texture;
    }

    // 200 sprites in a 20 x 10 grid, the two pictures taking turns.
    void BuildScene() {
        mirel2d::Scene* scene = mirel2d::Scene::create();
        mirel2d::Texture2D* pictures[2] = {Picture(250, 10), Picture(10, 250)};
        for (int i = 0; i < 200; ++i) {
            mirel2d::Sprite* sprite = mirel2d::Sprite::createWithTexture(pictures[i % 2]);
            sprite->setAnchorPoint(mirel2d::Vec2(0, 0));
            sprite->setPosition(static_cast<float>(10 + (i % 20) * 14), static_cast<float>(10 + (i / 20) * 14));
            scene->addChild(sprite);
        }
        director->runWithScene(scene);
        director->updateLogic();
    }

    // A frame and the number of glDrawElements it made.
    std::pair<std::vector<uint8_t>, uint64_t> CountedFrame() {
        g_drawElements = 0;
        if (g_realDrawElements == nullptr) {
            g_realDrawElements = gl::GL.glDrawElements;
            gl::GL.glDrawElements = &CountedDrawElements;
        }
        std::vector<uint8_t> frame = PresentFrame();
        return {std::move(frame), g_drawElements};
    }
};

TEST_F(UiBatchingPixels, TheOptimiserMergesTheRunsAndChangesNoPixel) {
    ZUBO_REQUIRE_GL();
    Start(false);
    BuildScene();
    const auto [alone, aloneDraws] = CountedFrame();
    EXPECT_EQ(aloneDraws, 200u);
    EXPECT_EQ(uiRenderer->getDrawnBatches(), 200);
    mirel2d::uiSwitches().batchOptimize = true;
    const auto [merged, mergedDraws] = CountedFrame();
    EXPECT_EQ(mergedDraws, 2u);
    EXPECT_EQ(uiRenderer->getDrawnBatches(), 2);
    EXPECT_EQ(Differences(merged, alone, 0), "");
    // The sprites are drawn: the first one's corner shows its picture, not the background.
    const size_t corner = (static_cast<size_t>(kHeight - 11) * kWidth + 10) * 3;
    EXPECT_EQ(alone[corner], 250);
}

// What the traced run below draws: the scene's frame without the optimiser, then with it. It runs
// only as apitrace's child, which the display is already held for.
TEST_F(UiBatchingPixels, TracedFrames) {
    if (std::getenv("ZUBO_UI_TRACED_FRAMES") == nullptr) {
        GTEST_SKIP() << "drawn only under apitrace, by ApitraceRecordsADrawPerMaterialRunAndFewerWithTheOptimiser";
    }
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    Start(false);
    BuildScene();
    const std::vector<uint8_t> alone = PresentFrame();
    mirel2d::uiSwitches().batchOptimize = true;
    const std::vector<uint8_t> merged = PresentFrame();
    EXPECT_EQ(Differences(merged, alone, 0), "");
}

// apitrace (Debian apitrace) records every GL call of the traced frames; its dump is split at
// each glXSwapBuffers. apitrace preloads its tracer ahead of the sanitizers' runtime, which
// accepts it once told not to check the order, and leaks a little at exit, which the leak check of
// the child is told to overlook (the same frames are checked for leaks in the test above).
TEST_F(UiBatchingPixels, ApitraceRecordsADrawPerMaterialRunAndFewerWithTheOptimiser) {
    ZUBO_REQUIRE_GL();
    char directory[] = "/tmp/zubo-ui-batching-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    const std::string trace = std::string(directory) + "/frames.trace";
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions =
        std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":verify_asan_link_order=0:detect_leaks=0";
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
    int exitCode = -1;
    const std::string output =
        zubo::testing::ProgramOutput({"env", "ZUBO_UI_TRACED_FRAMES=1", asanOptions, ZUBO_APITRACE, "trace", "--api",
                                      "gl", "--output", trace, self, "--gtest_filter=UiBatchingPixels.TracedFrames"},
                                     &exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    ASSERT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    std::istringstream dump(zubo::testing::ProgramOutput({ZUBO_APITRACE, "dump", "--color=never", trace}));
    std::vector<size_t> drawsPerFrame(1, 0);
    std::string line;
    while (std::getline(dump, line)) {
        if (line.find(" glDrawElements(") != std::string::npos) {
            ++drawsPerFrame.back();
        } else if (line.find(" glXSwapBuffers(") != std::string::npos) {
            drawsPerFrame.push_back(0);
        }
    }
    std::remove(trace.c_str());
    rmdir(directory);
    // One draw per material run (the textures take turns: 200 runs), then one per texture.
    EXPECT_EQ(drawsPerFrame, (std::vector<size_t>{200, 2, 0}));
}

}  // namespace
}  // namespace zubo::mirelui
