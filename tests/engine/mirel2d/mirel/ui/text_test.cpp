/*
 * Exercises the text widget and the char-map atlas widget mainly through the label each of them
 * renders with, so font choice, scale, colour and effects are read back where they are drawn. Both
 * fixtures own a WidgetStage, which brings the window, the action manager and the clean-up. A test
 * that needs a touchable or fitted widget passes it to stage.shown, which adds it to the running
 * root at (240, 160) and fits its renderers at once; the other tests work on widgets that have no
 * parent. Rich-mode results also depend on a process-wide switch for custom colour definitions.
 */
#include "engine/mirel2d/mirel/ui/text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/label/rich_color_def.h"
#include "engine/mirel2d/mirel/ui/text_atlas.h"
#include "tests/engine/mirel2d/mirel/ui/widget_stage.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace mirel2d::ui {
namespace {

using widgettest::kDejaVu;
using widgettest::WidgetStage;

// The file name is appended as it is, so the macro has to end with a path separator.
const std::string kCharMap = std::string(ZUBO_FONT_FIXTURES) + "charmap.png";

class MirelTextTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the stage's destructor clears
    // actions, named frames and the pool between tests.
    WidgetStage stage;
};

TEST_F(MirelTextTest, ANewTextUsesTheDefaultFontAtTen) {
    Text* text = Text::create();
    EXPECT_EQ(text->getFontName(), Label::getDefaultFont());
    EXPECT_EQ(text->getFontSize(), 10);
    EXPECT_EQ(text->getType(), Text::Type::SYSTEM);
    EXPECT_EQ(text->getDescription(), "Label");
    EXPECT_FALSE(text->isTouchEnabled());
    // An empty font name falls back to the default font, while the size argument is still used and
    // reaches the label.
    Text* named = Text::create("hello", "", 20);
    EXPECT_EQ(named->getFontName(), Label::getDefaultFont());
    EXPECT_EQ(named->getFontSize(), 20);
    EXPECT_EQ(named->getString(), "hello");
    EXPECT_EQ(named->getLabelRenderer()->getSystemFontSize(), 20.0f);
}

TEST_F(MirelTextTest, FontNamesResolveThreeWays) {
    Text* text = Text::create("Ab", kDejaVu, 18);
    EXPECT_EQ(text->getType(), Text::Type::TTF) << "a font file";
    EXPECT_EQ(text->getFontName(), kDejaVu);
    EXPECT_EQ(text->getLabelRenderer()->getTTFConfig().fontSize, 18);
    const Size ttfSize = text->getContentSize();
    EXPECT_GT(ttfSize.width, 0.0f);

    // The size changes before the unknown font name is tried, so the checks below show that
    // refusing the name keeps both the font file and the new 36. Twice the starting 18 also has to
    // widen the fitted box.
    text->setFontSize(36);
    text->setFontName("Not A Font File");
    EXPECT_EQ(text->getType(), Text::Type::TTF) << "the TrueType font in use stays";
    EXPECT_EQ(text->getFontName(), kDejaVu);
    EXPECT_EQ(text->getLabelRenderer()->getTTFConfig().fontSize, 36);
    EXPECT_GT(text->getContentSize().width, ttfSize.width) << "fitted to the larger text";

    Text* system = Text::create("Ab", "", 12);
    system->setFontName("Serif");
    EXPECT_EQ(system->getType(), Text::Type::SYSTEM);
    EXPECT_EQ(system->getFontName(), "Serif");
    EXPECT_EQ(system->getLabelRenderer()->getSystemFontName(), "Serif");

    zubo::testing::CapturedMirelLog log;
    // An empty name is refused with a single logged error, and the earlier "Serif" stays in use.
    system->setFontName("");
    EXPECT_EQ(log.Count("ERROR Text::setFontName, font name is NULL! Label default Font = " + Label::getDefaultFont()),
              1u);
    EXPECT_EQ(system->getFontName(), "Serif");
}

