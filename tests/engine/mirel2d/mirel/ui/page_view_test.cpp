/*
 * Drives a three-page view through its own calls and through simulated touches, and checks where
 * the pages stand, which one is current and how many turns are reported. The fixture's window
 * feeds touches to the view, while scrolling advances only when a test calls glide, which steps
 * update by hand until the scroll has ended. The tests read the turn count after gliding and set
 * it back to zero where an earlier scroll would otherwise be counted with the one being checked.
 */
#include "engine/mirel2d/mirel/ui/page_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace mirel2d::ui {
namespace {

using zubo::testing::CapturedMirelLog;
using zubo::testing::UiWindow;

// Twelve of these steps make up the 0.2 s that a scroll between pages lasts.
constexpr float kPageFrame = 1.0f / 60.0f;

// A 400 × 200 page view of three pages in the window, its turns counted.
class MirelPageViewTest : public ::testing::Test {
protected:
    MirelPageViewTest() {
        view = PageView::create();
        view->setContentSize(Size(400, 200));
        for (int i = 0; i < 3; ++i) {
            view->addPage(Layout::create());
        }
        view->addEventListener([this](Ref*, PageView::EventType type) {
            EXPECT_EQ(type, PageView::EventType::TURNING);
            ++turns;
        });
        view->addEditorEventListener([this](Ref*, int32_t type) { generic.push_back(type); });
        window.scene->root->addChild(view);
        view->doLayout();
    }
    // This body runs before the members are destroyed, so the view leaves the scene while the
    // window still exists.
    ~MirelPageViewTest() override { view->removeFromParent(); }

    float pageX(int32_t index) const { return view->getPage(index)->getPosition().x; }
    // Steps the view until its scroll ends and returns the frames used, 0 if no scroll was
    // running. The limit of 600 frames, 10 s at this step, keeps a scroll that never ends from
    // hanging the test.
    int glide() {
        int frames = 0;
        while (view->isAutoScrolling() && frames < 600) {
            view->update(kPageFrame);
            ++frames;
        }
        return frames;
    }
    // Presses at x 300 and moves in four equal steps: a dx of -240 passes 240, 180, 120 and 60
    // before the release. A failed ASSERT_TRUE returns from this helper, not from the calling
    // test, and needs the void return type.
    void dragBy(float dx) {
        ASSERT_TRUE(window.began(1, 300, 100));
        for (int step = 1; step <= 4; ++step) {
            window.moved(1, 300 + dx * static_cast<float>(step) / 4.0f, 100);
        }
        window.ended(1, 300 + dx, 100);
    }

    UiWindow window;
    PageView* view = nullptr;
    int turns = 0;
    std::vector<int32_t> generic;
};

TEST_F(MirelPageViewTest, PagesAreLaidOutInARowTheSizeOfTheView) {
    EXPECT_EQ(view->getDescription(), "PageView");
    EXPECT_TRUE(view->isTouchEnabled());
    EXPECT_TRUE(view->isClippingEnabled());
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(view->getPage(i)->getPosition(), Vec2(400.0f * static_cast<float>(i), 0.0f));
        EXPECT_EQ(view->getPage(i)->getContentSize(), Size(400, 200));
    }
    EXPECT_EQ(view->getPage(3), nullptr);
    EXPECT_EQ(view->getPage(-1), nullptr);
    // The view keeps its absolute layout whatever type is asked for, because a page's place
    // follows from its index and the current page.
    view->setLayoutType(Layout::Type::HORIZONTAL);
    EXPECT_EQ(view->getLayoutType(), Layout::Type::ABSOLUTE);

    // Adding the same page twice, or null, changes nothing.
    Layout* first = view->getPage(0);
    view->addPage(first);
    view->insertPage(first, 1);
    view->insertPage(nullptr, 0);
    view->insertPage(Layout::create(), -1);
    EXPECT_EQ(view->getPages().size(), 3u);
    Layout* inserted = Layout::create();
    view->insertPage(inserted, 1);
    EXPECT_EQ(view->getPage(1), inserted);
    // An index past the end appends the page, whereas the negative index above was refused.
    view->insertPage(Layout::create(), 10);
    EXPECT_EQ(view->getPages().size(), 5u);
    EXPECT_EQ(view->getChildrenCount(), 5);

    // Removing the current last page clamps the current page at the next pass.
    view->scrollToPage(4);
    glide();
    // Page 4 is current when it is removed, and index 7 names no page. With page 3 then at the
    // view's origin, page 0 stands three widths to the left: -3 * 400 = -1200.
    view->removePageAtIndex(4);
    view->removePageAtIndex(7);
    view->doLayout();
    EXPECT_EQ(view->getCurPageIndex(), 3);
    EXPECT_EQ(pageX(3), 0.0f);
    EXPECT_EQ(pageX(0), -1200.0f);
    view->removePage(inserted);
    view->removeAllPages();
    EXPECT_TRUE(view->getPages().empty());
    EXPECT_EQ(view->getChildrenCount(), 0);
    view->doLayout();
    EXPECT_EQ(view->getCurPageIndex(), 0);
}

