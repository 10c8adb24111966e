// Labels over DejaVu Sans on the recording device layer: font selection and its scale, the letter
// records of a text with a line feed, wrapping, per-line centring and the fixed box.
#include "engine/mirel2d/mirel/label/label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/string_utils.h"
#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "tests/engine/mirel2d/mirel/label/label_fonts.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace {

using mirel2d::Label;
using mirel2d::TextHAlignment;
using mirel2d::TTFConfig;

using labeltest::kDejaVu;
using labeltest::kWenQuanYi;
// File names are appended to this prefix by plain concatenation, so the macro's value has to end
// with a path separator.
const std::string kLabelFixtures = ZUBO_FONT_FIXTURES;

// Members are built before SetUp and destroyed after TearDown, so the drawing scope is still alive
// while TearDown releases the labels and resets the global state. A test that changes further
// global state has to have it undone in TearDown too, or the next test inherits it.
class MirelLabelLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { mirel2d::uiSwitches().ttfFontCacheHotFrames = 0; }
    void TearDown() override {
        // The tests hold plain pointers and do not release their labels. Clearing the pool drops
        // the references the create functions left there, and it has to happen while the scope
        // member still exists.
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        // A source set by a test is global and would outlive it: after the content scale test,
        // later labels would still be laid out at scale 3.
        mirel2d::setDirectorFactsSource(nullptr);
        // A default-built set of switches undoes both SetUp's change and whatever the test body
        // changed, such as the font scale and its limit.
        mirel2d::uiSwitches() = mirel2d::UISwitches();
    }
    zubo::testing::DrawingScope scope;
};

TEST_F(MirelLabelLayoutTest, AnEmptyTextHasNoSizeAndNoQuads) {
    Label* label = Label::createWithTTF("", kDejaVu, 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize().width, 0.0f);
    EXPECT_EQ(label->getContentSize().height, 0.0f);
    EXPECT_TRUE(label->getLetterQuads().empty());
    // A font file that cannot be opened gives a null label and not an empty one, which is why the
    // tests assert on the pointer before using it.
    EXPECT_EQ(Label::createWithTTF("a", "/no/such/font.ttf", 20), nullptr);
}

TEST_F(MirelLabelLayoutTest, FontSizesAreRenderedWithinTheLimitAndScaledBack) {
    mirel2d::uiSwitches().ttfFontScale = 1.5f;
    mirel2d::uiSwitches().ttfFontMax = 48;
    Label* label = Label::createWithTTF("Ab", kDejaVu, 40);
    ASSERT_NE(label, nullptr);
    // 40 * 1.5 would be 60, which the limit cuts to 48. The glyphs are made at 48 and shrunk by 40
    // / 48, about 0.83, to look like size 40.
    EXPECT_FLOAT_EQ(label->getFontScale(), 40.0f / 48.0f);
    // The shrink is kept apart from the node's own scale, so callers still read 1 here, and the
    // config still reports the requested 40 instead of the rendered 48.
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.0f);
    EXPECT_EQ(label->getTTFConfig().fontSize, 40);

    TTFConfig field;
    field.fontFilePath = kDejaVu;
    field.fontSize = 25;
    field.distanceFieldEnabled = true;
    Label* distance = Label::createWithTTF(field, "Ab");
    ASSERT_NE(distance, nullptr);
    // A distance field font does not follow the two switches: 25 * 1.5 would give a scale of 25 /
    // 37.5 and the limit 25 / 48. The 0.5 matches a render size of 50, twice the requested one.
    EXPECT_FLOAT_EQ(distance->getFontScale(), 0.5f);
}

