// Rich labels over DejaVu Sans on the recording device layer: textures against python3-freetype's
// glyphs composed by numpy (colours, line ends, wrapping in a box, glyphs clipped on every side),
// event ranges, pictures, emotes stepping every 0.15 s, and the one-texture label's setters.
#include "engine/mirel2d/mirel/label/label_rich.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/nodes/action_manager_protocol.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "tests/engine/mirel2d/mirel/label/label_fonts.h"
#include "tests/engine/mirel2d/mirel/label/rich_label_support.h"
#include "tests/engine/mirel2d/mirel/nodes/director_stage.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace {

using mirel2d::LabelRich;
using mirel2d::Size;
using mirel2d::TextHAlignment;
using mirel2d::TextVAlignment;
using namespace mirel2d::RichDetail;

using labeltest::ColouredRun;
using labeltest::kDejaVu;

// Each test gets its own recording device layer and director, and the labels are built on them.
// The sprite frame cache is the one shared state that outlives a test, so it is emptied after
// every one.
class MirelLabelRichTest : public ::testing::Test {
protected:
    // Frames registered by one test would otherwise be found by name in the next. TearDown runs
    // before the members are destroyed, so the frames leave while the scope that made their
    // textures is still alive.
    void TearDown() override { mirel2d::SpriteFrameCache::getInstance()->removeSpriteFrames(); }

    // The text is set last, so it is laid out with its font, size and box already in place. A zero
    // box leaves the lines unwrapped, and a zero height with a width, such as 100 x 0, still
    // wraps.
    static LabelRich* Rich(const std::string& text, int32_t size, const Size& box = Size::ZERO) {
        LabelRich* label = LabelRich::create();
        label->setFontName(kDejaVu);
        label->setFontSize(static_cast<float>(size));
        label->setDimensions(box);
        label->setString(text);
        return label;
    }

