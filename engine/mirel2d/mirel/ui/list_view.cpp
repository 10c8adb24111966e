/*
 * Keeps a vector of item widgets in step with the scroll view's children and postpones placing
 * them. Inserting an item, or changing the gravity or margin, only sets refreshViewDirty; the next
 * doLayout then runs refreshView once for all the changes. That pass numbers the items by their
 * place in the vector, gives each its margin and gravity, fits the inner container to them and
 * lays it out. Touches take the opposite path: from the touched widget up to the item holding it,
 * and on to the listeners.
 */
#include "engine/mirel2d/mirel/ui/list_view.h"

#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/ui/layout_parameter.h"

// The list's items: adding, inserting, removing and finding them, their layout parameters, the
// layout pass that places them, selection by touch, and cloning.
namespace mirel2d::ui {

namespace {

using LinearGravity = LinearLayoutParameter::LinearGravity;

}  // namespace

ListView::~ListView() {
    items.clear();
    if (model != nullptr) {
        // Balances the retain in setItemModel; the model is held by the list itself and not added
        // as a child.
        model->release();
    }
}

ListView* ListView::create() {
    return autoreleasedIfInitialised(new (std::nothrow) ListView(), [](ListView* view) { return view->init(); });
}

bool ListView::init() {
    if (!ScrollView::init()) {
        return false;
    }
    setLayoutType(Type::VERTICAL);
    setTouchEnabled(true);
    // With propagation off, interceptTouchEvent stops at this list instead of handing the event on
    // to the parent widget.
    setPropagateTouchEvents(false);
    return true;
}

size_t ListView::GetMemSize() const { return ScrollView::GetMemSize() + (sizeof(ListView) - sizeof(ScrollView)); }

Node* ListView::createCloneInstance() const { return create(); }

// The flag lives on the container, where fitInnerContainerToItems reads it to decide whether
// hidden items add to the length.
void ListView::setSkipInvisible(bool) { getInnerContainer()->setSkipInvisible(true); }

// These reach the list's own name form even in a derived list that places named children itself.
void ListView::addChild(Node* child) { ListView::addChild(child, child->getLocalZOrder(), child->getName()); }

void ListView::addChild(Node* child, int32_t localZOrder) { ListView::addChild(child, localZOrder, child->getName()); }

void ListView::addChild(Node* child, int32_t localZOrder, int32_t tag) {
    ScrollView::addChild(child, localZOrder, tag);
    // A child that is not a widget still joins the node tree but never becomes an item, so it has
    // no index and gets no margin from the list.
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        items.pushBack(widget);
    }
}

void ListView::addChild(Node* child, int32_t localZOrder, const std::string& name) {
    ScrollView::addChild(child, localZOrder, name);
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        items.pushBack(widget);
    }
}

void ListView::removeChild(Node* child, bool cleanup) {
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        // The entry goes first, while the parent still has the child. A null child fails the cast
        // and is simply passed on.
        items.eraseObject(widget);
    }
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    items.clear();
}

void ListView::setItemModel(Widget* value) {
    if (value == nullptr) {
        logWithLevel(0, "Can't set a nullptr to item model!");
        return;
    }
    // Retained before the old model is released, so that setting the same model again cannot drop
    // its last reference in between.
    value->retain();
    if (model != nullptr) {
        model->release();
    }
    model = value;
}

void ListView::pushBackDefaultItem() {
    if (model == nullptr) {
        return;
    }
    Widget* item = model->clone();
    // The item is not in the vector yet, so its index cannot be found here and even a first item
    // is given a margin. refreshView corrects this, as it applies the parameter again by position.
    applyItemLayoutParameter(item);
    addChild(item);
    refreshViewDirty = true;
}

void ListView::insertDefaultItem(int32_t index) {
    // An index equal to the count appends: with three items, 0 to 3 are accepted.
    if (model == nullptr || index < 0 || static_cast<size_t>(index) > items.size()) {
        return;
    }
    Widget* item = model->clone();
    items.insert(static_cast<size_t>(index), item);
    // Goes to the base directly, because the list's own addChild would push the widget into items
    // a second time, at the end.
    ScrollView::addChild(item, item->getLocalZOrder(), item->getName());
    applyItemLayoutParameter(item);
    refreshViewDirty = true;
}

void ListView::pushBackCustomItem(Widget* item) {
    applyItemLayoutParameter(item);
    addChild(item);
    refreshViewDirty = true;
}