TEST_F(MirelLabelLayoutTest, ALineFeedIsAPlaceholderRecordWithoutAQuad) {
    Label* label = Label::createWithTTF("ab\ncd", kDejaVu, 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getStringNumLines(), 2);
    // Records are indexed like the text, line feed included: a, b, feed, c, d are 0 to 4. Quads
    // skip the feed, so a letter's index is not its quad's index once a line feed stands before
    // it.
    EXPECT_EQ(label->getLetterCount(), 5);
    EXPECT_EQ(label->getLetterQuads().size(), 4u);
    EXPECT_EQ(label->getLetter(2), nullptr);
    const auto& letters = label->getLetterInfos();
    EXPECT_FALSE(letters[2].def.validDefinition);
    EXPECT_LT(letters[3].position.y, letters[0].position.y) << "c lies a line below a";
    // The y axis points up, so the second line has the smaller y, and the gap is exactly one line
    // height because both letters are first on their lines and equally tall or offset by the
    // font's own rules.
    EXPECT_FLOAT_EQ(letters[0].position.y - letters[3].position.y, label->getLineHeight());
    EXPECT_NE(label->getLetter(3), nullptr);

    // A space advances the pen and draws a quad of nothing: it has no letter sprite.
    Label* spaced = Label::createWithTTF("a b", kDejaVu, 20);
    ASSERT_NE(spaced, nullptr);
    // Both a space and a line feed give no sprite, but they differ in their record: the space's
    // definition is valid, the feed's is not. Code that tests for a null letter cannot tell them
    // apart.
    EXPECT_EQ(spaced->getLetter(1), nullptr);
    EXPECT_NE(spaced->getLetter(2), nullptr);
    ASSERT_EQ(spaced->getLetterCount(), 3);
    EXPECT_TRUE(spaced->getLetterInfos()[1].def.validDefinition);
}

TEST_F(MirelLabelLayoutTest, DimensionsFixTheLineWidthAgainstLaterWidths) {
    Label* label = Label::createWithTTF("a", kDejaVu, 20);
    ASSERT_NE(label, nullptr);
    // The box's width becomes the maximum line width, and while it is set the later request for
    // 100 is ignored instead of narrowing the lines.
    label->setDimensions(200, 0);
    EXPECT_EQ(label->getMaxLineWidth(), 200.0f);
    label->setMaxLineWidth(100);
    EXPECT_EQ(label->getMaxLineWidth(), 200.0f);
}

TEST_F(MirelLabelLayoutTest, WrappingMovesTheWordThatDoesNotFitAndTrimsTheSpace) {
    Label* label = Label::createWithTTF("hello world", kDejaVu, 20);
    ASSERT_NE(label, nullptr);
    // The unwrapped width is measured first so that the limit follows from the font's real
    // metrics. At 0.7 of it the whole text is too wide, yet each of the two words still fits on a
    // line.
    const float whole = label->getContentSize().width;
    label->setMaxLineWidth(whole * 0.7f);
    EXPECT_EQ(label->getStringNumLines(), 2);
    // The break takes the place of the space, so the text keeps its 11 characters and the second
    // line does not start with a blank.
    EXPECT_EQ(label->getCurrentText(), u"hello\nworld");

    Label* cut = Label::createWithTTF("abcdefghij", kDejaVu, 20);
    ASSERT_NE(cut, nullptr);
    const float full = cut->getContentSize().width;
    // The text has no space to break at, so without this switch it would stay one overlong line.
    // With it, a break may fall between any two letters.
    cut->setLineBreakWithoutSpace(true);
    cut->setMaxLineWidth(full * 0.5f);
    // Half the width needs two lines at least. The exact number depends on where the letters'
    // edges fall, so it is left open.
    EXPECT_GE(cut->getStringNumLines(), 2);
    EXPECT_EQ(cut->getCurrentText().find(u'\n') != std::u16string::npos, true);

    Label* wide = Label::createWithTTF("\xe4\xb8\xad", kWenQuanYi, 40);
    // The check is skipped where this font is not installed, since creation then gives null. The
    // letter is far wider than 5, but a break before the first letter of a line would only add an
    // empty line, so none is made.
    if (wide != nullptr) {
        wide->setMaxLineWidth(5);
        EXPECT_EQ(wide->getStringNumLines(), 1) << "a single wide CJK letter keeps its own line";
    }
}

