#include "engine/mirel2d/mirel/ui/page_view.h"

#include <cmath>
#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/touch.h"

namespace mirel2d::ui {

PageView::~PageView() { pages.clear(); }

PageView* PageView::create() {
    return autoreleasedIfInitialised(new (std::nothrow) PageView(), [](PageView* view) { return view->init(); });
}

bool PageView::init() {
    if (!Layout::init()) {
        return false;
    }
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

Node* PageView::createCloneInstance() const { return create(); }

void PageView::onEnter() {
    Layout::onEnter();
    scheduleUpdate();
}

void PageView::update(float dt) {
    if (autoScrolling) {
        stepGlide(dt);
    }
}

void PageView::addPage(Layout* page) {
    if (page == nullptr || pages.contains(page)) {
        return;
    }
    addChild(page);
    pages.pushBack(page);
    requestDoLayout();
}

void PageView::insertPage(Layout* page, int32_t index) {
    if (index < 0 || page == nullptr || pages.contains(page)) {
        return;
    }
    if (static_cast<size_t>(index) >= pages.size()) {
        addPage(page);
        return;
    }
    pages.insert(static_cast<size_t>(index), page);
    addChild(page);
    requestDoLayout();
}

Layout* PageView::makePage() const {
    Layout* page = Layout::create();
    page->setContentSize(getContentSize());
    return page;
}

void PageView::addWidgetToPage(Widget* widget, int32_t pageIdx, bool forceCreate) {
    if (widget == nullptr || pageIdx < 0) {
        return;
    }
    if (static_cast<size_t>(pageIdx) < pages.size()) {
        pages.at(static_cast<size_t>(pageIdx))->addChild(widget);
        return;
    }
    if (!forceCreate) {
        return;
    }
    Layout* page = makePage();
    page->addChild(widget);
    if (static_cast<size_t>(pageIdx) > pages.size()) {
        logWithLevel(0, "pageIdx is %d, it will be added as page id [%d]", pageIdx, static_cast<int32_t>(pages.size()));
    }
    addPage(page);
}

void PageView::removePage(Layout* page) {
    if (page == nullptr) {
        return;
    }
    page->retain();
    removeChild(page, true);
    pages.eraseObject(page);
    page->release();
    requestDoLayout();
}

void PageView::removePageAtIndex(int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < pages.size()) {
        removePage(pages.at(static_cast<size_t>(index)));
    }
}

void PageView::removeAllPages() {
    for (Layout* page : pages) {
        removeChild(page, true);
    }
    pages.clear();
}

Layout* PageView::getPage(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= pages.size()) {
        return nullptr;
    }
    return pages.at(static_cast<size_t>(index));
}

void PageView::setCustomScrollThreshold(float threshold) {
    customScrollThreshold = threshold;
    usingCustomScrollThreshold = true;
}

void PageView::doLayout() {
    if (!isLayoutDirty()) {
        return;
    }
    const Size& size = getContentSize();
    if (pages.empty()) {
        curPageIdx = 0;
    } else if (static_cast<size_t>(curPageIdx) >= pages.size()) {
        curPageIdx = static_cast<int32_t>(pages.size()) - 1;
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        pages.at(i)->setPosition(Vec2((static_cast<float>(i) - static_cast<float>(curPageIdx)) * size.width, 0.0f));
    }
    for (Layout* page : pages) {
        page->setContentSize(size);
    }
    leftBoundaryChild = pages.empty() ? nullptr : pages.front();
    rightBoundaryChild = pages.empty() ? nullptr : pages.back();
    Layout::doLayout();
}

void PageView::handleSizeChanged() {
    Layout::handleSizeChanged();
    rightBoundary = getContentSize().width;
    requestDoLayout();
}

void PageView::scrollToPage(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= pages.size()) {
        return;
    }
    curPageIdx = index;
    autoScrollDistance = -pages.at(static_cast<size_t>(index))->getPosition().x;
    autoScrollSpeed = std::fabs(autoScrollDistance) / kGlideTime;
    autoScrolling = true;
    autoScrollDirection = autoScrollDistance > 0.0f ? AutoScrollDirection::RIGHT : AutoScrollDirection::LEFT;
}