void ListView::insertCustomItem(Widget* item, int32_t index) {
    if (item == nullptr || index < 0 || static_cast<size_t>(index) > items.size()) {
        return;
    }
    items.insert(static_cast<size_t>(index), item);
    ScrollView::addChild(item, item->getLocalZOrder(), item->getName());
    // The item is already in the vector, so index 0 is recognised and gets no margin. The item it
    // displaced from the front gets its margin in refreshView.
    applyItemLayoutParameter(item);
    refreshViewDirty = true;
}

void ListView::removeItem(int32_t index) {
    if (Widget* item = getItem(index)) {
        removeChild(item, true);
        refreshViewDirty = true;
    }
}

// On an empty list this passes -1, which getItem turns into position 0 - 1 = -1 and refuses, so
// nothing is removed.
void ListView::removeLastItem() { removeItem(static_cast<int32_t>(items.size()) - 1); }

void ListView::removeAllItems() { removeAllChildren(); }

Widget* ListView::getItem(int32_t index) const {
    const auto count = static_cast<int64_t>(items.size());
    // Worked out in 64 bits so that no negative index can overflow. With five items, -2 gives
    // position 3, while -6 gives -1 and so null.
    const int64_t position = index >= 0 ? index : count + index;
    if (position < 0 || position >= count) {
        return nullptr;
    }
    return items.at(static_cast<size_t>(position));
}

int32_t ListView::getIndex(Widget* item) const {
    return item != nullptr ? static_cast<int32_t>(items.getIndex(item)) : -1;
}

void ListView::setGravity(Gravity value) {
    if (gravity != value) {
        gravity = value;
        refreshViewDirty = true;
    }
}

void ListView::setItemsMargin(float value) {
    if (itemsMargin != value) {
        itemsMargin = value;
        refreshViewDirty = true;
    }
}

void ListView::setDirection(Direction value) {
    switch (value) {
        // NONE keeps the present layout type but is still passed to ScrollView; the default branch
        // returns and leaves the direction unchanged too.
        case Direction::NONE:
            break;
        case Direction::VERTICAL:
            setLayoutType(Type::VERTICAL);
            break;
        case Direction::HORIZONTAL:
            setLayoutType(Type::HORIZONTAL);
            break;
        default:
            return;
    }
    ScrollView::setDirection(value);
}

void ListView::setTotalItemNum(int32_t count) {
    totalItemNum = count;
    // A count of zero or less returns the list to ordinary scrolling; curIdx is left as it was.
    totalItemMode = count > 0;
}

void ListView::applyItemLayoutParameter(Widget* item) { applyItemLayoutParameter(item, getIndex(item)); }

void ListView::applyItemLayoutParameter(Widget* item, int32_t index) {
    auto* parameter = dynamic_cast<LinearLayoutParameter*>(item->getLayoutParameter());
    const bool made = parameter == nullptr;
    // A linear parameter the item already has is changed in place. One of another kind, or none,
    // is replaced by a new one, which is attached only after it has been filled in.
    if (made) {
        parameter = LinearLayoutParameter::create();
    }
    const bool first = index == 0;
    switch (getDirection()) {
        case Direction::VERTICAL:
            // A gravity meant for the other axis matches no branch and leaves the parameter's
            // gravity alone, as the default CENTER_VERTICAL does in a vertical list.
            if (gravity == Gravity::LEFT) {
                parameter->setGravity(LinearGravity::LEFT);
            } else if (gravity == Gravity::RIGHT) {
                parameter->setGravity(LinearGravity::RIGHT);
            } else if (gravity == Gravity::CENTER_HORIZONTAL) {
                parameter->setGravity(LinearGravity::CENTER_HORIZONTAL);
            }
            // The margin sits before each item but the first, so n items have n - 1 gaps, the
            // number fitInnerContainerToItems counts on.
            parameter->setMargin(first ? Margin() : Margin(0.0f, itemsMargin, 0.0f, 0.0f));
            break;
        case Direction::HORIZONTAL:
            if (gravity == Gravity::TOP) {
                parameter->setGravity(LinearGravity::TOP);
            } else if (gravity == Gravity::BOTTOM) {
                parameter->setGravity(LinearGravity::BOTTOM);
            } else if (gravity == Gravity::CENTER_VERTICAL) {
                parameter->setGravity(LinearGravity::CENTER_VERTICAL);
            }
            parameter->setMargin(first ? Margin() : Margin(itemsMargin, 0.0f, 0.0f, 0.0f));
            break;
        default:
            break;
    }
    if (made) {
        item->setLayoutParameter(parameter);
    }
}