// A word wider than the line keeps one line of its own wherever it stands: it moves below the text
// before it once, and neither its letters nor a line feed before it add further breaks.
TEST_F(MirelLabelLayoutTest, AWordWiderThanTheLineTakesOneLineOfItsOwn) {
    struct Case {
        std::string text;
        std::u16string wrapped;
    };
    // Twelve W at size 20 are several times wider than the limit of 60. In the third case the word
    // moves below "a" and "b" moves below the word, giving two breaks. In the last one the spaces
    // after the line feed are dropped and do not leave a blank line of their own.
    const Case cases[] = {
        {"WWWWWWWWWWWW b", u"WWWWWWWWWWWW\nb"},      {"a\nWWWWWWWWWWWW b", u"a\nWWWWWWWWWWWW\nb"},
        {"a WWWWWWWWWWWW b", u"a\nWWWWWWWWWWWW\nb"}, {"a\n\nWWWWWWWWWWWW", u"a\n\nWWWWWWWWWWWW"},
        {"a\n  WWWWWWWWWWWW", u"a\nWWWWWWWWWWWW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = Label::createWithTTF(c.text, kDejaVu, 20);
        ASSERT_NE(label, nullptr);
        label->setMaxLineWidth(60);
        // The returned size is not used. The call is there to have the layout done before the
        // wrapped text and its line count are read.
        label->getContentSize();
        EXPECT_EQ(label->getCurrentText(), c.wrapped);
        // The expected count comes from the breaks: two feeds make three lines, and an empty line
        // between two feeds counts as one.
        EXPECT_EQ(label->getStringNumLines(),
                  static_cast<int32_t>(std::count(c.wrapped.begin(), c.wrapped.end(), u'\n')) + 1);
    }
}

// A wrapped label's letters sit exactly where the same letters sit when the wrapped text is laid out
// afresh (its breaks given): its kernings and definitions, reused from before the wrap, change nothing.
TEST_F(MirelLabelLayoutTest, WrappedLettersMatchTheWrappedTextLaidOutAfresh) {
    struct Case {
        std::string font;
        std::string text;
        float width;
        bool breakWithoutSpaces;
    };
    // Pairs with kerning, double spaces and an empty line are mixed, so that breaks at different
    // widths fall between kerned letters and beside runs of spaces.
    const std::string kerned = "AVATAR To WAVE Ty. LT Yo\nVAT  AW AV  ,,Ty\n\nTAV PA LV Wa yT";
    const std::string probe = "ABC AB BC CAB\nABCABC BCA  AB";
    // The name "fnt" is no path but the mark by which make() picks the bitmap font. The last field
    // allows breaks inside words. Both font kinds are needed because they count a pair's kerning
    // at different letters.
    const Case cases[] = {
        {kDejaVu, kerned, 30.0f, false},  {kDejaVu, kerned, 57.0f, false}, {kDejaVu, kerned, 91.0f, false},
        {kDejaVu, kerned, 150.0f, false}, {kDejaVu, kerned, 45.0f, true},  {kDejaVu, kerned, 120.0f, true},
        {"fnt", probe, 25.0f, false},     {"fnt", probe, 50.0f, false},    {"fnt", probe, 33.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font + " at " + std::to_string(c.width) + (c.breakWithoutSpaces ? " anywhere" : ""));
        auto make = [&](const std::string& text) {
            return c.font == "fnt" ? Label::createWithBMFont(kLabelFixtures + "probe.fnt", text)
                                   : Label::createWithTTF(text, c.font, 20);
        };
        Label* wrapped = make(c.text);
        ASSERT_NE(wrapped, nullptr);
        wrapped->setLineBreakWithoutSpace(c.breakWithoutSpaces);
        wrapped->setMaxLineWidth(c.width);
        wrapped->getContentSize();
        // The probe text has two lines of its own, so four or more show that the width really
        // broke it. A width that wraps nothing would compare two equal layouts.
        ASSERT_GT(wrapped->getStringNumLines(), 3);
        std::string broken;
        // The label gives its text as UTF-16 while the create functions take UTF-8, so the broken
        // text is converted back before it can be laid out again.
        ASSERT_TRUE(mirel2d::StringUtils::UTF16ToUTF8(wrapped->getCurrentText(), broken));
        Label* fresh = make(broken);
        ASSERT_NE(fresh, nullptr);
        // The fresh label gets no line width, so its breaks come from the line feeds in its text
        // and not from wrapping.
        fresh->getContentSize();
        // Equal text and equal counts are asserted first, since index i has to mean the same
        // letter in both labels for the loop to compare them and stay within both lists.
        ASSERT_EQ(fresh->getCurrentText(), wrapped->getCurrentText());
        ASSERT_EQ(fresh->getLetterCount(), wrapped->getLetterCount());
        const auto& expected = fresh->getLetterInfos();
        const auto& actual = wrapped->getLetterInfos();
        for (int32_t i = 0; i < fresh->getLetterCount(); ++i) {
            EXPECT_EQ(actual[i].def.validDefinition, expected[i].def.validDefinition) << i;
            // The comparison is exact, without a tolerance: reused kerning that was summed in
            // another way would already show as a small difference.
            EXPECT_EQ(actual[i].position.x, expected[i].position.x) << i;
            EXPECT_EQ(actual[i].position.y, expected[i].position.y) << i;
        }
        EXPECT_EQ(wrapped->getLetterQuads().size(), fresh->getLetterQuads().size());
    }
}

// Short texts of wide letters: placed at once, found too wide, wrapped from their placed letters.
// They wrap as a measured text does; letters the font lacks are dropped by wrapping, unwarned.
TEST_F(MirelLabelLayoutTest, AShortTextOfWideLettersWrapsOnceFromItsPlacedLetters) {
    zubo::testing::CapturedMirelLog log;
    // The 80 by 8 texture holds ten cells of 8 by 8, which from '0' on are the digits 0 to 9. The
    // letter z has no cell.
    mirel2d::Texture2D* glyphs = scope.makeTexture(37, 80, 8);
    struct Case {
        bool charMap;
        std::string text;
        float width;
        std::u16string wrapped;
    };
    // In the first case two words of three W and a space come to about 125, over the limit of 100,
    // so each word gets a line. In the last case the digits are 8 wide, so 40 holds five of them,
    // and the z between them are gone from the wrapped text.
    const Case cases[] = {
        {false, "WWW WWW WWW", 100.0f, u"WWW\nWWW\nWWW"},
        {false, "MW, WM. MWM", 130.0f, u"MW, WM.\nMWM"},
        {true, "1z2z3z4z5z6z", 40.0f, u"12345\n6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The log is shared by the cases, so it is emptied to make the count below belong to this
        // case alone.
        log.Clear();
        auto make = [&](const std::string& text) {
            Label* label =
                c.charMap ? Label::createWithCharMap(glyphs, 8, 8, '0') : Label::createWithTTF(text, kDejaVu, 20);
            // A character map label is created without a text and gets it here. Its digits have no
            // spaces between them, so breaking inside words has to be allowed. A null label is
            // passed on for the caller's assertion to report.
            if (label != nullptr && c.charMap) {
                label->setString(text);
                label->setLineBreakWithoutSpace(true);
            }
            return label;
        };
        Label* wrapped = make(c.text);
        ASSERT_NE(wrapped, nullptr);
        wrapped->setMaxLineWidth(c.width);
        const mirel2d::Size size = wrapped->getContentSize();
        EXPECT_EQ(wrapped->getCurrentText(), c.wrapped);
        // A text laid out without wrapping does warn for such letters, once for each occurrence,
        // as the test with "1z2z" expects.
        EXPECT_EQ(log.Count("WARNING: can't find letter definition"), 0u);
        std::string broken;
        ASSERT_TRUE(mirel2d::StringUtils::UTF16ToUTF8(wrapped->getCurrentText(), broken));
        Label* fresh = make(broken);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->getContentSize(), size);
        ASSERT_EQ(fresh->getLetterCount(), wrapped->getLetterCount());
        for (int32_t i = 0; i < fresh->getLetterCount(); ++i) {
            const auto& expected = fresh->getLetterInfos()[static_cast<size_t>(i)];
            const auto& actual = wrapped->getLetterInfos()[static_cast<size_t>(i)];
            EXPECT_EQ(actual.def.validDefinition, expected.def.validDefinition) << i;
            EXPECT_EQ(actual.position, expected.position) << i;
        }
        EXPECT_EQ(wrapped->getLetterQuads().size(), fresh->getLetterQuads().size());
    }
}

TEST_F(MirelLabelLayoutTest, LettersSitAtTheirPensRoundedUpByTheContentScale) {
    // Recomputed from the recorded definitions and the font's own kerning pairs; the bits are
    // compared, so a rounding that lost the sign of a zero would show.
    for (const float scale : {1.0f, 1.5f, 2.0f, 3.0f}) {
        SCOPED_TRACE(scale);
        // The source is set before the label is created, so the whole layout sees this scale. It
        // holds the scale by value, since it stays installed after the loop's variable is gone.
        mirel2d::setDirectorFactsSource([scale] {
            mirel2d::DirectorFacts facts;
            facts.contentScaleFactor = scale;
            return facts;
        });
        Label* label = Label::createWithTTF("AVATAR, To\nWAVE Ty.", kDejaVu, 20);
        ASSERT_NE(label, nullptr);
        label->getContentSize();
        const auto& letters = label->getLetterInfos();
        const std::u16string& text = label->getCurrentText();
        const float lineHeight = label->getFontAtlas()->getLineHeight();
        float x = 0.0f;
        // The text has two lines, so the first line's top is two line heights above the bottom,
        // and each line feed takes one off.
        float y = 2.0f * lineHeight;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == u'\n') {
                x = 0.0f;
                y -= lineHeight;
                continue;
            }
            const auto& def = letters[i].def;
            float kerning = 0.0f;
            if (i > 0 && text[i - 1] != u'\n') {
                int32_t count = 0;
                // The array is owned by the caller. It has one entry for each letter of the pair,
                // and this font kind puts the pair's kerning at the second. Letters on both sides
                // of a line feed are not a pair.
                std::unique_ptr<int32_t[]> pair(
                    label->getFontAtlas()->getFont()->getHorizontalKerningForTextUTF16(text.substr(i - 1, 2), &count));
                kerning = static_cast<float>(pair[1]);
            }
            // Rounding comes last, after the division: a sum of 10 at scale 1.5 gives 6.67 and so
            // 7. The pen x itself stays unrounded, so errors do not add up along the line.
            const float left = std::ceil((kerning + def.offsetX + x) / scale);
            const float top = std::ceil((y - def.offsetY) / scale);
            // ceil(-0.5) is -0.0, which compares equal to 0.0 but has other bits, so a plain float
            // comparison would let the difference pass.
            EXPECT_EQ(std::bit_cast<uint32_t>(letters[i].position.x), std::bit_cast<uint32_t>(left)) << i;
            EXPECT_EQ(std::bit_cast<uint32_t>(letters[i].position.y), std::bit_cast<uint32_t>(top)) << i;
            // A letter without a definition moves the pen neither by its advance nor by its
            // kerning.
            if (def.validDefinition) {
                x += kerning + static_cast<float>(def.xAdvance);
            }
        }
    }
}

