/*
 * Checks that a TextBMFont takes its size from the label it wraps, and how that label is scaled
 * once the widget's size is fixed instead. Tests reach the label through the fixture's label()
 * helper and compare both sides. The exact sizes come from the probe font, in which "ABC" measures
 * 29 x 18.
 */
#include "engine/mirel2d/mirel/ui/text_bmfont.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/mirel2d/mirel/label/label.h"
#include "tests/engine/mirel2d/mirel/ui/widget_stage.h"

namespace mirel2d::ui {
namespace {

using widgettest::WidgetStage;

// The fonts' probe.fnt lays "ABC" out 29 x 18 (its kerning and offsets, the label suite's test).
const std::string kProbeFont = std::string(ZUBO_FONT_FIXTURES) + "probe.fnt";

class MirelTextBMFontTest : public ::testing::Test {
protected:
    // The cast is unchecked: it holds only as long as the widget's virtual renderer is a Label.
    static Label* label(TextBMFont* text) { return static_cast<Label*>(text->getVirtualRenderer()); }
    WidgetStage stage;
};

TEST_F(MirelTextBMFontTest, TheFontFileSizesTheWidget) {
    TextBMFont* text = TextBMFont::create();
    EXPECT_EQ(text->getDescription(), "TextBMFont");
    // Text set before the font is kept, and it is measured once a font file arrives.
    text->setString("ABC");
    EXPECT_EQ(text->getString(), "ABC");
    EXPECT_EQ(label(text)->getString(), "ABC");
    EXPECT_EQ(text->getContentSize(), Size(0, 0)) << "no font yet";
    text->setFntFile("");
    EXPECT_EQ(text->getFntFile(), "") << "an empty name is ignored";
    text->setFntFile(kProbeFont);
    EXPECT_EQ(label(text)->getBMFontFilePath(), kProbeFont);
    EXPECT_EQ(text->getContentSize(), Size(29, 18));
    EXPECT_EQ(text->getStringLength(), 3);

    TextBMFont* made = TextBMFont::create("AB", kProbeFont);
    EXPECT_EQ(made->getString(), "AB");
    EXPECT_EQ(made->getContentSize(), label(made)->getContentSize());
    EXPECT_GT(made->getContentSize().width, 0.0f);
}

TEST_F(MirelTextBMFontTest, TheSameTextTwiceChangesNothing) {
    TextBMFont* text = stage.shown(TextBMFont::create("ABC", kProbeFont));
    text->ignoreContentAdaptWithSize(false);
    // Twice the text's 29 x 18, so the label is scaled by 2 on both axes and centred at (29, 18).
    text->setContentSize(Size(58, 36));
    text->forceAdaptRenderers();
    EXPECT_EQ(label(text)->getScaleX(), 2.0f);
    EXPECT_EQ(label(text)->getScaleY(), 2.0f);
    EXPECT_EQ(label(text)->getPosition(), Vec2(29, 18));
    text->setString("ABC");
    EXPECT_EQ(text->getContentSize(), Size(58, 36)) << "not adapted again";
    text->setString("A");
    EXPECT_EQ(text->getContentSize(), Size(58, 36)) << "a fixed size stays";
    // "A" is narrower than "ABC", so filling the same 58 units needs another horizontal scale.
    text->forceAdaptRenderers();
    EXPECT_NE(label(text)->getScaleX(), 2.0f) << "refitted to the new text";
}

TEST_F(MirelTextBMFontTest, AnEmptyLabelKeepsScaleOneAndItsPlace) {
    TextBMFont* text = stage.shown(TextBMFont::create("", kProbeFont));
    text->ignoreContentAdaptWithSize(false);
    // An unusual place that a centring layout would overwrite with (50, 25). An empty label has no
    // size to divide 100 x 50 by, so both scale and position must be left alone.
    label(text)->setPosition(Vec2(3, 4));
    text->setContentSize(Size(100, 50));
    text->forceAdaptRenderers();
    EXPECT_EQ(label(text)->getScaleX(), 1.0f);
    EXPECT_EQ(label(text)->getScaleY(), 1.0f);
    EXPECT_EQ(label(text)->getPosition(), Vec2(3, 4));
}

TEST_F(MirelTextBMFontTest, ClonesTakeTheFontAndText) {
    TextBMFont* text = TextBMFont::create("BA", kProbeFont);
    auto* copy = dynamic_cast<TextBMFont*>(text->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getFntFile(), kProbeFont);
    EXPECT_EQ(copy->getString(), "BA");
    EXPECT_EQ(copy->getContentSize(), text->getContentSize());
}

}  // namespace
}  // namespace mirel2d::ui
