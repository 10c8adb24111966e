// Labels drawn into a recording renderer: one quad command per page, the shadow pass before the
// text, a letter sprite moving only its own letter, and the letter fade against numpy's
// evaluation of the sweep.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/label/label_new.h"
#include "engine/mirel2d/mirel/fonts/font_atlas.h"
#include "engine/mirel2d/mirel/fonts/font_atlas_cache.h"
#include "engine/mirel2d/mirel/fonts/shared_font_texture.h"
#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_custom.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/renderer/quad_command.h"
#include "engine/mirel2d/mirel/renderer/system_text.h"
#include "tests/engine/mirel2d/mirel/nodes/director_stage.h"
#include "tests/support/command_run.h"
#include "tests/engine/mirel2d/mirel/label/label_fonts.h"
#include "tests/engine/mirel2d/mirel/label/rich_label_support.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace {

using mirel2d::Color4B;
using mirel2d::Label;
using mirel2d::Mat4;
using mirel2d::QuadCommand;

using labeltest::kDejaVu;
using labeltest::kWenQuanYi;

// Draws labels through a recording renderer and checks what reaches it: quad commands in the
// batched path, device draws in the unbatched one, and text requests for system fonts. Most tests
// build a label, change it and call frame, which visits the label, renders and returns the
// commands drawn. The fixture sets its switches before a label is made and restores the defaults
// afterwards. Tests of the scene or of atlas events also use the director held by the stage, and
// those that change the glyph page size drop the shared pages around it.
class MirelLabelDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        mirel2d::uiSwitches().ttfFontCacheHotFrames = 0;
        mirel2d::uiSwitches().batchOptimize = true;
        renderer.attachView();
    }
    void TearDown() override { mirel2d::uiSwitches() = mirel2d::UISwitches(); }

    // Clears the record first, so the result holds one frame only, in drawing order. The identity
    // matrix leaves just the label's own transform in the model views. The cast is unchecked: what
    // lands in drawn must be quad commands. The pointers are borrowed, so a test that compares two
    // frames copies the quads before it calls this again.
    std::vector<const QuadCommand*> frame(Label* label) {
        renderer.drawn.clear();
        label->visit(&renderer, Mat4(), 1);
        renderer.render();
        std::vector<const QuadCommand*> quads;
        for (const mirel2d::RenderCommand* command : renderer.drawn) {
            quads.push_back(static_cast<const QuadCommand*>(command));
        }
        return quads;
    }

    // Members are built in this order and destroyed in reverse, so the drawing scope is there
    // before the stage and the renderer and outlasts both.
    zubo::testing::DrawingScope scope;
    zubo::testing::DirectorStage stage;
    zubo::testing::RecordingRenderer renderer;
};

TEST_F(MirelLabelDrawingTest, AShadowDrawsEveryLetterFirstInItsColourAtItsOffset) {
    Label* label = Label::createWithTTF("Ab", kDejaVu, 20);
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B(200, 100, 50, 255));
    label->enableShadow(Color4B(0, 0, 255, 128), mirel2d::Size(3, -4));
    const auto commands = frame(label);
    // Both letters share one glyph page, so there is one command for the shadow and one for the
    // text, with two quads each. Were the order reversed, the shadow would cover the text.
    ASSERT_EQ(commands.size(), 2u);
    ASSERT_EQ(commands[0]->getQuadCount(), 2u);
    ASSERT_EQ(commands[1]->getQuadCount(), 2u);
    const Color4B shadow = commands[0]->getQuads()[0].tl.colors;
    EXPECT_EQ(shadow, Color4B(0, 0, 255, 128));
    EXPECT_EQ(commands[1]->getQuads()[1].br.colors, Color4B(200, 100, 50, 255));
    const Mat4& shadowView = commands[0]->getModelView();
    const Mat4& textView = commands[1]->getModelView();
    // Elements 12 and 13 of the matrix hold the x and y translation. The shadow's offset of (3,
    // -4) is in the matrix of its command, and the difference cancels whatever the label's own
    // transform adds.
    EXPECT_FLOAT_EQ(shadowView.m[12] - textView.m[12], 3.0f);
    EXPECT_FLOAT_EQ(shadowView.m[13] - textView.m[13], -4.0f);

    Label* empty = Label::createWithTTF("", kDejaVu, 20);
    EXPECT_TRUE(frame(empty).empty()) << "an empty label queues nothing";
}