TEST_F(MirelLabelLayoutTest, NewQuadsTakeTheLabelsDisplayedColour) {
    Label* label = Label::createWithTTF("ab", kDejaVu, 20);
    ASSERT_NE(label, nullptr);
    label->setColor(mirel2d::Color3B(200, 100, 50));
    label->setOpacity(128);
    label->setOpacityModifyRGB(true);
    label->setString("abc d");
    label->getContentSize();
    // The lower bound keeps the colour comparison from passing on an empty list.
    ASSERT_GE(label->getLetterQuads().size(), 4u);
    // Packs the four corners of each quad as red, green, blue, alpha from the highest byte down,
    // so that one number stands for a corner's colour.
    auto colours = [&] {
        std::vector<uint32_t> all;
        for (const auto& entry : label->getLetterQuads()) {
            for (const auto* v : {&entry.quad.tl, &entry.quad.bl, &entry.quad.tr, &entry.quad.br}) {
                all.push_back(static_cast<uint32_t>(v->colors.r) << 24 | static_cast<uint32_t>(v->colors.g) << 16 |
                              static_cast<uint32_t>(v->colors.b) << 8 | v->colors.a);
            }
        }
        return all;
    };
    // Each channel times the opacity over 255, truncated: 100.4, 50.2 and 25.1.
    const std::vector<uint32_t> built = colours();
    // In hexadecimal 100, 50 and 25 are 64, 32 and 19, and the alpha is the opacity itself, 128 or
    // 80.
    EXPECT_EQ(built, std::vector<uint32_t>(built.size(), 0x64321980u));
    // Recolouring existing quads has to give the same bytes as building them, or a label would
    // change its look depending on which came last, the text or the colour.
    label->updateColor();
    EXPECT_EQ(colours(), built);
}

