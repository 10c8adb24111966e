/*
 * Keeps a list in which one item at a time rests on a pointer. The items vector holds head
 * spacers, then real items, then a tail spacer; headSpacerCount and lastItemIndex bound the real
 * range and must move with each insert or removal. InitialForStep needs the pointer and the real
 * items to be set beforehand, since it sizes the spacers from them. After a drag,
 * endRecordSlidAction finds the nearest item and hands it to selectPointedItem, which reports a
 * change and starts the glide.
 */
#include "engine/mirel2d/mirel/ui/step_list_view.h"

#include <cmath>
#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"

namespace mirel2d::ui {

StepListView* StepListView::create() {
    return autoreleasedIfInitialised(new (std::nothrow) StepListView(),
                                     [](StepListView* view) { return view->init(); });
}

Node* StepListView::createCloneInstance() const { return create(); }

void StepListView::addChild(Node* child, int32_t localZOrder, const std::string& name) {
    ScrollView::addChild(child, localZOrder, name);
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        // Inserting after the last real item keeps a tail spacer last: with one head spacer and
        // three items, lastItemIndex is 3, so the new item takes slot 4 and the tail moves to 5.
        items.insert(static_cast<size_t>(lastItemIndex + 1), widget);
        ++lastItemIndex;
    }
}

void StepListView::removeChild(Node* child, bool cleanup) {
    ScrollView::removeChild(child, cleanup);
    auto* widget = dynamic_cast<Widget*>(child);
    if (widget == nullptr) {
        return;
    }
    // Only what was in the list moves the bookkeeping, so the indices stay inside it.
    const auto position = static_cast<int32_t>(items.getIndex(widget));
    if (position < 0) {
        return;
    }
    items.erase(static_cast<size_t>(position));
    // Removing a head spacer shifts the whole real range, so both counters drop; removing a real
    // item lowers only lastItemIndex, and removing the tail lowers neither.
    if (position < headSpacerCount) {
        --headSpacerCount;
    }
    if (position <= lastItemIndex) {
        --lastItemIndex;
    }
}

void StepListView::removeAllChildrenWithCleanup(bool cleanup) {
    ListView::removeAllChildrenWithCleanup(cleanup);
    headSpacerCount = 0;
    // With -1 the next addChild inserts at slot 0 and hasRealItems is false.
    lastItemIndex = -1;
}

void StepListView::pushBackCustomItem(Widget* item) {
    applyItemLayoutParameter(item);
    // addChild puts the item into the vector and counts it, so neither is done here.
    addChild(item, item->getLocalZOrder(), item->getName());
    refreshViewDirty = true;
}

void StepListView::insertCustomItem(Widget* item, int32_t index) {
    // An index equal to the number of real items is accepted and appends after the last one, still
    // before the tail spacer.
    if (item == nullptr || index < 0 || index > lastItemIndex - headSpacerCount + 1) {
        return;
    }
    items.insert(static_cast<size_t>(headSpacerCount + index), item);
    ++lastItemIndex;
    // Calls ScrollView directly because this class's addChild would enter the item in the vector a
    // second time.
    ScrollView::addChild(item, item->getLocalZOrder(), item->getName());
    applyItemLayoutParameter(item);
    refreshViewDirty = true;
}

bool StepListView::hasRealItems() const {
    // For an empty list the first test fails (0 <= -1), so -1 is never cast to an unsigned index.
    return headSpacerCount <= lastItemIndex && static_cast<size_t>(lastItemIndex) < items.size();
}

