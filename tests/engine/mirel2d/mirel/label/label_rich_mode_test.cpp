// A TrueType label in rich mode: quads in the markup's colours (the Label dialect's extra table
// letters), click events at the edges of their characters, pictures scaled back from the font
// scale, emote variants settling on their still after two seconds, and the box of a line end.
#include <gtest/gtest.h>

#include <string>

#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/nodes/action_manager_protocol.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "tests/engine/mirel2d/mirel/label/label_fonts.h"
#include "tests/engine/mirel2d/mirel/label/rich_label_support.h"
#include "tests/engine/mirel2d/mirel/nodes/director_stage.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace {

using mirel2d::Label;
using mirel2d::Vec2;
using namespace mirel2d::RichDetail;

using labeltest::kDejaVu;

// The members are built in their order of declaration and destroyed in reverse, so the action
// manager factory is in place before the stage is built and outlives it.
class MirelLabelRichModeTest : public ::testing::Test {
protected:
    void SetUp() override { mirel2d::uiSwitches().ttfFontCacheHotFrames = 0; }
    void TearDown() override {
        // The frame cache is global and its frames use textures made through the scope, so they
        // are removed here, before the scope member is destroyed.
        mirel2d::SpriteFrameCache::getInstance()->removeSpriteFrames();
        mirel2d::uiSwitches() = mirel2d::UISwitches();
    }

    // Rich mode is switched on while the text is still empty, so the markup is already read as
    // such when the string is set. The final call has the layout done, so that callers can read
    // atoms and quads at once.
    static Label* Rich(const std::string& text, float size = 20) {
        Label* label = Label::createWithTTF("", kDejaVu, size);
        label->setRichMode(true);
        label->setString(text);
        label->getContentSize();
        return label;
    }

    // Picks the character atoms in text order; the kind check is what makes the cast valid. The
    // pointers are borrowed from the label and must not be used after its text changes.
    static std::vector<const AtomChar*> Characters(Label* label) {
        std::vector<const AtomChar*> out;
        for (const auto& atom : label->getAtoms()) {
            if (atom->kind == AtomKind::CHAR) {
                out.push_back(static_cast<const AtomChar*>(atom.get()));
            }
        }
        return out;
    }

    labeltest::ActionManagerFactory actions;
    zubo::testing::DrawingScope scope;
    zubo::testing::DirectorStage stage;
};

// The label's memory counts what its atoms hold: each atom's bytes by its kind, summed here.
TEST_F(MirelLabelRichModeTest, TheMemorySizeCountsTheAtoms) {
    // The empty label's size is the base, so that the comparison below measures what the text
    // adds.
    const size_t empty = Rich("")->GetMemSize();
    // Mostly line ends: an atom each of a single character, so the text itself weighs little beside them.
    Label* label = Rich("#E(buy)a#e#cff8000b" + std::string(1000, '\n'));
    size_t atoms = 0;
    for (const auto& atom : label->getAtoms()) {
        switch (atom->kind) {
            case AtomKind::CHAR:
                atoms += sizeof(AtomChar);
                break;
            case AtomKind::COLOR:
                atoms += sizeof(AtomColor);
                break;
            case AtomKind::EVENT_START:
                atoms += sizeof(AtomEventStart);
                break;
            case AtomKind::EVENT_END:
                atoms += sizeof(AtomEventEnd);
                break;
            case AtomKind::EOL:
                atoms += sizeof(AtomEOL);
                break;
            case AtomKind::IMAGE:
                // A picture atom also holds its file name, whose capacity is counted and not its
                // length, since the capacity is what the string has reserved.
                atoms += sizeof(AtomImage) + static_cast<const AtomImage&>(*atom).file.capacity();
                break;
        }
    }
    ASSERT_GE(label->getAtoms().size(), 1000u);
    // The bound is a minimum: beside the atoms and one pointer to each, the label may count its
    // text and spare room in its lists.
    EXPECT_GE(label->GetMemSize(), empty + atoms + label->getAtoms().size() * sizeof(void*));
}