TEST_F(MirelLabelLayoutTest, CentringShiftsEachLineByItsOwnAmount) {
    Label* label = Label::createWithTTF("i\nmmmm\nii", kDejaVu, 20, mirel2d::Size::ZERO, TextHAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    // The content size has the font scale applied while the letter positions have not, so it is
    // divided out before the two are compared.
    const float width = label->getContentSize().width / label->getFontScale();
    const auto& letters = label->getLetterInfos();
    // Takes the middle between the first letter's left edge and the last one's right edge. The
    // indices count line feeds: the lines are 0, 2 to 5, and 7 to 8. The tolerance of 1 leaves
    // room for rounded positions and the blank sides of glyphs.
    const auto centreOf = [&](int first, int last) {
        return (letters[first].position.x + letters[last].position.x + letters[last].contentSize.width) * 0.5f;
    };
    EXPECT_NEAR(centreOf(2, 5), width * 0.5f, 1.0f);
    EXPECT_NEAR(centreOf(0, 0), width * 0.5f, 1.0f);
    EXPECT_NEAR(centreOf(7, 8), width * 0.5f, 1.0f);
    EXPECT_GT(letters[0].position.x, letters[2].position.x);
    EXPECT_GT(letters[7].position.x, letters[2].position.x);

    Label* left = Label::createWithTTF("i\nmm", kDejaVu, 20, mirel2d::Size(300, 0), TextHAlignment::LEFT);
    ASSERT_NE(left, nullptr);
    EXPECT_FLOAT_EQ(left->getContentSize().width, 300.0f) << "only the content width grows";
    EXPECT_LT(left->getLetterInfos()[2].position.x, 10.0f) << "a left-aligned line is not shifted";
}

TEST_F(MirelLabelLayoutTest, EffectsKeepToTheirFontKinds) {
    Label* label = Label::createWithTTF("a", kDejaVu, 20);
    ASSERT_NE(label, nullptr);
    // An outline of size 0 counts as no outline and leaves the effect as it was.
    label->enableOutline(mirel2d::Color4B(255, 0, 0, 255), 0);
    EXPECT_EQ(label->getLabelEffectType(), Label::LabelEffect::NORMAL);
    label->enableOutline(mirel2d::Color4B(255, 0, 0, 255), 2);
    EXPECT_EQ(label->getLabelEffectType(), Label::LabelEffect::OUTLINE);
    EXPECT_EQ(label->getTTFConfig().outlineSize, 2);
    // Both the effect and the outline size in the font config are reset. If the size stayed at 2,
    // the config would still describe an outlined font.
    label->disableEffect();
    EXPECT_EQ(label->getLabelEffectType(), Label::LabelEffect::NORMAL);
    EXPECT_EQ(label->getTTFConfig().outlineSize, 0);
}

TEST_F(MirelLabelLayoutTest, AFixedHeightKeepsTheLinesThatFit) {
    Label* label = Label::createWithTTF("ab\ncd", kDejaVu, 20);
    ASSERT_NE(label, nullptr);
    const float line = label->getLineHeight() * label->getFontScale();
    // The line height has to be set explicitly for the box to limit the lines; the second label
    // below leaves this step out and keeps all its letters.
    label->setLineHeight(line);
    label->setDimensions(0, line);
    // The line count still describes the whole text, while the letter count covers what was
    // placed: a, b and the line feed.
    EXPECT_EQ(label->getStringNumLines(), 2);
    EXPECT_EQ(label->getLetterCount(), 3) << "the walk stops at the line feed";
    EXPECT_FLOAT_EQ(label->getContentSize().height, line);

    // Without a line height of its own the box is not fitted, and nothing divides by zero.
    Label* unfitted = Label::createWithTTF("ab\ncd", kDejaVu, 20);
    ASSERT_NE(unfitted, nullptr);
    unfitted->setDimensions(0, 10);
    unfitted->getContentSize();
    EXPECT_EQ(unfitted->getLetterCount(), 5);
    EXPECT_TRUE(std::isfinite(unfitted->getLetterInfos()[4].position.y));
}

// The fonts' probe.fnt (tests/fixtures/mirel2d/make_font_fixtures.py): A (offset 1, 2, advance 11), the later B
// (offset 2, -1, advance 8), C (offset -1, 3, advance 9), kerning A-B -2 and B-C +3, line height 18. A bitmap
// font's kerning of a pair counts at its first letter (a FreeType font's at its second).
TEST_F(MirelLabelLayoutTest, BitmapFontLettersSitByTheirOffsetsAdvancesAndKerning) {
    Label* label = Label::createWithBMFont(kLabelFixtures + "probe.fnt", "ABC");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLabelType(), Label::LabelType::BMFONT);
    label->getContentSize();
    const auto& letters = label->getLetterInfos();
    ASSERT_EQ(label->getLetterCount(), 3);
    // With line height 18, A sits at 0 + 1 - 2 = -1 and 18 - 2 = 16, and the pen moves to 11 - 2 =
    // 9. B sits at 9 + 2 + 3 = 14 and 18 + 1 = 19, and the pen moves to 9 + 8 + 3 = 20. C sits at
    // 20 - 1 = 19 and 18 - 3 = 15.
    const float expected[3][2] = {{-1, 16}, {14, 19}, {19, 15}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(letters[i].position.x, expected[i][0]) << i;
        EXPECT_EQ(letters[i].position.y, expected[i][1]) << i;
    }
    // The width is the pen after C, 20 + 9 = 29, and not the right edge of its picture.
    EXPECT_EQ(label->getContentSize(), mirel2d::Size(29, 18));
    label->enableOutline(mirel2d::Color4B(255, 0, 0, 255), 0);
    label->enableGlow(mirel2d::Color4B(255, 0, 0, 255));
    EXPECT_EQ(label->getLabelEffectType(), Label::LabelEffect::NORMAL) << "outline 0 and glow change nothing";
}