TEST_F(MirelLabelDrawingTest, AMovedLetterSpriteMovesOnlyItsLetter) {
    Label* label = Label::createWithTTF("abc", kDejaVu, 20);
    ASSERT_NE(label, nullptr);
    const auto before = frame(label);
    ASSERT_EQ(before.size(), 1u);
    // Copied by value, so the comparison does not depend on whether the next frame reuses the
    // command's quads.
    const std::vector<mirel2d::V3F_C4B_T2F_Quad> still(before[0]->getQuads(), before[0]->getQuads() + 3);
    // Letters are numbered from 0 in text order, so this is the b; its neighbours at quads 0 and 2
    // must stay where they were.
    mirel2d::Sprite* b = label->getLetter(1);
    ASSERT_NE(b, nullptr);
    b->setPosition(b->getPosition().x + 10.0f, b->getPosition().y);
    const auto after = frame(label);
    ASSERT_EQ(after.size(), 1u);
    const mirel2d::V3F_C4B_T2F_Quad* moved = after[0]->getQuads();
    EXPECT_FLOAT_EQ(moved[1].tl.vertices.x, still[1].tl.vertices.x + 10.0f);
    EXPECT_FLOAT_EQ(moved[1].br.vertices.y, still[1].br.vertices.y);
    EXPECT_FLOAT_EQ(moved[0].tl.vertices.x, still[0].tl.vertices.x);
    EXPECT_FLOAT_EQ(moved[2].tr.vertices.x, still[2].tr.vertices.x);
}

TEST_F(MirelLabelDrawingTest, RichQuadsKeepTheMarkupsColoursAndPicturesDrawAfterTheText) {
    labeltest::AddPictureFrame(scope, "pip.png", 8, 8);
    Label* label = Label::createWithTTF("", kDejaVu, 20);
    label->setRichMode(true);
    label->setTextColor(Color4B(200, 100, 50, 255));
    // Red a, green b, then the picture. The text colour set above must not show, since each letter
    // has a colour from the markup.
    label->setString("#Ra#Gb#p(pip.png)");
    auto commands = frame(label);
    ASSERT_EQ(commands.size(), 2u) << "the letters' page, then the picture";
    ASSERT_EQ(commands[0]->getQuadCount(), 2u);
    EXPECT_EQ(commands[0]->getQuads()[0].tl.colors, Color4B(255, 0, 0, 255));
    EXPECT_EQ(commands[0]->getQuads()[1].br.colors, Color4B(0, 255, 0, 255));
    // The picture's command carries the texture of its own sprite, not a glyph page, which is why
    // it cannot join the letters' command.
    EXPECT_EQ(commands[1]->getTexture(0), label->getImageAtoms()[0]->getSprite()->getTexture());

    // Opacity scales alpha only: 255 * 128 / 255 = 128, and the green stays as it was.
    label->setOpacity(128);
    commands = frame(label);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0]->getQuads()[1].tl.colors, Color4B(0, 255, 0, 128));
}

