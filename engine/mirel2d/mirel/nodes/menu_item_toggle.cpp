/*
 * Keeps one sub-item attached under a fixed tag, swapping the child when the index moves.
 */
#include "engine/mirel2d/mirel/nodes/menu_item_toggle.h"

namespace mirel2d {

MenuItem* MenuItemToggle::getSelectedItem() const {
    return selectedIndex < subItems.size() ? subItems.at(selectedIndex) : nullptr;
}

void MenuItemToggle::setSelectedIndex(uint32_t index) {
    if (index == selectedIndex || subItems.empty() || index >= subItems.size()) {
        return;
    }
    selectedIndex = index;
    if (Node* shown = getChildByTag(kCurrentItemTag)) {
        // Taken out without cleanup, so its actions and scheduled callbacks are still there when
        // it is shown again.
        shown->removeFromParentAndCleanup(false);
    }
    MenuItem* item = subItems.at(index);
    addChild(item, 0, kCurrentItemTag);
    const Size size = item->getContentSize();
    setContentSize(size);
    item->setPosition(size.width / 2.0f, size.height / 2.0f);
}

}  // namespace mirel2d