TEST_F(MirelLabelLayoutTest, ALetterTheFontLacksWarnsAndDoesNotAdvance) {
    zubo::testing::CapturedMirelLog log;
    mirel2d::Texture2D* digits = scope.makeTexture(37, 80, 8);
    Label* label = Label::createWithCharMap(digits, 8, 8, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLabelType(), Label::LabelType::CHARMAP);
    label->setString("1z2z");
    label->getContentSize();
    // The warning comes for each occurrence and not once per distinct letter, so the two z give
    // two lines.
    EXPECT_EQ(log.Count("WARNING: can't find letter definition in font file for letter: z"), 2u);
    const auto& letters = label->getLetterInfos();
    EXPECT_FALSE(letters[1].def.validDefinition);
    // The difference is one cell's width, so the 2 stands directly beside the 1. The z keeps its
    // record in the list but gets no quad.
    EXPECT_EQ(letters[2].position.x - letters[0].position.x, 8.0f) << "z took no room";
    EXPECT_EQ(label->getLetterQuads().size(), 2u);
    label->enableGlow(mirel2d::Color4B(255, 0, 0, 255));
    EXPECT_EQ(label->getLabelEffectType(), Label::LabelEffect::NORMAL) << "no glow but on TrueType letters";
}

}  // namespace