TEST_F(MirelLabelRichModeTest, QuadsTakeTheMarkupsColours) {
    Label* label = Rich("x");
    // The label's own colour is set to a value unlike the markup's, so that the last letter shows
    // whether #n goes back to it.
    label->setColor(mirel2d::Color3B(10, 20, 30));
    label->setString("#Ua#Ob#Pc#Dd#ne");
    label->getContentSize();
    const auto& quads = label->getLetterQuads();
    ASSERT_EQ(quads.size(), 5u);
    const mirel2d::Color4B expected[] = {{0x80, 0x00, 0x80, 255},
                                         {0xFF, 0xA5, 0x00, 255},
                                         {0xFF, 0xC0, 0xCB, 255},
                                         {0xFF, 0xD7, 0x00, 255},
                                         {10, 20, 30, 255}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(quads[i].quad.tl.colors, expected[i]) << "letter " << i;
        EXPECT_EQ(quads[i].quad.br.colors, expected[i]) << "letter " << i;
    }
    // Quads stand at the characters' draw positions.
    const auto characters = Characters(label);
    // The text has no pictures or line ends, so the five characters and the five quads match by
    // index.
    ASSERT_EQ(characters.size(), 5u);
    EXPECT_FLOAT_EQ(quads[1].quad.tl.vertices.x, characters[1]->getDrawPosition().x);
    EXPECT_FLOAT_EQ(quads[1].quad.tl.vertices.y, characters[1]->getDrawPosition().y);
    EXPECT_GT(characters[1]->position.x, characters[0]->position.x);
}

TEST_F(MirelLabelRichModeTest, ClickEventsAtTheEdgesOfTheirCharacters) {
    mirel2d::uiSwitches().ttfFontScale = 1.5f;
    mirel2d::uiSwitches().ttfFontMax = 48;
    Label* label = Rich("#E(buy)price#ex", 20);
    // 20 * 1.5 = 30 is under the limit, so the scale is 20 / 30. A scale other than 1 is needed
    // here, or a click position left unscaled would go unnoticed.
    ASSERT_NE(label->getFontScale(), 1.0f);
    const float scale = label->getFontScale();
    const auto characters = Characters(label);
    ASSERT_EQ(characters.size(), 6u);
    // Atoms are placed in the font's rendered units and clicks come in the label's own, so each
    // point is scaled before it is asked for.
    auto at = [&](float x, float y) { return label->getClickEvent(Vec2(x * scale, y * scale)); };
    const AtomChar& p = *characters[0];
    const AtomChar& e = *characters[4];
    EXPECT_EQ(at(p.position.x, p.position.y), "buy");
    // A character's position is its top left corner and y points up, so its bottom is y less the
    // height. Both edges belong to the box, while half a unit to the left or above is already
    // outside.
    EXPECT_EQ(at(p.position.x, p.position.y - p.size.height), "buy");
    EXPECT_EQ(at(e.position.x + e.size.width * 0.5f, e.position.y - 1), "buy");
    EXPECT_EQ(at(p.position.x - 0.5f, p.position.y), "");
    EXPECT_EQ(at(p.position.x + 1, p.position.y + 0.5f), "");
    const AtomChar& x = *characters[5];
    EXPECT_EQ(at(x.position.x + x.size.width, x.position.y - 1), "") << "'e' ended the range";
    EXPECT_EQ(at(-100, -100), "");
    EXPECT_EQ(label->getEventNames(), std::vector<std::string>{"buy"});

    // The position is the last character's top right corner, given in the label's units like the
    // clicks.
    const Vec2 end = label->getLastCharPosition();
    EXPECT_FLOAT_EQ(end.x, (x.position.x + x.size.width) * scale);
    EXPECT_FLOAT_EQ(end.y, x.position.y * scale);
}