TEST_F(MirelPageViewTest, WidgetsGoToTheirPagesOrToANewOne) {
    CapturedMirelLog log;
    view->removePageAtIndex(2);
    Widget* onFirst = Widget::create();
    view->addWidgetToPage(onFirst, 0, false);
    EXPECT_EQ(onFirst->getParent(), view->getPage(0));
    // With two pages left, none of these three calls adds a page: index 5 lacks the permission to
    // create one, -1 is refused even with it, and the last widget is null.
    view->addWidgetToPage(Widget::create(), 5, false);
    view->addWidgetToPage(Widget::create(), -1, true);
    view->addWidgetToPage(nullptr, 0, true);
    EXPECT_EQ(view->getPages().size(), 2u);
    Widget* far = Widget::create();
    // The new page goes to the end, index 2, and not to the index 5 asked for; the log line tells
    // of the difference.
    view->addWidgetToPage(far, 5, true);
    EXPECT_EQ(log.Count("pageIdx is 5, it will be added as page id [2]"), 1u);
    ASSERT_EQ(view->getPages().size(), 3u);
    EXPECT_EQ(far->getParent(), view->getPage(2));
    EXPECT_EQ(view->getPage(2)->getContentSize(), Size(400, 200));
    // The next index needs no message.
    view->addWidgetToPage(Widget::create(), 3, true);
    EXPECT_EQ(view->getPages().size(), 4u);
    EXPECT_EQ(log.Count("pageIdx is 3, it will be added as page id [3]"), 0u);
}

TEST_F(MirelPageViewTest, ScrollingToThePageInPlaceStillReportsATurn) {
    view->scrollToPage(0);
    EXPECT_TRUE(view->isAutoScrolling());
    // There is no distance to cover, yet the scroll still takes one update to finish, and both
    // listeners are told then.
    EXPECT_EQ(glide(), 1);
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(generic, (std::vector<int32_t>{0}));
    // Index 3 is one past the last page, so no scroll starts.
    view->scrollToPage(3);
    EXPECT_FALSE(view->isAutoScrolling());
    // Two pages on lasts the same 0.2 s.
    view->scrollToPage(2);
    EXPECT_EQ(glide(), 12);
    EXPECT_EQ(view->getCurPageIndex(), 2);
    EXPECT_NEAR(pageX(2), 0.0f, 1e-3f);
    EXPECT_NEAR(pageX(0), -800.0f, 1e-3f);
    EXPECT_EQ(turns, 2);
}

TEST_F(MirelPageViewTest, AReleaseGlidesBackOrOnByTheHalfWidth) {
    struct Case {
        float dragged;
        int32_t page;
    };
    // Dragged left by 199 goes back; by 200 turns (no custom threshold: half of 400).
    const Case cases[] = {{-199.0f, 0}, {-200.0f, 1}};
    for (const Case& c : cases) {
        // Both cases start from page 0 at rest. The glide there reports a turn of its own, hence
        // the reset of the count after it.
        view->scrollToPage(0);
        glide();
        turns = 0;
        view->shiftPagesClamped(c.dragged);
        view->settleAfterDrag(nullptr);
        EXPECT_TRUE(view->isAutoScrolling());
        glide();
        EXPECT_EQ(view->getCurPageIndex(), c.page) << c.dragged;
        EXPECT_FLOAT_EQ(pageX(c.page), 0.0f) << c.dragged;
        // Gliding back to the same page counts as a turn too.
        EXPECT_EQ(turns, 1) << c.dragged;
    }
    EXPECT_EQ(view->getCustomScrollThreshold(), 200.0f);
    view->setCustomScrollThreshold(50.0f);
    EXPECT_TRUE(view->isUsingCustomScrollThreshold());
    // The last case left page 1 current. A drag of 60 passes the custom threshold of 50 and goes
    // on to page 2; by the half width of 200 it would have gone back.
    view->shiftPagesClamped(-60.0f);
    view->settleAfterDrag(nullptr);
    glide();
    EXPECT_EQ(view->getCurPageIndex(), 2);
}

TEST_F(MirelPageViewTest, PastEitherEndAReleaseJumpsBackWithoutATurn) {
    // The first page pulled right by 250 (a move the drag would have held).
    for (int32_t i = 0; i < 3; ++i) {
        view->getPage(i)->setPosition(Vec2(pageX(i) + 250.0f, 0.0f));
    }
    // The 250 is beyond the half width of 200, but no page lies before the first, so the pages are
    // put back at once, with no scroll to step.
    view->settleAfterDrag(nullptr);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_FLOAT_EQ(pageX(0), 0.0f);
    // The last page pushed left by 250.
    view->scrollToPage(2);
    glide();
    turns = 0;
    for (int32_t i = 0; i < 3; ++i) {
        view->getPage(i)->setPosition(Vec2(pageX(i) - 250.0f, 0.0f));
    }
    view->settleAfterDrag(nullptr);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_FLOAT_EQ(pageX(2), 0.0f);
    EXPECT_EQ(turns, 0);
}

TEST_F(MirelPageViewTest, DraggingFollowsTheFingerHeldAtTheEnds) {
    // Right at the first page: held.
    dragBy(80.0f);
    EXPECT_FLOAT_EQ(pageX(0), 0.0f);
    glide();
    EXPECT_EQ(view->getCurPageIndex(), 0);
    turns = 0;
    // 60 % of the width to the left: the next page, one turn.
    dragBy(-240.0f);
    EXPECT_TRUE(view->isAutoScrolling());
    glide();
    EXPECT_EQ(view->getCurPageIndex(), 1);
    EXPECT_NEAR(pageX(1), 0.0f, 1e-3f);
    EXPECT_EQ(turns, 1);
    // A drag that starts on a touchable widget of the page turns it as well, and takes the
    // widget's highlight once past the cancel offset.
    Widget* button = Widget::create();
    // With content adaptation off the button keeps the 400 × 200 it is given, and with its anchor
    // at the corner it covers the page, so the press at (300, 100) lands on it.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(400, 200));
    button->setAnchorPoint(Vec2());
    button->setTouchEnabled(true);
    view->getPage(1)->addChild(button);
    turns = 0;
    dragBy(-240.0f);
    EXPECT_FALSE(button->isHighlighted());
    glide();
    EXPECT_EQ(view->getCurPageIndex(), 2);
    EXPECT_EQ(turns, 1);
}

}  // namespace
}  // namespace mirel2d::ui