void PageView::stepGlide(float dt) {
    const float step = autoScrollSpeed * dt;
    float offset = 0.0f;
    bool ended = false;
    if (autoScrollDirection == AutoScrollDirection::LEFT) {
        if (autoScrollDistance + step >= 0.0f) {
            ended = true;
        } else {
            autoScrollDistance += step;
            offset = -step;
        }
    } else if (autoScrollDistance - step <= 0.0f) {
        ended = true;
    } else {
        autoScrollDistance -= step;
        offset = step;
    }
    if (ended) {
        offset = autoScrollDistance;
        autoScrollDistance = 0.0f;
        autoScrolling = false;
    }
    shiftPagesClamped(offset);
    if (ended) {
        dispatchTurningEvent();
    }
}

bool PageView::shiftPagesClamped(float offset) {
    if (pages.empty() || leftBoundaryChild == nullptr || rightBoundaryChild == nullptr) {
        return false;
    }
    float move = offset;
    bool free = true;
    if (touchMoveDirection == TouchDirection::LEFT) {
        const float rightEdge = rightBoundaryChild->getRightBoundary();
        if (rightEdge + offset <= rightBoundary) {
            move = rightBoundary - rightEdge;
            free = false;
        }
    } else {
        const float leftEdge = leftBoundaryChild->getLeftBoundary();
        if (leftEdge + offset >= leftBoundary) {
            move = leftBoundary - leftEdge;
            free = false;
        }
    }
    for (Layout* page : pages) {
        page->setPosition(Vec2(page->getPosition().x + move, page->getPosition().y));
    }
    return free;
}

void PageView::followDrag(Touch* touch) {
    const float offset = touch->getLocation().x - touch->getPreviousLocation().x;
    if (offset < 0.0f) {
        touchMoveDirection = TouchDirection::LEFT;
    } else if (offset > 0.0f) {
        touchMoveDirection = TouchDirection::RIGHT;
    }
    shiftPagesClamped(offset);
}

void PageView::settleAfterDrag(Touch*) {
    Layout* current = getPage(curPageIdx);
    if (current == nullptr) {
        return;
    }
    const float x = current->getPosition().x;
    if (!usingCustomScrollThreshold) {
        customScrollThreshold = getContentSize().width * 0.5f;
    }
    const float threshold = customScrollThreshold;
    if (x > -threshold) {
        if (x < threshold) {
            scrollToPage(curPageIdx);
        } else if (curPageIdx >= 1) {
            scrollToPage(curPageIdx - 1);
        } else {
            shiftPagesClamped(-x);
        }
    } else if (static_cast<size_t>(curPageIdx + 1) < pages.size()) {
        scrollToPage(curPageIdx + 1);
    } else {
        shiftPagesClamped(-x);
    }
}

void PageView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    if (!intercepting) {
        followDrag(touch);
    }
}

void PageView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    if (!intercepting) {
        settleAfterDrag(touch);
    }
    intercepting = false;
}

void PageView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    if (!intercepting) {
        settleAfterDrag(touch);
    }
    intercepting = false;
}

void PageView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    const Vec2 location = touch->getLocation();
    switch (event) {
        case TouchEventType::BEGAN:
            setTouchBeganPosition(location);
            intercepting = true;
            break;
        case TouchEventType::MOVED:
            setTouchMovePosition(location);
            if (std::fabs(sender->getTouchBeganPosition().x - location.x) > childFocusCancelOffset) {
                sender->setHighlighted(false);
                followDrag(touch);
            }
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            setTouchEndPosition(location);
            settleAfterDrag(touch);
            if (sender->isSwallowTouches()) {
                intercepting = false;
            }
            break;
    }
}

void PageView::dispatchTurningEvent() {
    retain();
    if (eventCallback) {
        eventCallback(this, EventType::TURNING);
    }
    if (const ccWidgetEventCallback& generic = getEditorEventCallback()) {
        generic(this, static_cast<int32_t>(EventType::TURNING));
    }
    release();
}

void PageView::copyTypeProperties(const Widget* widget) {
    const auto* view = dynamic_cast<const PageView*>(widget);
    if (view == nullptr) {
        return;
    }
    Layout::copyTypeProperties(widget);
    eventCallback = view->eventCallback;
    addEditorEventListener(view->getEditorEventCallback());
    usingCustomScrollThreshold = view->usingCustomScrollThreshold;
    customScrollThreshold = view->customScrollThreshold;
}

void PageView::copyChildWidgets(const Widget* widget) {
    const auto* view = dynamic_cast<const PageView*>(widget);
    if (view == nullptr) {
        return;
    }
    for (Layout* page : view->pages) {
        addPage(static_cast<Layout*>(page->clone()));
    }
}

}  // namespace mirel2d::ui