TEST_F(MirelLabelRichModeTest, PicturesAndEmotesAreScaledBackFromTheFontScale) {
    mirel2d::uiSwitches().ttfFontScale = 2.0f;
    mirel2d::uiSwitches().ttfFontMax = 48;
    labeltest::AddPictureFrame(scope, "coin.png", 16, 40);
    labeltest::AddPictureFrame(scope, "ui_emote_0030000.png", 12, 12);
    Label* label = Rich("a#p(coin.png)#s(3)#3", 20);
    const float scale = label->getFontScale();
    ASSERT_FLOAT_EQ(scale, 0.5f);
    EXPECT_FLOAT_EQ(label->getPictureScale(), 3.0f);
    const auto& images = label->getImageAtoms();
    ASSERT_EQ(images.size(), 2u);
    // The font scale is 20 / 40 = 0.5, so the picture is scaled by 2 to cancel it. The #s(3)
    // stands after the picture and leaves it alone, while the emote behind it gets 3 / 0.5 = 6.
    EXPECT_FLOAT_EQ(images[0]->getSprite()->getScaleX(), 1.0f / scale);
    EXPECT_FLOAT_EQ(images[0]->size.height, 40.0f / scale);
    EXPECT_FLOAT_EQ(images[1]->getSprite()->getScaleX(), 3.0f / scale);
    EXPECT_EQ(images[0]->getSprite()->getParent(), label);
    // The picture is taller than the line: the line is as tall as the picture, and so is the label.
    EXPECT_FLOAT_EQ(label->Node::getContentSize().height, 40.0f / scale);
}

TEST_F(MirelLabelRichModeTest, AnEmoteVariantSettlesOnItsStillAfterTwoSeconds) {
    labeltest::AddPictureFrame(scope, "ui_emote_0050000.png", 12, 12);
    labeltest::AddPictureFrame(scope, "ui_emote_0050001.png", 13, 12);
    labeltest::AddPictureFrame(scope, "emote/5/00002.png", 14, 12);
    mirel2d::Scene* scene = mirel2d::Scene::create();
    Label* label = Rich("#5_2#5", 20);
    scene->addChild(label);
    // The scene is entered by hand so that its nodes' actions run, and onExit at the end balances
    // it.
    scene->onEnter();
    const auto& images = label->getImageAtoms();
    ASSERT_EQ(images.size(), 2u);
    mirel2d::Sprite* variant = images[0]->getSprite();
    mirel2d::Sprite* plain = images[1]->getSprite();
    auto* manager = stage.director->getActionManager();
    auto* frames = mirel2d::SpriteFrameCache::getInstance();
    // A step of no time lets the new actions start, so that the steps after it count in full.
    manager->update(0.0f);
    for (int step = 0; step < 19; ++step) {
        manager->update(0.1f);
    }
    // After 19 * 0.1 = 1.9 seconds the variant still runs both its actions. The next step reaches
    // 2.05, past the two seconds, with a margin on each side for the rounding of summed floats.
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(variant), 2);
    manager->update(0.15f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(variant), 0);
    EXPECT_TRUE(variant->isFrameDisplayed(frames->getSpriteFrameByName("emote/5/00002.png")));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(plain), 1) << "without a variant it runs on";
    scene->onExit();
}

TEST_F(MirelLabelRichModeTest, ALineEndAloneFillsTheBoxsHeightWithNoWidth) {
    // The width of 0 leaves the lines unlimited while the height is fixed at 200, so the height
    // comes from the box and not from the single line end.
    Label* label = Label::createWithTTF("", kDejaVu, 20, mirel2d::Size(0, 200));
    label->setRichMode(true);
    label->setString("\n");
    EXPECT_FLOAT_EQ(label->getContentSize().width, 0.0f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 200.0f);
    EXPECT_TRUE(label->getLetterQuads().empty());
}

}  // namespace
