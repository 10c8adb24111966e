#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/nodes/menu_item.h"

namespace mirel2d {

// An item that shows one of its sub-items (retained) as its one tagged child, sized to it. Nothing
// in the system makes one: they reach the scripts from native code only.
class MenuItemToggle : public MenuItem {
public:
    // The tag of the shown sub-item.
    static constexpr int32_t kCurrentItemTag = static_cast<int32_t>(0xc0c05001u);

    void addSubItem(MenuItem* item) { subItems.pushBack(item); }
    // Null while the index is outside the list.
    MenuItem* getSelectedItem() const;
    uint32_t getSelectedIndex() const { return selectedIndex; }
    // A new index inside the list shows that sub-item; others change nothing.
    void setSelectedIndex(uint32_t index);
    const Vector<MenuItem*>& getSubItems() const { return subItems; }
    void setSubItems(const Vector<MenuItem*>& items) { subItems = items; }

protected:
    MenuItemToggle() = default;

private:
    uint32_t selectedIndex = 0;
    Vector<MenuItem*> subItems;
};

}  // namespace mirel2d