TEST_F(MirelTextTest, GlowIsOnlyForTrueTypeTexts) {
    Text* system = Text::create("Ab", "Sans", 12);
    // On a system-font text the call leaves the label's effect at NORMAL; the same call on a
    // font-file text below switches it to GLOW.
    system->enableGlow(Color4B(255, 0, 0, 255));
    EXPECT_EQ(system->getLabelRenderer()->getLabelEffectType(), Label::LabelEffect::NORMAL);
    Text* ttf = Text::create("Ab", kDejaVu, 12);
    ttf->enableGlow(Color4B(255, 0, 0, 255));
    EXPECT_EQ(ttf->getLabelRenderer()->getLabelEffectType(), Label::LabelEffect::GLOW);
    ttf->disableEffect();
    EXPECT_EQ(ttf->getLabelRenderer()->getLabelEffectType(), Label::LabelEffect::NORMAL);
}

TEST_F(MirelTextTest, APressedTextGrowsByHalfWhenAskedTo) {
    Text* text = stage.shown(Text::create("Press", kDejaVu, 20));
    text->setTouchEnabled(true);
    // The press lands on the text because shown has put it at this very point.
    ASSERT_TRUE(stage.window.began(1, 240, 160));
    EXPECT_FLOAT_EQ(text->getLabelRenderer()->getScaleX(), 1.0f) << "not without the switch";
    // The view keeps a touch from its began to its end, so touch 1 has to be released before the
    // same id can press again.
    stage.window.ended(1, 240, 160);
    text->setTouchScaleChangeEnabled(true);
    ASSERT_TRUE(stage.window.began(1, 240, 160));
    // The growth goes to the inner label, from 1.0 to 1.5 on both axes, and the release takes it
    // back.
    EXPECT_FLOAT_EQ(text->getLabelRenderer()->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(text->getLabelRenderer()->getScaleY(), 1.5f);
    stage.window.ended(1, 240, 160);
    EXPECT_FLOAT_EQ(text->getLabelRenderer()->getScaleX(), 1.0f);
}

// The label takes the custom size as its text box before it is measured, so it measures the
// box and keeps scale 1; the size the text itself needs is the auto-render size.
TEST_F(MirelTextTest, ACustomSizeBecomesTheLabelsBoxCentredInTheWidget) {
    // A text of exactly 50 x 10: five char-map cells of 10 x 10.
    Text* text = Text::create();
    // The char map is set on the label directly, because a Text created without arguments starts
    // with a system font.
    Label* label = text->getLabelRenderer();
    ASSERT_TRUE(label->setCharMap(kCharMap, 10, 10, '0'));
    text->setString("01234");
    EXPECT_EQ(text->getContentSize(), Size(50, 10));
    // The flag goes off before the size is set, so that 100 x 20 counts as a custom size and not
    // as the measured one.
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(Size(100, 20));
    stage.shown(text);
    EXPECT_EQ(label->getDimensions(), Size(100, 20));
    EXPECT_FLOAT_EQ(label->getScaleX(), 100.0f / label->getContentSize().width);
    EXPECT_FLOAT_EQ(label->getScaleY(), 20.0f / label->getContentSize().height);
    // Half of 100 x 20: the label sits in the middle of the widget.
    EXPECT_EQ(label->getPosition(), Vec2(50, 10));
    // The text's own 50 x 10 can only be measured without the 100 x 20 box, so the box is lifted
    // for the measurement and has to be back afterwards.
    EXPECT_EQ(text->getAutoRenderSize(), Size(50, 10));
    EXPECT_EQ(label->getDimensions(), Size(100, 20)) << "measuring puts the box back";
    text->ignoreContentAdaptWithSize(true);
    // Fits the label right away, so the scale can be read without drawing a frame.
    text->forceAdaptRenderers();
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.0f);
}