// numpy evaluates the sweep for every vertex of the frame.
std::vector<int> NumpyFade(const std::vector<float>& xs, const std::vector<float>& ys, float s, float period,
                           float width, float step, float angle, float contentWidth) {
    // Writes the coordinates and parameters into a short script. Factor a follows the leading edge
    // and b the trailing one; the smaller counts, held between 0 and 1, and NaN becomes 0. For x
    // 0, y 20, s 0, period 1, width 0.25, step 60, angle 0.3 and content width 30, a is about 0.41
    // and b about 1.59, so the alpha is int(0.412 * 255) = 105.
    std::ostringstream script;
    script << "import numpy as np\n"
           << "x=np.array([";
    for (float x : xs)
        script << x << ",";
    script << "],dtype=np.float32)\ny=np.array([";
    for (float y : ys)
        script << y << ",";
    script << "],dtype=np.float32)\n"
           << "s,P,w,st,ang,W=" << s << "," << period << "," << width << "," << step << "," << angle << ","
           << contentWidth << "\n"
           << "k=np.tan(ang)\n"
           << "with np.errstate(all='ignore'):\n"
           << "  a=(s-(x-y*k)/st)/w\n  b=(P-(W-x+y*k)/st-s)/w\n"
           << "  f=np.nan_to_num(np.clip(np.minimum(np.minimum(a,b),1.0),0.0,1.0),nan=0.0)\n"
           << "print(' '.join(str(int(255/255.0*v*255)) for v in f))\n";
    // A script that fails prints no numbers, so the list comes back short and the caller's size
    // check reports it.
    const zubo::testing::CommandRun run = zubo::testing::RunCommand({"/usr/bin/python3", "-c", script.str()});
    std::istringstream out(run.out);
    std::vector<int> alphas;
    for (int value; out >> value;) {
        alphas.push_back(value);
    }
    return alphas;
}

TEST_F(MirelLabelDrawingTest, TheFadeSweepsAcrossTheLettersAsNumpyComputesIt) {
    struct Case {
        bool loop;
        float period, width, step, angle;
        float elapsed;
    };
    // Elapsed stays 0 because each label is drawn only once. The last two cases divide by zero:
    // infinities are cut to 0 or 1, and 0 / 0 ends as alpha 0.
    const Case cases[] = {
        {false, 2.0f, 0.5f, 40.0f, 0.0f, 0.0f},
        {true, 1.0f, 0.25f, 60.0f, 0.3f, 0.0f},
        {false, 2.0f, 0.0f, 40.0f, 0.0f, 0.0f},  // width 0: no finite factor
        {false, 2.0f, 0.5f, 0.0f, 0.0f, 0.0f},   // step 0
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithTTF("fade me", kDejaVu, 20);
        ASSERT_NE(label, nullptr);
        label->setCharFade(c.loop, c.period, c.width, c.step, c.angle);
        const auto commands = frame(label);
        ASSERT_EQ(commands.size(), 1u);
        std::vector<float> xs, ys;
        std::vector<int> alphas;
        for (size_t q = 0; q < commands[0]->getQuadCount(); ++q) {
            const auto& quad = commands[0]->getQuads()[q];
            // Coordinates and alphas are collected in the same vertex order, four per letter, so
            // index i means the same vertex in the expected list.
            for (const auto* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
                xs.push_back(v->vertices.x);
                ys.push_back(v->vertices.y);
                alphas.push_back(v->colors.a);
            }
        }
        // The fade works in the units of the quads, before the font scale, so the content width is
        // brought back to them.
        const float contentWidth = label->getContentSize().width / label->getFontScale();
        const std::vector<int> expected =
            NumpyFade(xs, ys, c.elapsed, c.period, c.width, c.step, c.angle, contentWidth);
        ASSERT_EQ(expected.size(), alphas.size());
        for (size_t i = 0; i < alphas.size(); ++i) {
            // One step of tolerance covers the truncation to an integer and the six significant
            // digits with which the stream writes each coordinate.
            EXPECT_NEAR(alphas[i], expected[i], 1) << "vertex " << i << " width " << c.width << " step " << c.step;
        }
    }
}

TEST_F(MirelLabelDrawingTest, AOneShotFadeEndsAfterItsPeriod) {
    Label* label = Label::createWithTTF("ab", kDejaVu, 20);
    ASSERT_NE(label, nullptr);
    // With a period of 0 and no loop, whatever time passes is enough to end the fade.
    label->setCharFade(false, 0.0f, 1.0f, 1.0f, 0.0f);
    frame(label);
    // The elapsed time grew by the frame's time; once past the period the record goes.
    stage.now += 100.0;
    stage.director->drawScene();
    // Two frames follow the jump, so the test does not fix which of them takes the time in and
    // which drops the record, only that it is gone after both.
    frame(label);
    frame(label);
    EXPECT_EQ(label->getCharFade(), nullptr);
}