void StepListView::InitialForStep(int32_t firstPointedItemIdx) {
    if (items.empty() || getDirection() != Direction::VERTICAL || !hasRealItems()) {
        return;
    }
    const float margin = getItemsMargin();
    const Size first = items.at(static_cast<size_t>(headSpacerCount))->getContentSize();
    Widget* head = Widget::create();
    head->ignoreContentAdaptWithSize(false);
    // In a view 400 high with the pointer at 200, items of 60 and margin 10, the head is 400 - 200
    // - 30 - 10 = 160. Spacer, margin and half an item then add up to the pointer's 200 from the
    // top.
    head->setContentSize(Size(first.width, getContentSize().height - pointer.y - first.height * 0.5f - margin));
    // The ListView versions are named explicitly for both spacers, because this class's own would
    // count a spacer as a real item.
    ListView::insertCustomItem(head, 0);
    ++headSpacerCount;
    ++lastItemIndex;
    const Size last = items.at(static_cast<size_t>(lastItemIndex))->getContentSize();
    Widget* tail = Widget::create();
    tail->ignoreContentAdaptWithSize(false);
    tail->setContentSize(Size(last.width, pointer.y - last.height * 0.5f - margin));
    ListView::pushBackCustomItem(tail);
    refreshViewDirty = true;
    doLayout();

    const int32_t k = headSpacerCount + firstPointedItemIdx;
    // An index outside the real items leaves the spacers in place and the container unmoved.
    if (k < headSpacerCount || k > lastItemIndex) {
        return;
    }
    float sum = 0.0f;
    for (size_t i = static_cast<size_t>(k); i < items.size(); ++i) {
        sum += margin + items.at(i)->getContentSize().height;
    }
    Layout* container = getInnerContainer();
    const float pointed = items.at(static_cast<size_t>(k))->getContentSize().height;
    // The bracket is the height of the item's centre above the container's bottom. With three
    // items of 60, margin 10 and a tail of 160, the first gives sum 380 and centre 340, so a
    // pointer at 200 puts the container at -140. No event is sent and curSelectedIndex stays as it
    // was.
    container->setPosition(Vec2(container->getPositionX(), pointer.y - (sum - pointed * 0.5f - margin)));
}

Vec2 StepListView::pointerInContainer() const {
    // Going through world space takes the container's current scroll into account, so the result
    // can be compared directly with item centres.
    return getInnerContainer()->convertToNodeSpace(convertToWorldSpace(pointer));
}

Vec2 StepListView::centreOf(const Widget* item) const {
    const Size& size = item->getContentSize();
    return Vec2(item->getLeftBoundary() + size.width * 0.5f, item->getBottomBoundary() + size.height * 0.5f);
}

void StepListView::endRecordSlidAction() {
    if (!hasRealItems()) {
        return;
    }
    const Vec2 pointed = pointerInContainer();
    int32_t best = headSpacerCount;
    float bestDistance = std::fabs(pointed.y - centreOf(items.at(static_cast<size_t>(best))).y);
    for (int32_t i = headSpacerCount + 1; i <= lastItemIndex; ++i) {
        const float distance = std::fabs(pointed.y - centreOf(items.at(static_cast<size_t>(i))).y);
        // The strict comparison lets the earlier item win when two are equally near.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    selectPointedItem(best - headSpacerCount);
}

void StepListView::selectPointedItem(int32_t j) {
    if (j < 0 || j > lastItemIndex - headSpacerCount || !hasRealItems()) {
        return;
    }
    // Picking the current item again sends no event but still glides it back onto the pointer.
    if (j != curSelectedIndex) {
        curSelectedIndex = j;
        // Reported as the end of a selection.
        dispatchSelectedItemEvent(TouchEventType::ENDED);
    }
    scrollItemToPointer(pointerInContainer(), centreOf(items.at(static_cast<size_t>(headSpacerCount + j))));
}

void StepListView::scrollItemToPointer(const Vec2& pointed, const Vec2& centre) {
    if (getDirection() != Direction::VERTICAL) {
        return;
    }
    const Vec2& position = getInnerContainer()->getPosition();
    // Moves the container by the gap between pointer and centre: at -140, with the pointer at 340
    // and the centre at 270, it goes to -70.
    startAutoScrollToDestination(Vec2(position.x, position.y + pointed.y - centre.y), autoScrollTime, isAttenuated);
}

}  // namespace mirel2d::ui