TEST_F(MirelTextTest, RichModeGivesTheIgnoreSizeBackAndAnswersClickEvents) {
    // The markup ties the event name "buy" to the letters after it, and the click check further
    // down hits the first of them.
    Text* text = Text::create("#E(buy)price#ex", kDejaVu, 20);
    text->setColor(Color3B(10, 200, 30));
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(Size(300, 40));
    EXPECT_EQ(text->getClickEvent(Vec2(1, 1)), "") << "not outside rich mode";

    // Switching on remembers the current ignore setting, false here, and turns ignoring on, so the
    // label's real size replaces 300 x 40. Switching off hands the false back.
    text->setRichMode(true, "");
    EXPECT_TRUE(text->getLabelRenderer()->isRichMode());
    EXPECT_TRUE(text->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(text->getColor(), Color3B::WHITE);
    EXPECT_EQ(text->getLabelRenderer()->getColor(), Color3B(10, 200, 30)) << "the widget's colour moved down";
    EXPECT_EQ(text->getContentSize(), text->getLabelRenderer()->getRealSize());
    const Size richSize = text->getContentSize();
    // The widget is white by now, so moving its colour down a second time would turn the label
    // white.
    text->setRichMode(true, "dark");
    EXPECT_EQ(text->getLabelRenderer()->getColor(), Color3B(10, 200, 30)) << "a second switch on changes nothing";
    // The first letter's middle, in the label's space.
    const auto& atoms = text->getLabelRenderer()->getAtoms();
    ASSERT_FALSE(atoms.empty());
    const float scale = text->getLabelRenderer()->getFontScale();
    // An atom's position is its upper left corner with y pointing up, so the middle lies half a
    // width to the right and half a height down. The font scale then turns atom units into label
    // units: an atom at (0, 20) of 10 x 20 with scale 0.5 gives (2.5, 5).
    const Vec2 first((atoms[0]->position.x + atoms[0]->size.width * 0.5f) * scale,
                     (atoms[0]->position.y - atoms[0]->size.height * 0.5f) * scale);
    EXPECT_EQ(text->getClickEvent(first), "buy");

    text->setIconScale(1.5f);
    EXPECT_FLOAT_EQ(text->getLabelRenderer()->getPictureScale(), 1.5f);
    // The colour checks above hold only while this is off, because with custom definitions the
    // label takes its table's colour. Running the tests in shuffled order could therefore break
    // them.
    EXPECT_FALSE(Text::isCustomColorDef());

    text->setRichMode(false);
    EXPECT_FALSE(text->getLabelRenderer()->isRichMode());
    EXPECT_FALSE(text->isIgnoreContentAdaptWithSize()) << "the earlier setting is back";
    EXPECT_EQ(text->getClickEvent(first), "");
    // Rules out that the size comparison in rich mode passed with two empty sizes.
    EXPECT_GT(richSize.width, 0.0f);
}

TEST_F(MirelTextTest, ClonesKeepFontTextAndLook) {
    Text* text = Text::create("Copy me", kDejaVu, 16);
    text->setTextColor(Color4B(1, 2, 3, 255));
    text->setTouchScaleChangeEnabled(true);
    text->enableOutline(Color4B(9, 9, 9, 255), 2);
    text->setTextHorizontalAlignment(TextHAlignment::RIGHT);
    // clone returns a Widget pointer; the cast relies on a Text cloning into a Text.
    auto* copy = static_cast<Text*>(text->clone());
    EXPECT_EQ(copy->getString(), "Copy me");
    EXPECT_EQ(copy->getFontName(), kDejaVu);
    EXPECT_EQ(copy->getFontSize(), 16);
    EXPECT_EQ(copy->getTextColor(), Color4B(1, 2, 3, 255));
    EXPECT_TRUE(copy->isTouchScaleChangeEnabled());
    EXPECT_EQ(copy->getTextHorizontalAlignment(), TextHAlignment::RIGHT);
    EXPECT_EQ(copy->getLabelRenderer()->getLabelEffectType(), Label::LabelEffect::OUTLINE);
    EXPECT_EQ(copy->getContentSize(), text->getContentSize());
}

// Turning custom definitions on lasts for the process: this runs after the tests that need it off.
TEST_F(MirelTextTest, WithCustomDefinitionsARichTextKeepsItsTablesColour) {
    Text::setCustomColorDef();
    EXPECT_TRUE(Text::isCustomColorDef());
    Text* text = Text::create("plain", kDejaVu, 20);
    text->setColor(Color3B(10, 200, 30));
    text->setRichMode(true, "");
    // The expected colour is looked up under the name given to setRichMode, so the test follows
    // the table if its entries change. The widget's own (10, 200, 30) is dropped here and not
    // moved down.
    const Color3B tableColour = colorFromRgb(RichColorDef::getInstance()->find("")[4]);
    EXPECT_EQ(text->getLabelRenderer()->getColor(), tableColour);
    EXPECT_EQ(text->getColor(), Color3B::WHITE);
}

class MirelTextAtlasTest : public ::testing::Test {
protected:
    // The letter record the atlas label holds for its first character.
    static const FontLetterDefinition& firstLetter(TextAtlas* atlas) {
        // The letter list has to be filled by a layout first; the caller asks for the content size
        // and checks that the list is not empty before coming here.
        return atlas->getLabelRenderer()->getLetterInfos().at(0).def;
    }

    WidgetStage stage;
};

TEST_F(MirelTextAtlasTest, TheStartMapsFirstByteIsTheFirstCellSigned) {
    // charmap.png is 256 x 64: 16 cells of 16 x 32 in each of two rows.
    struct Case {
        const char* start;
        const char* text;
        bool found;
        // Left edge of the expected cell in picture pixels, looked at only when found is true.
        float u;
    };
    // The cell is the character minus the start: '1' - '0' is 49 - 48 = 1, whose left edge is 1 x
    // 16 = 16. The byte 0xB0 read as signed is 176 - 256 = -80, and 65536 - 80 = 65456 is U+FFB0,
    // the character the third row spells in UTF-8.
    const Case cases[] = {
        {"0", "1", true, 16},
        {"", "\x01", true, 16},             // empty: cell 0 is character 0
        {"\xB0", "\xEF\xBE\xB0", true, 0},  // 0xB0 as -80 (U+FFB0 once wrapped to 16 bits)
        {"\xB0", "\xC2\xB0", false, 0},     // not as 176
    };
    zubo::testing::CapturedMirelLog log;
    for (const Case& c : cases) {
        TextAtlas* atlas = TextAtlas::create(c.text, kCharMap, 16, 32, c.start);
        ASSERT_NE(atlas, nullptr);
        // Asked for its effect only: measuring lays the text out, which fills the letter infos
        // read next.
        atlas->getLabelRenderer()->getContentSize();
        ASSERT_FALSE(atlas->getLabelRenderer()->getLetterInfos().empty()) << c.text;
        EXPECT_EQ(firstLetter(atlas).validDefinition, c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(firstLetter(atlas).U, c.u) << c.text;
            EXPECT_EQ(atlas->getContentSize(), Size(16, 32));
        }
    }
}

TEST_F(MirelTextAtlasTest, TheSameStringTwiceChangesNothing) {
    TextAtlas* atlas = stage.shown(TextAtlas::create("12", kCharMap, 16, 32, "0"));
    // shown has just fitted the renderers, so the flag starts clear and a later change comes from
    // setString.
    EXPECT_FALSE(atlas->isRendererAdaptDirty());
    atlas->setString("12");
    EXPECT_FALSE(atlas->isRendererAdaptDirty());
    atlas->setString("123");
    EXPECT_TRUE(atlas->isRendererAdaptDirty());
    // Three cells give 3 x 16 = 48, and no forced fit is needed to read it.
    EXPECT_EQ(atlas->getContentSize(), Size(48, 32));
    EXPECT_EQ(atlas->getStringLength(), 3);
    EXPECT_EQ(atlas->getDescription(), "TextAtlas");
}

TEST_F(MirelTextAtlasTest, TwiceTheLabelsSizeScalesItByTwoAndCentresIt) {
    TextAtlas* atlas = TextAtlas::create("12", kCharMap, 16, 32, "0");
    atlas->ignoreContentAdaptWithSize(false);
    // The label measures 2 x 16 = 32 by 32, so 64 / 32 gives scale 2 on both axes. Unlike a Text's
    // label it is stretched to the custom size and not given a box.
    atlas->setContentSize(Size(64, 64));
    stage.shown(atlas);
    EXPECT_FLOAT_EQ(atlas->getLabelRenderer()->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(atlas->getLabelRenderer()->getScaleY(), 2.0f);
    EXPECT_EQ(atlas->getLabelRenderer()->getPosition(), Vec2(32, 32));
    auto* copy = static_cast<TextAtlas*>(atlas->clone());
    EXPECT_EQ(copy->getString(), "12");
    // The virtual renderer size is the unscaled 32 x 32 of the label, not the widget's 64 x 64.
    EXPECT_EQ(copy->getVirtualRendererSize(), Size(32, 32));
}

}  // namespace
}  // namespace mirel2d::ui