TEST_F(MirelLabelDrawingTest, UnbatchedLettersDrawPageByPageFromTheirOwnBuffers) {
    // Without batching the label draws through a custom command, so the draws are read from the
    // device layer instead of the renderer's list.
    mirel2d::uiSwitches().batchOptimize = false;
    mirel2d::uiSwitches().sharedTextureSize = 64;
    // Pages made earlier at another size would otherwise still be in use; after this the label's
    // letters go to new 64-pixel pages.
    mirel2d::SharedFontTexture::destroyAll();
    Label* label = Label::createWithTTF("ABCDEFGHIJKLMNOP", kDejaVu, 31);
    ASSERT_NE(label, nullptr);
    label->enableShadow(Color4B(0, 0, 0, 255), mirel2d::Size(2, -2));
    // Asking for the size lays the text out, which fills the pages read below.
    label->getContentSize();
    ASSERT_GE(label->getPages().size(), 2u) << "the letters fill more than one 64-pixel page";
    scope.hal.draws.clear();
    EXPECT_TRUE(frame(label).empty()) << "the custom command draws itself";
    size_t withQuads = 0;
    std::vector<int32_t> expected;
    for (const auto& page : label->getPages()) {
        if (!page.quads.empty()) {
            ++withQuads;
            // The device counts triangles, two per quad, while start counts indices, three per
            // triangle. A page of 5 quads gives count 10, and the next page starts at index 30.
            expected.push_back(static_cast<int32_t>(page.quads.size() * 2));
        }
    }
    ASSERT_EQ(scope.hal.draws.size(), withQuads * 2) << "the shadow pass, then the text";
    int32_t start = 0;
    for (size_t i = 0; i < withQuads; ++i) {
        EXPECT_EQ(scope.hal.draws[i].count, expected[i]);
        // The shadow pass comes first for all pages, so the text draw of page i lies withQuads
        // entries later. Both passes read the same ranges.
        EXPECT_EQ(scope.hal.draws[withQuads + i].count, expected[i]);
        EXPECT_EQ(scope.hal.draws[i].start, start) << "each page its own range of indices";
        EXPECT_EQ(scope.hal.draws[withQuads + i].start, start);
        start += expected[i] * 3;
    }
    mirel2d::SharedFontTexture::destroyAll();
}

// Hands out a 2 x 2 text picture and keeps every request.
class RequestedTexts : public mirel2d::SystemTextRenderer {
public:
    mirel2d::Data getTextureDataForText(const std::string& text, const mirel2d::FontDefinition& definition, int,
                                        int* width, int* height, bool* premultiplied) override {
        // Requests are appended and never cleared, so the size tells how often a picture was made
        // and the index tells which one.
        requests.emplace_back(text, definition);
        *width = *height = 2;
        *premultiplied = false;
        // 2 x 2 pixels of four bytes make 16, all 255: opaque white.
        mirel2d::Data data;
        data.copy(std::vector<unsigned char>(16, 255).data(), 16);
        return data;
    }
    std::vector<std::pair<std::string, mirel2d::FontDefinition>> requests;
};

