/*
 * Checks how markup becomes a list of rich text elements, and how that list and the elements
 * behave on their own. The parser tests create a RichText from a markup string and turn each
 * element into one line of text, so a whole parse can be compared with a list of strings. Other
 * tests cover the length cap, which makes create return null, and lay out damaged markup to see
 * that parsing and formatting get through it. The final test edits an element list by index and by
 * pointer, then reads the defaults of each kind of element.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/ui/rich_text.h"
#include "tests/engine/mirel2d/mirel/ui/widget_stage.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace mirel2d::ui {
namespace {

using widgettest::WidgetStage;

// Gives the colour as eight hex digits in the order red, green, blue, alpha, the order the markup
// uses; the ninth byte of the buffer holds the terminator.
std::string hex(const Color4B& color) {
    char text[9];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X", color.r, color.g, color.b, color.a);
    return text;
}

// One line per element: its kind and the fields the markup sets.
std::string describe(RichElement* element) {
    switch (element->getType()) {
        case RichElement::Type::TEXT: {
            auto* text = static_cast<RichElementText*>(element);
            std::string line = "text '" + text->getText() + "' " + text->getFontName() + " " +
                               std::to_string(static_cast<int>(text->getFontSize())) + " " + hex(text->getTextColor());
            // An outline or underline size is -1 until it is set, so a test for more than 0 leaves
            // untouched fields out of the line.
            if (text->getOutLine() > 0) {
                line += " outline " + std::to_string(text->getOutLine()) + " " + hex(text->getOutLineColor());
            }
            if (text->getShadow()) {
                line += " shadow";
            }
            if (!text->getLinkUrl().empty()) {
                line += " link " + text->getLinkUrl() + (text->isTouchEnabled() ? " touchable" : "");
            }
            if (text->getUnderLineSize() > 0) {
                line += " underline " + std::to_string(text->getUnderLineSize()) + " " + hex(text->getUnderLineColor());
            }
            return line;
        }
        case RichElement::Type::IMAGE: {
            auto* image = static_cast<RichElementImage*>(element);
            // std::to_string gives six decimals, and the first four characters keep two of them:
            // 0.5 becomes "0.50".
            return "image " + image->getFilePath() + " " + std::to_string(image->getScale()).substr(0, 4);
        }
        case RichElement::Type::CUSTOM:
            return "node " +
                   std::to_string(static_cast<int>(
                       static_cast<RichElementCustomNode*>(element)->getCustomNode()->getContentSize().width));
        case RichElement::Type::BR:
            return "br";
    }
    // Reached only by a type value outside the four handled above.
    return "?";
}

std::vector<std::string> parsed(const std::string& markup) {
    // The defaults show up in the expected lines: the colour 10, 20, 30, 255 reads 0A141EFF, and
    // the width of 120 returns as the node a newline makes. The markup has to stay within the
    // length cap, because create returns null beyond it and the result is used at once.
    RichText* text = RichText::create(markup, "font.ttf", 20, Size(120, 50), Color4B(10, 20, 30, 255));
    std::vector<std::string> lines;
    for (int32_t i = 0; i < text->getElementCount(); ++i) {
        lines.push_back(describe(text->getElement(i)));
    }
    return lines;
}

class MirelRichTextMarkupTest : public ::testing::Test {
protected:
    WidgetStage stage;
};

// A style holds until its closing tag, which brings back the defaults given to create, or until
// the text ends. A closing tag of img or br is handled like an opening one, so it adds an element
// of its own.
TEST_F(MirelRichTextMarkupTest, TagsSetTheStyleOfTheRunsAfterThem) {
    struct Case {
        const char* markup;
        std::vector<std::string> elements;
    };
    // Colours are read as one hex number: the six digits 00FF00 fill the low bytes and give
    // 0000FF00, which is blue with an alpha of 0. An underline colour with an alpha of 0 gives way
    // to the text's colour. Tag names match by their beginning, so "sizes=7" sets the size, but
    // they must be in lower case. Of an unknown tag just the "<" is lost and the rest stays text.
    // The first newline splits the text around a node as wide as the widget; a later one stays in
    // the text.
    const std::vector<Case> cases = {
        {"plain words", {"text 'plain words' font.ttf 20 0A141EFF"}},
        {"one <color=FF0000FF>two</color> three",
         {"text 'one ' font.ttf 20 0A141EFF", "text 'two' font.ttf 20 FF0000FF", "text ' three' font.ttf 20 0A141EFF"}},
        {"<color=00FF00>six digits</color>", {"text 'six digits' font.ttf 20 0000FF00"}},
        {"<size=32>big</size>small", {"text 'big' font.ttf 32 0A141EFF", "text 'small' font.ttf 20 0A141EFF"}},
        {"<sizes=7>x", {"text 'x' font.ttf 7 0A141EFF"}},
        {"<fontname=\"other.ttf\">a</fontname>b", {"text 'a' other.ttf 20 0A141EFF", "text 'b' font.ttf 20 0A141EFF"}},
        {"<fontname=\"open>a", {"text 'a' open 20 0A141EFF"}},
        {"<outline=2 color=000000FF>o</outline>p",
         {"text 'o' font.ttf 20 0A141EFF outline 2 000000FF", "text 'p' font.ttf 20 0A141EFF"}},
        {"<outline=3>o", {"text 'o' font.ttf 20 0A141EFF outline 3 00000000"}},
        {"<shadow>s</shadow>", {"text 's' font.ttf 20 0A141EFF shadow"}},
        {"<link=\"http://x.y/z\">buy</link> now",
         {"text 'buy' font.ttf 20 0A141EFF link http://x.y/z touchable", "text ' now' font.ttf 20 0A141EFF"}},
        {"<img=\"face.png\" scale=0.5>", {"image face.png 0.50"}},
        {"<img=face.png></img>", {"image face.png 1.00", "image  1.00"}},
        {"<u>under</u>", {"text 'under' font.ttf 20 0A141EFF underline 2 FFFFFFFF"}},
        {"<underline>x", {"text 'x' font.ttf 20 0A141EFF underline 2 FFFFFFFF"}},
        {"<color=FF000080><u=00FF0000>x</u>", {"text 'x' font.ttf 20 FF000080 underline 2 FF000080"}},
        {"<u=00FF00FF>x", {"text 'x' font.ttf 20 0A141EFF underline 2 00FF00FF"}},
        {"a<br>b</br>", {"text 'a' font.ttf 20 0A141EFF", "br", "text 'b' font.ttf 20 0A141EFF", "br"}},
        {"<b>bold</b>", {"text 'b>bold' font.ttf 20 0A141EFF", "text '/b>' font.ttf 20 0A141EFF"}},
        {"<COLOR=FF0000FF>x", {"text 'COLOR=FF0000FF>x' font.ttf 20 0A141EFF"}},
        {"one\ntwo\nthree", {"text 'one' font.ttf 20 0A141EFF", "node 120", "text 'two\nthree' font.ttf 20 0A141EFF"}},
        {"\n", {"node 120"}},
        // Markup that ends early.
        {"ab<color=FF0000FF", {"text 'ab' font.ttf 20 0A141EFF"}},
        {"<size=5>ab<size", {"text 'ab' font.ttf 5 0A141EFF"}},
        {"ends in <", {"text 'ends in ' font.ttf 20 0A141EFF"}},
        {"ends in </", {"text 'ends in ' font.ttf 20 0A141EFF", "text '/' font.ttf 20 0A141EFF"}},
        {"", {}},
    };
    // Each markup gets a RichText of its own, so a tag left open in one case cannot style the
    // next.
    for (const Case& test : cases) {
        EXPECT_EQ(parsed(test.markup), test.elements) << test.markup;
    }
}

TEST_F(MirelRichTextMarkupTest, TheWidgetTakesTheSizeItWasGiven) {
    RichText* text = RichText::create("x", "font.ttf", 20, Size(120, 50));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getDescription(), "RichText");
    EXPECT_EQ(text->getNodeKind(), RichText::kNodeKind);
    // Giving a size to create also switches off adaptation to the content, so the text wraps at
    // 120 without a further call.
    EXPECT_FALSE(text->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(text->getCustomSize(), Size(120, 50));
    // Without a colour argument the text is opaque white.
    EXPECT_EQ(hex(static_cast<RichElementText*>(text->getElement(0))->getTextColor()), "FFFFFFFF");
}

TEST_F(MirelRichTextMarkupTest, AMarkupPastTheLengthCapIsRefused) {
    zubo::testing::CapturedMirelLog log;
    // The tags take 3 + 4 = 7 characters, so the markup is exactly as long as the cap, which is
    // still accepted.
    const std::string longest(RichText::kMaxTextLength - 7, 'w');
    RichText* text = RichText::create("<u>" + longest + "</u>", "font.ttf", 20, Size(120, 50));
    ASSERT_NE(text, nullptr) << "a markup of the cap's length";
    EXPECT_EQ(text->getElementCount(), 1);
    EXPECT_FALSE(log.Contains("RichText:"));
    // A megabyte word, and coloured runs past the cap: refused before anything is made.
    std::string runs;
    // Each run is 25 characters long and shows a single letter, so 2622 of them, 65550 bytes, pass
    // the cap. It is the length of the markup that counts, tags included, not that of the visible
    // text.
    while (runs.size() <= RichText::kMaxTextLength) {
        runs += "<color=FF0000FF>a</color>";
    }
    for (const std::string& markup : {std::string(1 << 20, 'w'), runs}) {
        EXPECT_EQ(RichText::create(markup, "font.ttf", 20, Size(120, 50)), nullptr);
        // The log is not cleared between the two markups; the byte count in the message tells
        // their lines apart.
        EXPECT_TRUE(log.Contains("RichText: a markup text of " + std::to_string(markup.size()) +
                                 " bytes is longer than 65536; it is refused"));
    }
}

// Cut and mutated markup of every tag parses and lays out without fault (the sanitizers watch).
TEST_F(MirelRichTextMarkupTest, CutAndMutatedMarkupLaysOutCleanly) {
    const std::string whole =
        "a<size=30>b</size><fontname=\"" + widgettest::kDejaVu +
        "\">c</fontname><outline=2 color=FF0000FF>d</outline><shadow>e</shadow><link=\"u\">f</link>"
        "<img=\"p.png\" scale=2><color=00FF00FF>g\nh</color><u color=0000FFFF>i</u><br>j<";
    // Formatting follows parsing, since a damaged style may matter only when labels are made from
    // it. The narrow width of 60 makes rows break as well.
    const auto layOut = [](const std::string& markup) {
        if (RichText* text = RichText::create(markup, widgettest::kDejaVu, 16, Size(60, 20))) {
            text->formatText();
        }
    };
    // Cuts the markup after each character in turn, from the empty string up to the whole, so it
    // ends once at each place inside a tag, a name or a quoted value.
    for (size_t length = 0; length <= whole.size(); ++length) {
        layOut(whole.substr(0, length));
    }
    std::mt19937 random(20261231);
    // Mostly characters that mean something in a tag, so that a replacement is likely to bend the
    // syntax and not just the plain text.
    const std::string alphabet = "<>/=\" \n09AFafbrimgsizeucolor";
    for (int round = 0; round < 300; ++round) {
        std::string markup = whole;
        // Makes one to four changes. Erasing can use up the whole string, and the check for empty
        // then ends the loop before a remainder by a size of 0 is taken.
        for (int change = 1 + static_cast<int>(random() % 4); change > 0 && !markup.empty(); --change) {
            const size_t at = random() % markup.size();
            switch (random() % 3) {
                case 0:
                    markup[at] = alphabet[random() % alphabet.size()];
                    break;
                case 1:
                    // Removes up to 8 characters; erase stops at the end of the string if fewer
                    // are left.
                    markup.erase(at, 1 + random() % 8);
                    break;
                default:
                    // Copies up to 12 characters of the markup to another place in it, which can
                    // nest tags, double them or leave them half open.
                    markup.insert(at, markup.substr(random() % markup.size(), 1 + random() % 12));
            }
        }
        layOut(markup);
        // Lets go of what the round created, so that the objects of 300 rounds do not pile up
        // until the test ends.
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
}

TEST_F(MirelRichTextMarkupTest, TheElementListRefusesIndicesOutside) {
    RichText* text = RichText::create();
    RichElementText* a = RichElementText::create(1, Color3B(1, 2, 3), 40, "a", "Sans", 12);
    RichElementBr* br = RichElementBr::create(7);
    RichElementImage* image = RichElementImage::create("p.png");
    text->pushBackElement(a);
    text->insertElement(br, 0);
    // The list holds br and a at this point, so 2 is the last index that can be inserted at, and 3
    // is refused.
    text->insertElement(image, 3);
    text->insertElement(image, -1);
    EXPECT_EQ(text->getElementCount(), 2) << "an index outside 0..count is refused";
    text->insertElement(image, 2);
    EXPECT_EQ(text->getElement(0), br);
    EXPECT_EQ(text->getElement(2), image);
    EXPECT_EQ(text->getElement(3), nullptr);
    EXPECT_EQ(text->getElement(-1), nullptr);
    text->removeElement(-1);
    text->removeElement(3);
    EXPECT_EQ(text->getElementCount(), 3);
    text->removeElement(br);
    // Removing an element that is no longer in the list changes nothing.
    text->removeElement(br);
    EXPECT_EQ(text->getElement(0), a);
    // The list is now a and the image, so index 1 takes the image away.
    text->removeElement(1);
    EXPECT_EQ(text->getElementCount(), 1);

    EXPECT_EQ(a->getTag(), 1);
    EXPECT_EQ(a->getOpacity(), 40);
    EXPECT_EQ(br->getTag(), 7);
    EXPECT_EQ(RichElementBr::create()->getTag(), -1);
    EXPECT_EQ(image->getColor(), Color3B::WHITE);
    EXPECT_EQ(image->getTag(), -1);
    Node* node = Node::create();
    // The count is compared before and after, not with a fixed number, so whatever else holds the
    // node does not matter.
    const unsigned before = node->getReferenceCount();
    RichElementCustomNode* custom = RichElementCustomNode::create(node);
    EXPECT_EQ(node->getReferenceCount(), before + 1) << "held";
    EXPECT_EQ(custom->getColor(), Color3B::BLACK);
    RichElementText* link = RichElementText::create("go", "Sans", 12);
    // An empty address does not make the element touchable; a real one does so without a separate
    // call.
    link->setLinkUrl("");
    EXPECT_FALSE(link->isTouchEnabled());
    link->setLinkUrl("u");
    EXPECT_TRUE(link->isTouchEnabled());
    EXPECT_EQ(link->getOutLine(), -1);
    EXPECT_EQ(link->getUnderLineSize(), -1);
    EXPECT_EQ(hex(link->getOutLineColor()), "000000FF");
}

}  // namespace
}  // namespace mirel2d::ui