void ListView::fitInnerContainerToItems() {
    const bool vertical = getDirection() == Direction::VERTICAL;
    if (!vertical && getDirection() != Direction::HORIZONTAL) {
        return;
    }
    int32_t shown = 0;
    for (Widget* item : items) {
        shown += item->isVisible() ? 1 : 0;
    }
    // Three visible items 40 high with a margin of 10 give 2 * 10 + 3 * 40 = 140. With nothing
    // visible the gaps are 0 rather than a negative length.
    float length = shown > 0 ? static_cast<float>(shown - 1) * itemsMargin : 0.0f;
    const bool skipInvisible = getInnerContainer()->isSkipInvisible();
    for (Widget* item : items) {
        if (skipInvisible && !item->isVisible()) {
            continue;
        }
        length += vertical ? item->getContentSize().height * item->getScaleY()
                           : item->getContentSize().width * item->getScaleX();
    }
    // Across the direction the container takes the list's own size, which is why handleSizeChanged
    // asks for a refresh.
    const Size& view = getContentSize();
    setInnerContainerSize(vertical ? Size(view.width, length) : Size(length, view.height));
}

void ListView::refreshView() {
    int32_t order = 0;
    for (Widget* item : items) {
        applyItemLayoutParameter(item, order);
        // An inserted widget is added to the base without its index, so the z-order is what
        // carries the vector's order over to the container.
        item->setLocalZOrder(order++);
    }
    // Parameters and container size must be settled before the forced layout, which places the
    // items by them.
    fitInnerContainerToItems();
    getInnerContainer()->forceDoLayout();
    updateChildrenVisibility();
}

void ListView::doLayout() {
    if (refreshViewDirty) {
        refreshView();
        // Cleared after the refresh, so a request raised while refreshView runs is dropped with it
        // and does not start another pass.
        refreshViewDirty = false;
    }
    ScrollView::doLayout();
}

void ListView::handleSizeChanged() {
    ScrollView::handleSizeChanged();
    refreshViewDirty = true;
}

void ListView::copyTypeProperties(const Widget* widget) {
    const auto* view = dynamic_cast<const ListView*>(widget);
    if (view == nullptr) {
        return;
    }
    ScrollView::copyTypeProperties(widget);
    // Checked here because setItemModel logs a message on null. Both lists then share one model,
    // each holding its own reference.
    if (view->model != nullptr) {
        setItemModel(view->model);
    }
    setItemsMargin(view->itemsMargin);
    setGravity(view->gravity);
    eventCallback = view->eventCallback;
}

void ListView::copyChildWidgets(const Widget* widget) {
    const auto* view = dynamic_cast<const ListView*>(widget);
    if (view == nullptr) {
        return;
    }
    for (Widget* item : view->items) {
        // Only items are cloned, in order; children that are not widgets are not in the vector and
        // are not copied here.
        pushBackCustomItem(item->clone());
    }
}

void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    ScrollView::interceptTouchEvent(event, sender, touch);
    if (event != TouchEventType::MOVED) {
        const Node* container = getInnerContainer();
        // Climbs from the touched widget to the direct child of the container, so touching a
        // button inside the third item selects index 2. If no ancestor is such a child,
        // curSelectedIndex keeps its value.
        for (Node* node = sender; node != nullptr; node = node->getParent()) {
            auto* item = dynamic_cast<Widget*>(node);
            if (item != nullptr && node->getParent() == container) {
                curSelectedIndex = getIndex(item);
                break;
            }
        }
        // Comes after the index is stored, so that a listener can read getCurSelectedIndex.
        if (sender->isHighlighted()) {
            dispatchSelectedItemEvent(event);
        }
    }
    if (isPropagateTouchEvents()) {
        if (Widget* parentWidget = getParentWidget()) {
            parentWidget->interceptTouchEvent(event, sender, touch);
        }
    }
}

void ListView::dispatchSelectedItemEvent(TouchEventType event) {
    // A listener may let go of the list; this reference keeps it alive until both callbacks have
    // run.
    retain();
    // Whatever is not BEGAN counts as the end, a cancelled touch included. The generic callback
    // gets 0 or 1, the same values as EventType.
    const bool start = event == TouchEventType::BEGAN;
    if (eventCallback) {
        eventCallback(this, start ? EventType::ON_SELECTED_ITEM_START : EventType::ON_SELECTED_ITEM_END);
    }
    if (const ccWidgetEventCallback& generic = getEditorEventCallback()) {
        generic(this, start ? 0 : 1);
    }
    release();
}

}  // namespace mirel2d::ui
