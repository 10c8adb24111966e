/*
 * Lays out rich texts and checks the result: how text is broken into rows, where labels and custom
 * nodes are placed, how alignment and vertical space move them, and which touches reach a link.
 * Elements are pushed onto a RichText, formatText turns them into children of its virtual
 * renderer, and the tests read those children together with the row widths and heights. The
 * positions are valid only after formatText, so each test formats before it looks. Most tests use
 * a fixed width, set up by one helper, and read the rows back as strings through another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/layer_color.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/ui/rich_text.h"
#include "rich_text_breaks.inc"
#include "tests/engine/mirel2d/mirel/ui/widget_stage.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace mirel2d::ui {
namespace {

using widgettest::kDejaVu;
using widgettest::WidgetStage;

// The rows of a formatted text, top to bottom: the labels' texts of each row joined.
std::vector<std::string> rowsOf(RichText* text) {
    // The children are taken in the order they were placed, which is what lets the second loop
    // join neighbours. Custom nodes are skipped, so a row without a label does not appear in the
    // result.
    std::vector<std::pair<float, std::string>> pieces;
    for (Node* child : text->getVirtualRenderer()->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child)) {
            pieces.emplace_back(child->getPositionY(), label->getString());
        }
    }
    std::vector<std::string> rows;
    float rowY = NAN;
    for (const auto& [y, string] : pieces) {
        // Labels belong to one row when their y is exactly equal, with no tolerance. Two
        // neighbouring rows at the same y would be joined into one, so this reading suits rows
        // that have a height.
        if (rows.empty() || y != rowY) {
            rows.push_back(string);
            rowY = y;
        } else {
            rows.back() += string;
        }
    }
    return rows;
}

// Makes a text that wraps at the given width. Without the first call the text would ignore its
// size and stay on one row. The height of 10 does not limit the rows; it is merely the custom size
// the widget reports.
RichText* wrapping(float width) {
    RichText* text = RichText::create();
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(Size(width, 10));
    return text;
}

class MirelRichTextLayoutTest : public ::testing::Test {
protected:
    WidgetStage stage;
};

TEST_F(MirelRichTextLayoutTest, BrokenTextJoinsBackInRowsThatFit) {
    // The fixed seed gives the same twelve texts and widths on each run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    // The space is repeated to make places between words common, while long runs of letters still
    // occur.
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ      .,";
    for (int round = 0; round < 12; ++round) {
        std::string input;
        // Lengths run from 20 to 139 characters, and the widths below from 50 to 400.
        const int length = 20 + static_cast<int>(random() % 120);
        for (int i = 0; i < length; ++i) {
            input += letters[random() % letters.size()];
        }
        const float width = 50.0f + static_cast<float>(random() % 351);
        RichText* text = wrapping(width);
        text->pushBackElement(RichElementText::create(input, kDejaVu, 16));
        text->formatText();
        const std::vector<std::string> rows = rowsOf(text);
        std::string joined;
        for (const std::string& row : rows) {
            joined += row;
        }
        // Equality with the input means that a break loses nothing, not even the space it falls
        // on, and repeats nothing.
        EXPECT_EQ(joined, input) << "width " << width;
        EXPECT_EQ(text->getLineWidths().size(), rows.size());
    }
}

// python3-freetype's letters placed by the breaking rule (tests/fixtures/mirel2d/ttf_text.py): every
// node in placing order, with its text and position, and the rows' widths and heights.
TEST_F(MirelRichTextLayoutTest, BreaksAndRowsEqualTheFreeTypeTranscription) {
    // Each case carries its own size mode, alignment and vertical space, all set before the one
    // call of formatText. An element's kind is 'T' for text, 'C' for a custom node, and anything
    // else makes a line break.
    for (const BreakCase& expected : kRichTextBreaks) {
        SCOPED_TRACE(expected.name);
        RichText* text = RichText::create();
        text->ignoreContentAdaptWithSize(expected.ignoreSize);
        text->setContentSize(Size(expected.width, 10));
        text->setHorizontalAlign(expected.hAlign);
        text->setVerticalAlign(expected.vAlign);
        text->setVerticalSpace(expected.verticalSpace);
        for (const BreakElement& element : expected.elements) {
            if (element.kind == 'T') {
                text->pushBackElement(RichElementText::create(element.text, element.font, element.size));
            } else if (element.kind == 'C') {
                Node* node = Node::create();
                node->setContentSize(Size(element.width, element.height));
                text->pushBackElement(RichElementCustomNode::create(node));
            } else {
                text->pushBackElement(RichElementBr::create());
            }
        }
        text->formatText();
        // The widths and heights are compared as exact floats, so the expected table has to hold
        // the very values the layout computes.
        EXPECT_EQ(text->getLineWidths(), expected.lineWidths);
        EXPECT_EQ(text->getLineHeights(), expected.lineHeights);
        // Both lists are written out as strings such as "L 'text' at x, y", so a mismatch prints
        // the whole placement. std::to_string gives six decimals, and a smaller difference in
        // position does not show.
        std::vector<std::string> found;
        for (Node* child : text->getVirtualRenderer()->getChildren()) {
            const auto* label = dynamic_cast<Label*>(child);
            found.push_back(std::string(label != nullptr ? "L '" + label->getString() : "N '") + "' at " +
                            std::to_string(child->getPositionX()) + ", " + std::to_string(child->getPositionY()));
        }
        std::vector<std::string> wanted;
        for (const BreakNode& node : expected.nodes) {
            wanted.push_back(std::string(1, node.kind) + " '" + node.text + "' at " + std::to_string(node.x) + ", " +
                             std::to_string(node.y));
        }
        EXPECT_EQ(found, wanted);
    }
}

// A long word costs its rows and nothing more: the labels that only measured it do not wait for
// the frame's pool, and a text past the cap is not laid out.
TEST_F(MirelRichTextLayoutTest, ALongWordLeavesOnlyItsRowsAndATextPastTheCapIsNotShown) {
    AutoreleasePool frame("frame");
    RichText* text = wrapping(200);
    const std::string word(3000, 'w');
    text->pushBackElement(RichElementText::create(word, kDejaVu, 16));
    // The size is taken after the text and its element are made, so the difference below counts
    // just what formatText leaves in the pool.
    const size_t before = frame.size();
    text->formatText();
    const std::vector<std::string> rows = rowsOf(text);
    // More than 100 rows for 3000 letters makes the comparison below telling: the layout had to
    // measure many candidate pieces, and labels left over from that would far exceed one per row.
    ASSERT_GT(rows.size(), 100u);
    std::string joined;
    for (const std::string& row : rows) {
        joined += row;
    }
    EXPECT_EQ(joined, word);
    EXPECT_LE(frame.size() - before, rows.size() + 2) << "one label a row, not the measuring ones";

    zubo::testing::CapturedMirelLog log;
    RichText* capped = wrapping(200);
    // 1 << 20 is 1048576 bytes, sixteen times the cap of 65536. The element is skipped as a whole,
    // not cut short, and the one after it is still laid out.
    capped->pushBackElement(RichElementText::create(std::string(1 << 20, 'w'), kDejaVu, 16));
    capped->pushBackElement(RichElementText::create("after", kDejaVu, 16));
    capped->formatText();
    EXPECT_EQ(rowsOf(capped), std::vector<std::string>{"after"});
    EXPECT_TRUE(log.Contains("RichText: a text element of 1048576 bytes is longer than 65536; it is not shown"));
}

// Rows narrower than a letter make a row a character: the longest text shows its first rows and leaves
// out the rest, once logged, at a cost bounded by the rows (not the text), and later elements too.
TEST_F(MirelRichTextLayoutTest, ATextOfMoreRowsThanAllowedShowsTheFirstOnes) {
    AutoreleasePool frame("frame");
    zubo::testing::CapturedMirelLog log;
    RichText* text = wrapping(1);
    // A text of exactly the maximum length is accepted, so it is the row limit that stops this
    // layout.
    text->pushBackElement(RichElementText::create(std::string(RichText::kMaxTextLength, 'x'), kDejaVu, 8));
    text->pushBackElement(RichElementText::create("after", kDejaVu, 8));
    text->formatText();
    EXPECT_EQ(text->getLineHeights().size(), RichText::kMaxRows);
    // One label per row and none beyond the limit: the characters left out cost no nodes.
    EXPECT_EQ(text->getVirtualRenderer()->getChildrenCount(), RichText::kMaxRows);
    EXPECT_EQ(log.Count("RichText: the text needs more than 4096 rows; the rest is not shown"), 1u);
    // The element pushed second has no row left to go to, so the last row still belongs to the
    // first text.
    EXPECT_NE(rowsOf(text).back(), "after");
}

TEST_F(MirelRichTextLayoutTest, OneCharacterARowWhenNothingFits) {
    // A row takes at least one character even if that is wider than the row. Without this rule a
    // width of 2 would never use up the text and the layout could not end.
    RichText* text = wrapping(2);
    text->pushBackElement(RichElementText::create("WMW", kDejaVu, 20));
    text->formatText();
    EXPECT_EQ(rowsOf(text), (std::vector<std::string>{"W", "M", "W"}));

    // A long text is placed by a loop, not a call a row. The last character leaves an empty
    // rest, placed on a row of its own: this text takes the rows the layout allows, all of them.
    std::string longText(RichText::kMaxRows - 1, 'x');
    RichText* tall = wrapping(1);
    tall->pushBackElement(RichElementText::create(longText, kDejaVu, 8));
    tall->formatText();
    // The 4095 characters take a row each and the empty rest takes one more, which makes 4096,
    // exactly the limit.
    EXPECT_EQ(tall->getLineHeights().size(), longText.size() + 1);
    EXPECT_EQ(tall->getVirtualRenderer()->getChildrenCount(), longText.size() + 1);
}

TEST_F(MirelRichTextLayoutTest, AnOverWideNodeLeavesAnEmptyRowAndAnEmptyTextFollows) {
    RichText* text = wrapping(100);
    Node* wide = Node::create();
    // At 150 wide the node does not fit in 100 even on a fresh row. It moves to the next row all
    // the same, once, and leaves the first one empty with a height of 0.
    wide->setContentSize(Size(150, 30));
    text->pushBackElement(RichElementCustomNode::create(wide));
    text->pushBackElement(RichElementText::create("", kDejaVu, 16));
    text->formatText();
    ASSERT_EQ(text->getLineHeights().size(), 2u);
    EXPECT_EQ(text->getLineHeights()[0], 0.0f) << "the row the node left behind";
    EXPECT_EQ(text->getLineHeights()[1], 30.0f);
    EXPECT_EQ(wide->getPosition(), Vec2(0, 0));
    EXPECT_EQ(text->getVirtualRendererSize(), Size(100, 30));
    EXPECT_EQ(text->getContentSize(), Size(100, 10)) << "the custom size";
    // The second row is already 50 too wide, yet the empty text opens no third one; it still gets
    // a child of its own.
    ASSERT_EQ(text->getVirtualRenderer()->getChildrenCount(), 2u) << "the empty text placed whole, beside the node";
}

TEST_F(MirelRichTextLayoutTest, RowsAreAlignedAndRoundedUp) {
    // The odd width gives halves when rows are centred, which shows the rounding: the first row is
    // 30 + 20 = 50 wide and starts at (101 - 50) / 2 = 25.5, so its first node lands at 26.
    RichText* text = wrapping(101);
    Node* tall = Node::create();
    tall->setContentSize(Size(30, 21));
    Node* small = Node::create();
    small->setContentSize(Size(20, 10));
    text->pushBackElement(RichElementCustomNode::create(tall));
    text->pushBackElement(RichElementCustomNode::create(small));
    text->pushBackElement(RichElementBr::create());
    Node* second = Node::create();
    second->setContentSize(Size(40, 4));
    text->pushBackElement(RichElementCustomNode::create(second));
    text->setVerticalSpace(3);
    text->setHorizontalAlign(RichText::CENTER);
    text->setVerticalAlign(RichText::MID);
    text->formatText();
    // Rows 21 and 4 high, each with 3 above it: the text is 31 high.
    EXPECT_EQ(text->getVirtualRendererSize(), Size(101, 31));
    EXPECT_EQ(text->getLineWidths(), (std::vector<float>{50, 40}));
    EXPECT_EQ(tall->getPosition(), Vec2(std::ceil(25.5f), 7));
    // The second node starts 30 further on, at 55.5. Centred in its row of 21 it is raised by (21
    // - 10) / 2 = 5.5, above a row base of 4 + 3 = 7, so y is 12.5 and rounds up to 13.
    EXPECT_EQ(small->getPosition(), Vec2(std::ceil(55.5f), std::ceil(5.5f + 7)));
    EXPECT_EQ(second->getPosition(), Vec2(std::ceil(30.5f), 0));

    text->setVerticalSpace(50);
    text->formatText();
    EXPECT_EQ(text->getVirtualRendererSize(), Size(101, 31)) << "a vertical space alone does not reformat";
    // Changing the alignment makes the next formatText lay everything out anew, and the space of
    // 50 set before takes effect along with it.
    text->setHorizontalAlign(RichText::RIGHT);
    text->setVerticalAlign(RichText::TOP);
    text->formatText();
    // Right: 101 - 50 = 51, plus the 30 of the node before it, gives 81. Top: 21 - 10 = 11 above
    // the row base, which is now 4 + 50 = 54.
    EXPECT_EQ(small->getPosition(), Vec2(81, 11 + 54));
}

TEST_F(MirelRichTextLayoutTest, IgnoringTheSizePutsEverythingOnOneRow) {
    // No size is set here, so the text ignores its size by default, and the line break between the
    // nodes starts no new row.
    RichText* text = RichText::create();
    Node* a = Node::create();
    a->setContentSize(Size(300, 5));
    Node* b = Node::create();
    b->setContentSize(Size(200, 12.5f));
    text->pushBackElement(RichElementCustomNode::create(a));
    text->pushBackElement(RichElementBr::create());
    text->pushBackElement(RichElementCustomNode::create(b));
    text->formatText();
    // The row is as high as its highest node, 12.5, rounded up to 13. The widget then takes the
    // size of its content, 300 + 200 wide.
    EXPECT_EQ(text->getLineHeights(), (std::vector<float>{13}));
    EXPECT_EQ(b->getPosition(), Vec2(300, 0));
    EXPECT_EQ(text->getContentSize(), Size(500, 13));

    text->clear();
    EXPECT_EQ(text->getVirtualRenderer()->getChildrenCount(), 0u);
    // A cleared text keeps one row of zero size; the two lists do not become empty.
    EXPECT_EQ(text->getLineHeights(), (std::vector<float>{0}));
    EXPECT_EQ(text->getLineWidths(), (std::vector<float>{0}));
}

TEST_F(MirelRichTextLayoutTest, UnderlinesAreBandsBelowTheirText) {
    RichText* text = RichText::create("<u=FF0000FF>under</u>", kDejaVu, 16, Size(300, 40));
    text->formatText();
    LayerColor* band = nullptr;
    Label* label = nullptr;
    for (Node* child : text->getVirtualRenderer()->getChildren()) {
        // Keeps the first band and the first label found, whichever of them comes first among the
        // children.
        band = band != nullptr ? band : dynamic_cast<LayerColor*>(child);
        label = label != nullptr ? label : dynamic_cast<Label*>(child);
    }
    ASSERT_NE(band, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(band->getContentSize(), Size(label->getContentSize().width, 2));
    EXPECT_EQ(band->getColor(), Color3B(255, 0, 0));
    // The band is 2 high and starts 1 below the label's position, so it reaches 1 above that
    // position.
    EXPECT_EQ(band->getPosition(), Vec2(label->getPositionX(), label->getPositionY() - 1));
    EXPECT_EQ(label->getUserData(), nullptr);
}

// The link's label sits at the top of a 300 x 40 text at (240, 160) with anchor (0.5, 0.5).
TEST_F(MirelRichTextLayoutTest, LinksHearTouchesAtEveryPhase) {
    RichText* text = stage.shown(RichText::create("<link=\"shop\">buy</link> plain words", kDejaVu, 20, Size(300, 40)));
    text->setTouchEnabled(true);
    std::vector<std::string> heard;
    text->addElementTouchEventListener([&](RichElement* element, Touch*, Event*) {
        heard.push_back(static_cast<RichElementText*>(element)->getLinkUrl());
    });
    // The labels exist only from here on, and the link's place has to be known before a touch can
    // be aimed at it.
    text->formatText();
    Label* link = nullptr;
    for (Node* child : text->getVirtualRenderer()->getChildren()) {
        auto* label = dynamic_cast<Label*>(child);
        if (label != nullptr && label->getString() == "buy") {
            link = label;
        }
    }
    ASSERT_NE(link, nullptr);
    const Vec2 on = link->convertToWorldSpace(Vec2(5, 5));
    stage.window.began(1, on.x, on.y);
    stage.window.moved(1, on.x + 1, on.y);
    stage.window.ended(1, on.x + 1, on.y);
    stage.window.began(2, on.x, on.y);
    stage.window.cancelled(2, on.x, on.y);
    // Five calls for two touches: began, moved and ended for the first, began and cancelled for
    // the second. A cancelled touch is reported like the others.
    EXPECT_EQ(heard, std::vector<std::string>(5, "shop"));
    heard.clear();
    // A point 40 to the right of the link, at the same height. The text is still touchable there,
    // but the listener is not called.
    const Vec2 off = link->convertToWorldSpace(Vec2(link->getContentSize().width + 40, 5));
    stage.window.began(3, off.x, off.y);
    stage.window.ended(3, off.x, off.y);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace mirel2d::ui