TEST_F(MirelLabelDrawingTest, ASystemFontLabelRebuildsItsTextureWhenItsColourChanges) {
    RequestedTexts texts;
    mirel2d::setSystemTextRenderer(&texts);
    Label* label = Label::createWithSystemFont("Hi", "DejaVu Sans", 20);
    ASSERT_NE(label, nullptr);
    label->enableShadow(Color4B(0, 0, 0, 128), mirel2d::Size(2, -2));
    frame(label);
    // Creating the label, adding the shadow and drawing it cost one picture in total.
    ASSERT_EQ(texts.requests.size(), 1u);
    EXPECT_EQ(label->getLabelType(), Label::LabelType::STRING_TEXTURE);
    ASSERT_NE(label->getTextSprite(), nullptr);
    // Follows from the false in premultiplied; a picture reported as premultiplied would need
    // another blend.
    EXPECT_EQ(label->getTextSprite()->getBlendFunc(), mirel2d::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(label->getChildrenCount(), 2) << "the text sprite and its shadow";
    frame(label);
    EXPECT_EQ(texts.requests.size(), 1u) << "nothing changed";
    label->setTextColor(Color4B(255, 0, 0, 255));
    frame(label);
    ASSERT_EQ(texts.requests.size(), 2u);
    // The colour is part of the picture, so a new one has to be requested; name and size must be
    // carried over unchanged.
    EXPECT_EQ(texts.requests[1].second.fontFillColor, mirel2d::Color3B(255, 0, 0));
    EXPECT_EQ(texts.requests[1].second.fontName, "DejaVu Sans");
    EXPECT_EQ(texts.requests[1].second.fontSize, 20);
    // The renderer is a local of this test, so the global pointer is cleared before it goes.
    mirel2d::setSystemTextRenderer(nullptr);
}

// A one-texture label's letters take its font colour once one is chosen, and stay white before.
TEST_F(MirelLabelDrawingTest, AOneTextureLabelDrawsInItsFontColour) {
    RequestedTexts texts;
    mirel2d::setSystemTextRenderer(&texts);
    mirel2d::LabelNew* label = mirel2d::LabelNew::create("New", "DejaVu Sans", 20);
    ASSERT_NE(label, nullptr);
    // Unlike the label above, this one asks for its picture on creation and again in each setter,
    // without a frame in between.
    ASSERT_EQ(texts.requests.size(), 1u);
    EXPECT_EQ(texts.requests[0].second.fontFillColor, mirel2d::Color3B(255, 255, 255));
    label->setFontColor(mirel2d::Color3B(200, 40, 10));
    ASSERT_EQ(texts.requests.size(), 2u);
    EXPECT_EQ(texts.requests[1].second.fontFillColor, mirel2d::Color3B(200, 40, 10));
    label->setString("Newer");
    ASSERT_EQ(texts.requests.size(), 3u);
    EXPECT_EQ(texts.requests[2].second.fontFillColor, mirel2d::Color3B(200, 40, 10)) << "kept for the next text";
    mirel2d::setSystemTextRenderer(nullptr);
}

TEST_F(MirelLabelDrawingTest, APurgedAndResetAtlasShowsTheSameText) {
    mirel2d::Scene* scene = mirel2d::Scene::create();
    stage.director->runWithScene(scene);
    // The scene handed to runWithScene takes over in drawScene, so the label is added to a scene
    // that is already running.
    stage.director->drawScene();
    Label* label = Label::createWithTTF("Same text", kDejaVu, 20);
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    const mirel2d::Size before = label->getContentSize();
    const auto first = frame(label);
    ASSERT_EQ(first.size(), 1u);
    // The values are kept, because the label is laid out again before the second frame is compared
    // with this one.
    const std::vector<mirel2d::V3F_C4B_T2F_Quad> shown(first[0]->getQuads(),
                                                       first[0]->getQuads() + first[0]->getQuadCount());
    mirel2d::FontAtlas* atlas = label->getFontAtlas();
    mirel2d::EventDispatcher* events = stage.director->getEventDispatcher();
    // The atlas travels as the event's user data, which is how a label tells its own atlas from
    // others. Purge must come before reset: the first gives the letters up, the second builds them
    // again.
    events->dispatchCustomEvent("__cc_PURGE_FONTATLAS", atlas);
    events->dispatchCustomEvent("__cc_RESET_FONTATLAS", atlas);
    EXPECT_NE(label->getFontAtlas(), nullptr);
    EXPECT_EQ(label->getContentSize(), before);
    const auto commands = frame(label);
    ASSERT_EQ(commands.size(), 1u);
    ASSERT_EQ(commands[0]->getQuadCount(), shown.size());
    for (size_t q = 0; q < shown.size(); ++q) {
        EXPECT_FLOAT_EQ(commands[0]->getQuads()[q].tl.vertices.x, shown[q].tl.vertices.x);
        EXPECT_FLOAT_EQ(commands[0]->getQuads()[q].br.vertices.y, shown[q].br.vertices.y);
    }
    stage.director->setRunningScene(nullptr);
}

// The cache's purge tells the labels of an atlas on two or more glyph pages, itself the events' data:
// the label in the running scene gives its letters back and lays the same text out again at the same
// size, taking them anew before the idle ones are evicted. An atlas on one page sends none.
TEST_F(MirelLabelDrawingTest, TheCachesPurgeReachesALabelWhoseAtlasHasTwoPages) {
    mirel2d::Scene* scene = mirel2d::Scene::create();
    stage.director->runWithScene(scene);
    stage.director->drawScene();
    std::vector<std::pair<std::string, void*>> heard;
    mirel2d::EventDispatcher* events = stage.director->getEventDispatcher();
    // As the running client has it.
    events->setEnabled(true);
    std::vector<mirel2d::EventListenerCustom*> listeners;
    for (const char* name : {"__cc_PURGE_FONTATLAS", "__cc_RESET_FONTATLAS"}) {
        // name is captured by value because the loop variable is gone when the event arrives;
        // heard is captured by reference and must outlive the listener.
        listeners.push_back(events->addCustomEventListener(
            name, [&heard, name](mirel2d::EventCustom* event) { heard.emplace_back(name, event->getUserData()); }));
    }
    // Sizes of their own: the first label's atlas may outlive its pages in the cache.
    for (const auto& [page, size] : {std::pair{64, 31}, std::pair{1024, 30}}) {
        SCOPED_TRACE(page);
        mirel2d::uiSwitches().sharedTextureSize = page;
        // The page size applies to pages made from now on, so the old ones go before each round's
        // label is created.
        mirel2d::SharedFontTexture::destroyAll();
        Label* label = Label::createWithTTF("ABCDEFGH", kDejaVu, static_cast<float>(size));
        ASSERT_NE(label, nullptr);
        scene->addChild(label);
        const mirel2d::Size before = label->getContentSize();
        std::vector<float> placed;
        for (const auto& letter : label->getLetterQuads()) {
            // Two floats per letter, the top left corner, so eight letters give 16 numbers to
            // compare after the purge.
            placed.insert(placed.end(), {letter.quad.tl.vertices.x, letter.quad.tl.vertices.y});
        }
        mirel2d::FontAtlas* atlas = label->getFontAtlas();
        ASSERT_NE(atlas, nullptr);
        const bool twoPages = atlas->getSharedTexture()->getPages().size() >= 2;
        EXPECT_EQ(twoPages, page == 64);
        const int32_t renders = atlas->getRenderCount();
        // Leaves only what the purge itself sends.
        heard.clear();
        mirel2d::FontAtlasCache::purgeCachedData();
        if (twoPages) {
            const std::vector<std::pair<std::string, void*>> expected = {{"__cc_PURGE_FONTATLAS", atlas},
                                                                         {"__cc_RESET_FONTATLAS", atlas}};
            EXPECT_EQ(heard, expected);
            EXPECT_EQ(label->getFontAtlas(), atlas) << "the cache hands the same atlas back";
        } else {
            EXPECT_TRUE(heard.empty());
        }
        // An evicted letter would have to be rendered again and raise the count. It stays the same
        // because the label takes its letters back before idle ones are dropped.
        EXPECT_EQ(atlas->getRenderCount(), renders) << "no letter was evicted under the label";
        EXPECT_TRUE(atlas->getIdleLetters().empty());
        // A occurs once in the text, so one reference is exact: 0 would mean it was not taken
        // back, 2 that the old one was never given up.
        EXPECT_EQ(atlas->getLetters().at(u'A').refCount, 1);
        EXPECT_EQ(label->getContentSize(), before);
        std::vector<float> again;
        for (const auto& letter : label->getLetterQuads()) {
            again.insert(again.end(), {letter.quad.tl.vertices.x, letter.quad.tl.vertices.y});
        }
        EXPECT_EQ(again, placed);
        EXPECT_FALSE(frame(label).empty());
        // Takes the label out of the running scene, so the next round's purge meets only its own
        // label.
        label->removeFromParent();
    }
    // The callbacks write into heard, a local of this test, so they are removed before it is
    // destroyed.
    for (mirel2d::EventListenerCustom* listener : listeners) {
        events->removeEventListener(listener);
    }
    stage.director->setRunningScene(nullptr);
    mirel2d::SharedFontTexture::destroyAll();
}

}  // namespace