    // Compares sizes first and bytes second. A failed ASSERT returns from this helper only, so a
    // caller looping over cases still goes on to the next one.
    static void ExpectComposed(LabelRich* label, int32_t size, const Size& box, const std::vector<ColouredRun>& runs) {
        const labeltest::Picture expected = labeltest::ComposedRichLabel(kDejaVu, size, static_cast<int32_t>(box.width),
                                                                         static_cast<int32_t>(box.height), runs);
        // When the composer leaves nothing readable the expected picture is 0 x 0 and empty, and a
        // label without a device texture also gives an empty picture. Without this check the two
        // would compare as equal.
        ASSERT_GT(expected.width, 0);
        const labeltest::Picture drawn = labeltest::Uploaded(label->getTexture());
        ASSERT_EQ(drawn.width, expected.width);
        ASSERT_EQ(drawn.height, expected.height);
        EXPECT_FLOAT_EQ(label->getTextureRect().size.width, static_cast<float>(expected.width));
        EXPECT_FLOAT_EQ(label->getTextureRect().size.height, static_cast<float>(expected.height));
        // The loop below indexes both buffers by the drawn one's size, so they must be equally
        // long.
        ASSERT_EQ(drawn.rgba.size(), expected.rgba.size());
        size_t differing = 0;
        for (size_t i = 0; i < drawn.rgba.size(); ++i) {
            // Mismatches are counted rather than expected one by one, so a wrong picture gives a
            // single failure with a number instead of one for each byte.
            differing += drawn.rgba[i] != expected.rgba[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0u) << "of " << drawn.rgba.size() << " bytes";
    }

    // Declaration order matters here: the factory must be installed before the stage makes its
    // director, because the director asks for its action manager at that moment. Destruction runs
    // the other way, so the factory is withdrawn last.
    labeltest::ActionManagerFactory actions;
    zubo::testing::DrawingScope scope;
    zubo::testing::DirectorStage stage;
};

// The runs hand the composer the text as it should appear, with the markup already resolved, so a
// parsing mistake shows up as differing pixels just as a drawing mistake does.
TEST_F(MirelLabelRichTest, TexturesAreTheGlyphsInTheMarkupsColours) {
    struct Case {
        const char* name;
        std::string markup;
        int32_t size;
        Size box;
        std::vector<ColouredRun> runs;
    };
    // Text before any colour command is black, and #l returns to it after the hex colour. Both
    // "\n" and #r end a line, so "ab\ncd#rE" is three lines in one run. In the 100 wide box an "l"
    // at size 24 takes 12 texels: eight fit on the first line and four go to the second.
    const std::vector<Case> cases = {
        {"table colours", "#Rab#Gcd", 20, Size::ZERO, {{0xFF0000, "ab"}, {0x00FF00, "cd"}}},
        {"hex colour, previous colour",
         "x#cFF8000y#lz",
         18,
         Size::ZERO,
         {{0x000000, "x"}, {0xFF8000, "y"}, {0x000000, "z"}}},
        {"line ends", "ab\ncd#rE", 16, Size::ZERO, {{0x000000, "ab\ncd\nE"}}},
        // A left bearing past the first column, a glyph past the right edge and one past the bottom.
        {"clipped on every side", "\u0192aW_", 40, Size::ZERO, {{0x000000, "\u0192aW_"}}},
        {"wrapped in a box taller than the text", "#Bllllllllllll", 24, Size(100, 90), {{0x0000FF, "llllllllllll"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelRich* label = Rich(c.markup, c.size, c.box);
        ExpectComposed(label, c.size, c.box, c.runs);
    }
}

// Eight atoms of 12 take 96 of the 100 texels; a ninth would end at 108, so it starts the next
// line at x = 0.
TEST_F(MirelLabelRichTest, TheNinthTwelveTexelAtomOfAHundredWideBoxStartsALine) {
    LabelRich* label = Rich("lllllllll", 24, Size(100, 0));
    const auto& atoms = label->getAtoms();
    // Atom 0 is the base colour that comes before the text, so the nine letters are atoms 1 to 9.
    ASSERT_EQ(atoms.size(), 10u);
    for (size_t i = 1; i <= 8; ++i) {
        EXPECT_FLOAT_EQ(atoms[i]->size.width, 12.0f);
        EXPECT_FLOAT_EQ(atoms[i]->position.x, 12.0f * static_cast<float>(i - 1));
    }
    EXPECT_FLOAT_EQ(atoms[9]->position.x, 0.0f);
    // Atom positions grow downwards: a later line has the larger y.
    EXPECT_GT(atoms[9]->position.y, atoms[8]->position.y);
    // removeLast() answers 1 while the atom list keeps its ten entries.
    EXPECT_EQ(label->removeLast(), 1);
    EXPECT_EQ(label->getAtoms().size(), 10u);
}

// Indices count from 1 in the order of the names, so the five letters of "price" carry 1 for "buy"
// and the "x" after #e carries kNoEvent. The parser alone leaves these indices unset in this
// dialect, so the check needs a label that has been laid out.
TEST_F(MirelLabelRichTest, EventRangesAreRecordedOnTheirCharacters) {
    LabelRich* label = Rich("#E(buy)price#ex", 20);
    EXPECT_EQ(label->getEventNames(), std::vector<std::string>{"buy"});
    std::vector<int32_t> events;
    for (const auto& atom : label->getAtoms()) {
        if (atom->kind == AtomKind::CHAR) {
            // The cast relies on the kind check above; colour and event atoms in the same list are
            // other types.
            events.push_back(static_cast<const AtomChar&>(*atom).eventIndex);
        }
    }
    EXPECT_EQ(events, (std::vector<int32_t>{1, 1, 1, 1, 1, kNoEvent}));
}

TEST_F(MirelLabelRichTest, TextsWithoutPixelsHaveNoTexture) {
    zubo::testing::CapturedMirelLog log;
    LabelRich* lineEnd = Rich("\n", 20);
    // The base colour and the line end are the two atoms.
    ASSERT_EQ(lineEnd->getAtoms().size(), 2u);
    EXPECT_EQ(lineEnd->getAtoms()[1]->kind, AtomKind::EOL);
    // With nothing to draw the rectangle has no width but keeps the font size, 20, as its height.
    EXPECT_TRUE(lineEnd->getTextureRect().equals(mirel2d::Rect(0, 0, 0, 20)));

    LabelRich* empty = Rich("", 20);
    // An empty text does not even get the base colour atom that other texts start with, so code
    // reading atom 0 must check for an empty list first.
    EXPECT_TRUE(empty->getAtoms().empty());
    EXPECT_TRUE(empty->getLastCharPosition().equals(mirel2d::Vec2(0, 20)));

    // A box past the largest texture side gives no texture, with a line, and no buffer of its size.
    LabelRich* tall = Rich("ab", 20, Size(0, 1 << 24));
    EXPECT_TRUE(tall->getTextureRect().equals(mirel2d::Rect(0, 0, 0, 20)));
    EXPECT_TRUE(log.Contains("larger than a texture"));

    // A font that cannot be had and no default font to fall back on.
    LabelRich* fontless = Rich("ab", 20);
    // The label already holds the atoms of "ab" in a working font. Changing to the missing one
    // lays the text out again, and the old atoms must not survive that.
    fontless->setFontName("/no/such/font.ttf");
    EXPECT_TRUE(fontless->getTextureRect().equals(mirel2d::Rect(0, 0, 0, 20)));
    EXPECT_TRUE(fontless->getAtoms().empty());
}

TEST_F(MirelLabelRichTest, ColourTablesByTag) {
    LabelRich* label = Rich("", 20);
    // Choosing a table also changes the font colour at once, before any text is set.
    label->setRichColorDef("dark");
    EXPECT_EQ(label->getFontColor(), mirel2d::Color3B(0xF1, 0xDA, 0xC1));
    // The same letter means another colour in another table: #R is C12A2A here and FF0000 in the
    // default one. #n gives F1DAC1, the font colour the table has just set.
    label->setString("#Rx#ny");
    ExpectComposed(label, 20, Size::ZERO, {{0xC12A2A, "x"}, {0xF1DAC1, "y"}});
    // The description quotes the markup as it was set, not the text left after parsing.
    EXPECT_EQ(label->getDescription(), "<LabelRich | FontName = " + kDejaVu + ", FontSize = 20.0, Label = '#Rx#ny'>");
}

TEST_F(MirelLabelRichTest, PicturesAreChildrenAtTheirAtoms) {
    labeltest::AddPictureFrame(scope, "face.png", 30, 26);
    // The second command lacks its closing parenthesis and names a frame that is not in the cache.
    // It adds no image atom, so only the first picture is counted below.
    LabelRich* label = Rich("ab#p(face.png)#p(missing.png", 20);
    const auto& images = label->getImageAtoms();
    ASSERT_EQ(images.size(), 1u);
    AtomImage* picture = images[0];
    ASSERT_NE(picture->getSprite(), nullptr);
    EXPECT_EQ(picture->getSprite()->getParent(), label);
    // The anchor is the sprite's top left corner, which lets the atom's position serve as the
    // sprite's position without an offset.
    EXPECT_TRUE(picture->getSprite()->getAnchorPoint().equals(mirel2d::Vec2(0, 1)));
    EXPECT_TRUE(picture->size.equals(Size(30, 26)));
    // The only line is as tall as the picture; a picture's row is its box's height above the line.
    EXPECT_FLOAT_EQ(picture->position.y, 0.0f);
    EXPECT_FLOAT_EQ(picture->getSprite()->getPositionX(), picture->position.x);
    // Atom 0 is the base colour and atom 1 the "a", so this is the "b" just before the picture.
    const AtomBase& b = *label->getAtoms()[2];
    EXPECT_FLOAT_EQ(picture->position.x, b.position.x + b.size.width);
    // The line lies at y = 26, the picture's height, which puts the picture's row at 26 - 26 = 0.
    EXPECT_FLOAT_EQ(b.position.y, 26.0f);
    const mirel2d::Vec2 end = label->getLastCharPosition();
    EXPECT_FLOAT_EQ(end.x, picture->position.x + 30.0f);
    EXPECT_FLOAT_EQ(end.y, 26.0f);

    // A new text drops the old pictures.
    mirel2d::Sprite* old = picture->getSprite();
    // The label may hold the last reference, so this one keeps the pointer valid for asking about
    // its parent after the text has changed.
    old->retain();
    label->setString("c");
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_TRUE(label->getImageAtoms().empty());
    old->release();
}

TEST_F(MirelLabelRichTest, EmotesStepEveryFifteenHundredths) {
    // Three frames under the numbered names an emote looks up, with widths of 10, 11 and 12.
    for (int frame = 0; frame < 3; ++frame) {
        labeltest::AddPictureFrame(scope, "emote/7/0000" + std::to_string(frame) + ".png", 10 + frame, 10);
    }
    auto* cache = mirel2d::SpriteFrameCache::getInstance();
    mirel2d::Scene* scene = mirel2d::Scene::create();
    LabelRich* label = Rich("a#7b#8", 20);
    scene->addChild(label);
    // No director runs this scene, so it is entered by hand here and left by hand at the end.
    scene->onEnter();
    ASSERT_EQ(label->getImageAtoms().size(), 1u) << "emote 8 has no pictures";
    mirel2d::Sprite* emote = label->getImageAtoms()[0]->getSprite();
    auto* manager = stage.director->getActionManager();
    // A step of zero length starts the animation, so the times below count from its first frame.
    manager->update(0.0f);
    // Frames change at 0.15 and 0.3 s and the three come round again at 0.45 s.
    const std::vector<std::pair<float, int>> steps = {{0.1f, 0}, {0.1f, 1}, {0.15f, 2}, {0.05f, 2}, {0.1f, 0}};
    for (const auto& [delta, shown] : steps) {
        manager->update(delta);
        EXPECT_TRUE(
            emote->isFrameDisplayed(cache->getSpriteFrameByName("emote/7/0000" + std::to_string(shown) + ".png")))
            << "frame " << shown;
    }
    scene->onExit();
}

// The two creators start from different defaults: the one taking a font centres its text, while
// the one without arguments aligns left and uses Helvetica.
TEST_F(MirelLabelRichTest, TheSystemFontLabelsSettersRemakeItsTexture) {
    mirel2d::LabelNew* label = mirel2d::LabelNew::create("", "Sans", 12);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::TOP);
    EXPECT_EQ(label->getFontColor(), mirel2d::Color3B::BLACK);
    const mirel2d::FontDefinition definition = label->getTextDefinition();
    EXPECT_EQ(definition.fontSize, 12);
    EXPECT_EQ(definition.alignment, 1);
    EXPECT_FALSE(definition.shadow.shadowEnabled);
    EXPECT_EQ(label->getDescription(), "<LabelNew | FontName = Sans, FontSize = 12.0, Label = ''>");
    zubo::testing::CapturedMirelLog log;
    // On the platform the tests run on, asking for a shadow leaves a log line, and that line is
    // what is checked.
    label->enableShadow(Size(1, 1), 1, 0);
    EXPECT_TRUE(log.Contains("Currently only supported on iOS and Android!"));

    mirel2d::LabelNew* plain = mirel2d::LabelNew::create();
    EXPECT_EQ(plain->getFontName(), "Helvetica");
    EXPECT_EQ(plain->getHorizontalAlignment(), TextHAlignment::LEFT);
}

}  // namespace
