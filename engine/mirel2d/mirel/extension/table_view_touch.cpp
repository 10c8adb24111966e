/*
 * Follows a single finger over the table and tells the delegate when the cell under it is
 * highlighted, let go or tapped. The began handler stores the cell in touchedCell, and the later
 * handlers act on that one field until they clear it. ScrollView sees the touches as well, and its
 * touch count and moved state decide whether a touch can still be a tap.
 */
#include "engine/mirel2d/mirel/extension/table_view.h"
#include "engine/mirel2d/mirel/nodes/touch.h"
#include "engine/mirel2d/mirel/ui/widget.h"

// The cell under a single touch is highlighted while the finger stays within the dead zone and
// touched when it is lifted inside the table.
namespace mirel2d::extension {

void TableView::forgetTouchedCell(bool unhighlight) {
    if (touchedCell != nullptr && unhighlight && tableDelegate != nullptr) {
        tableDelegate->tableCellUnhighlight(this, touchedCell);
    }
    touchedCell = nullptr;
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    // A hidden ancestor hides the table too, so the whole parent chain is checked and not just the
    // table's own flag.
    for (const Node* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    // ScrollView goes first because the touch count read next is its own; any count other than 1
    // drops the highlight.
    const bool claimed = ScrollView::onTouchBegan(touch, event);
    if (getTouchCount() == 1) {
        const ptrdiff_t index = cellIndexAtOffset(getContainer()->convertTouchToNodeSpace(touch));
        touchedCell = index == -1 ? nullptr : cellAtIndex(index);
        if (touchedCell != nullptr && tableDelegate != nullptr) {
            tableDelegate->tableCellHighlight(this, touchedCell);
        }
    } else {
        forgetTouchedCell(true);
    }
    return claimed;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    if (touchedCell != nullptr && isTouchMoved()) {
        forgetTouchedCell(true);
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    if (!isVisible()) {
        return;
    }
    if (touchedCell != nullptr && tableDelegate != nullptr) {
        Rect box = getBoundingBox();
        // The box is in the parent's space and the touch is tested in world space, so the origin
        // is converted first.
        box.origin = getParent() != nullptr ? getParent()->convertToWorldSpace(box.origin) : box.origin;
        if (box.containsPoint(touch->getLocation())) {
            tableDelegate->tableCellUnhighlight(this, touchedCell);
            tableDelegate->tableCellTouched(this, touchedCell);
        }
    }
    touchedCell = nullptr;
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    ScrollView::onTouchCancelled(touch, event);
    forgetTouchedCell(true);
}

void TableView::setVisible(bool visible) {
    if (!visible) {
        touchedCell = nullptr;
    }
    ScrollView::setVisible(visible);
}

void TableView::interceptTouchEventByNode(int32_t event, Node* sender, Touch* touch) {
    auto* widget = dynamic_cast<ui::Widget*>(sender);
    if (widget == nullptr || event != static_cast<int32_t>(ui::Widget::TouchEventType::MOVED)) {
        return;
    }
    // A drag of exactly 5 keeps the widget highlighted; 5.1 ends it.
    if (widget->getTouchBeganPosition().distance(touch->getLocation()) > kChildCancelOffset) {
        widget->setHighlighted(false);
    }
}

}  // namespace mirel2d::extension
