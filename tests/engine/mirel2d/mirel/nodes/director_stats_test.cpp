/*
 * Checks the director's statistics labels: the embedded glyph picture behind them, their placement
 * under different content scale factors, and how often their text changes. A clock moved by the
 * test drives time, so the rates depend on the steps given here and not on the machine. Drawn
 * batches and vertices are fed by hand into a recording renderer and come back as label text after
 * the director has drawn.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/fps_glyphs_png.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/nodes/label_atlas.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"
#include "tests/engine/mirel2d/mirel/nodes/director_stage.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"
#include "tests/support/command_output.h"

namespace {

using mirel2d::Director;
using mirel2d::Vec2;

TEST(DirectorStats, TheEmbeddedPictureIsWhatImageMagickSees) {
    EXPECT_EQ(sizeof(mirel2d::kFpsGlyphsPng), 28127u);
    std::string path = ::testing::TempDir() + "fps_glyphs.png";
    {
        // The inner block closes the stream, so the whole picture is written before identify reads
        // it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(mirel2d::kFpsGlyphsPng), sizeof(mirel2d::kFpsGlyphsPng));
    }
    EXPECT_EQ(zubo::testing::CommandOutput("identify -format '%w x %h %[channels] %z' " + path), "999 x 54 srgba 8");
    std::remove(path.c_str());
}

TEST(DirectorStats, LabelsFromTheEmbeddedGlyphPicture) {
    // Declared first, so destroyed last: the director outlives the renderer, and its pointer to
    // the renderer has to be taken back at the end.
    zubo::testing::DirectorStage stage;
    zubo::testing::DrawingScope drawing;
    zubo::testing::RecordingRenderer renderer;
    Director* director = stage.director;
    director->setRenderer(&renderer);
    auto* view = mirel2d::GLViewImpl::createWithRect("MirelUI", mirel2d::Rect(), 1.0f);
    view->setFrameSize(1280, 720);
    director->setOpenGLView(view);
    view->setDesignResolutionSize(1280, 720, mirel2d::ResolutionPolicy::SHOW_ALL);
    mirel2d::Texture2D* glyphs = director->getTextureCache()->getTextureForKey("/cc_fps_images");
    ASSERT_NE(glyphs, nullptr);
    EXPECT_EQ(glyphs->getPixelsWide(), 999);
    EXPECT_EQ(glyphs->getPixelsHigh(), 54);
    EXPECT_EQ(mirel2d::Texture2D::getDefaultAlphaPixelFormat(), mirel2d::Texture2D::PixelFormat::RGBA8888)
        << "the saved format is back";
    ASSERT_NE(director->getStatsLabel(0), nullptr);
    EXPECT_EQ(director->getStatsLabel(0)->getPosition(), Vec2(80, 0));
    EXPECT_EQ(director->getStatsLabel(1)->getPosition(), Vec2(80, 22));
    EXPECT_EQ(director->getStatsLabel(2)->getPosition(), Vec2(80, 44));
    EXPECT_EQ(director->getStatsLabel(2)->getString(), "00000");

    director->setContentScaleFactor(1.0f);
    mirel2d::LabelAtlas* before = director->getStatsLabel(0);
    // The call above sets a known factor, whatever it was before; this one is then sure to be a
    // repeat.
    director->setContentScaleFactor(1.0f);
    EXPECT_EQ(director->getStatsLabel(0), before) << "the same factor keeps the labels";
    director->setContentScaleFactor(2.0f);
    // Twice the factor halves the height and the scale, 22 / 2 = 11, while x stays at 80.
    EXPECT_EQ(director->getStatsLabel(1)->getPosition(), Vec2(80, 11));
    EXPECT_EQ(director->getStatsLabel(0)->getScale(), 0.5f);
    director->setContentScaleFactor(1.0f);

    director->setDisplayStats(true);
    director->runWithScene(mirel2d::Scene::create());
    director->updateLogic();
    std::string shown = director->getStatsLabel(0)->getString();
    // Growing steps make every shown rate a new text; it may change only after 0.1 s more.
    std::vector<double> sinceShown;
    double pending = 0;
    for (int frame = 0; frame < 30; ++frame) {
        // Steps run from 11 to 40 ms, 765 ms in all, which leaves room for the four changes
        // required below.
        double step = 11 + frame;
        stage.now += step;
        pending += step / 1000;
        director->updateLogic();
        renderer.addDrawnBatches(3);
        renderer.addDrawnVertices(1234);
        director->renderVisit();
        director->renderDraw();
        if (director->getStatsLabel(0)->getString() != shown) {
            shown = director->getStatsLabel(0)->getString();
            sinceShown.push_back(pending);
            pending = 0;
        }
    }
    ASSERT_GE(sinceShown.size(), 4u);
    for (double seconds : sinceShown) {
        EXPECT_GT(seconds, 0.1);
        // A change comes on the first update past 0.1 s, so it is late by at most the longest
        // step, 0.040 s; the last millisecond is slack.
        EXPECT_LT(seconds, 0.1 + 0.041);
    }
    // Three batches and not 30 * 3 = 90: the counts start over each frame. Both numbers are
    // right-aligned in six columns.
    EXPECT_EQ(director->getStatsLabel(1)->getString(), "GL calls:     3");
    EXPECT_EQ(director->getStatsLabel(2)->getString(), "GL verts:  1234");
    EXPECT_EQ(director->getRenderBatch(), 3u);
    director->setRenderer(nullptr);
}

}  // namespace
