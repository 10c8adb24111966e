/*
 * Checks the helper functions one group at a time on small trees and values built in each test:
 * searches by tag, name and action tag, cutting text by characters, limiting cap insets and the
 * layout pass. The layout pass hangs on a switch that is not tied to a node, so the test that
 * turns it off turns it on again before it ends.
 */
#include "engine/mirel2d/mirel/ui/helper.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/mirel2d/mirel/ui/layout_component.h"
#include "engine/mirel2d/mirel/ui/widget.h"
#include "utf8_substring_expectations.inc"

namespace mirel2d::ui {
namespace {

// The tags and names are given twice on purpose, so that the result shows the order of the search
// and not just that something was found.
TEST(MirelUiHelperTest, SearchesLookAtTheRootFirstThenDepthFirst) {
    Widget* root = Widget::create();
    Widget* first = Widget::create();
    Widget* deep = Widget::create();
    Widget* second = Widget::create();
    Node* plain = Node::create();
    Widget* underPlain = Widget::create();
    root->addChild(first);
    first->addChild(deep);
    root->addChild(second);
    root->addChild(plain);
    plain->addChild(underPlain);
    root->setTag(7);
    deep->setTag(7);
    second->setTag(3);
    deep->setName("twin");
    second->setName("twin");
    plain->setTag(9);
    plain->setName("plain");
    underPlain->setTag(11);
    deep->setActionTag(40);
    second->setActionTag(40);

    // Both the root and the deep widget have tag 7; from the root the root itself wins, and from
    // the first child the deep one is found.
    EXPECT_EQ(Helper::seekWidgetByTag(root, 7), root);
    EXPECT_EQ(Helper::seekWidgetByTag(first, 7), deep);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 3), second);
    // The deep widget is two levels down and the second child only one, yet the deep one is found,
    // because the first child's whole subtree is searched before its sibling.
    EXPECT_EQ(Helper::seekWidgetByName(root, "twin"), deep);
    // Names have to match in full; the start of one finds nothing.
    EXPECT_EQ(Helper::seekWidgetByName(root, "twi"), nullptr);
    EXPECT_EQ(Helper::seekActionWidgetByActionTag(root, 40), deep);
    // Widget searches do not pass through nodes that are not widgets; node searches do.
    EXPECT_EQ(Helper::seekWidgetByTag(root, 11), nullptr);
    EXPECT_EQ(Helper::seekNodeByTag(root, 11), underPlain);
    EXPECT_EQ(Helper::seekNodeByTag(root, 9), plain);
    EXPECT_EQ(Helper::seekNodeByName(root, "plain"), plain);
    // A null root is a search without a result, not an error.
    EXPECT_EQ(Helper::seekWidgetByTag(nullptr, 7), nullptr);
    EXPECT_EQ(Helper::seekNodeByName(nullptr, "plain"), nullptr);
}

TEST(MirelUiHelperTest, Utf8SubstringsAreCutByCharactersAsPythonDoes) {
    for (const Utf8Cut& cut : kUtf8Cuts) {
        // The cast prints a length of npos as -1 instead of a huge number.
        SCOPED_TRACE(testing::Message() << "text of " << cut.text.size() << " bytes, start " << cut.start << ", length "
                                        << static_cast<long long>(cut.length));
        EXPECT_EQ(Helper::getSubStringOfUTF8String(cut.text, cut.start, cut.length), cut.expected);
    }
    // Four characters in 7 bytes, of 1, 2, 3 and 1. Two characters from the second on are bytes 1
    // to 5.
    const std::string mixed = "a\xc3\xa9\xe4\xb8\xadz";
    EXPECT_EQ(Helper::getSubStringOfUTF8String(mixed, 1, 2), "\xc3\xa9\xe4\xb8\xad");
    // Not UTF-8: a stray continuation byte where a character starts, and a character the text cuts off.
    for (const std::string& invalid : {std::string("ab\x80"
                                                   "cd"),
                                       std::string("abc\xe4\xb8"), std::string("\xf8xyz")}) {
        // The first two characters of "ab" and "abc" are sound, yet nothing comes back: one bad
        // byte anywhere spoils the whole text.
        EXPECT_EQ(Helper::getSubStringOfUTF8String(invalid, 0, 2), "");
        EXPECT_EQ(Helper::getSubStringOfUTF8String(invalid, 0, std::string::npos), "");
    }
    // A start near the largest count does not overflow into a short cut.
    EXPECT_EQ(Helper::getSubStringOfUTF8String(mixed, 2, std::string::npos - 1), "\xe4\xb8\xadz");
}

TEST(MirelUiHelperTest, CapInsetsPastTheTextureAreDropped) {
    // The width of 50 is more than the texture's 40, so x and width both become 0, while y and
    // height, which fit, are kept. Each axis is judged for itself; below, a height of 41 clears
    // only y and height.
    const Rect restricted = Helper::restrictCapInsetRect(Rect(2.0f, 3.0f, 50.0f, 10.0f), Size(40.0f, 40.0f));
    EXPECT_EQ(restricted.origin, Vec2(0.0f, 3.0f));
    EXPECT_EQ(restricted.size, Size(0.0f, 10.0f));
    const Rect tall = Helper::restrictCapInsetRect(Rect(2.0f, 3.0f, 5.0f, 41.0f), Size(40.0f, 40.0f));
    EXPECT_EQ(tall.origin, Vec2(2.0f, 0.0f));
    EXPECT_EQ(tall.size, Size(5.0f, 0.0f));
}

TEST(MirelUiHelperTest, TheLayoutPassRunsTheChildrensComponentsWhileActive) {
    Node* parent = Node::create();
    parent->setContentSize(Size(200.0f, 100.0f));
    Node* child = Node::create();
    parent->addChild(child);
    LayoutComponent* component = LayoutComponent::bindLayoutComponent(child);
    component->setPositionPercentXEnabled(true);
    component->setPositionPercentYEnabled(true);
    component->setPositionPercentX(0.25f);
    component->setPositionPercentY(0.5f);
    // Set back to the origin after the component's setters, so a later move can come only from the
    // calls under test.
    child->setPosition(Vec2());

    // While the switch is off, neither the pass over a parent nor the adjusting of a single node
    // moves anything.
    Helper::changeLayoutSystemActiveState(false);
    Helper::doLayout(parent);
    Helper::doAdjustNode(child);
    EXPECT_EQ(child->getPosition(), Vec2());
    Helper::changeLayoutSystemActiveState(true);
    // The node itself is not refreshed by the pass over its children.
    Helper::doLayout(child);
    EXPECT_EQ(child->getPosition(), Vec2());
    Helper::doLayout(parent);
    // A quarter of the parent's 200 and half of its 100.
    EXPECT_EQ(child->getPosition(), Vec2(50.0f, 50.0f));
    child->setPosition(Vec2());
    // Refreshes the node it is given, where the pass refreshes that node's children.
    Helper::doAdjustNode(child);
    EXPECT_EQ(child->getPosition(), Vec2(50.0f, 50.0f));
}

}  // namespace
}  // namespace mirel2d::ui
