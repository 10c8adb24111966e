/*
 * Runs a menu as a two-state machine driven by touch callbacks. A touch that begins on a usable
 * item moves it from waiting to tracking, moves shift the highlight, and the end activates
 * whatever item is highlighted then. selectedItem is a plain pointer, so removal and exit clear
 * it. The align methods place the items in a row or column centred on the menu's origin.
 */
#include "engine/mirel2d/mirel/nodes/menu.h"

#include <cstdarg>
#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"
#include "engine/mirel2d/mirel/nodes/menu_item.h"
#include "engine/mirel2d/mirel/nodes/touch.h"

namespace mirel2d {

Menu* Menu::create() {
    return autoreleasedIfInitialised(new (std::nothrow) Menu(), [](Menu* m) { return m->init(); });
}

Menu* Menu::create(MenuItem* item, ...) {
    Vector<MenuItem*> items;
    va_list arguments;
    va_start(arguments, item);
    // va_arg has no count to go by, so the caller must end the list with a null MenuItem pointer.
    // A null first argument gives an empty menu.
    for (MenuItem* next = item; next != nullptr; next = va_arg(arguments, MenuItem*)) {
        items.pushBack(next);
    }
    va_end(arguments);
    return createWithArray(items);
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& items) {
    return autoreleasedIfInitialised(new (std::nothrow) Menu(), [&](Menu* m) { return m->initWithArray(items); });
}

Menu::~Menu() { logWithLevel(20, "In the destructor of Menu. %p", static_cast<void*>(this)); }

bool Menu::init() { return initWithArray(Vector<MenuItem*>()); }

bool Menu::initWithArray(const Vector<MenuItem*>& items) {
    if (!Layer::init()) {
        return false;
    }
    enabled = true;
    const Size window = director->getWinSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(window);
    setPosition(window.width * 0.5f, window.height * 0.5f);
    int32_t z = 0;
    for (MenuItem* item : items) {
        // Rising z puts later items above earlier ones, and getItemForTouch searches from the
        // back, so the later of two overlapping items wins.
        addChild(item, z++);
    }
    selectedItem = nullptr;
    state = MENU_STATE_WAITING;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    eventDispatcher->addEventListenerWithSceneGraphPriority(createOneByOneTouchListener(true), this);
    return true;
}

std::string Menu::getDescription() const { return formatText("<Menu | Tag = %d>", static_cast<int>(tag)); }

void Menu::removeChild(Node* child, bool cleanup) {
    // Forgotten before the removal, which may destroy the child; a later touch callback would
    // otherwise use a dangling pointer.
    if (child != nullptr && child == selectedItem) {
        selectedItem = nullptr;
    }
    Node::removeChild(child, cleanup);
}

void Menu::onExit() {
    // Without this reset a menu that leaves mid-touch would still be tracking when it returns, and
    // onTouchBegan would refuse every touch.
    if (state == MENU_STATE_TRACKING_TOUCH) {
        if (selectedItem != nullptr) {
            selectedItem->unselected();
            selectedItem = nullptr;
        }
        state = MENU_STATE_WAITING;
    }
    Layer::onExit();
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // The state test turns away a second finger while one is tracked. Returning false leaves the
    // touch unclaimed.
    if (state != MENU_STATE_WAITING || !visible || !enabled || !isAncestorsVisible(this)) {
        return false;
    }
    selectedItem = getItemForTouch(touch);
    if (selectedItem == nullptr) {
        return false;
    }
    state = MENU_STATE_TRACKING_TOUCH;
    selectedItem->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    MenuItem* current = getItemForTouch(touch);
    // Moving within one item, or staying off all of them, causes no repeated calls. Sliding off an
    // item makes the selection null, so ending there activates nothing.
    if (current == selectedItem) {
        return;
    }
    if (selectedItem != nullptr) {
        selectedItem->unselected();
    }
    selectedItem = current;
    if (selectedItem != nullptr) {
        selectedItem->selected();
    }
}

void Menu::onTouchEnded(Touch*, Event*) {
    // Kept alive through a callback that removes the menu.
    retain();
    if (selectedItem != nullptr) {
        // The highlight is dropped first because the callback may remove the item. The state is
        // still tracking during the callback, so a new touch is refused until it returns.
        selectedItem->unselected();
        selectedItem->activate();
    }
    state = MENU_STATE_WAITING;
    release();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    retain();
    if (selectedItem != nullptr) {
        selectedItem->unselected();
    }
    state = MENU_STATE_WAITING;
    release();
}

MenuItem* Menu::getItemForTouch(Touch* touch) {
    const Vec2 location = touch->getLocation();
    for (auto it = children.end(); it != children.begin();) {
        auto* item = dynamic_cast<MenuItem*>(*--it);
        if (item == nullptr || !item->isVisible() || !item->isEnabled()) {
            continue;
        }
        const Vec2 local = item->convertToNodeSpace(location);
        Rect area = item->rect();
        // rect() is in the parent's space but local is in the item's own, so only the size is
        // kept. A 100 by 40 item is tested as (0, 0) to (100, 40) wherever it stands.
        area.origin = Vec2(0.0f, 0.0f);
        if (area.containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Starting at -padding cancels the one gap too many. Widths 40 and 60 with padding 5 give 105,
    // so x starts at -52.5 and the items land at -32.5 and 22.5. Adding half the span assumes a
    // centred anchor, which initWithCallback sets.
    float width = -padding;
    for (Node* child : children) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    float x = width * -0.5f;
    for (Node* child : children) {
        const float span = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + span * 0.5f, 0.0f);
        x += span + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (Node* child : children) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    // Starts at the top and works down, so the first child is highest. Heights 20 and 30 with
    // padding 10 total 60, placing the items at 20 and -15.
    float y = height * 0.5f;
    for (Node* child : children) {
        const float span = child->getContentSize().height * child->getScaleY();
        child->setPosition(0.0f, y - span * 0.5f);
        y -= span + padding;
    }
}

}  // namespace mirel2d
